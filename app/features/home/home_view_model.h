#pragma once

#include "controls/notifications/app_notification_kind.h"
#include "core/navigation/app_router.h"
#include "features/home/format_chooser_input.h"
#include "features/home/link_inspection.h"
#include "features/home/youtube_questions.h"
#include "services/download_path/download_path_service.h"
#include "services/downloader/media_probing.h"
#include "services/storage/storage_service.h"
#include "shared/models/format_selection_result.h"
#include "shared/models/recent_link.h"
#include "state/download_list_model.h"
#include "state/downloads_notifier.h"
#include "state/recent_links_notifier.h"
#include "state/youtube_auth_issue_notifier.h"
#include "state/yt_dlp_option_gap_notifier.h"
#include "state/yt_dlp_settings_notifier.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

#include <nlohmann/json.hpp>

#include <exception>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

// How one inspection runs; the "Inspect formats" button uses the defaults.
struct InspectOptions {
    // A link to inspect instead of the field's text; a valid one is also written into the field.
    std::optional<QString> urlOverride;
    // For a YouTube link: ask the YouTube questions first.
    bool suggestYouTubePreset = true;
    // The method when already known (true: YouTube.js); none asks.
    std::optional<bool> preferYoutubeJs;
    bool navigateToHistory = true;
    bool notifyQueued = true;
    bool clearInput = true;
};

// The home screen: the link field's cleaning and checking, pasting, the queue summary, the
// reopening of a recent link, and the order of the road from a link to queued downloads (the
// YouTube questions, the link's inspection, the recent link, the format chooser, the queueing).
// The questions and the inspection are objects of their own that the page binds; messages go to
// the page as `notice`. Every routine checks after each wait that the screen still exists before
// it touches it. The holders and services it uses are handed in by name, as the composition root
// names them.
class HomeViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        YtDlpSettingsNotifier* ytDlpSettings READ ytDlpSettings WRITE setYtDlpSettings NOTIFY dependenciesChanged)
    Q_PROPERTY(DownloadsNotifier* downloads READ downloads WRITE setDownloads NOTIFY dependenciesChanged)
    Q_PROPERTY(DownloadListModel* downloadList READ downloadList WRITE setDownloadList NOTIFY dependenciesChanged)
    Q_PROPERTY(YouTubeAuthIssueNotifier* youTubeAuthIssue MEMBER _youTubeAuthIssue NOTIFY dependenciesChanged)
    Q_PROPERTY(YtDlpOptionGapNotifier* ytDlpOptionGap MEMBER _ytDlpOptionGap NOTIFY dependenciesChanged)
    Q_PROPERTY(RecentLinksNotifier* recentLinks MEMBER _recentLinks NOTIFY dependenciesChanged)
    Q_PROPERTY(AppRouter* router MEMBER _router NOTIFY dependenciesChanged)
    Q_PROPERTY(StorageService* preferences READ preferences WRITE setPreferences NOTIFY dependenciesChanged)
    Q_PROPERTY(DownloadPathService* downloadFolders MEMBER _downloadFolders NOTIFY dependenciesChanged)
    Q_PROPERTY(MediaProbing* mediaProbe READ mediaProbe WRITE setMediaProbe NOTIFY dependenciesChanged)
    Q_PROPERTY(LinkInspection* inspection READ inspection CONSTANT)
    Q_PROPERTY(YouTubeQuestions* youTubeQuestions READ youTubeQuestions CONSTANT)
    Q_PROPERTY(QString linkText READ linkText WRITE setLinkText NOTIFY linkTextChanged)
    Q_PROPERTY(bool isLinkValid READ isLinkValid NOTIFY linkStateChanged)
    Q_PROPERTY(LinkStatus linkStatus READ linkStatus NOTIFY linkStateChanged)
    Q_PROPERTY(QString queueSummary READ queueSummary NOTIFY queueSummaryChanged)
    // The `recent` query parameter of the screen's location (the id of a remembered link).
    Q_PROPERTY(QString recentParameter READ recentParameter WRITE setRecentParameter NOTIFY recentParameterChanged)

public:
    enum class LinkStatus { empty, ready, invalid };
    Q_ENUM(LinkStatus)

    using Json = nlohmann::ordered_json;

    explicit HomeViewModel(QObject* parent = nullptr);
    HomeViewModel(YtDlpSettingsNotifier* ytDlpSettings, DownloadsNotifier* downloads, DownloadListModel* downloadList,
                  YouTubeAuthIssueNotifier* youTubeAuthIssue, YtDlpOptionGapNotifier* ytDlpOptionGap,
                  RecentLinksNotifier* recentLinks, AppRouter* router, StorageService* preferences,
                  DownloadPathService* downloadFolders, MediaProbing* mediaProbe, QObject* parent = nullptr);

    YtDlpSettingsNotifier* ytDlpSettings() const { return _ytDlpSettings; }
    void setYtDlpSettings(YtDlpSettingsNotifier* settings);
    StorageService* preferences() const { return _youTubeQuestions.preferences(); }
    void setPreferences(StorageService* preferences);
    DownloadsNotifier* downloads() const { return _downloads; }
    void setDownloads(DownloadsNotifier* downloads);
    DownloadListModel* downloadList() const { return _downloadList; }
    void setDownloadList(DownloadListModel* list);
    MediaProbing* mediaProbe() const { return _inspection.probe(); }
    void setMediaProbe(MediaProbing* probe);
    LinkInspection* inspection() { return &_inspection; }
    YouTubeQuestions* youTubeQuestions() { return &_youTubeQuestions; }
    QString linkText() const { return _linkText; }
    // The field's text as typed: checks it at once.
    void setLinkText(const QString& text);
    bool isLinkValid() const { return _isLinkValid; }
    LinkStatus linkStatus() const;
    QString queueSummary() const { return _queueSummary; }
    QString recentParameter() const { return _recentParameter; }
    void setRecentParameter(const QString& value);

    // "2 active • 5 completed", or "5 completed downloads" with nothing active.
    static QString queueSummaryFor(int active, int completed);

    Q_INVOKABLE void paste();
    Q_INVOKABLE void clearLink();
    // "Inspect formats".
    Q_INVOKABLE void inspect();

    // The whole road; gives the number of downloads queued (0 whenever it stops early).
    QCoro::Task<int> inspectLink(InspectOptions options = {});
    QCoro::Task<int> openRecent(RecentLink link);

signals:
    void dependenciesChanged();
    void linkTextChanged();
    void linkStateChanged();
    void queueSummaryChanged();
    void recentParameterChanged();
    // The screen put `text` into the field (paste, a link handed in, the clearing after queueing).
    void linkReplaced(const QString& text);
    void linkFocusRequested();
    // One banner: titled "Download needs attention" (error) or "Tavrane" (info).
    void notice(const QString& message, const QString& title, AppNotificationKindEnum::AppNotificationKind kind);

private:
    // Whether every holder and service the road to queued downloads uses was handed in.
    bool hasDependencies() const;
    void updateQueueSummary();
    void replaceLink(const QString& text, bool valid);
    void showMessage(const QString& message, bool isError = false);
    void showFriendlyError(const std::exception_ptr& error);
    QCoro::Task<> openRecentLater(qint64 id);
    // The options the link's inspection or its downloads run with; none, the user told why, while
    // the user's options are unknown (YtDlpSettingsNotifier::settingsForRun).
    QCoro::Task<std::optional<YtDlpSettings>> settingsForRun();

    // Static: it runs after the probe's awaits, when the page may be gone; the link is kept all the same.
    static QCoro::Task<> rememberLink(QPointer<RecentLinksNotifier> recentLinks, FormatChooserInput input, Json info);
    QCoro::Task<int> openFormatPage(FormatChooserInput input, InspectOptions options);
    QCoro::Task<int> queueDownloads(FormatChooserInput input, InspectOptions options, FormatSelectionResult result);

    YtDlpSettingsNotifier* _ytDlpSettings = nullptr;
    QPointer<DownloadsNotifier> _downloads;
    QPointer<DownloadListModel> _downloadList;
    YouTubeAuthIssueNotifier* _youTubeAuthIssue = nullptr;
    YtDlpOptionGapNotifier* _ytDlpOptionGap = nullptr;
    RecentLinksNotifier* _recentLinks = nullptr;
    AppRouter* _router = nullptr;
    DownloadPathService* _downloadFolders = nullptr;
    LinkInspection _inspection;
    YouTubeQuestions _youTubeQuestions;
    QString _linkText;
    bool _isLinkValid = false;
    QString _queueSummary;
    QString _recentParameter;
    std::optional<qint64> _lastRecentId;
};
