#pragma once

#include "shared/models/download_item.h"

#include <QFlags>

// The fields of a DownloadItem as bits, to say which of them differ between two copies of one
// download: the list tells its watchers what a change touched, so that a progress line redraws
// one row and only a change of a sort or filter key can move a row.
enum class DownloadField : quint32 {
    id = 1u << 0,
    url = 1u << 1,
    title = 1u << 2,
    thumbnail = 1u << 3,
    status = 1u << 4,
    filePath = 1u << 5,
    fileSize = 1u << 6,
    errorMessage = 1u << 7,
    createdAt = 1u << 8,
    completedAt = 1u << 9,
    progress = 1u << 10,
    formatId = 1u << 11,
    videoCodec = 1u << 12,
    audioCodec = 1u << 13,
    fileExtension = 1u << 14,
    quality = 1u << 15,
    downloadType = 1u << 16,
    currentPhase = 1u << 17,
    formatLabel = 1u << 18,
    sourceEngine = 1u << 19,
    coverPath = 1u << 20,
    subtitlePaths = 1u << 21,
    relatedFilePaths = 1u << 22,
    publicUris = 1u << 23,
    outputTemplate = 1u << 24,
};
Q_DECLARE_FLAGS(DownloadFields, DownloadField)
Q_DECLARE_OPERATORS_FOR_FLAGS(DownloadFields)

// What a running download's progress line changes, and all that a progress write stores
// (DatabaseService::scheduleProgressWrite).
inline constexpr DownloadFields kProgressFields = DownloadFields(DownloadField::progress) | DownloadField::currentPhase;

// The fields whose values differ between the two copies.
DownloadFields changedDownloadFields(const DownloadItem& before, const DownloadItem& after);
