/*
 * Makes a small set of media files with ffmpeg and hands out their paths. The first call of
 * instance() builds the whole site: the constructor makes the folders, runs ffmpeg through make()
 * for each item and writes the subtitle itself. The order matters, since the HLS playlist is cut
 * from clip.mp4.
 */
#include "support/media_site.h"

#include "services/downloader/collected_process.h"
#include "support/await.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace test_support {

using namespace std::chrono_literals;

const MediaSite& MediaSite::instance() {
    static MediaSite site;
    return site;
}

QString MediaSite::path(const QString& name) const {
    return QDir(_dir.path()).filePath(name);
}

// The two streaming folders are listed from disk because ffmpeg names the segments and decides how
// many there are; the entries come out as hls/index.m3u8.
QStringList MediaSite::files() const {
    QStringList result;
    QDir root(_dir.path());
    result << QStringLiteral("clip.mp4") << QStringLiteral("cover.png") << QStringLiteral("clip.en.vtt");
    for (const QString& folder : {QStringLiteral("hls"), QStringLiteral("dash")}) {
        for (const QString& entry : QDir(root.filePath(folder)).entryList(QDir::Files)) {
            result << folder + QLatin1Char('/') + entry;
        }
    }
    return result;
}

MediaSite::MediaSite() {
    QDir(_dir.path()).mkpath(QStringLiteral("hls"));
    QDir(_dir.path()).mkpath(QStringLiteral("dash"));
    make({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10", "-f", "lavfi", "-i", "sine=frequency=440", "-t", "2",
          "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", path("clip.mp4")});
    make({"-f", "lavfi", "-i", "testsrc=size=64x64", "-frames:v", "1", path("cover.png")});
    // Copying the streams avoids a second encoding, but segments can then start only at the clip's
    // keyframes, so the one second asked for is a target, not an exact length.
    make({"-i", path("clip.mp4"), "-c", "copy", "-f", "hls", "-hls_time", "1", "-hls_playlist_type", "vod",
          path("hls/index.m3u8")});
    make({"-f",
          "lavfi",
          "-i",
          "testsrc=size=320x180:rate=10",
          "-f",
          "lavfi",
          "-i",
          "sine=frequency=330",
          "-t",
          "2",
          "-map",
          "0:v",
          "-map",
          "1:a",
          "-c:v",
          "libx264",
          "-pix_fmt",
          "yuv420p",
          "-c:a",
          "aac",
          "-f",
          "dash",
          "-adaptation_sets",
          "id=0,streams=v id=1,streams=a",
          path("dash/manifest.mpd")});
    QFile subtitle(path("clip.en.vtt"));
    subtitle.open(QIODevice::WriteOnly);
    subtitle.write("WEBVTT\n\n00:00.000 --> 00:01.000\nHello\n");
}

void MediaSite::make(QStringList args) {
    // Each prepend goes before the last, so the command starts with -loglevel error -y: existing
    // files are overwritten without a question, and standard error holds only errors for the
    // failure message below.
    args.prepend(QStringLiteral("-y"));
    args.prepend(QStringLiteral("error"));
    args.prepend(QStringLiteral("-loglevel"));
    const CollectedOutput made =
        await(runCollected(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")), args, std::nullopt, 60s));
    EXPECT_EQ(made.exitCode, 0) << made.standardError.toStdString();
}

}  // namespace test_support
