#pragma once

// Media for tests that run the real yt-dlp and ffmpeg: made once per test program with ffmpeg's
// test sources, to be served on 127.0.0.1.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace test_support {

// A 2-second MP4 with sound, a cover image, an English WebVTT track, an HLS playlist, and a DASH
// manifest with video and audio as separate streams.
class MediaSite {
public:
    static const MediaSite& instance();
    QString path(const QString& name) const;
    // Every file, relative to the site's folder.
    QStringList files() const;

private:
    MediaSite();
    void make(QStringList args);

    // In the build tree, not the system temporary folder: each test points TMPDIR into its
    // own folder, which goes away with the test.
    QTemporaryDir _dir{QStringLiteral(TAVRANE_BINARY_DIR "/engine-media-XXXXXX")};
};

}  // namespace test_support
