// The format chooser's rules without a screen: names, buckets, what a choice yields.

#include "features/format_selection/format_choice.h"
#include "features/format_selection/format_grouping.h"
#include "format_samples.h"
#include "shared/models/format_labels.h"

#include "support/qt_printing.h"

#include <gtest/gtest.h>

namespace {

using namespace format_samples;
using Set = FormatChoice::Set;

// A missing codec and "none" share one label, and the spaces in " none " do not keep it from being
// recognized. Full codec strings and plain names must meet in the same label: avc1.64001F and h264
// both give H.264.
TEST(FormatLabels, CodecNames) {
    const struct {
        std::optional<QString> codec;
        const char* name;
    } cases[] = {
        {std::nullopt, "Unknown codec"},          {QStringLiteral(" none "), "Unknown codec"},
        {QStringLiteral("av01.0.08M.08"), "AV1"}, {QStringLiteral("AV1"), "AV1"},
        {QStringLiteral("vp09.00.40.08"), "VP9"}, {QStringLiteral("vp8"), "VP8"},
        {QStringLiteral("avc1.64001F"), "H.264"}, {QStringLiteral("h264"), "H.264"},
        {QStringLiteral("hvc1.1.6"), "H.265"},    {QStringLiteral("mp4a.40.2"), "AAC"},
        {QStringLiteral("opus"), "Opus"},         {QStringLiteral("vorbis"), "Vorbis"},
        {QStringLiteral("mp3"), "MP3"},           {QStringLiteral("flac"), "FLAC"},
        {QStringLiteral("ec-3"), "EC-3"},         {QStringLiteral("alac.x"), "ALAC"},
    };
    for (const auto& c : cases) {
        // All rows share this one expectation, so the codec is printed to tell which row failed; a
        // missing codec needs a text of its own there.
        EXPECT_EQ(FormatLabels::codecName(c.codec), QString::fromUtf8(c.name))
            << c.codec.value_or(QStringLiteral("<none>"));
    }
}

// A height is enough for the label. Without one the resolution text is searched, and an audio
// stream gets its own word instead of Unknown.
TEST(FormatLabels, ResolutionsAndRowTitles) {
    EXPECT_EQ(FormatLabels::simpleResolution(video("1", 1080, 1)), QStringLiteral("1080p"));
    // With no height given, the number after the x counts: 1920x1080 becomes 1080p, not 1920p.
    EXPECT_EQ(FormatLabels::simpleResolution(
                  VideoFormat::fromJson({{"format_id", "a"}, {"resolution", "1920x1080"}, {"vcodec", "vp9"}})),
              QStringLiteral("1080p"));
    // The size is also found behind other words, and a capital P is as good as a small one.
    EXPECT_EQ(FormatLabels::simpleResolution(
                  VideoFormat::fromJson({{"format_id", "a"}, {"resolution", "HD 720P"}, {"vcodec", "vp9"}})),
              QStringLiteral("720p"));
    EXPECT_EQ(FormatLabels::simpleResolution(VideoFormat::fromJson({{"format_id", "a"}, {"vcodec", "vp9"}})),
              QStringLiteral("Unknown"));
    EXPECT_EQ(FormatLabels::simpleResolution(audio("140", 128)), QStringLiteral("Audio"));

    // A format with both streams is labelled by its video codec; its AAC sound shows merely as "+
    // audio".
    EXPECT_EQ(FormatLabels::codecVariantLabel(ready("18", 360, 500)), QStringLiteral("H.264 • MP4 + audio"));
    EXPECT_EQ(FormatLabels::codecVariantLabel(VideoFormat::fromJson(
                  {{"format_id", "251"}, {"vcodec", "none"}, {"acodec", "opus"}, {"ext", "webm"}})),
              QStringLiteral("Opus • WEBM"));
}

// Sorting and grouping are separate steps, and the grouping is handed the sorted list. Height 1080
// gives the id video-1080, while the text 1920x1080 gives video-1080p. Both buckets carry the
// label 1080p, so it is the id that tells them apart.
TEST(FormatGrouping, VideoBucketsByHeightWithResolutionOnlyFormatsApart) {
    const VideoFormat noHeight =
        VideoFormat::fromJson({{"format_id", "x"}, {"resolution", "1920x1080"}, {"vcodec", "vp9"}, {"acodec", "none"}});
    const QList<VideoFormat> sorted = FormatGrouping::sortVideo(
        {video("137", 1080, 4000), video("248", 1080, 4500, "vp9"), video("136", 720, 2000), noHeight});
    const QList<FormatBucket> buckets = FormatGrouping::groupVideoFormats(sorted);
    // The buckets are read by index below, so a wrong count has to end the test here.
    ASSERT_EQ(buckets.size(), 3);
    EXPECT_EQ(buckets[0].id, QStringLiteral("video-1080"));
    EXPECT_EQ(buckets[0].description, QStringLiteral("1080p resolution"));
    // 248 was passed in after 137 but has 4500 against 4000, so it leads its bucket.
    EXPECT_EQ(buckets[0].formats.first().formatId(), QStringLiteral("248")) << "best bit rate first";
    EXPECT_TRUE(buckets[0].initiallyExpanded);
    EXPECT_EQ(buckets[1].label, QStringLiteral("720p"));
    EXPECT_FALSE(buckets[1].initiallyExpanded);
    EXPECT_EQ(buckets[2].id, QStringLiteral("video-1080p")) << "a format without height stands apart, last";
    EXPECT_EQ(buckets[2].label, QStringLiteral("1080p"));
}

// 127.6 and 128.4 both round to 128 and share a bucket, 48 gets its own, and the format without a
// rate makes the third.
TEST(FormatGrouping, AudioBucketsByRoundedRateWithUnknownRatesLast) {
    // The abr key is left out altogether, which stands for an unknown rate, not a rate of 0.
    const VideoFormat noRate = VideoFormat::fromJson({{"format_id", "u"}, {"vcodec", "none"}, {"acodec", "opus"}});
    const QList<FormatBucket> buckets = FormatGrouping::groupAudioFormats(
        FormatGrouping::sortAudio({audio("a", 127.6), noRate, audio("b", 128.4, "opus"), audio("c", 48)}));
    ASSERT_EQ(buckets.size(), 3);
    EXPECT_EQ(buckets[0].label, QStringLiteral("128 kbps"));
    EXPECT_EQ(buckets[0].description, QStringLiteral("128 kbps audio"));
    // The label is rounded but the sort value is not: it is the higher rate of the two formats in
    // the bucket, 128.4.
    EXPECT_DOUBLE_EQ(buckets[0].sortValue, 128.4);
    EXPECT_EQ(buckets[0].formats.size(), 2);
    EXPECT_EQ(buckets[2].id, QStringLiteral("audio-unknown"));
    EXPECT_EQ(buckets[2].description, QStringLiteral("Other audio"));
}

// The details line is checked at its two ends, so what stands between size and frame rate can
// change without failing here. The chips are compared as a whole list, order included.
TEST(FormatGrouping, RowDetailsAndChips) {
    const VideoFormat format = VideoFormat::fromJson({{"format_id", "137"},
                                                      {"width", 1920},
                                                      {"height", 1080},
                                                      {"fps", 29.97},
                                                      {"tbr", 4000.0},
                                                      {"vcodec", "avc1.640028"},
                                                      {"acodec", "none"},
                                                      {"ext", "mp4"},
                                                      {"format_note", "1080p"},
                                                      {"dynamic_range", "sdr"},
                                                      {"protocol", "https"}});
    const QString details = FormatGrouping::rowDetails(format);
    EXPECT_TRUE(details.startsWith(QStringLiteral("1920×1080  •  "))) << details;
    // 29.97 is shown rounded to a whole number, 30.
    EXPECT_TRUE(details.endsWith(QStringLiteral("  •  30 fps"))) << details;
    // Dynamic range and protocol are put in capitals, the codec stays in its raw form instead of
    // H.264, and acodec "none" makes no chip.
    EXPECT_EQ(FormatGrouping::rowChips(format),
              QStringList({QStringLiteral("1080p"), QStringLiteral("SDR"), QStringLiteral("HTTPS"),
                           QStringLiteral("V: avc1.640028")}));
}

// Separate video and audio streams are both there, so merging is on from the start. The ready
// format is not preselected in this case, unlike in a request that has nothing to merge.
TEST(FormatChoice, MergeOpensOnTheVideoTabWithNothingChosen) {
    const FormatChoice choice(request({ready("18", 360, 500), video("137", 1080, 4000), audio("140", 128)}));
    EXPECT_EQ(choice.visibleTabs(), (QList<FormatTab>{FormatTab::ready, FormatTab::video, FormatTab::audio}));
    // This is a position in visibleTabs(): ready is 0, video is 1.
    EXPECT_EQ(choice.initialTabIndex(), 1);
    EXPECT_TRUE(choice.smartMerge());
    EXPECT_EQ(choice.outputCount(), 0);
    // Asking for a result before anything is chosen is allowed and gives an empty job list.
    EXPECT_TRUE(choice.result().jobs.isEmpty());
}

// Each chosen video makes one job and takes along all chosen audio streams. Two videos and two
// audios therefore give 2 jobs, not 4.
TEST(FormatChoice, MergedJobsShareTheAudioInTheOrderChosen) {
    FormatChoice choice(
        request({video("137", 1080, 4000), video("136", 720, 2000), audio("140", 128), audio("251", 130, "opus")}));
    choice.setSelected(Set::video, QStringLiteral("137"), true);
    choice.setSelected(Set::video, QStringLiteral("136"), true);
    EXPECT_EQ(choice.outputCount(), 0) << "videos without audio make no merged output";
    choice.setSelected(Set::audio, QStringLiteral("140"), true);
    EXPECT_EQ(choice.outputCount(), 2);
    choice.setSelected(Set::audio, QStringLiteral("251"), true);
    // The second audio joins the jobs that already exist, so the count stays at the number of
    // videos.
    EXPECT_EQ(choice.outputCount(), 2);
    const FormatSelectionResult result = choice.result();
    ASSERT_EQ(result.jobs.size(), 2);
    // The selector is the video id followed by the audio ids in the order they were chosen, joined
    // with plus signs.
    EXPECT_EQ(result.jobs[0].selector, QStringLiteral("137+140+251"));
    EXPECT_EQ(result.jobs[1].selector, QStringLiteral("136+140+251"));
    EXPECT_EQ(result.jobs[0].kind, QStringLiteral("combined"));
    EXPECT_EQ(result.jobs[0].label, QStringLiteral("Merged file • 1080p • H.264 + AAC + Opus"));
    // The audio chosen first is the primary one, so choosing 251 before 140 would change this.
    // audioCodec() lists the raw codec strings of both, where the label above uses their display
    // names.
    EXPECT_EQ(result.jobs[0].primaryAudio->formatId(), QStringLiteral("140"));
    EXPECT_EQ(result.jobs[0].audioCodec(), QStringLiteral("mp4a.40.2, opus"));
    EXPECT_EQ(result.jobs[0].quality(), QStringLiteral("1080p"));
}

// The video is chosen first and stays chosen, yet with no audio to merge with it makes no job. The
// ready format needs no partner and counts at once.
TEST(FormatChoice, ReadyJobsComeFirstAndVideosAloneAddNothingUnderMerge) {
    FormatChoice choice(request({ready("18", 360, 500), video("137", 1080, 4000), audio("140", 128)}));
    choice.setSelected(Set::video, QStringLiteral("137"), true);
    choice.setSelected(Set::ready, QStringLiteral("18"), true);
    EXPECT_EQ(choice.outputCount(), 1);
    ASSERT_EQ(choice.result().jobs.size(), 1);
    EXPECT_EQ(choice.result().jobs[0].selector, QStringLiteral("18"));
}

// The audio is chosen before the videos and still comes last. Among the videos the order of
// choosing holds, so 136 precedes 137 although the request lists 137 first.
TEST(FormatChoice, WithoutMergeEachStreamIsItsOwnJobVideosFirst) {
    FormatChoice choice(request({video("137", 1080, 4000), video("136", 720, 2000), audio("140", 128)}));
    choice.setSmartMerge(false);
    choice.setSelected(Set::audio, QStringLiteral("140"), true);
    choice.setSelected(Set::video, QStringLiteral("136"), true);
    choice.setSelected(Set::video, QStringLiteral("137"), true);
    EXPECT_EQ(choice.outputCount(), 3);
    const FormatSelectionResult result = choice.result();
    ASSERT_EQ(result.jobs.size(), 3);
    EXPECT_EQ(result.jobs[0].selector, QStringLiteral("136"));
    EXPECT_EQ(result.jobs[0].kind, QStringLiteral("video"));
    EXPECT_TRUE(result.jobs[0].label.startsWith(QStringLiteral("Video only • ")));
    EXPECT_EQ(result.jobs[1].selector, QStringLiteral("137"));
    EXPECT_EQ(result.jobs[2].kind, QStringLiteral("audio"));
    // An audio job has no height to show, so its quality is its bit rate.
    EXPECT_EQ(result.jobs[2].quality(), QStringLiteral("128 kbps"));
}

// Without separate streams to merge, one ready format is chosen in advance. 22 has the higher
// resolution and rate, but its count of 1 marks it as downloaded, so the choice falls to 18.
TEST(FormatChoice, OnlyReadyFormatsOpenWithTheBestNotDownloadedBefore) {
    FormatChoice choice(request({ready("18", 360, 500), ready("22", 720, 1500)}, {{QStringLiteral("22"), 1}}));
    EXPECT_FALSE(choice.mergeAvailable());
    EXPECT_FALSE(choice.smartMerge());
    EXPECT_EQ(choice.visibleTabs(), QList<FormatTab>{FormatTab::ready});
    EXPECT_EQ(choice.initialTabIndex(), 0);
    EXPECT_EQ(choice.selected(Set::ready), QStringList{QStringLiteral("18")});
    choice.setSmartMerge(true);
    EXPECT_FALSE(choice.smartMerge()) << "merge stays off while it is not available";

    // When each ready format has been downloaded before, none is taken as second best and the
    // chooser opens with nothing chosen.
    const FormatChoice allUsed(request({ready("18", 360, 500)}, {{QStringLiteral("18"), 2}}));
    EXPECT_TRUE(allUsed.selected(Set::ready).isEmpty());

    // Only a ready format is ever chosen for the user: a link of one kind of stream alone opens
    // with nothing chosen.
    const FormatChoice audioOnly(request({audio("0", 0, "mp3")}));
    EXPECT_TRUE(audioOnly.selected(Set::audio).isEmpty());
    EXPECT_EQ(audioOnly.outputCount(), 0);
    const FormatChoice videoOnly(request({video("137", 1080, 4000), video("136", 720, 2000)}));
    EXPECT_TRUE(videoOnly.selected(Set::video).isEmpty());
    // Audio without a video stream leaves nothing to merge, so the ready format is preselected as
    // if it stood alone, and the audio stays unchosen.
    const FormatChoice readyAndAudio(request({ready("18", 360, 500), audio("140", 128)}));
    EXPECT_EQ(readyAndAudio.selected(Set::ready), QStringList{QStringLiteral("18")});
    EXPECT_TRUE(readyAndAudio.selected(Set::audio).isEmpty());
}

// Two lookups work on the same counts. A format counts as used when its id is one piece of a
// counted selector, while a job's count needs the whole selector to match.
TEST(FormatChoice, EarlierDownloadsCountByPieceAndBySelector) {
    FormatChoice choice(request({video("137", 1080, 4000), audio("140", 128), audio("251", 130, "opus")},
                                {{QStringLiteral("137+140"), 1}, {QStringLiteral("251"), 0}}));
    EXPECT_TRUE(choice.wasFormatUsed(QStringLiteral("137")));
    EXPECT_TRUE(choice.wasFormatUsed(QStringLiteral("140")));
    EXPECT_FALSE(choice.wasFormatUsed(QStringLiteral("251"))) << "a count of 0 is no earlier download";
    // Pieces are compared whole: 13 is the start of 137 but not a piece of 137+140.
    EXPECT_FALSE(choice.wasFormatUsed(QStringLiteral("13")));
    choice.setSelected(Set::video, QStringLiteral("137"), true);
    choice.setSelected(Set::audio, QStringLiteral("140"), true);
    // The job's selector is now exactly 137+140, which has a count of 1.
    EXPECT_EQ(choice.result().jobs[0].previousDownloads, 1);
    choice.setSelected(Set::audio, QStringLiteral("251"), true);
    EXPECT_EQ(choice.result().jobs[0].previousDownloads, 0) << "137+140+251 itself was never downloaded";
}

// The subtitles tab depends on there being tracks, while embedding also needs something with a
// picture to put them in.
TEST(FormatChoice, SubtitleTabsAndEmbedding) {
    const FormatChoice none(request({video("137", 1080, 4000), audio("140", 128)}));
    EXPECT_FALSE(none.visibleTabs().contains(FormatTab::subtitles));
    EXPECT_FALSE(none.embedAvailable());

    // Tracks are there, so the tab shows, but an audio stream cannot take them.
    const FormatChoice audioOnly(request({audio("140", 128)}, {}, englishAndGermanTracks()));
    EXPECT_TRUE(audioOnly.visibleTabs().contains(FormatTab::subtitles));
    EXPECT_FALSE(audioOnly.embedAvailable());

    // With "none" for both codecs the format fits neither ready, video nor audio, so the chooser
    // is left with its empty tab.
    const FormatChoice empty(
        request({VideoFormat::fromJson({{"format_id", "sb0"}, {"vcodec", "none"}, {"acodec", "none"}})}));
    EXPECT_EQ(empty.visibleTabs(), QList<FormatTab>{FormatTab::empty});
}

TEST(FormatChoice, ChosenTracksKeepThePagesOrderAndTheFirstSpellingOfALanguage) {
    using Json = nlohmann::ordered_json;
    // The same language is given twice, published as "en" and automatic as "EN". They stay two
    // tracks, since they come from different lists.
    const QList<SubtitleTrack> tracks = SubtitleTrack::fromVideoInfo(Json::parse(
        R"({"subtitles": {"en": [{"url": "https://example.com/s.vtt", "ext": "vtt"}]}, "automatic_captions": {"EN": [{"url": "https://example.com/s.vtt", "ext": "vtt"}]}})"));
    ASSERT_EQ(tracks.size(), 2);
    FormatChoice choice(request({ready("18", 360, 500)}, {}, tracks));
    // The tracks are chosen in reverse on purpose, so that a result in order of choosing would
    // differ from the page's order.
    choice.setSubtitleSelected(tracks[1].id(), true);
    choice.setSubtitleSelected(tracks[0].id(), true);
    const FormatSelectionResult result = choice.result();
    EXPECT_EQ(result.subtitleTracks, tracks) << "the page's order, not the order chosen";
    // Languages are compared without regard to case, so en and EN are listed once.
    EXPECT_EQ(result.subtitleLanguages(), tracks[0].languageCode());
    EXPECT_TRUE(result.downloadAutoSubtitles());
    // tracks[1] is the automatic one. With it gone the published track remains chosen, and
    // automatic subtitles are no longer asked for.
    choice.setSubtitleSelected(tracks[1].id(), false);
    EXPECT_FALSE(choice.result().downloadAutoSubtitles());
}

}  // namespace
