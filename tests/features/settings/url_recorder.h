#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Stands in for the browser: records the addresses the application asks to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};
