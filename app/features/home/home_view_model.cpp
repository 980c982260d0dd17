#include "features/home/home_view_model.h"

#include "features/home/download_queueing.h"
#include "features/home/link_rules.h"
#include "services/downloader/download_error_mapper.h"
#include "services/storage/preference_keys.h"
#include "shared/log/app_logger.h"
#include "shared/utils/followed_source.h"
#include "shared/utils/media_url_classifier.h"
#include "shared/utils/signal_wait.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>

namespace {

using Json = nlohmann::ordered_json;

constexpr auto noLimit = std::chrono::milliseconds(-1);

bool outputStillThere(const DownloadItem& item) {
    return !item.publicUris().isEmpty() || (item.filePath() && QFileInfo(*item.filePath()).isFile());
}

void countSelector(QList<QPair<QString, int>>& counts, const QString& selector, int count, bool keepLarger) {
    for (auto& [known, value] : counts) {
        if (known == selector) {
            value = keepLarger ? std::max(value, count) : value + count;
            return;
        }
    }
    counts.append({selector, count});
}

}  // namespace

HomeViewModel::HomeViewModel(QObject* parent) : QObject(parent), _inspection(nullptr, this) {
    updateQueueSummary();
}

HomeViewModel::HomeViewModel(YtDlpSettingsNotifier* ytDlpSettings, DownloadsNotifier* downloads,
                             DownloadListModel* downloadList, YouTubeAuthIssueNotifier* youTubeAuthIssue,
                             YtDlpOptionGapNotifier* ytDlpOptionGap, RecentLinksNotifier* recentLinks, AppRouter* router,
                             StorageService* preferences, DownloadPathService* downloadFolders, MediaProbing* mediaProbe,
                             QObject* parent)
    : QObject(parent),
      _ytDlpSettings(ytDlpSettings),
      _youTubeAuthIssue(youTubeAuthIssue),
      _ytDlpOptionGap(ytDlpOptionGap),
      _recentLinks(recentLinks),
      _router(router),
      _preferences(preferences),
      _downloadFolders(downloadFolders),
      _inspection(mediaProbe, this) {
    setDownloads(downloads);
    setDownloadList(downloadList);
    updateQueueSummary();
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
    if (probe != _inspection.probe()) {
        _inspection.setProbe(probe);
        emit dependenciesChanged();
    }
}

QString HomeViewModel::queueSummaryFor(int active, int completed) {
    if (active != 0) {
        return QStringLiteral("%1 active • %2 completed").arg(active).arg(completed);
    }
    return QStringLiteral("%1 completed download%2").arg(completed).arg(completed == 1 ? QString() : QStringLiteral("s"));
}

void HomeViewModel::updateQueueSummary() {
    const DownloadListModel::Tally tally = _downloadList ? _downloadList->tally() : DownloadListModel::Tally{};
    const QString summary = queueSummaryFor(tally.active, tally.completed);
    if (summary != _queueSummary) {
        _queueSummary = summary;
        emit queueSummaryChanged();
    }
}

void HomeViewModel::setLinkText(const QString& typed) {
    // A line break or tab pasted into the field goes at once, so that the field never shows it.
    const QString text = LinkRules::withoutControlCharacters(typed);
    if (text != typed) {
        replaceLink(text, LinkRules::isValidLink(LinkRules::normalizeUrl(text)));
        return;
    }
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
    if (_linkText.isEmpty()) {
        return LinkStatus::empty;
    }
    return _isLinkValid ? LinkStatus::ready : LinkStatus::invalid;
}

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
    inspectLink();
}

void HomeViewModel::answerYouTubeMethod(int answer) {
    _youTubeMethodAnswer = answer;
    emit youTubeMethodAnswered();
}

void HomeViewModel::answerYouTubePreset(const QString& presetId) {
    _youTubePresetAnswer = presetId;
    emit youTubePresetAnswered();
}

void HomeViewModel::cancelYouTubePreset() {
    _youTubePresetAnswer.reset();
    emit youTubePresetAnswered();
}

void HomeViewModel::useGentlePreset() {
    if (_ytDlpSettings) {
        _ytDlpSettings->loadPreset(QStringLiteral("gentle_youtube"));
    }
}

bool HomeViewModel::hasDependencies() const {
    return _ytDlpSettings && _downloads && _youTubeAuthIssue && _ytDlpOptionGap && _recentLinks && _router &&
           _preferences && _downloadFolders;
}

QCoro::Task<std::optional<bool>> HomeViewModel::chooseYouTubeMethod() {
    QPointer<HomeViewModel> self(this);
    _youTubeMethodAnswer = -1;
    emit youTubeMethodRequested();
    const bool answered = co_await firstSignal(this, &HomeViewModel::youTubeMethodAnswered, noLimit);
    if (!self || !answered || _youTubeMethodAnswer < 0) {
        co_return std::nullopt;
    }
    co_return _youTubeMethodAnswer == 1;
}

QCoro::Task<bool> HomeViewModel::prepareYtDlpForYouTube() {
    QPointer<HomeViewModel> self(this);
    StorageService& preferences = *_preferences;
    QPointer<YtDlpSettingsNotifier> settings = _ytDlpSettings;
    const QString activePreset = settings->settings().preset();
    const QString asked = preferenceKey(PreferenceKeys::youtubeGentleChoiceAskedV1);
    const QString seen = preferenceKey(PreferenceKeys::youtubeGentleWarningSeenV1);
    if (preferences.getBool(asked, false)) {
        if (activePreset != QLatin1String("gentle_youtube") && !preferences.getBool(seen, false)) {
            co_await preferences.setBool(seen, true);
            if (self) {
                emit self->gentleHintRequested();
            }
        }
        co_return !self.isNull();
    }
    _youTubePresetAnswer.reset();
    emit youTubePresetRequested(activePreset);
    const bool answered = co_await firstSignal(this, &HomeViewModel::youTubePresetAnswered, noLimit);
    if (!self || !answered || !_youTubePresetAnswer) {
        co_return false;
    }
    const QString chosen = *_youTubePresetAnswer;
    co_await preferences.setBool(asked, true);
    if (chosen != activePreset && settings) {
        co_await settings->loadPreset(chosen);
    }
    co_return !self.isNull();
}

QCoro::Task<int> HomeViewModel::inspectLink(InspectOptions options) {
    QPointer<HomeViewModel> self(this);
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
        std::optional<bool> method = options.preferYoutubeJs;
        if (!method) {
            method = co_await chooseYouTubeMethod();
        }
        if (!self || !method) {
            co_return 0;
        }
        preferYoutubeJs = *method;
        if (!preferYoutubeJs) {
            const bool goOn = co_await prepareYtDlpForYouTube();
            if (!goOn) {
                co_return 0;
            }
        }
    }
    if (!self || !hasDependencies()) {
        co_return 0;
    }

    // What follows the probe is done even when the page goes meanwhile.
    QPointer<RecentLinksNotifier> recentLinks = _recentLinks;
    QPointer<YtDlpOptionGapNotifier> optionGap = _ytDlpOptionGap;
    const YtDlpSettings settings = _ytDlpSettings->settings();
    try {
        const std::optional<LinkProbeResult> found = co_await _inspection.run(link, preferYoutubeJs, settings);
        if (!found) {
            co_return 0;
        }
        // Told once the inspection has gone through: a failure's own banner matters more.
        if (found->optionGap && optionGap) {
            optionGap->report(*found->optionGap);
        }
        if (found->formats.isEmpty()) {
            if (self) {
                self->showMessage(QStringLiteral("No downloadable formats were found."), true);
            }
            co_return 0;
        }
        const FormatChooserInput input = FormatChooserInput::fromProbe(link, found->formats, found->info);
        AppLogger::info(QStringLiteral("Found %1 downloadable subtitle track(s)").arg(input.subtitleTracks.size()));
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
        if (isYouTube && DownloadErrorMapper::isYouTubeAuthenticationError(failure)) {
            if (self->_youTubeAuthIssue) {
                self->_youTubeAuthIssue->report(DownloadErrorMapper::from(failure).displayText());
            }
        } else {
            self->showFriendlyError(failure);
        }
        co_return 0;
    }
}

QString HomeViewModel::formatsJson(const QList<VideoFormat>& formats) {
    Json list = Json::array();
    for (const VideoFormat& format : formats) {
        list.push_back(format.toJson());
    }
    return QString::fromStdString(list.dump());
}

QCoro::Task<> HomeViewModel::rememberLink(QPointer<RecentLinksNotifier> recentLinks, FormatChooserInput input,
                                           Json info) {
    try {
        RecentLink::Fields fields;
        fields.url = input.link;
        fields.title = input.title;
        fields.thumbnail = input.thumbnail;
        fields.formatsJson = formatsJson(input.formats);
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
    QList<QPair<QString, int>> counts;
    for (const DownloadItem& item : _downloads->items()) {
        if (item.status() == DownloadStatus::completed && item.url() == input.link && item.formatId() &&
            !item.formatId()->isEmpty() && outputStillThere(item)) {
            countSelector(counts, *item.formatId(), 1, false);
        }
    }
    if (input.videoId && !input.videoId->isEmpty()) {
        DownloadPathService* folders = _downloadFolders;
        QString folder = _ytDlpSettings->settings().downloadPath();
        if (folder.isEmpty()) {
            folder = co_await folders->getDefaultDownloadPath();
        }
        const DownloadPathService::SelectorCounts found = co_await folders->findExistingFormatSelectors(folder, *input.videoId);
        for (const auto& [selector, count] : found) {
            countSelector(counts, selector, count, true);
        }
        if (!self) {
            co_return 0;
        }
    }
    FormatSelectionRequest request;
    request.formats = input.formats;
    request.title = input.title;
    request.subtitleTracks = input.subtitleTracks;
    request.usedFormatCounts = counts;
    request.sourceNotice = input.sourceNotice;
    request.itemCount = input.catalogTracks.isEmpty() ? 1 : static_cast<int>(input.catalogTracks.size());
    QVariantMap properties;
    properties.insert(QStringLiteral("request"), QVariant::fromValue(request));
    const QVariant answer = co_await _router->showPage(QStringLiteral("FormatSelectionPage"), properties);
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
    const YtDlpSettings settings = _ytDlpSettings->settings();
    DownloadsNotifier* downloads = _downloads;
    const QList<DownloadTarget> targets =
        DownloadQueueing::targets(input.catalogTracks, input.link, input.title, input.thumbnail);
    const int total = static_cast<int>(targets.size() * result.jobs.size());
    int queued = 0;
    std::exception_ptr failure;
    try {
        for (const DownloadTarget& target : targets) {
            for (const FormatDownloadJob& job : std::as_const(result.jobs)) {
                const QString selector =
                    input.catalogTracks.isEmpty() ? job.selector : DownloadQueueing::portableBatchSelector(job);
                const DownloadItem item =
                    DownloadQueueing::itemFor(target, job, selector, QDateTime::currentDateTime());
                const YtDlpSettings copy = DownloadQueueing::settingsFor(settings, job, result, selector);
                co_await downloads->enqueueDownload(item, copy);
                ++queued;
            }
        }
    } catch (const std::exception& error) {
        failure = std::current_exception();
        AppLogger::error(QStringLiteral("Could not queue downloads"), AppLogger::describe(error));
    }
    if (failure) {
        if (self) {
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
    if (value == _recentParameter) {
        return;
    }
    _recentParameter = value;
    emit recentParameterChanged();
    bool isNumber = false;
    const qint64 id = value.trimmed().toLongLong(&isNumber);
    if (!isNumber || id == _lastRecentId) {
        return;
    }
    _lastRecentId = id;
    // After the current frame: the page finishes building first.
    QTimer::singleShot(0, this, [this, id] { openRecentLater(id); });
}

QCoro::Task<> HomeViewModel::openRecentLater(qint64 id) {
    if (!_recentLinks) {
        co_return;
    }
    for (const RecentLink& link : _recentLinks->links()) {
        if (link.id() == id) {
            co_await openRecent(link);
            co_return;
        }
    }
}

QCoro::Task<int> HomeViewModel::openRecent(RecentLink link) {
    QPointer<HomeViewModel> self(this);
    try {
        const FormatChooserInput input = FormatChooserInput::fromRecentLink(link);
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
