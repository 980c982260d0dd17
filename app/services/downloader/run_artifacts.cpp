/*
 * Finds the side files of a finished download by name and file time and sorts them into cover,
 * subtitles and the rest. discoverArtifacts walks the folders entry by entry, drops the media file
 * and partial downloads, and lets belongs judge the remaining names against the media stem. The
 * extension lists hold lower-case entries with their dot because they are compared with what
 * dottedExtension gives.
 */
#include "services/downloader/run_artifacts.h"

#include "platform/folder_listing.h"

#include <QFileInfo>

namespace {

const QStringList& subtitleExtensions() {
    static const QStringList list{QStringLiteral(".srt"), QStringLiteral(".vtt"), QStringLiteral(".ass"),
                                  QStringLiteral(".ssa"), QStringLiteral(".lrc"), QStringLiteral(".ttml")};
    return list;
}

const QStringList& coverExtensions() {
    static const QStringList list{QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".png"),
                                  QStringLiteral(".webp"), QStringLiteral(".avif")};
    return list;
}

// The name without its last extension, as the media file's own stem is taken.
QString stemOf(const QString& fileName) {
    // A dot at position 0 starts a hidden name rather than an extension, so ".cover" stays whole.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

bool belongs(const QString& folderName, const QString& fileName, const QString& mediaStem) {
    if (isSubtitleFile(fileName) && folderName.toLower() == QLatin1String("subtitle")) {
        return true;
    }
    // The stems may extend each other either way: for media stem "Song", "Song.en.srt" has the
    // stem "Song.en" and belongs; for media stem "Song.f137", so does "Song.jpg". The added dot
    // keeps "Song 2.jpg" away from "Song".
    const QString stem = stemOf(fileName);
    return stem == mediaStem || stem.startsWith(mediaStem + QLatin1Char('.')) ||
           mediaStem.startsWith(stem + QLatin1Char('.'));
}

}  // namespace

QString dottedExtension(const QString& fileName) {
    // Dropping the folder part first keeps a dot in a folder name from passing for an extension.
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot).toLower() : QString();
}

bool isSubtitleFile(const QString& fileName) {
    return subtitleExtensions().contains(dottedExtension(fileName));
}

RunArtifacts discoverArtifacts(const QStringList& folders, const QString& mediaFile, const QDateTime& startTime) {
    const QFileInfo media(mediaFile);
    const QString mediaPath = media.absoluteFilePath();
    const QString mediaStem = stemOf(media.fileName());
    // With a start at 12:00:10, a file stamped 12:00:05 still counts and one stamped 12:00:04 does
    // not.
    const QDateTime limit = startTime.addSecs(-5);
    RunArtifacts artifacts;
    for (const QString& folder : folders) {
        const QString folderName = QFileInfo(folder).fileName();
        for (const QFileInfo& entry : FolderListing::entriesIn(folder, FolderListing::Missing::isEmpty)) {
            if (!entry.isFile()) {
                continue;
            }
            const QString name = entry.fileName();
            const QString extension = dottedExtension(name);
            if (entry.absoluteFilePath() == mediaPath || extension == QLatin1String(".part") ||
                extension == QLatin1String(".ytdl")) {
                continue;
            }
            if (!belongs(folderName, name, mediaStem) || entry.lastModified() < limit) {
                continue;
            }
            const QString path = entry.filePath();
            artifacts.relatedFilePaths << path;
            // A later image is still listed as a related file, so the order of the folders decides
            // which one becomes the cover.
            if (coverExtensions().contains(extension) && !artifacts.coverPath) {
                artifacts.coverPath = path;
            }
            if (subtitleExtensions().contains(extension)) {
                artifacts.subtitlePaths << path;
            }
        }
    }
    return artifacts;
}
