#pragma once

#include "controls/notifications/app_notification_kind.h"
#include "services/downloader/ffmpeg_manager.h"
#include "services/downloader/yt_dlp_manager.h"
#include "shared/utils/reasoned.h"
#include "state/yt_dlp_settings_notifier.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

#include <exception>
#include <optional>

#include <qcoro/qcorotask.h>

// One tool card of the settings (yt-dlp or the FFmpeg pair): the installed and the newest
// version, "Check for Updates", and the download that installs, updates or re-installs the tool
// with its live progress. The tool work is the managers'; the card only starts it and tells the
// outcome in banners (`notice`), never after the card has gone.
class ToolCardViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The channel comes from the yt-dlp settings; the versions and downloads from the tools.
    Q_PROPERTY(
        YtDlpSettingsNotifier* ytDlpSettings READ ytDlpSettings WRITE setYtDlpSettings NOTIFY dependenciesChanged)
    Q_PROPERTY(YtDlpManager* ytDlpTool MEMBER _ytDlpTool NOTIFY dependenciesChanged)
    Q_PROPERTY(FFmpegManager* ffmpegTool READ ffmpegTool WRITE setFFmpegTool NOTIFY dependenciesChanged)
    // "ytdlp" or "ffmpeg".
    Q_PROPERTY(QString tool READ toolName WRITE setToolName NOTIFY toolChanged)
    Q_PROPERTY(QString currentVersion READ currentVersion NOTIFY changed)
    Q_PROPERTY(QString latestVersion READ latestVersion NOTIFY changed)
    Q_PROPERTY(bool installed READ installed NOTIFY changed)
    Q_PROPERTY(bool hasLatest READ hasLatest NOTIFY changed)
    Q_PROPERTY(bool updateAvailable READ updateAvailable NOTIFY changed)
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    Q_PROPERTY(bool downloading READ downloading NOTIFY changed)
    // Percent, 0 to 100.
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    // yt-dlp's update channel as stored ("stable", "nightly", "master").
    Q_PROPERTY(QString channel READ channel NOTIFY channelChanged)
    // The tool is the system's own (FFmpeg on Linux): no release source, nothing to download.
    Q_PROPERTY(bool systemTool READ systemTool NOTIFY toolChanged)
    Q_PROPERTY(QString toolTitle READ toolTitle NOTIFY toolChanged)
    Q_PROPERTY(QString progressTitle READ progressTitle NOTIFY toolChanged)
    Q_PROPERTY(QString downloadTitle READ downloadTitle NOTIFY changed)
    Q_PROPERTY(QString downloadSubtitle READ downloadSubtitle NOTIFY changed)
    Q_PROPERTY(QString redownloadTitle READ redownloadTitle NOTIFY toolChanged)
    Q_PROPERTY(QString redownloadSubtitle READ redownloadSubtitle NOTIFY toolChanged)

public:
    enum class Tool { ytDlp, ffmpeg };

    explicit ToolCardViewModel(QObject* parent = nullptr);
    ToolCardViewModel(Tool tool, YtDlpSettingsNotifier* ytDlpSettings, YtDlpManager* ytDlpTool,
                      FFmpegManager* ffmpegTool, QObject* parent = nullptr);

    YtDlpSettingsNotifier* ytDlpSettings() const { return _ytDlpSettings; }
    void setYtDlpSettings(YtDlpSettingsNotifier* holder);
    FFmpegManager* ffmpegTool() const { return _ffmpegTool; }
    void setFFmpegTool(FFmpegManager* tool);
    QString toolName() const { return _tool == Tool::ffmpeg ? QStringLiteral("ffmpeg") : QStringLiteral("ytdlp"); }
    void setToolName(const QString& name);

    QString currentVersion() const { return _current.value_or(QString()); }
    QString latestVersion() const { return _latest.value_or(QString()); }
    bool installed() const { return _current.has_value(); }
    bool hasLatest() const { return _latest.has_value(); }
    // Any difference between the two texts: the release source's version is what the download
    // installs, older or newer (after a change of the channel, say).
    bool updateAvailable() const { return installed() && hasLatest() && *_latest != *_current; }
    bool checking() const { return _checking; }
    bool downloading() const { return _downloading; }
    double progress() const { return _progress; }
    QString status() const { return _status; }
    QString channel() const;
    bool systemTool() const;

    QString toolTitle() const;
    QString progressTitle() const;
    QString downloadTitle() const;
    QString downloadSubtitle() const;
    QString redownloadTitle() const;
    QString redownloadSubtitle() const;

    // Reads the installed and the newest version (cached answers allowed); the card starts it
    // once it is made. Failures are logged only.
    Q_INVOKABLE void loadVersionInfo() { runLoadVersionInfo(); }
    // Asks the release source afresh and tells the result, an unreadable source included.
    Q_INVOKABLE void checkForUpdates() { runCheckForUpdates(); }
    // Installs, updates or re-installs the tool, following its progress.
    Q_INVOKABLE void downloadUpdate() { runDownloadUpdate(); }

    QCoro::Task<> runLoadVersionInfo();
    QCoro::Task<> runCheckForUpdates();
    QCoro::Task<> runDownloadUpdate();

signals:
    void dependenciesChanged();
    void toolChanged();
    void changed();
    void channelChanged();
    void notice(const QString& message, const QString& title, AppNotificationKindEnum::AppNotificationKind kind);

private:
    // Whether the tool this card shows has been given.
    bool _hasTool() const { return _tool == Tool::ffmpeg ? _ffmpegTool != nullptr : _ytDlpTool != nullptr; }
    QCoro::Task<std::optional<QString>> readCurrent();
    QCoro::Task<Reasoned<std::optional<QString>>> readLatest(bool force);
    // Why a release read or download of the tool came to nothing, when the network is to blame
    // (yt-dlp's feed is GitHub's, FFmpeg's the build site); empty otherwise, when the log tells
    // the rest.
    QString unreachableReason(const std::exception_ptr& failure) const;
    // "Failed to ...", and after a colon the reason when there is one.
    static QString withReason(const QString& failed, const QString& reason);
    void announce(const QString& message, bool isError = false);
    QString toolLabel() const { return _tool == Tool::ffmpeg ? QStringLiteral("FFmpeg") : QStringLiteral("yt-dlp"); }

    QPointer<YtDlpSettingsNotifier> _ytDlpSettings;
    YtDlpManager* _ytDlpTool = nullptr;
    FFmpegManager* _ffmpegTool = nullptr;
    Tool _tool = Tool::ytDlp;
    std::optional<QString> _current;
    std::optional<QString> _latest;
    bool _checking = false;
    bool _downloading = false;
    double _progress = 0;
    QString _status;
};
