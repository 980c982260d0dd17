#pragma once

#include "main/app_composition.h"
#include "shared/models/format_selection_result.h"
#include "shared/models/recent_link.h"
#include "shared/models/subtitle_track.h"
#include "shared/models/video_format.h"

#include <QList>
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
    // For a YouTube link: ask for the method, and the first time yt-dlp is chosen, for a preset.
    bool suggestYouTubePreset = true;
    // The method when already known (true: YouTube.js); none asks.
    std::optional<bool> preferYoutubeJs;
    bool navigateToHistory = true;
    bool notifyQueued = true;
    bool clearInput = true;
};

// The home screen: the link field's cleaning and checking, pasting, the queue summary, the
// reopening of a recent link, and the road from a link to queued downloads (YouTube method and
// preset questions, tool readiness and probing under a progress dialog with Cancel, the recent
// link, the format chooser, the queueing). Questions go to the page as requests (the page
// answers through the answer methods; a dismissed dialog answers "none"), messages as
// `messageRequested`. Every routine checks after each wait that the screen still exists before
// it touches it.
class HomeViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppComposition* providers READ providers WRITE setProviders NOTIFY providersChanged)
    Q_PROPERTY(QString linkText READ linkText WRITE setLinkText NOTIFY linkTextChanged)
    Q_PROPERTY(bool isLinkValid READ isLinkValid NOTIFY linkStateChanged)
    Q_PROPERTY(LinkStatus linkStatus READ linkStatus NOTIFY linkStateChanged)
    Q_PROPERTY(QString queueSummary READ queueSummary NOTIFY queueSummaryChanged)
    Q_PROPERTY(bool inspectionDialogShown READ inspectionDialogShown NOTIFY inspectionChanged)
    Q_PROPERTY(QString inspectionStatus READ inspectionStatus NOTIFY inspectionChanged)
    // The `recent` query parameter of the screen's location (the id of a remembered link).
    Q_PROPERTY(QString recentParameter READ recentParameter WRITE setRecentParameter NOTIFY recentParameterChanged)

public:
    enum class LinkStatus { empty, ready, invalid };
    Q_ENUM(LinkStatus)

    using Json = nlohmann::ordered_json;

    explicit HomeViewModel(QObject* parent = nullptr);
    explicit HomeViewModel(AppComposition& providers, QObject* parent = nullptr);

    AppComposition* providers() const { return _providers; }
    void setProviders(AppComposition* providers);
    QString linkText() const { return _linkText; }
    // The field's text as typed: checks it at once.
    void setLinkText(const QString& text);
    bool isLinkValid() const { return _isLinkValid; }
    LinkStatus linkStatus() const;
    QString queueSummary() const { return _queueSummary; }
    bool inspectionDialogShown() const { return _inspectionDialogShown; }
    QString inspectionStatus() const { return _inspectionStatus; }
    QString recentParameter() const { return _recentParameter; }
    void setRecentParameter(const QString& value);

    // "2 active • 5 completed", or "5 completed downloads" with nothing active.
    static QString queueSummaryFor(const QList<DownloadItem>& items);
    // The catalog tracks of a video-information map that name a link and a title.
    static QList<Json> readCatalogTracks(const Json& info);
    // The stored form of a format list (one object of the 25 format keys per format).
    static QString formatsJson(const QList<VideoFormat>& formats);

    Q_INVOKABLE void paste();
    Q_INVOKABLE void clearLink();
    // "Inspect formats".
    Q_INVOKABLE void inspect();
    Q_INVOKABLE void cancelInspection();
    // -1: none (Cancel or dismissed), 0: yt-dlp, 1: the new method.
    Q_INVOKABLE void answerYouTubeMethod(int answer);
    // The chosen preset id; empty for none.
    Q_INVOKABLE void answerYouTubePreset(const QString& presetId);
    // The action of the hint towards the Gentle YouTube preset.
    Q_INVOKABLE void useGentlePreset();

    // The whole road; gives the number of downloads queued (0 whenever it stops early).
    QCoro::Task<int> inspectLink(InspectOptions options = {});
    QCoro::Task<int> openRecent(RecentLink link);

signals:
    void providersChanged();
    void linkTextChanged();
    void linkStateChanged();
    void queueSummaryChanged();
    void inspectionChanged();
    void recentParameterChanged();
    // The screen put `text` into the field (paste, a link handed in, the clearing after queueing).
    void linkReplaced(const QString& text);
    void linkFocusRequested();
    // One banner: titled "Download needs attention" (error) or "Tavrane" (info).
    void messageRequested(const QString& message, const QString& title, bool isError);
    void youTubeMethodRequested();
    void youTubeMethodAnswered();
    void youTubePresetRequested(const QString& currentPreset);
    void youTubePresetAnswered();
    // The one-time hint towards the Gentle YouTube preset, with its action "Use Gentle".
    void gentleHintRequested();

private:
    struct InspectionRun {
        bool cancelled = false;
    };
    struct PageInput {
        QList<Json> catalogTracks;
        QList<VideoFormat> formats;
        std::optional<QString> videoId;
        std::optional<QString> sourceNotice;
        QList<SubtitleTrack> subtitleTracks;
        std::optional<QString> thumbnail;
        QString title;
        QString link;
    };

    void followDownloads();
    void updateQueueSummary();
    void replaceLink(const QString& text, bool valid);
    void showMessage(const QString& message, bool isError = false);
    void showFriendlyError(const std::exception_ptr& error);
    void setRunStatus(const std::shared_ptr<InspectionRun>& run, const QString& text);
    // Closes the progress dialog of `run` (and nothing else) when it is still the one shown.
    void closeInspectionDialog(const std::shared_ptr<InspectionRun>& run);
    QCoro::Task<> openRecentLater(qint64 id);

    QCoro::Task<std::optional<bool>> chooseYouTubeMethod();
    QCoro::Task<bool> prepareYtDlpForYouTube();
    // Static: it runs after the probe's awaits, when the page may be gone; the link is kept all the same.
    static QCoro::Task<> rememberLink(QPointer<AppComposition> providers, QList<VideoFormat> formats,
                                      std::optional<QString> thumbnail, QString title, QString link, Json info);
    QCoro::Task<int> openFormatPage(PageInput input, InspectOptions options);
    QCoro::Task<int> queueDownloads(QList<Json> catalogTracks, InspectOptions options, FormatSelectionResult result,
                                    std::optional<QString> thumbnail, QString title, QString link);

    QPointer<AppComposition> _providers;
    QString _linkText;
    bool _isLinkValid = false;
    QString _queueSummary;
    bool _inspectionDialogShown = false;
    QString _inspectionStatus;
    std::shared_ptr<InspectionRun> _shownRun;
    QString _recentParameter;
    std::optional<qint64> _lastRecentId;
    int _youTubeMethodAnswer = -1;
    QString _youTubePresetAnswer;
    QList<QMetaObject::Connection> _downloadConnections;
};
