#pragma once

#include <QString>
#include <QStringList>

// Options the program chose that the yt-dlp in use is too old for: they were left out.
struct YtDlpOptionGap {
    QString version;
    QStringList options;
};
