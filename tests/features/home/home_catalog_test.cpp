// A streaming-service album pasted on the home screen: the local stand-in of the service's pages
// is read by the real resolver, each track is matched to media of its own served on 127.0.0.1
// (instead of a YouTube search), and every chosen job is queued once per track with generic
// selectors, then downloaded by the real yt-dlp.

#include "real_engine_fixture.h"

#include "shared/utils/media_url_classifier.h"
#include "support/qt_printing.h"
#include "support/spotify_pages.h"
#include "support/test_tls.h"

namespace home_test {
namespace {

using test_support::await;
using test_support::waitUntil;

// The real resolver, with each track's match put on local media of its own instead of a search:
// the media named for its link, else the first; an album itself is matched to the first.
class LocallyMatchedResolver : public MediaSourceResolving {
public:
    LocallyMatchedResolver(MediaSourceResolverSettings settings, QString first, QMap<QString, QString> byTrack)
        : _resolver(std::move(settings)), _first(std::move(first)), _byTrack(std::move(byTrack)) {}

    // The real resolver always runs first, so reading the album page is tested as well. Results of
    // other providers pass through unchanged; for this one, only the media addresses are replaced.
    QCoro::Task<ResolvedMediaSource> resolve(QString link) override {
        const ResolvedMediaSource found = co_await _resolver.resolve(link);
        if (found.provider() != MediaProvider::spotify) {
            co_return found;
        }
        QList<ResolvedMediaTrack> tracks;
        // Each track keeps its own source link, which the queued downloads are later recognized
        // by. A link missing from the map falls back to the first media, as track T1 does here.
        for (const ResolvedMediaTrack& track : found.catalogTracks()) {
            tracks << ResolvedMediaTrack(track.sourceUrl(), _byTrack.value(track.sourceUrl(), _first), {},
                                         track.title(), track.artist(), track.thumbnail(), track.duration());
        }
        // A single track stands for itself, so its own media is used. With two tracks, as here, or
        // none, the first media represents the whole album.
        const QString media = tracks.size() == 1 ? tracks.first().effectiveUrl() : _first;
        co_return ResolvedMediaSource(found.sourceUrl(), media, {}, found.provider(), found.title(), found.thumbnail(),
                                      found.sourceNotice(), tracks);
    }

private:
    MediaSourceResolver _resolver;
    QString _first;
    QMap<QString, QString> _byTrack;
};

class HomeCatalog : public RealEngineFixture {
protected:
    // Made while PATH still holds openssl (the fixture's PATH holds only the media tools).
    static void SetUpTestSuite() { test_support::TestCertificates::instance(); }

    // Hosts, album page and second media are in place before the base fixture starts. TearDown
    // runs the other way round: the base fixture ends first, then the hosts are put back.
    void SetUp() override {
        ServiceHosts hosts = _savedHosts;
        hosts.spotifyPlayerHost = QStringLiteral("127.0.0.1");
        MediaUrlClassifier::setHosts(hosts);
        using Json = nlohmann::ordered_json;
        const Json album = Json::parse(R"({"type": "album", "title": "Local Album", "subtitle": "Band",
            "trackList": [{"uri": "spotify:track:T1", "title": "First Song", "subtitle": "Band", "duration": 2000},
                          {"uri": "spotify:track:T2", "title": "Second Song", "subtitle": "Band", "duration": 2000}]})");
        _pages.serve("/embed/album/ALBUM1", test_support::htmlPage(test_support::spotifyEmbedPage(album)));
        // The second track's video: the first one's streams under another name.
        for (const QString& file : test_support::MediaSite::instance().files()) {
            if (file.startsWith(QLatin1String("dash/"))) {
                // mid(5) cuts off "dash/". The manifest gets a new name, while the other files
                // keep theirs because the manifest's content, served unchanged, refers to them.
                const QString name = file.endsWith(QLatin1String(".mpd")) ? QStringLiteral("second.mpd") : file.mid(5);
                _server.serveFile("/second/" + name.toUtf8(), test_support::MediaSite::instance().path(file));
            }
        }
        RealEngineFixture::SetUp();
    }
    void TearDown() override {
        RealEngineFixture::TearDown();
        MediaUrlClassifier::setHosts(_savedHosts);
    }

    // The web host carries the test server's port, and the test certificate's authority is added
    // so that the HTTPS connection to it is accepted. The fixture keeps the resolver because a
    // reference is returned; another call would replace the object behind it.
    MediaSourceResolving& resolver() override {
        MediaSourceResolverSettings settings;
        settings.spotifyWebHost = QStringLiteral("127.0.0.1:%1").arg(_pages.port());
        settings.extraAuthorities = test_support::TestCertificates::instance().trusted();
        // The key has to equal the track's source link exactly, port included, or T2 would
        // silently fall back to the first media.
        _resolver = std::make_unique<LocallyMatchedResolver>(
            settings, url(QStringLiteral("/dash/manifest.mpd")),
            QMap<QString, QString>{{QStringLiteral("https://127.0.0.1:%1/track/T2").arg(_pages.port()),
                                    url(QStringLiteral("/second/second.mpd"))}});
        return *_resolver;
    }

    // Read while the fixture is being constructed, thus before SetUp() changes the hosts.
    ServiceHosts _savedHosts = MediaUrlClassifier::hosts();
    test_support::TestHttpServer _pages{test_support::TestCertificates::instance().server};
    std::unique_ptr<LocallyMatchedResolver> _resolver;
};

// One answer in the chooser stands for the whole album. The local media gives one video and one
// audio job, and with two tracks that makes 4 downloads.
TEST_F(HomeCatalog, EveryChosenJobIsQueuedOncePerTrackWithGenericSelectors) {
    const std::unique_ptr<HomeViewModel> home = homeViewModelOver(*_root);
    HomeViewModel& viewModel = *home;
    QStringList messages;
    QObject::connect(&viewModel, &HomeViewModel::notice, &viewModel,
                     [&](const QString& message) { messages << message; });
    QList<FormatSelectionRequest> requests;
    QString answered;
    AppRouter* router = _root->router();
    // This handler plays the user: it reads the request off the page just opened, chooses all
    // streams and closes the page with the result.
    QObject::connect(router, &AppRouter::pushedLocationsChanged, router, [&] {
        const QStringList pushed = router->pushedLocations();
        // The signal also comes when pages are closed, leaving the list empty, and may repeat for
        // a page already answered. Neither may be answered again.
        if (pushed.isEmpty() || pushed.last() == answered) {
            return;
        }
        answered = pushed.last();
        const auto request =
            router->pagePropertiesOf(answered).value(QStringLiteral("request")).value<FormatSelectionRequest>();
        requests << request;
        FormatChoice choice(request);
        // Without merging, each stream becomes a job of its own, so the video and the audio
        // selector can be checked apart.
        choice.setSmartMerge(false);
        for (const VideoFormat& format : choice.videoStreams()) {
            choice.setSelected(FormatChoice::Set::video, format.formatId(), true);
        }
        for (const VideoFormat& format : choice.audioStreams()) {
            choice.setSelected(FormatChoice::Set::audio, format.formatId(), true);
        }
        const QVariant result = QVariant::fromValue(choice.result());
        // The page is closed on the next turn of the event loop, not while the router is still
        // reporting the change. The result is captured by value since the handler's variables are
        // gone by then.
        QTimer::singleShot(0, router, [router, result] { router->closePage(result); });
    });

    viewModel.setLinkText(QStringLiteral("https://127.0.0.1:%1/album/ALBUM1").arg(_pages.port()));
    // The limit is generous because the real yt-dlp has to inspect the media first.
    const int queued = await(viewModel.inspectLink(), std::chrono::seconds(120));
    // Two tracks still open the chooser once.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].itemCount, 2);
    ASSERT_TRUE(requests[0].sourceNotice.has_value());
    EXPECT_EQ(requests[0].title, QStringLiteral("Local Album"));
    ASSERT_EQ(queued, 4) << messages.join(u'|');
    EXPECT_EQ(messages, QStringList{QStringLiteral("4 downloads added.")});

    // Newest first: the list holds track 2's jobs above track 1's, each pair in the result's order.
    QList<DownloadItem> items = _root->downloads()->items();
    // Reversed, the list reads in the order of queuing: items 0 and 1 belong to track 1, items 2
    // and 3 to track 2.
    std::reverse(items.begin(), items.end());
    ASSERT_EQ(items.size(), 4);
    const QString trackOne = QStringLiteral("https://127.0.0.1:%1/track/T1").arg(_pages.port());
    EXPECT_EQ(items[0].url(), trackOne);
    EXPECT_EQ(items[0].title(), QStringLiteral("First Song"));
    EXPECT_EQ(items[1].url(), trackOne);
    EXPECT_EQ(items[2].title(), QStringLiteral("Second Song"));
    // Format ids read from one track's media need not exist for another, so the choice is queued
    // as a rule. yt-dlp tries the parts around the slash from left to right: the best video up to
    // 180 high, else the best video of any height.
    EXPECT_EQ(items[0].formatId(), QStringLiteral("bestvideo[height<=180]/bestvideo"));
    EXPECT_EQ(items[1].formatId(), QStringLiteral("bestaudio/best"));
    EXPECT_EQ(items[2].formatId(), items[0].formatId());
    EXPECT_EQ(items[3].formatId(), items[1].formatId());

    // A failed download ends the wait too, so a failure is reported below with its message and
    // does not use up the whole 180 seconds.
    ASSERT_TRUE(waitUntil(
        [this] {
            const QList<DownloadItem>& all = _root->downloads()->items();
            return std::all_of(all.begin(), all.end(), [](const DownloadItem& item) {
                return item.status() == DownloadStatus::completed || item.status() == DownloadStatus::failed;
            });
        },
        std::chrono::seconds(180)));
    for (const DownloadItem& item : _root->downloads()->items()) {
        EXPECT_EQ(item.status(), DownloadStatus::completed)
            << item.title() << ": " << item.errorMessage().value_or(QString());
    }
}

}  // namespace
}  // namespace home_test
