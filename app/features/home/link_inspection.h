#pragma once

#include "services/downloader/media_probing.h"
#include "shared/models/video_format.h"
#include "shared/models/yt_dlp_settings.h"

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

// What the probe of a link found.
struct LinkProbeResult {
    nlohmann::ordered_json info;
    QList<VideoFormat> formats;
    // The options yt-dlp was too old for, told once the inspection has gone through.
    std::optional<YtDlpOptionGap> optionGap;
};

// The inspection of one link under the progress dialog: the built-in tools made ready, the link
// read into its information and its formats, the dialog's status texts, and Cancel. The dialog
// belongs to the run that opened it: a run that ends after a newer one began leaves it alone.
class LinkInspection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home screen's view model")
    Q_PROPERTY(bool dialogShown READ dialogShown NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)

public:
    explicit LinkInspection(MediaProbing* probe = nullptr, QObject* parent = nullptr);

    MediaProbing* probe() const { return _probe; }
    void setProbe(MediaProbing* probe) { _probe = probe; }
    bool dialogShown() const { return _dialogShown; }
    QString status() const { return _status; }

    // Gives what the probe found, or nothing once the run was cancelled (a failure after Cancel
    // is only logged). A failure of the tools or the probe closes the dialog and is thrown. The
    // run goes on when this object goes away meanwhile, so that what was read is not lost.
    QCoro::Task<std::optional<LinkProbeResult>> run(QString link, bool preferYoutubeJs, YtDlpSettings settings);
    // Closes the dialog of the run shown and ends its probe.
    Q_INVOKABLE void cancel();

signals:
    void changed();

private:
    struct Run {
        bool cancelled = false;
    };

    void setStatus(const std::shared_ptr<Run>& run, const QString& text);
    // Closes the progress dialog of `run` (and nothing else) when it is still the one shown.
    void closeDialog(const std::shared_ptr<Run>& run);

    MediaProbing* _probe = nullptr;
    bool _dialogShown = false;
    QString _status;
    std::shared_ptr<Run> _shownRun;
};
