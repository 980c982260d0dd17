#pragma once

#include "shared/models/download_item.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// What the card of one download shows, worked out from the record: labels, the status line,
// the line of format facts, which primary action it offers and which menu entries. The file
// tests (does the main file, does the cover exist) are made here, at the moment the card asks.
namespace DownloadCardFacts {

// "1 result", "3 results": the count before its noun, with an "s" unless it is one.
QString countText(int count, const QString& noun);
// "1.5 KB", "1.00 GB": B below 1024, then KB and MB with one decimal, GB with two.
QString fileSizeText(qint64 bytes);
// "42s", "3m 5s", "1h 2m 3s"; nothing without a completion time or when it comes first.
std::optional<QString> elapsedText(const DownloadItem& item);
// "Audio", "Video only", "Separate streams", "Video + audio", else the stored value.
QString downloadTypeLabel(const QString& type);
// Quality, file type in capitals, the output's label and the size, joined with " · "; else the
// format label, else "Default format".
QString metadataText(const DownloadItem& item);
// What the status line adds to the status's label: the progress ("43%") and the phase while
// downloading, the phase while preparing, nothing otherwise. The phase is the engine's English
// text, translated where it is shown.
struct StatusDetail {
    QString progress;
    QString phase;
};
StatusDetail statusDetail(const DownloadItem& item);
// The status's label, icon name and colour role of the theme.
struct StatusLook {
    QString label;
    QString iconName;
    QString colorRole;
};
StatusLook statusLook(DownloadStatus status);
// The last segment of the main file's path, or nothing.
std::optional<QString> fileName(const DownloadItem& item);
// The stored size when above 0, else the main file's length when it exists.
std::optional<qint64> resolvedFileSize(const DownloadItem& item);
bool mainFileExists(const DownloadItem& item);

// "select", "cancel", "retry", "open" or "details": the first that applies.
QString primaryAction(const DownloadItem& item, bool selecting);

// Every value the card binds to, for one build of the card.
QVariantMap card(const DownloadItem& item, bool selecting, bool selected);
// The details sheet: the facts rows ({label, value}), the saved files ({label, iconName, path,
// exists}) and the error text.
QVariantMap details(const DownloadItem& item);

}  // namespace DownloadCardFacts
