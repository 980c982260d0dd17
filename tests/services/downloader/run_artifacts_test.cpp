/*
 * Runs discoverArtifacts over real files in a temporary folder and checks which of them it ties to
 * one media file. The write helper creates the files and returns their paths, and the expected
 * cover, subtitles and related files are built from those paths. A start time decides whether a
 * file is recent enough to count.
 */
#include "services/downloader/run_artifacts.h"

#include "support/temp_app_data.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QString write(const QString& path, const QDateTime& modified = QDateTime::currentDateTime()) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    // The byte must reach the disk before the time is set, since a buffered write at close would
    // replace the chosen modification time.
    file.flush();
    file.setFileTime(modified, QFileDevice::FileModificationTime);
    file.close();
    return path;
}

// Sorting makes the comparison independent of the order in which the folders are listed.
std::vector<std::string> sorted(const QStringList& paths) {
    std::vector<std::string> result;
    for (const QString& path : paths) {
        result.push_back(path.toStdString());
    }
    std::sort(result.begin(), result.end());
    return result;
}

TEST(RunArtifacts, FindsTheSideFilesOfTheMediaFile) {
    TempAppData temp;
    const QString video = temp.path(QStringLiteral("Video"));
    const QString subtitle = temp.path(QStringLiteral("Subtitle"));
    const QString cover = temp.path(QStringLiteral("Cover"));
    const QDateTime start = QDateTime::currentDateTime();
    const QString media = write(video + QStringLiteral("/a.mp4"));
    write(video + QStringLiteral("/a.mp4.part"));
    const QString vtt = write(video + QStringLiteral("/a.en.vtt"));
    const QString jpg = write(video + QStringLiteral("/a.jpg"));
    write(video + QStringLiteral("/b.jpg"));
    // The name fits a.mp4, but the file is six seconds older than the start, so it is left out.
    write(video + QStringLiteral("/a.old.srt"), start.addSecs(-6));
    // In the subtitle folder the name need not match the media; the extension still matters, as
    // notes.txt is not picked up.
    const QString anySubtitle = write(subtitle + QStringLiteral("/other name.fr.srt"));
    write(subtitle + QStringLiteral("/notes.txt"));
    const QString png = write(cover + QStringLiteral("/a.png"));

    const RunArtifacts artifacts =
        discoverArtifacts({video, temp.path(QStringLiteral("Audio")), subtitle, cover}, media, start);
    // The jpg beside the media wins over a.png from the cover folder, though both count as related
    // files.
    EXPECT_EQ(artifacts.coverPath.value_or(QString()).toStdString(), jpg.toStdString());
    EXPECT_EQ(sorted(artifacts.subtitlePaths), sorted({vtt, anySubtitle}));
    EXPECT_EQ(sorted(artifacts.relatedFilePaths), sorted({vtt, jpg, anySubtitle, png}));
}

// The media stem song.f140 begins with song, so song.webp belongs to it. The start is taken after
// both writes, so files slightly older than the start are still accepted.
TEST(RunArtifacts, AMediaStemThatExtendsASideFileStemCounts) {
    TempAppData temp;
    const QString folder = temp.path(QStringLiteral("Audio"));
    const QString media = write(folder + QStringLiteral("/song.f140.m4a"));
    const QString cover = write(folder + QStringLiteral("/song.webp"));
    const RunArtifacts artifacts = discoverArtifacts({folder}, media, QDateTime::currentDateTime());
    EXPECT_EQ(artifacts.coverPath.value_or(QString()).toStdString(), cover.toStdString());
    EXPECT_TRUE(artifacts.subtitlePaths.isEmpty());
}

}  // namespace
