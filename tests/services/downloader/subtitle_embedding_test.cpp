/*
 * Checks the embedding of subtitle files into a media file, from the language tag in a file name
 * and the ffmpeg argument list up to real runs. The real runs build a small video, embed into it
 * and count the subtitle streams with ffprobe, or feed in files that are no video and check that
 * nothing changed. They need ffmpeg and ffprobe on the search path.
 */
#include "services/downloader/subtitle_embedding.h"

#include "services/downloader/collected_process.h"
#include "support/await.h"
#include "support/temp_app_data.h"

#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

QString ffmpeg() {
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

// Lets ffmpeg generate a one-second test picture, so no sample video has to be stored. A failed
// ASSERT here leaves this helper but not the calling test.
void makeVideo(const QString& path) {
    const QStringList args{QStringLiteral("-loglevel"),
                           QStringLiteral("error"),
                           QStringLiteral("-y"),
                           QStringLiteral("-f"),
                           QStringLiteral("lavfi"),
                           QStringLiteral("-i"),
                           QStringLiteral("testsrc=duration=1:size=64x48:rate=5"),
                           QStringLiteral("-pix_fmt"),
                           QStringLiteral("yuv420p"),
                           path};
    const CollectedOutput made =
        test_support::await(runCollected(ffmpeg(), args, std::nullopt, std::chrono::seconds(60)));
    ASSERT_EQ(made.exitCode, 0) << made.standardError.toStdString();
}

// The file is closed, and its text written out, when the QFile goes out of scope, so ffmpeg can
// read it once the helper returns.
void writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// ffprobe prints one line per subtitle stream, so the count of non-empty lines is the count of
// streams. The index is requested as well, so a stream without a language still gets a line.
int subtitleStreams(const QString& media) {
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    const QStringList args{
        QStringLiteral("-v"),  QStringLiteral("error"),         QStringLiteral("-select_streams"),
        QStringLiteral("s"),   QStringLiteral("-show_entries"), QStringLiteral("stream=index:stream_tags=language"),
        QStringLiteral("-of"), QStringLiteral("csv=p=0"),       media};
    const CollectedOutput probe =
        test_support::await(runCollected(ffprobe, args, std::nullopt, std::chrono::seconds(30)));
    return static_cast<int>(probe.standardOutput.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
}

TEST(SubtitleEmbedding, LanguageTagsAndArguments) {
    EXPECT_EQ(subtitleLanguageTag(QStringLiteral("/d/x.en.srt")), QStringLiteral("en"));
    // The underscore becomes a hyphen and the tag is put in lower case.
    EXPECT_EQ(subtitleLanguageTag(QStringLiteral("x.pt_BR.vtt")), QStringLiteral("pt-br"));
    // The tag may also stand at the front of the name, while a plain word such as subtitle is not
    // taken for a language.
    EXPECT_EQ(subtitleLanguageTag(QStringLiteral("de.video.srt")), QStringLiteral("de"));
    EXPECT_FALSE(subtitleLanguageTag(QStringLiteral("subtitle.srt")).has_value());
    // Input 0 is the media and is mapped whole; the subtitle files follow as inputs 1 and 2.
    // Streams are copied except the subtitles, which become mov_text because MP4 does not take SRT
    // as it is. Only the first gets a language, since a.srt has no tag in its name.
    EXPECT_EQ(subtitleMuxArguments(QStringLiteral("a.mp4"), {QStringLiteral("a.en.srt"), QStringLiteral("a.srt")},
                                   QStringLiteral(".mp4"), QStringLiteral("o.mp4")),
              (QStringList{"-hide_banner", "-loglevel", "error", "-y",   "-i",   "a.mp4",    "-i",
                           "a.en.srt",     "-i",        "a.srt", "-map", "0",    "-map",     "1:0",
                           "-map",         "2:0",       "-c",    "copy", "-c:s", "mov_text", "-metadata:s:s:0",
                           "language=en",  "o.mp4"}));
}

TEST(SubtitleEmbedding, MuxesTheNonEmptySubtitlesIntoTheMediaFile) {
    TempAppData temp;
    const QString media = temp.path(QStringLiteral("clip.mp4"));
    makeVideo(media);
    const QString english = temp.path(QStringLiteral("clip.en.srt"));
    writeText(english, "1\n00:00:00,000 --> 00:00:00,900\nHello\n\n");
    // A subtitle file without content is passed over and does not make the whole run fail, so one
    // stream is expected and not two.
    const QString empty = temp.path(QStringLiteral("clip.fr.srt"));
    writeText(empty, "");

    EXPECT_TRUE(test_support::await(embedSubtitlesWithFfmpeg(true, std::nullopt, ffmpeg(), {english, empty}, media)));
    EXPECT_EQ(subtitleStreams(media), 1);
    // Neither of these neighbouring files may be left behind after a successful run.
    EXPECT_FALSE(QFile::exists(media + QStringLiteral(".tavrane-subtitles.mp4")));
    EXPECT_FALSE(QFile::exists(media + QStringLiteral(".tavrane-original.mp4")));
}

TEST(SubtitleEmbedding, LeavesTheMediaFileAloneWhenItCannotMux) {
    TempAppData temp;
    const QString avi = temp.path(QStringLiteral("clip.avi"));
    writeText(avi, "not a video");
    const QString srt = temp.path(QStringLiteral("clip.en.srt"));
    writeText(srt, "1\n00:00:00,000 --> 00:00:00,900\nHello\n\n");
    EXPECT_FALSE(test_support::await(embedSubtitlesWithFfmpeg(true, std::nullopt, ffmpeg(), {srt}, avi)));

    const QString broken = temp.path(QStringLiteral("broken.mkv"));
    writeText(broken, "not a video");
    // The file has an MKV name but holds plain text, so ffmpeg cannot read it as a video. The
    // result must be false, with the original bytes still in place and no partial output beside
    // them.
    EXPECT_FALSE(test_support::await(embedSubtitlesWithFfmpeg(true, std::nullopt, ffmpeg(), {srt}, broken)));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not a video"));
    EXPECT_FALSE(QFile::exists(broken + QStringLiteral(".tavrane-subtitles.mkv")));
    EXPECT_FALSE(test_support::await(embedSubtitlesWithFfmpeg(false, std::nullopt, ffmpeg(), {srt}, broken)));
}

}  // namespace
