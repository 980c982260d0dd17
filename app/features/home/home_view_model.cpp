/*
 * Takes a link from the text field to queued downloads, and reopens remembered links without
 * probing them again. inspectLink checks the link, asks the YouTube questions, runs the inspection
 * and stores the recent link; openFormatPage then shows the chooser and queueDownloads adds what
 * was picked. openRecent joins at the chooser with stored formats. These steps are coroutines that
 * can outlive the screen, so each guards itself with a QPointer and gives the number queued, 0
 * when it stops early. The link's text and its validity change together through replaceLink
 * whenever the screen, not the user, sets them.
 */
#include "features/home/home_view_model.h"

#include "core/navigation/app_pages.h"
#include "features/home/download_queueing.h"
#include "features/home/earlier_downloads.h"
#include "features/home/link_rules.h"
#include "services/downloader/download_error_mapper.h"
#include "shared/log/app_logger.h"
#include "shared/utils/followed_source.h"
#include "shared/utils/media_url_classifier.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

// For creation from QML: everything starts out null and arrives through the properties, so until
// then hasDependencies keeps the road to downloads shut.
HomeViewModel::HomeViewModel(QObject* parent)
    : QObject(parent), _inspection(nullptr, this), _youTubeQuestions(nullptr, nullptr, this) {
    updateQueueSummary();
}

HomeViewModel::HomeViewModel(YtDlpSettingsNotifier* ytDlpSettings, DownloadsNotifier* downloads,
                             DownloadListModel* downloadList, YouTubeAuthIssueNotifier* youTubeAuthIssue,
                             YtDlpOptionGapNotifier* ytDlpOptionGap, RecentLinksNotifier* recentLinks,
                             AppRouter* router, StorageService* preferences, DownloadPathService* downloadFolders,
                             MediaProbing* mediaProbe, QObject* parent)
    : QObject(parent),
      _ytDlpSettings(ytDlpSettings),
      _youTubeAuthIssue(youTubeAuthIssue),
      _ytDlpOptionGap(ytDlpOptionGap),
      _recentLinks(recentLinks),
      _router(router),
      _downloadFolders(downloadFolders),
      _inspection(mediaProbe, this),
      _youTubeQuestions(ytDlpSettings, preferences, this) {
    // These two go through their setters, not the initializer list, because the list's setter also
    // connects the tally signal that keeps the queue summary current.
    setDownloads(downloads);
    setDownloadList(downloadList);
    updateQueueSummary();
}

void HomeViewModel::setYtDlpSettings(YtDlpSettingsNotifier* settings) {
    if (settings != _ytDlpSettings) {
        _ytDlpSettings = settings;
        // The YouTube questions hold their own pointer to the same settings holder; without this
        // line they would go on with the previous one.
        _youTubeQuestions.setYtDlpSettings(settings);
        emit dependenciesChanged();
    }
}

void HomeViewModel::setPreferences(StorageService* preferences) {
    // The preferences are kept only inside _youTubeQuestions, so the comparison and
    // hasDependencies both read them from there.
    if (preferences != _youTubeQuestions.preferences()) {
        _youTubeQuestions.setPreferences(preferences);
        emit dependenciesChanged();
    }
}

void HomeViewModel::setDownloads(DownloadsNotifier* downloads) {
    if (downloads != _downloads) {
        _downloads = downloads;
        emit dependenciesChanged();
    }
}

void HomeViewModel::setDownloadList(DownloadListModel* list) {
    // The queue's counts follow the list's tally, which changes with a download that comes or
    // goes and with a new status, not with each progress line.
    followSourceSignal(_downloadList, list, this, &DownloadListModel::tallyChanged, &HomeViewModel::dependenciesChanged,
                       &HomeViewModel::updateQueueSummary);
}

void HomeViewModel::setMediaProbe(MediaProbing* probe) {
    // The probe is kept by the inspection. A run copies the pointer when it starts, so a new probe
    // serves the next run, not one already going.
    if (probe != _inspection.probe()) {
        _inspection.setProbe(probe);
        emit dependenciesChanged();
    }
}

QString HomeViewModel::queueSummaryFor(int active, int completed) {
    // The plural is only worked out when nothing is active: (0, 1) gives "1 completed download",
    // (0, 0) gives "0 completed downloads".
    if (active != 0) {
        return QStringLiteral("%1 active • %2 completed").arg(active).arg(completed);
    }
    return QStringLiteral("%1 completed download%2")
        .arg(completed)
        .arg(completed == 1 ? QString() : QStringLiteral("s"));
}

void HomeViewModel::updateQueueSummary() {
    // Without a list an empty tally is used, so the page has a summary to show from the start.
    const DownloadListModel::Tally tally = _downloadList ? _downloadList->tally() : DownloadListModel::Tally{};
    const QString summary = queueSummaryFor(tally.active, tally.completed);
    // A tally can change without altering these two counts; comparing the finished text spares the
    // bindings a signal then.
    if (summary != _queueSummary) {
        _queueSummary = summary;
        emit queueSummaryChanged();
    }
}

void HomeViewModel::setLinkText(const QString& typed) {
    // A line break or tab pasted into the field goes at once, so that the field never shows it.
    const QString text = LinkRules::withoutControlCharacters(typed);
    // When cleaning removed something, the field still shows the raw text, and linkReplaced is
    // what tells the page to rewrite it. replaceLink also sets the validity and sends the state
    // signals, so nothing is left to do here.
    if (text != typed) {
        replaceLink(text, LinkRules::isValidLink(LinkRules::normalizeUrl(text)));
        return;
    }
    // linkStateChanged goes out with every new text, even when validity stays the same: typing "h"
    // into an empty field leaves _isLinkValid false, yet linkStatus moves from empty to invalid.
    if (text != _linkText) {
        _linkText = text;
        emit linkTextChanged();
        emit linkStateChanged();
    }
    const bool valid = LinkRules::isValidLink(LinkRules::normalizeUrl(text));
    if (valid != _isLinkValid) {
        _isLinkValid = valid;
        emit linkStateChanged();
    }
}

HomeViewModel::LinkStatus HomeViewModel::linkStatus() const {
    // Emptiness is tested first, because an empty field also has _isLinkValid false and would
    // otherwise read as an error.
    if (_linkText.isEmpty()) {
        return LinkStatus::empty;
    }
    return _isLinkValid ? LinkStatus::ready : LinkStatus::invalid;
}

// Both fields are set before the first signal, so a slot reading either sees a matching pair.
// There is no check for an unchanged text on purpose: with "abc" stored and a tab typed after it,
// the cleaned text is "abc" again, but the field must still be rewritten.
void HomeViewModel::replaceLink(const QString& text, bool valid) {
    _linkText = text;
    _isLinkValid = valid;
    emit linkTextChanged();
    emit linkStateChanged();
    emit linkReplaced(text);
}

void HomeViewModel::paste() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard ? LinkRules::normalizeUrl(clipboard->text()) : QString();
    // A clipboard with no usable text leaves the field as it was. Text that is not a valid link is
    // still put in, and shows as invalid.
    if (text.isEmpty()) {
        return;
    }
    replaceLink(text, LinkRules::isValidLink(text));
}

void HomeViewModel::clearLink() {
    replaceLink(QString(), false);
}

void HomeViewModel::showMessage(const QString& message, bool isError) {
    emit notice(message, isError ? QStringLiteral("Download needs attention") : QStringLiteral("Tavrane"),
                isError ? AppNotificationKind::error : AppNotificationKind::info);
}

void HomeViewModel::showFriendlyError(const std::exception_ptr& error) {
    showMessage(DownloadErrorMapper::from(error).displayText(), true);
}

void HomeViewModel::inspect() {
    // The returned task is dropped: QCoro tasks start at once and run on without an owner, so the
    // button's click does not wait for the inspection.
    inspectLink();
}

bool HomeViewModel::hasDependencies() const {
    // The media probe and the download list are not asked for here: a missing probe is reported by
    // the inspection itself, and the list only feeds the summary.
    return _ytDlpSettings && _downloads && _youTubeAuthIssue && _ytDlpOptionGap && _recentLinks && _router &&
           _youTubeQuestions.preferences() && _downloadFolders;
}

QCoro::Task<std::optional<YtDlpSettings>> HomeViewModel::settingsForRun() {
    QPointer<HomeViewModel> self(this);
    // The holder is watched apart from the screen, as either may go during the wait. Callers must
    // have checked hasDependencies first, since the pointer is used here without a test.
    const QPointer<YtDlpSettingsNotifier> holder(_ytDlpSettings);
    std::optional<YtDlpSettings> chosen = co_await holder->settingsForRun();
    if (self && !chosen) {
        // With the holder gone its own message can't be read, so the general static text is shown
        // instead.
        showMessage(holder ? holder->unreadSettingsMessage() : YtDlpSettingsNotifier::unreadSettingsNotice(), true);
    }
    co_return chosen;
}

QCoro::Task<int> HomeViewModel::inspectLink(InspectOptions options) {
    QPointer<HomeViewModel> self(this);
    // The options and the link are held by value in the coroutine, so typing in the field during a
    // wait does not change what is inspected.
    const QString link = LinkRules::normalizeUrl(options.urlOverride.value_or(_linkText));
    if (!hasDependencies() || !LinkRules::isValidLink(link)) {
        showMessage(QStringLiteral("Paste a complete HTTP or HTTPS link."), true);
        emit linkFocusRequested();
        co_return 0;
    }
    if (options.urlOverride) {
        replaceLink(link, true);
    }
    const bool isYouTube = MediaUrlClassifier::isYouTubeUrl(link);
    bool preferYoutubeJs = options.preferYoutubeJs.value_or(false);
    if (options.suggestYouTubePreset && isYouTube) {
        // No answer means the questions were left, which ends the road quietly. A method given in
        // the options is handed on to the questions; when they are skipped altogether, it is used
        // directly, or false if none was given.
        const std::optional<bool> method = co_await _youTubeQuestions.ask(options.preferYoutubeJs);
        if (!self || !method) {
            co_return 0;
        }
        preferYoutubeJs = *method;
    }
    // Asked again because the questions may have waited a long time, and the holders can be
    // replaced or cleared through the properties meanwhile.
    if (!self || !hasDependencies()) {
        co_return 0;
    }

    // What follows the probe is done even when the page goes meanwhile.
    QPointer<RecentLinksNotifier> recentLinks = _recentLinks;
    QPointer<YtDlpOptionGapNotifier> optionGap = _ytDlpOptionGap;
    const std::optional<YtDlpSettings> chosen = co_await settingsForRun();
    if (!self || !chosen) {
        co_return 0;
    }
    const YtDlpSettings settings = *chosen;
    try {
        const std::optional<LinkProbeResult> found = co_await _inspection.run(link, preferYoutubeJs, settings);
        // Nothing comes back only after Cancel, which the user chose, so no message is shown.
        if (!found) {
            co_return 0;
        }
        // Told once the inspection has gone through: a failure's own banner matters more.
        if (found->optionGap && optionGap) {
            optionGap->report(*found->optionGap);
        }
        // A probe can succeed and still find no formats. The link is then not remembered and the
        // chooser is not opened.
        if (found->formats.isEmpty()) {
            if (self) {
                self->showMessage(QStringLiteral("No downloadable formats were found."), true);
                emit self->linkFocusRequested();
            }
            co_return 0;
        }
        const FormatChooserInput input = FormatChooserInput::fromProbe(link, found->formats, found->info);
        AppLogger::info(QStringLiteral("Found %1 downloadable subtitle track(s)").arg(input.subtitleTracks.size()));
        // Saved before the test for the screen, so a link whose probe outlived the page is still
        // remembered.
        co_await rememberLink(recentLinks, input, found->info);
        if (!self) {
            co_return 0;
        }
        const int queued = co_await self->openFormatPage(input, options);
        co_return queued;
    } catch (const std::exception& error) {
        const std::exception_ptr failure = std::current_exception();
        AppLogger::error(QStringLiteral("Could not inspect URL"), AppLogger::describe(error));
        if (!self) {
            co_return 0;
        }
        // A sign-in failure of a YouTube link goes to its own notifier instead of the banner. The
        // link is tested too, so a similar failure from another site still gets the ordinary
        // message.
        if (isYouTube && DownloadErrorMapper::isYouTubeAuthenticationError(failure)) {
            if (self->_youTubeAuthIssue) {
                self->_youTubeAuthIssue->report(DownloadErrorMapper::from(failure).displayText());
            }
        } else {
            self->showFriendlyError(failure);
        }
        // The link is where the user goes on from: mended, or tried again with Enter.
        emit self->linkFocusRequested();
        co_return 0;
    }
}

QCoro::Task<> HomeViewModel::rememberLink(QPointer<RecentLinksNotifier> recentLinks, FormatChooserInput input,
                                          Json info) {
    // Remembering the link is a side matter: a failed save, or a dump that throws on text that is
    // not valid UTF-8, is logged here and the chooser opens all the same.
    try {
        RecentLink::Fields fields;
        fields.url = input.link;
        fields.title = input.title;
        fields.thumbnail = input.thumbnail;
        fields.formatsJson = RecentLink::formatsJsonOf(input.formats);
        fields.videoInfoJson = QString::fromStdString(info.dump());
        fields.createdAt = QDateTime::currentDateTime();
        if (recentLinks) {
            co_await recentLinks->addRecentLink(RecentLink(fields));
        }
    } catch (const std::exception& error) {
        AppLogger::warning(QStringLiteral("Could not save recent link"), AppLogger::describe(error));
    }
}

QCoro::Task<int> HomeViewModel::openFormatPage(FormatChooserInput input, InspectOptions options) {
    QPointer<HomeViewModel> self(this);
    if (!hasDependencies()) {
        co_return 0;
    }
    // History and folder are read before the wait and passed along, so the count works on one
    // state of the queue even if downloads are added meanwhile.
    const QList<DownloadItem> history = _downloads->items();
    const QString downloadFolder = _ytDlpSettings->settings().downloadPath();
    const EarlierDownloads::Counts counts =
        co_await EarlierDownloads::count(input, history, downloadFolder, _downloadFolders);
    if (!self) {
        co_return 0;
    }
    FormatSelectionRequest request;
    request.formats = input.formats;
    request.title = input.title;
    request.subtitleTracks = input.subtitleTracks;
    request.usedFormatCounts = counts;
    request.sourceNotice = input.sourceNotice;
    // A single link counts as one item; a catalog link with 12 tracks counts as 12.
    request.itemCount = input.catalogTracks.isEmpty() ? 1 : static_cast<int>(input.catalogTracks.size());
    QVariantMap properties;
    properties.insert(QStringLiteral("request"), QVariant::fromValue(request));
    // Waits until the page is closed. Leaving it without a choice gives an answer that does not
    // convert to FormatSelectionResult, which ends the road with 0 just as an empty job list does.
    const QVariant answer = co_await _router->showPage(app_pages::formatSelection.toString(), properties);
    if (!self || !answer.canConvert<FormatSelectionResult>()) {
        co_return 0;
    }
    const FormatSelectionResult result = answer.value<FormatSelectionResult>();
    if (result.jobs.isEmpty()) {
        co_return 0;
    }
    const int queued = co_await self->queueDownloads(input, options, result);
    co_return queued;
}

QCoro::Task<int> HomeViewModel::queueDownloads(FormatChooserInput input, InspectOptions options,
                                               FormatSelectionResult result) {
    QPointer<HomeViewModel> self(this);
    if (!hasDependencies()) {
        co_return 0;
    }
    // The settings are asked for again rather than carried over from the inspection, as the
    // chooser may have stayed open for long in between.
    const std::optional<YtDlpSettings> chosen = co_await settingsForRun();
    if (!self || !chosen) {
        co_return 0;
    }
    const YtDlpSettings settings = *chosen;
    // The loop below works only with locals, so it finishes queueing even when the screen goes
    // away halfway.
    DownloadsNotifier* downloads = _downloads;
    const QList<DownloadTarget> targets =
        DownloadQueueing::targets(input.catalogTracks, input.link, input.title, input.thumbnail);
    // Each job is queued for each target: 3 tracks with 2 chosen formats make 6 downloads.
    const int total = static_cast<int>(targets.size() * result.jobs.size());
    int queued = 0;
    std::exception_ptr failure;
    try {
        for (const DownloadTarget& target : targets) {
            for (const FormatDownloadJob& job : std::as_const(result.jobs)) {
                // With catalog tracks one job serves several targets, so its selector is replaced
                // by the portable batch form; a single link keeps the exact selector chosen.
                const QString selector =
                    input.catalogTracks.isEmpty() ? job.selector : DownloadQueueing::portableBatchSelector(job);
                const DownloadItem item =
                    DownloadQueueing::itemFor(target, job, selector, QDateTime::currentDateTime());
                const YtDlpSettings copy = DownloadQueueing::settingsFor(settings, job, result, selector);
                co_await downloads->enqueueDownload(item, copy);
                // Counted only after the enqueueing went through, so at a failure the number
                // covers just those really added.
                ++queued;
            }
        }
    } catch (const std::exception& error) {
        // The first failure ends both loops, and the downloads after it are not tried. The
        // exception is kept so that the message can be built below from the counts.
        failure = std::current_exception();
        AppLogger::error(QStringLiteral("Could not queue downloads"), AppLogger::describe(error));
    }
    if (failure) {
        if (self) {
            // Example: 6 in all and the fourth fails, so 3 are queued and the banner reads "3 of 6
            // downloads added; 3 could not be queued." followed by the cause.
            if (queued == 0) {
                self->showFriendlyError(failure);
            } else {
                // Those queued run; the banner must not read as if nothing was added.
                self->showMessage(QStringLiteral("%1 of %2 downloads added; %3 could not be queued. %4")
                                      .arg(queued)
                                      .arg(total)
                                      .arg(total - queued)
                                      .arg(DownloadErrorMapper::from(failure).displayText()),
                                  true);
            }
        }
        // Returns before the clearing and the page change below, so the link stays in the field
        // for another attempt.
        co_return queued;
    }
    if (!self) {
        co_return queued;
    }
    if (options.clearInput) {
        self->replaceLink(QString(), false);
    }
    if (options.notifyQueued) {
        self->showMessage(DownloadQueueing::addedMessage(queued));
    }
    if (options.navigateToHistory) {
        self->_router->go(QStringLiteral("/downloads"));
    }
    co_return queued;
}

void HomeViewModel::setRecentParameter(const QString& value) {
    // The page may write the same value again through its binding; that must not reopen the
    // chooser.
    if (value == _recentParameter) {
        return;
    }
    _recentParameter = value;
    emit recentParameterChanged();
    bool isNumber = false;
    const qint64 id = value.trimmed().toLongLong(&isNumber);
    // The numbers are compared, not the texts: going from "7" to " 7" changes the parameter but
    // opens nothing again. Text that is not a number is kept as the parameter and otherwise
    // ignored.
    if (!isNumber || id == _lastRecentId) {
        return;
    }
    // Noted before the timer is set, so a second change to the same number in this frame does not
    // schedule a second opening.
    _lastRecentId = id;
    // After the current frame: the page finishes building first.
    QTimer::singleShot(0, this, [this, id] { openRecentLater(id); });
}

QCoro::Task<> HomeViewModel::openRecentLater(qint64 id) {
    if (!_recentLinks) {
        co_return;
    }
    // An id that matches no remembered link does nothing and shows no message.
    for (const RecentLink& link : _recentLinks->links()) {
        if (link.id() == id) {
            // openRecent takes its own copy and the loop is left right after, so a list that
            // changes during the wait is not walked any further.
            co_await openRecent(link);
            co_return;
        }
    }
}

QCoro::Task<int> HomeViewModel::openRecent(RecentLink link) {
    QPointer<HomeViewModel> self(this);
    try {
        const FormatChooserInput input = FormatChooserInput::fromRecentLink(link);
        // The default options apply, so queueing from a recent link also clears the field, shows
        // the notice and goes to the downloads page.
        const int queued = co_await openFormatPage(input, InspectOptions());
        co_return queued;
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Could not open cached formats"), AppLogger::describe(error));
        if (self) {
            self->showFriendlyError(std::current_exception());
        }
        co_return 0;
    }
}
