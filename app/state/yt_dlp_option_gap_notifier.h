#pragma once

#include "services/downloader/media_probing.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The yt-dlp in use was too old for options the program chose, which were left out: the home
// screen reports it after an inspection, once for each version, and the shell turns it into the
// notice that leads to the yt-dlp card.
class YtDlpOptionGapNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made once for the run by the composition root")
    // The version last reported; empty before any report.
    Q_PROPERTY(QString version READ version NOTIFY reported)

public:
    explicit YtDlpOptionGapNotifier(QObject* parent = nullptr);

    QString version() const { return _gap.version; }
    const YtDlpOptionGap& gap() const { return _gap; }

    void report(const YtDlpOptionGap& gap);

signals:
    void reported();

private:
    YtDlpOptionGap _gap;
};
