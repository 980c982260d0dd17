#include "features/home/home_view_model.h"

#include "features/home/download_queueing.h"
#include "features/home/link_rules.h"
#include "services/download_path/download_path_service.h"
#include "services/downloader/download_error_mapper.h"
#include "services/downloader/engine_exceptions.h"
#include "services/downloader/media_probing.h"
#include "shared/log/app_logger.h"
#include "services/storage/preference_keys.h"
#include "services/storage/storage_service.h"
#include "shared/utils/media_url_classifier.h"
#include "shared/utils/signal_wait.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>

#include <cmath>

namespace {

using Json = nlohmann::ordered_json;

constexpr auto noLimit = std::chrono::milliseconds(-1);

std::optional<QString> infoText(const Json& map, const char* key) {
    if (!map.is_object()) {
        return std::nullopt;
    }
    const auto found = map.find(key);
    if (found == map.end() || found->is_null()) {
        return std::nullopt;
    }
    return found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString::fromStdString(found->dump());
}

QString percentText(const char* prefix, double percent) {
    return QString::fromUtf8(prefix) + QString::number(static_cast<qint64>(std::round(percent))) + QLatin1Char('%');
}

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

HomeViewModel::HomeViewModel(QObject* parent) : QObject(parent) {
    updateQueueSummary();
}

HomeViewModel::HomeViewModel(AppComposition& providers, QObject* parent) : QObject(parent) {
    setProviders(&providers);
}

void HomeViewModel::setProviders(AppComposition* providers) {
    if (_providers == providers) {
        return;
    }
    for (const QMetaObject::Connection& connection : std::as_const(_downloadConnections)) {
        disconnect(connection);
    }
    _downloadConnections.clear();
    _providers = providers;
    followDownloads();
    updateQueueSummary();
    emit providersChanged();
}

void HomeViewModel::followDownloads() {
    if (!_providers) {
        return;
    }
    DownloadsNotifier* downloads = _providers->downloads();
    const auto update = [this] { updateQueueSummary(); };
    _downloadConnections << connect(downloads, &DownloadsNotifier::changed, this, update)
                         << connect(downloads, &DownloadsNotifier::itemInserted, this, update)
                         << connect(downloads, &DownloadsNotifier::itemChanged, this, update)
                         << connect(downloads, &DownloadsNotifier::itemRemoved, this, update)
                         << connect(downloads, &DownloadsNotifier::listReset, this, update);
}

QString HomeViewModel::queueSummaryFor(const QList<DownloadItem>& items) {
    int active = 0;
    int completed = 0;
    for (const DownloadItem& item : items) {
        switch (item.status()) {
        case DownloadStatus::pending:
        case DownloadStatus::processing:
        case DownloadStatus::downloading:
            ++active;
            break;
        case DownloadStatus::completed:
            ++completed;
            break;
        default:
            break;
        }
    }
    if (active != 0) {
        return QStringLiteral("%1 active • %2 completed").arg(active).arg(completed);
    }
    return QStringLiteral("%1 completed download%2").arg(completed).arg(completed == 1 ? QString() : QStringLiteral("s"));
}

void HomeViewModel::updateQueueSummary() {
    const QString summary = queueSummaryFor(_providers ? _providers->downloads()->items() : QList<DownloadItem>());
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
    emit messageRequested(message,
                          isError ? QStringLiteral("Download needs attention") : QStringLiteral("Tavrane"), isError);
}

void HomeViewModel::showFriendlyError(const std::exception_ptr& error) {
    showMessage(DownloadErrorMapper::from(error).displayText(), true);
}

void HomeViewModel::setRunStatus(const std::shared_ptr<InspectionRun>& run, const QString& text) {
    if (run == _shownRun && text != _inspectionStatus) {
        _inspectionStatus = text;
        emit inspectionChanged();
    }
}

void HomeViewModel::closeInspectionDialog(const std::shared_ptr<InspectionRun>& run) {
    if (run && run == _shownRun) {
        _shownRun.reset();
        _inspectionDialogShown = false;
        emit inspectionChanged();
    }
}

void HomeViewModel::cancelInspection() {
    if (_shownRun) {
        _shownRun->cancelled = true;
        closeInspectionDialog(_shownRun);
        // A probe left running would hold its tool until the tool ends by itself, if it ever does.
        if (_providers && _providers->services().mediaProbe) {
            _providers->services().mediaProbe->cancelProbes();
        }
    }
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

void HomeViewModel::useGentlePreset() {
    if (_providers) {
        _providers->ytDlpSettings()->loadPreset(QStringLiteral("gentle_youtube"));
    }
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
    QPointer<AppComposition> providers = _providers;
    StorageService& preferences = *providers->services().preferences;
    YtDlpSettingsNotifier* settings = providers->ytDlpSettings();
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
    _youTubePresetAnswer.clear();
    emit youTubePresetRequested(activePreset);
    const bool answered = co_await firstSignal(this, &HomeViewModel::youTubePresetAnswered, noLimit);
    if (!self || !answered || _youTubePresetAnswer.isEmpty()) {
        co_return false;
    }
    const QString chosen = _youTubePresetAnswer;
    co_await preferences.setBool(asked, true);
    if (chosen != activePreset && providers) {
        co_await settings->loadPreset(chosen);
    }
    co_return !self.isNull();
}

QCoro::Task<int> HomeViewModel::inspectLink(InspectOptions options) {
    QPointer<HomeViewModel> self(this);
    QPointer<AppComposition> providers = _providers;
    const QString link = LinkRules::normalizeUrl(options.urlOverride.value_or(_linkText));
    if (!providers || !LinkRules::isValidLink(link)) {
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
    if (!self || !providers) {
        co_return 0;
    }

    const auto run = std::make_shared<InspectionRun>();
    _shownRun = run;
    _inspectionDialogShown = true;
    _inspectionStatus = QStringLiteral("Checking the built-in tools…");
    emit inspectionChanged();

    MediaProbing* probe = providers->services().mediaProbe;
    const YtDlpSettings settings = providers->ytDlpSettings()->settings();
    // The callbacks are named std::functions: g++ 12 mishandles temporaries with destructors
    // inside a co_await expression.
    const MediaProbing::StatusCallback status = [self, run](const QString& text) {
        if (self) {
            self->setRunStatus(run, text);
        }
    };
    try {
        if (!probe) {
            throw PlainException(QStringLiteral("yt-dlp is not available"));
        }
        const MediaProbing::ProgressCallback ytDlpProgress = [status](double percent) {
            status(percentText("Preparing yt-dlp • ", percent));
        };
        const bool ytDlpReady = co_await probe->ensureYtDlpReady(ytDlpProgress, status, settings.updateChannel());
        if (!ytDlpReady) {
            throw PlainException(QStringLiteral("yt-dlp is not available"));
        }
        status(QStringLiteral("Checking FFmpeg and FFprobe…"));
        const MediaProbing::ProgressCallback ffmpegProgress = [status](double percent) {
            status(percentText("Preparing FFmpeg • ", percent));
        };
        const bool ffmpegReady = co_await probe->ensureFFmpegReady(ffmpegProgress, status);
        if (!ffmpegReady) {
            throw PlainException(QStringLiteral("FFmpeg not found"));
        }
        if (run->cancelled) {
            co_return 0;
        }
        status(QStringLiteral("Reading title, cover, and stream information…"));
        const Json info = co_await probe->extractVideoInfo(link, preferYoutubeJs, settings);
        if (run->cancelled) {
            co_return 0;
        }
        status(QStringLiteral("Organizing available qualities…"));
        const QList<VideoFormat> formats = co_await probe->getAvailableFormats(link, preferYoutubeJs, settings);
        if (run->cancelled) {
            co_return 0;
        }
        if (self) {
            self->closeInspectionDialog(run);
        }
        // Told once the inspection has gone through: a failure's own banner matters more.
        if (const auto gap = probe->takeOptionGapNotice(); gap && providers) {
            providers->ytDlpOptionGap()->report(*gap);
        }
        if (formats.isEmpty()) {
            if (self) {
                self->showMessage(QStringLiteral("No downloadable formats were found."), true);
            }
            co_return 0;
        }
        PageInput input;
        input.link = link;
        input.formats = formats;
        input.title = infoText(info, "title").value_or(QStringLiteral("Untitled media"));
        input.thumbnail = infoText(info, "thumbnail");
        input.subtitleTracks = SubtitleTrack::fromVideoInfo(info);
        AppLogger::info(QStringLiteral("Found %1 downloadable subtitle track(s)").arg(input.subtitleTracks.size()));
        co_await rememberLink(providers, formats, input.thumbnail, input.title, link, info);
        if (!self) {
            co_return 0;
        }
        input.videoId = infoText(info, "id");
        input.sourceNotice = infoText(info, "sourceNotice");
        input.catalogTracks = readCatalogTracks(info);
        const int queued = co_await self->openFormatPage(input, options);
        co_return queued;
    } catch (const std::exception& error) {
        const std::exception_ptr failure = std::current_exception();
        AppLogger::error(QStringLiteral("Could not inspect URL"), AppLogger::describe(error));
        if (run->cancelled || !self) {
            co_return 0;
        }
        self->closeInspectionDialog(run);
        if (isYouTube && DownloadErrorMapper::isYouTubeAuthenticationError(failure)) {
            if (providers) {
                providers->youTubeAuthIssue()->report(DownloadErrorMapper::from(failure).displayText());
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

QCoro::Task<> HomeViewModel::rememberLink(QPointer<AppComposition> providers, QList<VideoFormat> formats,
                                          std::optional<QString> thumbnail, QString title, QString link, Json info) {
    try {
        RecentLink::Fields fields;
        fields.url = link;
        fields.title = title;
        fields.thumbnail = thumbnail;
        fields.formatsJson = formatsJson(formats);
        fields.videoInfoJson = QString::fromStdString(info.dump());
        fields.createdAt = QDateTime::currentDateTime();
        if (providers) {
            co_await providers->recentLinks()->addRecentLink(RecentLink(fields));
        }
    } catch (const std::exception& error) {
        AppLogger::warning(QStringLiteral("Could not save recent link"), AppLogger::describe(error));
    }
}

QList<HomeViewModel::Json> HomeViewModel::readCatalogTracks(const Json& info) {
    QList<Json> tracks;
    if (!info.is_object() || !info.contains("catalogTracks") || !info["catalogTracks"].is_array()) {
        return tracks;
    }
    for (const Json& element : info["catalogTracks"]) {
        if (!element.is_object()) {
            continue;
        }
        const std::optional<QString> sourceUrl = infoText(element, "sourceUrl");
        const std::optional<QString> title = infoText(element, "title");
        if (sourceUrl && !sourceUrl->isEmpty() && title && !title->isEmpty()) {
            tracks.append(element);
        }
    }
    return tracks;
}

QCoro::Task<int> HomeViewModel::openFormatPage(PageInput input, InspectOptions options) {
    QPointer<HomeViewModel> self(this);
    QPointer<AppComposition> providers = _providers;
    if (!providers) {
        co_return 0;
    }
    QList<QPair<QString, int>> counts;
    for (const DownloadItem& item : providers->downloads()->items()) {
        if (item.status() == DownloadStatus::completed && item.url() == input.link && item.formatId() &&
            !item.formatId()->isEmpty() && outputStillThere(item)) {
            countSelector(counts, *item.formatId(), 1, false);
        }
    }
    if (input.videoId && !input.videoId->isEmpty()) {
        DownloadPathService* folders = providers->services().downloadFolders;
        QString folder = providers->ytDlpSettings()->settings().downloadPath();
        if (folder.isEmpty()) {
            folder = co_await folders->getDefaultDownloadPath();
        }
        const DownloadPathService::SelectorCounts found = co_await folders->findExistingFormatSelectors(folder, *input.videoId);
        for (const auto& [selector, count] : found) {
            countSelector(counts, selector, count, true);
        }
        if (!self || !providers) {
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
    const QVariant answer = co_await providers->router()->showPage(QStringLiteral("FormatSelectionPage"), properties);
    if (!self || !answer.canConvert<FormatSelectionResult>()) {
        co_return 0;
    }
    const FormatSelectionResult result = answer.value<FormatSelectionResult>();
    if (result.jobs.isEmpty()) {
        co_return 0;
    }
    const int queued =
        co_await self->queueDownloads(input.catalogTracks, options, result, input.thumbnail, input.title, input.link);
    co_return queued;
}

QCoro::Task<int> HomeViewModel::queueDownloads(QList<Json> catalogTracks, InspectOptions options,
                                               FormatSelectionResult result, std::optional<QString> thumbnail,
                                               QString title, QString link) {
    QPointer<HomeViewModel> self(this);
    QPointer<AppComposition> providers = _providers;
    if (!providers) {
        co_return 0;
    }
    const YtDlpSettings settings = providers->ytDlpSettings()->settings();
    DownloadsNotifier* downloads = providers->downloads();
    const QList<DownloadTarget> targets = DownloadQueueing::targets(catalogTracks, link, title, thumbnail);
    const int total = static_cast<int>(targets.size() * result.jobs.size());
    int queued = 0;
    std::exception_ptr failure;
    try {
        for (const DownloadTarget& target : targets) {
            for (const FormatDownloadJob& job : std::as_const(result.jobs)) {
                const QString selector =
                    catalogTracks.isEmpty() ? job.selector : DownloadQueueing::portableBatchSelector(job);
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
    if (!self || !providers) {
        co_return queued;
    }
    if (options.clearInput) {
        self->replaceLink(QString(), false);
    }
    if (options.notifyQueued) {
        self->showMessage(DownloadQueueing::addedMessage(queued));
    }
    if (options.navigateToHistory) {
        providers->router()->go(QStringLiteral("/downloads"));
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
    if (!_providers) {
        co_return;
    }
    for (const RecentLink& link : _providers->recentLinks()->links()) {
        if (link.id() == id) {
            co_await openRecent(link);
            co_return;
        }
    }
}

QCoro::Task<int> HomeViewModel::openRecent(RecentLink link) {
    QPointer<HomeViewModel> self(this);
    try {
        PageInput input;
        for (const Json& format : link.getFormats()) {
            input.formats << VideoFormat::fromJson(format);
        }
        const Json info = link.getVideoInfo();
        input.videoId = infoText(info, "id");
        input.sourceNotice = infoText(info, "sourceNotice");
        input.subtitleTracks = SubtitleTrack::fromVideoInfo(info);
        input.catalogTracks = readCatalogTracks(info);
        input.link = link.url();
        input.title = link.title();
        input.thumbnail = link.thumbnail();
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
