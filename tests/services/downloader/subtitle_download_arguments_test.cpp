/*
 * Checks the yt-dlp arguments that buildSubtitleDownloadArguments derives from the subtitle
 * settings, the target folder and an optional container extension. The settings come from the
 * subtitles helper, and the argument lists are joined into one string so that order counts too.
 */
#include "services/downloader/subtitle_download_arguments.h"

#include <gtest/gtest.h>

namespace {

YtDlpSettings subtitles(bool embed, bool published = true, bool automatic = true) {
    YtDlpSettings::Changes changes;
    changes.downloadSubtitlesEnabled = true;
    changes.publishedSubtitles = published;
    changes.autoSubtitles = automatic;
    changes.embedSubtitles = embed;
    // Blank languages and an empty format must turn into "all" and "best" in the arguments.
    changes.subtitleLanguages = QStringLiteral("  ");
    changes.subtitleFormat = QString();
    return YtDlpSettings().copyWith(changes);
}

std::string joined(const QStringList& args) {
    return args.join(QLatin1Char(' ')).toStdString();
}

TEST(SubtitleDownloadArguments, AsksForTheChosenSubtitles) {
    EXPECT_EQ(joined(buildSubtitleDownloadArguments(false, subtitles(false), QStringLiteral("/d/Subtitle"))),
              "--ignore-errors --retries 10 --fragment-retries 10 --file-access-retries 3 --retry-sleep http:exp=1:30 "
              "--sleep-subtitles 1 --write-subs --write-auto-subs --sub-langs all --sub-format best --convert-subs srt "
              "-P subtitle:/d/Subtitle");
    // With neither published nor automatic subtitles wanted there is nothing to fetch, so the list
    // is empty although downloading and embedding are switched on.
    EXPECT_TRUE(buildSubtitleDownloadArguments(false, subtitles(true, false, false), QStringLiteral("/d")).isEmpty());
    EXPECT_TRUE(buildSubtitleDownloadArguments(false, YtDlpSettings(), QStringLiteral("/d")).isEmpty());
}

TEST(SubtitleDownloadArguments, EmbedsIntoVideoAndRemuxesContainersThatCannotCarrySubtitles) {
    // Keeps what follows srt, the value of --convert-subs, so that the cases compare just the
    // embedding part.
    const auto tail = [](bool audioOnly, std::optional<QString> extension) {
        const QStringList args =
            buildSubtitleDownloadArguments(audioOnly, subtitles(true), QStringLiteral("/s"), extension);
        return joined(args.mid(args.indexOf(QStringLiteral("srt")) + 1));
    };
    // The extension is read without its dot, surrounding spaces or case.
    EXPECT_EQ(tail(false, QStringLiteral(".WEBM ")), "--embed-subs -P subtitle:/s");
    EXPECT_EQ(tail(false, QStringLiteral("m4v")), "--embed-subs --remux-video mkv -P subtitle:/s");
    EXPECT_EQ(tail(false, std::nullopt), "--embed-subs -P subtitle:/s");
    // Audio gets no embedding and hence no remux, even with m4v.
    EXPECT_EQ(tail(true, QStringLiteral("m4v")), "-P subtitle:/s");
}

}  // namespace
