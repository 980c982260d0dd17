/*
 * Decodes two downloads into plain fields and compares them pair by pair, gathering one bit for
 * each pair that differs, so equal contents give an empty set.
 */
#include "shared/models/download_fields.h"

DownloadFields changedDownloadFields(const DownloadItem& before, const DownloadItem& after) {
    // Each side is decoded once here; the const reference keeps the returned Fields alive to the
    // end of the function.
    const DownloadItem::Fields& a = before.fields();
    const DownloadItem::Fields& b = after.fields();
    DownloadFields changed;
    const auto compare = [&changed](const auto& x, const auto& y, DownloadField field) {
        // An absent value and an empty text differ: errorMessage going from nullopt to "" sets its
        // bit. Times compare as moments, so one instant given in two time zones sets nothing.
        if (!(x == y)) {
            changed |= field;
        }
    };
    // A field added to DownloadItem::Fields needs a bit and a line in this run, or its changes go
    // unreported.
    compare(a.id, b.id, DownloadField::id);
    compare(a.url, b.url, DownloadField::url);
    compare(a.title, b.title, DownloadField::title);
    compare(a.thumbnail, b.thumbnail, DownloadField::thumbnail);
    compare(a.status, b.status, DownloadField::status);
    compare(a.filePath, b.filePath, DownloadField::filePath);
    compare(a.fileSize, b.fileSize, DownloadField::fileSize);
    compare(a.errorMessage, b.errorMessage, DownloadField::errorMessage);
    compare(a.createdAt, b.createdAt, DownloadField::createdAt);
    compare(a.completedAt, b.completedAt, DownloadField::completedAt);
    compare(a.progress, b.progress, DownloadField::progress);
    compare(a.formatId, b.formatId, DownloadField::formatId);
    compare(a.videoCodec, b.videoCodec, DownloadField::videoCodec);
    compare(a.audioCodec, b.audioCodec, DownloadField::audioCodec);
    compare(a.fileExtension, b.fileExtension, DownloadField::fileExtension);
    compare(a.quality, b.quality, DownloadField::quality);
    compare(a.downloadType, b.downloadType, DownloadField::downloadType);
    compare(a.currentPhase, b.currentPhase, DownloadField::currentPhase);
    compare(a.formatLabel, b.formatLabel, DownloadField::formatLabel);
    compare(a.sourceEngine, b.sourceEngine, DownloadField::sourceEngine);
    compare(a.coverPath, b.coverPath, DownloadField::coverPath);
    compare(a.subtitlePaths, b.subtitlePaths, DownloadField::subtitlePaths);
    compare(a.relatedFilePaths, b.relatedFilePaths, DownloadField::relatedFilePaths);
    compare(a.publicUris, b.publicUris, DownloadField::publicUris);
    compare(a.outputTemplate, b.outputTemplate, DownloadField::outputTemplate);
    return changed;
}
