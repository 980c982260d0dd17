// The home screen's rules without a screen: cleaning and checking links, the queue summary, the
// catalog tracks, and what a format choice becomes in the queue.

#include "features/home/download_queueing.h"
#include "features/home/format_chooser_input.h"
#include "features/home/home_view_model.h"
#include "features/home/link_rules.h"
#include "services/downloader/download_run_arguments.h"

#include "support/media_site.h"
#include "support/qt_printing.h"
#include "support/test_http_server.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// A braced list of pairs whose first element is a string becomes a JSON object, so a test can
// write a format as {{"format_id", "18"}, {"height", 360}}. Going through fromJson means each
// format here is read from its map form rather than set field by field.
VideoFormat format(Json map) {
    return VideoFormat::fromJson(map);
}

// Cleaning and checking are separate steps: a rejected link still has a cleaned text, and cleaning
// neither adds a missing scheme nor changes the case of letters. Blank input becomes the empty
// string, which is not a valid link.
TEST(LinkRules, CleansAndChecksLinks) {
    // White space inside a link goes as well as that around it, so a link broken over two lines is
    // joined again. The control character row is split into pieces because a hex escape takes
    // every hex digit that follows: "\x07a" would be read as the single character 0x7a, not as
    // 0x07 and then "a".
    const struct {
        const char* typed;
        const char* cleaned;
        bool valid;
    } cases[] = {
        {"  https://www.youtube.com/watch?v=abc  ", "https://www.youtube.com/watch?v=abc", true},
        {"https://example.com/very/\n  long/ link?x=1", "https://example.com/very/long/link?x=1", true},
        {"HTTPS://EXAMPLE.COM/a", "HTTPS://EXAMPLE.COM/a", true},
        {"http://127.0.0.1:8080/clip.mp4", "http://127.0.0.1:8080/clip.mp4", true},
        {"www.youtube.com/watch?v=abc", "www.youtube.com/watch?v=abc", false},
        {"ftp://example.com/file", "ftp://example.com/file", false},
        {"https:///path-only", "https:///path-only", false},
        {"mailto:someone@example.com", "mailto:someone@example.com", false},
        {"   ", "", false},
        // Control characters and direction marks go wherever they stand.
        {"https://example.com/\x07"
         "a\x7f\xc2\x9b\xe2\x80\xae"
         "b\xe2\x81\xa6"
         "c",
         "https://example.com/abc", true},
        {"\x1bhttps://example.com/\x01", "https://example.com/", true},
    };
    for (const auto& c : cases) {
        // The typed bytes must be read as UTF-8, since the direction marks and the \xc2\x9b
        // control character span several bytes. The check then runs on the cleaned text, because
        // the raw text may still hold characters that cleaning removes.
        const QString cleaned = LinkRules::normalizeUrl(QString::fromUtf8(c.typed));
        EXPECT_EQ(cleaned, QString::fromUtf8(c.cleaned)) << c.typed;
        EXPECT_EQ(LinkRules::isValidLink(cleaned), c.valid) << c.typed;
    }
}

// With nothing active the text is a full phrase and needs a singular for exactly one; zero takes
// the plural. With something active, both counts stand without a noun, so no plural form arises.
TEST(QueueSummary, NamesActiveDownloadsOnlyWhenThereAreAny) {
    const struct {
        int active;
        int completed;
        const char* text;
    } cases[] = {
        {0, 0, "0 completed downloads"},  {0, 1, "1 completed download"},   {0, 2, "2 completed downloads"},
        {1, 0, "1 active • 0 completed"}, {2, 1, "2 active • 1 completed"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HomeViewModel::queueSummaryFor(c.active, c.completed), QString::fromUtf8(c.text));
    }
}

// Of the five entries only "One" and "Four" remain: an empty link, a missing title and an entry
// that is not an object each drop that entry without failing the rest.
TEST(CatalogTracks, KeepOnlyMapsWithALinkAndATitle) {
    const Json info = Json::parse(R"({"catalogTracks": [
        {"sourceUrl": "https://open.spotify.com/track/1", "title": "One"},
        {"sourceUrl": "", "title": "Empty link"},
        {"sourceUrl": "https://open.spotify.com/track/3"},
        "not a map",
        {"sourceUrl": "https://open.spotify.com/track/4", "title": "Four", "thumbnail": "https://i/4.jpg"}]})");
    const QList<Json> tracks = FormatChooserInput::readCatalogTracks(info);
    // The size is asserted, not just expected, because the next line indexes the list and a
    // shorter one would be read out of range.
    ASSERT_EQ(tracks.size(), 2);
    EXPECT_EQ(tracks[1]["title"], "Four");
    // An object where the array belongs gives an empty list instead of an error.
    EXPECT_TRUE(FormatChooserInput::readCatalogTracks(Json::parse(R"({"catalogTracks": {}})")).isEmpty());

    // The link, title and cover passed beside the tracks are fallbacks. With tracks present each
    // one becomes its own target and the album link is not queued; only the cover is borrowed, and
    // only by a track that has none.
    const QList<DownloadTarget> targets =
        DownloadQueueing::targets(tracks, QStringLiteral("https://open.spotify.com/album/a"), QStringLiteral("Album"),
                                  QStringLiteral("https://i/a.jpg"));
    ASSERT_EQ(targets.size(), 2);
    EXPECT_EQ(targets[0], (DownloadTarget{QStringLiteral("https://open.spotify.com/track/1"), QStringLiteral("One"),
                                          QStringLiteral("https://i/a.jpg")}))
        << "a track without a cover takes the link's";
    EXPECT_EQ(targets[1].thumbnail, QStringLiteral("https://i/4.jpg"));
    // Without tracks the link itself becomes the single target, with its own title, and a missing
    // cover stays missing.
    EXPECT_EQ(DownloadQueueing::targets({}, QStringLiteral("https://x/y"), QStringLiteral("Clip"), std::nullopt),
              (QList<DownloadTarget>{{QStringLiteral("https://x/y"), QStringLiteral("Clip"), std::nullopt}}));
}

// A link reopened from the recent links opens the chooser as it did when it was probed: the
// stored form of the probe gives back the same input.
TEST(FormatChooserInput, IsTheSameForAProbeAndTheLinkItLeaves) {
    // The id is a number and the second catalog entry has no link, so both the conversion to text
    // and the dropping of entries have to come out alike on the two paths.
    const Json info =
        Json::parse(R"({"title": "Clip", "id": 42, "thumbnail": "https://i/c.jpg", "sourceNotice": "Matched",
        "subtitles": {"en": [{"ext": "vtt", "url": "https://s/en.vtt"}]},
        "catalogTracks": [{"sourceUrl": "https://t/1", "title": "One"}, {"title": "No link"}]})");
    const QList<VideoFormat> formats{format({{"format_id", "18"}, {"height", 360}, {"vcodec", "avc1"}})};
    const FormatChooserInput probed = FormatChooserInput::fromProbe(QStringLiteral("https://x/y"), formats, info);
    EXPECT_EQ(probed.title, QStringLiteral("Clip"));
    EXPECT_EQ(probed.thumbnail, QStringLiteral("https://i/c.jpg"));
    EXPECT_EQ(probed.videoId, QStringLiteral("42")) << "a number is read as its text";
    EXPECT_EQ(probed.sourceNotice, QStringLiteral("Matched"));
    EXPECT_EQ(probed.subtitleTracks.size(), 1);
    EXPECT_EQ(probed.catalogTracks.size(), 1);

    // Only the link, title and cover are stored as plain fields. The formats and the probe's info
    // travel as JSON text, so the id, notice, subtitles and catalog tracks must all be recovered
    // from that text.
    RecentLink::Fields fields;
    fields.url = probed.link;
    fields.title = probed.title;
    fields.thumbnail = probed.thumbnail;
    fields.formatsJson = RecentLink::formatsJsonOf(formats);
    fields.videoInfoJson = QString::fromStdString(info.dump());
    const FormatChooserInput reopened = FormatChooserInput::fromRecentLink(RecentLink(fields));
    EXPECT_EQ(reopened.link, probed.link);
    EXPECT_EQ(reopened.title, probed.title);
    EXPECT_EQ(reopened.thumbnail, probed.thumbnail);
    ASSERT_EQ(reopened.formats.size(), 1);
    // Formats are compared through their JSON form, so a value lost while writing or reading the
    // stored text shows up as a difference.
    EXPECT_EQ(reopened.formats[0].toJson(), formats[0].toJson());
    EXPECT_EQ(reopened.videoId, probed.videoId);
    EXPECT_EQ(reopened.sourceNotice, probed.sourceNotice);
    EXPECT_EQ(reopened.subtitleTracks.size(), probed.subtitleTracks.size());
    EXPECT_EQ(reopened.catalogTracks, probed.catalogTracks);

    // An empty info object is accepted: the title gets a fixed fallback, while cover and id stay
    // unset rather than becoming empty strings.
    const FormatChooserInput bare =
        FormatChooserInput::fromProbe(QStringLiteral("https://x/y"), formats, Json::object());
    EXPECT_EQ(bare.title, QStringLiteral("Untitled media"));
    EXPECT_FALSE(bare.thumbnail.has_value());
    EXPECT_FALSE(bare.videoId.has_value());
}

// In a yt-dlp selector "/" separates alternatives tried from left to right and "+" joins two
// streams. The batch selectors hold no format id, only the kind, the height and, for a merge, the
// language of the chosen audio.
TEST(PortableSelectors, KeepTheKindAndTheHeightLimit) {
    // A codec of "none" marks the stream that a format lacks: 140 is audio only, 137 is video
    // only, and 22 carries both.
    const VideoFormat english =
        format({{"format_id", "140"}, {"acodec", "mp4a"}, {"vcodec", "none"}, {"language", "en-US"}});
    const VideoFormat video1080 =
        format({{"format_id", "137"}, {"height", 1080}, {"vcodec", "avc1"}, {"acodec", "none"}});
    const VideoFormat ready720 = format({{"format_id", "22"}, {"height", 720}, {"vcodec", "avc1"}, {"acodec", "mp4a"}});
    // Height 1080 gives height<=1080 and "en-US" is cut to the prefix en. The chain then gives way
    // step by step: first the language is dropped, then a ready file within the height is taken,
    // and at last anything.
    EXPECT_EQ(DownloadQueueing::portableBatchSelector(
                  {QStringLiteral("137+140"), QStringLiteral("combined"), {}, video1080, {english}, english, 0}),
              QStringLiteral("bestvideo[height<=1080]+bestaudio[language^=en]/bestvideo[height<=1080]+bestaudio/"
                             "best[height<=1080]/best"));
    // A format that already has both streams asks for a ready file first and for a merged pair
    // second, the reverse of the order above.
    EXPECT_EQ(DownloadQueueing::portableBatchSelector(
                  {QStringLiteral("22"), QStringLiteral("combined"), {}, ready720, {}, std::nullopt, 0}),
              QStringLiteral("best[height<=720]/bestvideo[height<=720]+bestaudio/best"));
    // A video job never falls back to a file with sound; its last alternative gives up the height
    // limit instead.
    EXPECT_EQ(DownloadQueueing::portableBatchSelector(
                  {QStringLiteral("137"), QStringLiteral("video"), {}, video1080, {}, std::nullopt, 0}),
              QStringLiteral("bestvideo[height<=1080]/bestvideo"));
    // The format's language en-US leaves no trace in the batch selector of an audio job.
    EXPECT_EQ(DownloadQueueing::portableBatchSelector(
                  {QStringLiteral("140"), QStringLiteral("audio"), {}, english, {}, std::nullopt, 0}),
              QStringLiteral("bestaudio/best"));

    // A usable language wins over the format id: "PT_br" is cut at the underscore and keeps its
    // case. "english" does not count as a language code, so the id is used. An id with a space or
    // of 65 letters is left out, leaving plain bestaudio.
    const struct {
        Json map;
        const char* selector;
    } audio[] = {
        {{{"format_id", "251"}, {"acodec", "opus"}}, "bestaudio[format_id=251]"},
        {{{"format_id", "x"}, {"acodec", "opus"}, {"language", "PT_br"}}, "bestaudio[language^=PT]"},
        {{{"format_id", "x"}, {"acodec", "opus"}, {"language", "english"}}, "bestaudio[format_id=x]"},
        {{{"format_id", "has space"}, {"acodec", "opus"}}, "bestaudio"},
        {{{"format_id", std::string(65, 'a')}, {"acodec", "opus"}}, "bestaudio"},
    };
    for (const auto& c : audio) {
        EXPECT_EQ(DownloadQueueing::portableAudioSelector(format(c.map)), QString::fromUtf8(c.selector))
            << c.map.dump();
    }
}

TEST(QueuedItems, CarryTheJobAndACopyOfTheSettings) {
    const VideoFormat video = format({{"format_id", "137"},
                                      {"height", 1080},
                                      {"vcodec", "avc1.640028"},
                                      {"acodec", "none"},
                                      {"ext", "mp4"},
                                      {"source_engine", "yt-dlp"}});
    const VideoFormat audio =
        format({{"format_id", "140"}, {"abr", 129.5}, {"acodec", "mp4a.40.2"}, {"vcodec", "none"}, {"ext", "m4a"}});
    // The last value is a copy index counted from zero: 2 here becomes "(copy 3)" in the file
    // name, while the 0 of the audio job adds nothing.
    const FormatDownloadJob merged{
        QStringLiteral("137+140"), QStringLiteral("combined"), QStringLiteral("Merged file"), video, {audio}, audio, 2};
    const FormatDownloadJob audioJob{
        QStringLiteral("140"), QStringLiteral("audio"), QStringLiteral("Audio only"), audio, {}, std::nullopt, 0};
    FormatSelectionResult result;
    result.jobs = {merged, audioJob};
    // English is a published track and German an automatic one, so a choice of both has to switch
    // on both kinds of subtitles.
    result.subtitleTracks = SubtitleTrack::fromVideoInfo(Json::parse(
        R"({"subtitles": {"en": [{"url": "https://example.com/s.vtt", "ext": "vtt"}]}, "automatic_captions": {"de": [{"url": "https://example.com/s.vtt", "ext": "vtt"}]}})"));
    result.embedSubtitles = true;
    result.downloadCover = true;
    const QDateTime now = QDateTime::currentDateTime();
    const DownloadTarget target{QStringLiteral("https://x/y"), QStringLiteral("Clip"), std::nullopt};

    // A new item is pending and has no id yet. Its video codec, extension and height come from the
    // video format, but its audio codec comes from the chosen audio, as the video format itself
    // says "none".
    const DownloadItem item = DownloadQueueing::itemFor(target, merged, merged.selector, now);
    EXPECT_FALSE(item.id().has_value());
    EXPECT_EQ(item.status(), DownloadStatus::pending);
    EXPECT_EQ(item.formatId(), QStringLiteral("137+140"));
    EXPECT_EQ(item.videoCodec(), QStringLiteral("avc1.640028"));
    EXPECT_EQ(item.audioCodec(), QStringLiteral("mp4a.40.2"));
    EXPECT_EQ(item.fileExtension(), QStringLiteral("mp4"));
    EXPECT_EQ(item.quality(), QStringLiteral("1080p"));
    EXPECT_EQ(item.downloadType(), QStringLiteral("combined"));
    EXPECT_EQ(item.sourceEngine(), QStringLiteral("yt-dlp"));
    const DownloadItem audioItem = DownloadQueueing::itemFor(target, audioJob, audioJob.selector, now);
    // The codec "none" is read as no codec at all, not kept as text.
    EXPECT_FALSE(audioItem.videoCodec().has_value());
    // The bit rate of 129.5 is rounded to 130.
    EXPECT_EQ(audioItem.quality(), QStringLiteral("130 kbps"));

    // The stored settings differ from the choice on purpose: another subtitle language, and audio
    // extraction switched on. The checks below show which values the job replaces and which it
    // leaves.
    YtDlpSettings::Changes stored;
    stored.subtitleLanguages = QStringLiteral("fr");
    stored.extractAudio = true;
    stored.downloadSubtitlesEnabled = true;
    const YtDlpSettings current = YtDlpSettings().copyWith(stored);
    // For the merged job the choice wins: its languages replace "fr", and extractAudio is off
    // although it is stored as on.
    const YtDlpSettings videoCopy = DownloadQueueing::settingsFor(current, merged, result, merged.selector);
    EXPECT_EQ(videoCopy.selectedFormatId(), QStringLiteral("137+140"));
    EXPECT_EQ(videoCopy.downloadType(), QStringLiteral("combined"));
    EXPECT_EQ(videoCopy.outputTemplate(), QStringLiteral("%(title).120s [%(id)s] [%(format_id)s] (copy 3).%(ext)s"));
    EXPECT_TRUE(videoCopy.downloadSubtitlesEnabled());
    EXPECT_TRUE(videoCopy.publishedSubtitles());
    EXPECT_TRUE(videoCopy.autoSubtitles());
    EXPECT_TRUE(videoCopy.embedSubtitles());
    EXPECT_EQ(videoCopy.subtitleLanguages(), result.subtitleLanguages());
    EXPECT_TRUE(videoCopy.downloadThumbnailEnabled());
    EXPECT_FALSE(videoCopy.extractAudio());

    // The audio job gets the same result with the same tracks, yet all subtitle switches are off.
    // The stored language "fr" then stays as it was, since no track languages are applied.
    const YtDlpSettings audioCopy = DownloadQueueing::settingsFor(current, audioJob, result, audioJob.selector);
    EXPECT_EQ(audioCopy.outputTemplate(), QStringLiteral("%(title).120s [%(id)s] [%(format_id)s].%(ext)s"));
    EXPECT_FALSE(audioCopy.downloadSubtitlesEnabled());
    EXPECT_FALSE(audioCopy.publishedSubtitles());
    EXPECT_FALSE(audioCopy.autoSubtitles());
    EXPECT_FALSE(audioCopy.embedSubtitles());
    EXPECT_EQ(audioCopy.subtitleLanguages(), QStringLiteral("fr"));
    EXPECT_TRUE(audioCopy.extractAudio());

    // The tracks are cleared on a copy that still has embedSubtitles set, so the missing tracks
    // alone must keep subtitles off.
    FormatSelectionResult noTracks = result;
    noTracks.subtitleTracks.clear();
    EXPECT_FALSE(DownloadQueueing::settingsFor(current, merged, noTracks, merged.selector).downloadSubtitlesEnabled())
        << "stored subtitle settings never switch subtitles on for a choice without tracks";
    EXPECT_EQ(DownloadQueueing::addedMessage(1), QStringLiteral("1 download added."));
    EXPECT_EQ(DownloadQueueing::addedMessage(6), QStringLiteral("6 downloads added."));
}

// yt-dlp cuts a long name to its length limit from the end: the title is bounded first, so that
// the video id and the format stay in the name and two long titles never give one file name.
TEST(QueuedItems, LongTitlesKeepTheIdAndTheFormatInTheFileName) {
    // The pages and the clip come from a local server, so the real yt-dlp can read them without
    // depending on an outside site.
    test_support::TestHttpServer server;
    server.serveFile("/clip.mp4", test_support::MediaSite::instance().path(QStringLiteral("clip.mp4")));
    // The phrase has 18 characters and is repeated 20 times, giving 360. The page name follows it,
    // far beyond the 120 characters the template keeps, so the kept part of both titles is the
    // same.
    const QString longTitle = QString(QStringLiteral("A very long title ")).repeated(20);
    const VideoFormat ready = format({{"format_id", "0"}, {"vcodec", "avc1"}, {"acodec", "mp4a"}, {"ext", "mp4"}});
    const FormatDownloadJob job{
        QStringLiteral("0"), QStringLiteral("combined"), QStringLiteral("Ready"), ready, {}, std::nullopt, 0};
    QStringList names;
    for (const QString& page : {QStringLiteral("first"), QStringLiteral("second")}) {
        const QByteArray html = QStringLiteral(
                                    "<html><head><title>%1%2</title></head><body><video src=\"clip.mp4\">"
                                    "</video></body></html>")
                                    .arg(longTitle, page)
                                    .toUtf8();
        server.serve(("/" + page + ".html").toUtf8(),
                     test_support::HttpResponse::text(html, "text/html; charset=utf-8"));
        DownloadRunInputs inputs;
        inputs.settings = DownloadQueueing::settingsFor(YtDlpSettings(), job, FormatSelectionResult(), job.selector);
        inputs.link = server.url(QStringLiteral("/") + page + QStringLiteral(".html")).toString();
        inputs.folders = DownloadRunFolders::below(QStringLiteral("/nowhere"));
        QStringList args = DownloadRunArguments::build(inputs);
        // Each insert goes before the last argument, which therefore stays last. The size is read
        // anew each time, so the three land in the order --simulate, --print, filename. Simulating
        // prints the name without downloading, so the folder /nowhere need not exist.
        args.insert(args.size() - 1, QStringLiteral("--simulate"));
        args.insert(args.size() - 1, QStringLiteral("--print"));
        args.insert(args.size() - 1, QStringLiteral("filename"));
        QProcess ytDlp;
        ytDlp.start(QStringLiteral("yt-dlp"), args);
        // This is also false when yt-dlp cannot be started, so the test needs it on the search
        // path. The exit code means something only once the process has finished.
        ASSERT_TRUE(ytDlp.waitForFinished(60000));
        ASSERT_EQ(ytDlp.exitCode(), 0) << ytDlp.readAllStandardError().toStdString();
        const QString name = QFileInfo(QString::fromUtf8(ytDlp.readAllStandardOutput()).trimmed()).fileName();
        // The id must begin with the page name, but may have more characters before its bracket
        // closes. The end anchor proves that the id, the format and the extension all survived the
        // cut.
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("\\[%1[^\\]]*\\] \\[0\\]\\.mp4$").arg(page)).match(name).hasMatch())
            << name;
        // Title and brackets must stay well within the limit: 120 characters of title and "
        // [first] [0]" make 132.
        EXPECT_LE(QFileInfo(name).completeBaseName().size(), 180) << name;
        names << name;
    }
    // With the kept titles alike, only the ids can make the two names differ.
    EXPECT_NE(names[0], names[1]);
}

}  // namespace
