// Pictures of the home screen, the inspection's progress dialog and the format chooser on a real
// X server (Xvfb), wide and narrow, light, dark and Persian, saved into the build's test-output
// folder for people to look at.

#include "home_fixture.h"
#include "home_window.h"
#include "screen_look.h"

#include "support/await.h"
#include "support/qt_printing.h"

#include <QGuiApplication>
#include <QImage>
#include <QTest>

#include <algorithm>

namespace home_test {
namespace {

// One row of a look table. Only `mode` and `language` reach the screen, through show(); `name`
// goes into picture names, so two rows of one table need different names or the later picture
// takes the earlier one's place.
struct Look {
    QString name;
    AppThemeMode mode;
    AppLocaleOption language;
};

// Each test repeats one round for its looks and sizes: show() builds a fresh window on the home
// page, the test drives it by the object names of its QML items, and take() saves and checks a
// picture. The probe's answers come from `scriptedProbe`, which has to be filled before the
// inspect button is clicked.
class HomeScreenshots : public HomeFixture {
protected:
    void SetUp() override {
        // The check stands before the base class's SetUp, so a skipped test sets nothing up.
        // GoogleTest skips the test body then but still calls TearDown, where `_window` is empty.
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
            GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
        }
        HomeFixture::SetUp();
        using Json = nlohmann::ordered_json;
        // One written subtitle language (English) and two automatic ones (German and French) give
        // the chooser's subtitles tab something of both kinds to list.
        scriptedProbe.info =
            Json::parse(R"({"title": "Sample clip with a rather long title that needs room", "id": "abc",
            "subtitles": {"en": [{"url": "https://example.com/s.vtt", "ext": "vtt", "name": "English"}]},
            "automatic_captions": {"de": [{"url": "https://example.com/s.vtt", "ext": "vtt", "name": "German"}], "fr": [{"url": "https://example.com/s.vtt", "ext": "vtt", "name": "French"}]}})");
        // The codecs decide what a format is: 18 has both and is ready to play, 137, 248 and 136
        // have no audio, and 140 and 251 have no video. 137 and 248 share the height 1080 but
        // differ in codec. 18 has to stay first, because the footer test takes the first format as
        // its ready one.
        for (const Json& map :
             {Json{{"format_id", "18"},
                   {"height", 360},
                   {"width", 640},
                   {"tbr", 500.0},
                   {"vcodec", "avc1.42001E"},
                   {"acodec", "mp4a.40.2"},
                   {"ext", "mp4"},
                   {"filesize", 4200000}},
              Json{{"format_id", "137"},
                   {"height", 1080},
                   {"width", 1920},
                   {"fps", 30},
                   {"tbr", 4400.0},
                   {"vcodec", "avc1.640028"},
                   {"acodec", "none"},
                   {"ext", "mp4"},
                   {"dynamic_range", "SDR"},
                   {"protocol", "https"}},
              Json{{"format_id", "248"},
                   {"height", 1080},
                   {"width", 1920},
                   {"fps", 30},
                   {"tbr", 2600.0},
                   {"vcodec", "vp9"},
                   {"acodec", "none"},
                   {"ext", "webm"}},
              Json{{"format_id", "136"},
                   {"height", 720},
                   {"width", 1280},
                   {"fps", 30},
                   {"tbr", 2200.0},
                   {"vcodec", "avc1.4d401f"},
                   {"acodec", "none"},
                   {"ext", "mp4"}},
              Json{{"format_id", "140"},
                   {"abr", 129.5},
                   {"vcodec", "none"},
                   {"acodec", "mp4a.40.2"},
                   {"ext", "m4a"},
                   {"language", "en"},
                   {"audio_channels", 2},
                   {"asr", 44100}},
              Json{{"format_id", "251"}, {"abr", 130.2}, {"vcodec", "none"}, {"acodec", "opus"}, {"ext", "webm"}}}) {
            scriptedProbe.formats << VideoFormat::fromJson(map);
        }
    }
    void TearDown() override {
        // The window goes before the base class tears down, so that no page is left showing a
        // fixture that is already ending.
        _window.reset();
        HomeFixture::TearDown();
    }

    // Starts a round from a clean home page in the given look and size. It may be called again and
    // again in one test; each call replaces the window, so item pointers from the round before
    // must not be used after it.
    void show(const Look& look, QSize size, const AppAppearanceSettings& appearance = stillPictures()) {
        // The old window goes first, so its page doesn't have to follow the change of look and
        // route below. The new one is built last and opens directly in the right look on the right
        // page.
        _window.reset();
        applyScreenLook(look.mode, look.language, AppThemeColor::violet, appearance);
        _root->router()->go(QStringLiteral("/home"));
        _window = std::make_unique<HomeWindow>(size);
        ASSERT_NE(_window->waitFor(QStringLiteral("homePage")), nullptr);
    }

    // Pictures the window: the page itself, or the dialog that `dialogItem` lies in over it.
    void take(const QString& name, QQuickItem* dialogItem = nullptr) {
        // The prefix keeps this screen's pictures together: `empty-light-1280x800` is saved as
        // `home-empty-light-1280x800`.
        const QImage image = PageWindow::saveShot(_window->window(), QStringLiteral("home-") + name);
        // The two checks expect different pictures, so a caller has to pass an item of the dialog
        // when one is open and leave it out when the plain page shows.
        dialogItem ? PageWindow::expectCovered(image, dialogItem, name)
                   : PageWindow::expectPage(image, _window->window(), name);
    }

    // The window of the current round, made by show(). It is empty before the first show().
    std::unique_ptr<HomeWindow> _window;
};

// Walks the whole road once per look and size, six rounds in all. A wide round takes six pictures
// and a narrow one seven, the extra one for keyboard focus.
TEST_F(HomeScreenshots, HomeInspectionAndFormatChooser) {
    // Holds back the probe's answer, so the progress dialog stays open until the test fires
    // `released`. Without it the dialog could be gone before its picture is taken.
    scriptedProbe.holdInfo = true;
    for (const Look& look : {Look{QStringLiteral("light"), AppThemeMode::light, AppLocaleOption::english},
                             Look{QStringLiteral("dark"), AppThemeMode::dark, AppLocaleOption::english},
                             Look{QStringLiteral("persian"), AppThemeMode::light, AppLocaleOption::persian}}) {
        for (const QSize size : {QSize(1280, 800), QSize(400, 700)}) {
            // Gives for example `persian-400x700`, so pictures of different rounds don't overwrite
            // each other.
            const QString suffix = QStringLiteral("%1-%2x%3").arg(look.name).arg(size.width()).arg(size.height());
            show(look, size);
            take(QStringLiteral("empty-") + suffix);

            QQuickItem* input = _window->item(QStringLiteral("linkInput"));
            ASSERT_NE(input, nullptr);
            // The text is set as a property rather than typed. The link is longer than the narrow
            // field can be expected to hold, which lets the picture show how the field treats
            // overlong text.
            input->setProperty(
                "text",
                QStringLiteral(
                    "https://www.example.com/watch?v=a-very-long-identifier&list=PL0123456789abcdef&index=4&t=42s"));
            take(QStringLiteral("link-") + suffix);

            _window->click(_window->item(QStringLiteral("inspectButton")));
            // The status item serves twice: its arrival shows that the dialog is open, and take()
            // needs it to know which dialog should cover the page.
            QQuickItem* status = _window->waitFor(QStringLiteral("inspectionStatus"));
            ASSERT_NE(status, nullptr);
            take(QStringLiteral("inspecting-") + suffix, status);

            // Lets the held inspection go on. This has to come after the dialog's picture, since
            // the chooser opens next.
            emit scriptedProbe.released.fired();
            ASSERT_NE(_window->waitFor(QStringLiteral("formatSelectionPage")), nullptr);
            _window->click(_window->waitFor(QStringLiteral("formatTile_137")));
            take(QStringLiteral("formats-video-") + suffix);
            // Of the two sizes only 400x700 is narrower than 600, so this picture is taken once
            // per look.
            if (size.width() < 600) {
                // An option reached by the keyboard shows its focus.
                _window->item(QStringLiteral("addOutputsButton"))->forceActiveFocus(Qt::TabFocusReason);
                // Focus starts on the add button, and Shift+Tab steps back to the item before it
                // in the tab order. The option thus gets its focus from a real key press, which is
                // what makes a control show it. An item put between the two in the QML would be
                // pictured instead.
                QTest::keyClick(_window->window(), Qt::Key_Tab, Qt::ShiftModifier);
                QTest::qWait(800);
                take(QStringLiteral("formats-focused-option-") + suffix);
            }
            // The tabs are reached by position: 2 is the tab with the audio stream 140, and 3
            // below is the one with the subtitles. Reordering the tabs means changing both
            // numbers.
            _window->item(QStringLiteral("formatTabs"))->setProperty("currentIndex", 2);
            _window->settle();
            _window->click(_window->waitFor(QStringLiteral("formatTile_140")));
            take(QStringLiteral("formats-audio-") + suffix);
            _window->item(QStringLiteral("formatTabs"))->setProperty("currentIndex", 3);
            _window->settle();
            take(QStringLiteral("formats-subtitles-") + suffix);
            // Leaves the chooser without choosing, as going back does. The short wait runs the
            // event loop, so the inspection that was waiting for an answer can end before the next
            // show() destroys the window.
            _root->router()->pop();
            QTest::qWait(100);
        }
    }
}

// A link of one MP3 stream and nothing else: the chooser of a link with a single output to give.
TEST_F(HomeScreenshots, AudioOnlyLink) {
    // Replaces the info from SetUp, so this link has no subtitles or captions either.
    scriptedProbe.info = nlohmann::ordered_json{{"title", "Radio show"}, {"id", "show1"}};
    // Assigned, not appended: the six formats from SetUp have to go, or the link would offer more
    // than its one stream. The id `0` gives the tile its name `formatTile_0`.
    scriptedProbe.formats = {VideoFormat::fromJson(
        {{"format_id", "0"}, {"abr", 128.0}, {"vcodec", "none"}, {"acodec", "mp3"}, {"ext", "mp3"}})};
    for (const Look& look : {Look{QStringLiteral("light"), AppThemeMode::light, AppLocaleOption::english},
                             Look{QStringLiteral("dark"), AppThemeMode::dark, AppLocaleOption::english},
                             Look{QStringLiteral("persian"), AppThemeMode::light, AppLocaleOption::persian},
                             Look{QStringLiteral("german"), AppThemeMode::light, AppLocaleOption::german}}) {
        for (const QSize size : {QSize(1280, 800), QSize(400, 700)}) {
            show(look, size);
            _window->item(QStringLiteral("linkInput"))
                ->setProperty("text", QStringLiteral("https://radio.example.com/show1.mp3"));
            _window->click(_window->item(QStringLiteral("inspectButton")));
            ASSERT_NE(_window->waitFor(QStringLiteral("formatSelectionPage")), nullptr);
            // The test picks no tab before this, so the chooser has to bring up the tile of an
            // audio-only link by itself.
            ASSERT_NE(_window->waitFor(QStringLiteral("formatTile_0")), nullptr);
            _window->settle();
            take(QStringLiteral("formats-audio-only-%1-%2x%3").arg(look.name).arg(size.width()).arg(size.height()));
            _root->router()->pop();
            QTest::qWait(100);
        }
    }
}

// The chooser's footer at a width that holds it in one row and one that stacks it, also with the
// longest texts (German at 130 %): every label shows whole, the merge switch's hint and the
// options' labels included. A link of ready formats only tells why merge is off.
TEST_F(HomeScreenshots, ChooserFooterShowsEveryLabelWhole) {
    // A copy, taken before the loops, because each round below overwrites `scriptedProbe.formats`.
    const QList<VideoFormat> mixed = scriptedProbe.formats;
    // The first format from SetUp is 18, which has both video and audio, so this link has no
    // separate streams to merge.
    const QList<VideoFormat> readyOnly = {mixed.first()};
    // Pairs a look with a text scale, where 1.3 stands for 130 %. Four looks, two widths and two
    // format lists make 16 rounds.
    const struct {
        Look look;
        double textScale;
    } looks[] = {{{QStringLiteral("light"), AppThemeMode::light, AppLocaleOption::english}, 1.0},
                 {{QStringLiteral("dark"), AppThemeMode::dark, AppLocaleOption::english}, 1.0},
                 {{QStringLiteral("persian"), AppThemeMode::light, AppLocaleOption::persian}, 1.0},
                 {{QStringLiteral("german-130"), AppThemeMode::light, AppLocaleOption::german}, 1.3}};
    for (const auto& [look, textScale] : looks) {
        for (const int width : {1120, 420}) {
            // Each list comes with the merge switch's hint it should lead to. Hints and labels are
            // written in English for all looks, the Persian and German ones too, so a new English
            // wording has to be carried over to here.
            for (const auto& [formats, name, hint] :
                 {std::tuple{mixed, QStringLiteral("mixed"),
                             QStringLiteral("All selected audio tracks in every selected video")},
                  std::tuple{readyOnly, QStringLiteral("ready-only"),
                             QStringLiteral("Select separate video and audio streams")}}) {
                // Set before the click on the inspect button, since the probe hands out these
                // formats during the inspection.
                scriptedProbe.formats = formats;
                // Changes only the text scale and keeps the other settings of stillPictures().
                show(look, QSize(width, 800), stillPictures().copyWith({.textScale = textScale}));
                _window->item(QStringLiteral("linkInput"))
                    ->setProperty("text", QStringLiteral("https://www.example.com/watch?v=abc"));
                _window->click(_window->item(QStringLiteral("inspectButton")));
                ASSERT_NE(_window->waitFor(QStringLiteral("formatSelectionPage")), nullptr);
                _window->settle();
                const QString shot = QStringLiteral("formats-footer-%1-%2-%3").arg(name, look.name).arg(width);
                // Taken before the checks, so a failed round leaves its picture to look at, for
                // example `formats-footer-mixed-german-130-420`.
                take(shot);
                QQuickItem* footer = _window->item(QStringLiteral("formatFooter"));
                ASSERT_NE(footer, nullptr);
                // EXPECT rather than ASSERT here and for the labels, so one cut text doesn't hide
                // the results of the remaining looks and widths. The picture's name in the message
                // tells which round failed.
                EXPECT_TRUE(PageWindow::showsTextsWhole(footer)) << shot.toStdString();
                for (const QString& label :
                     {QStringLiteral("Merge audio with video"), hint, QStringLiteral("Download cover"),
                      QStringLiteral("Choose subtitles"), QStringLiteral("Embed subtitles")}) {
                    EXPECT_NE(_window->text(label), nullptr) << shot.toStdString() << ": " << label.toStdString();
                }
                _root->router()->pop();
                QTest::qWait(100);
            }
        }
    }
}

// The chooser's rows show every word, also with the longest words at large text (German at 130 %)
// on a narrow window and at the window's least width: each bucket's heading ("Unbekannte
// Auflösung") and counts, and each format's title and details, wrap instead of ending in "…".
TEST_F(HomeScreenshots, TheChoosersRowsShowEveryWord) {
    // Beside the usual formats, a video stream the site tells nothing about but its id.
    scriptedProbe.formats << VideoFormat::fromJson(
        nlohmann::ordered_json{{"format_id", "0"}, {"vcodec", "avc1.640028"}, {"acodec", "none"}, {"ext", "mp4"}});
    for (const ScreenLook& look : looksWithGermanLargeText()) {
        for (const int width : {1120, 420, 360}) {
            // show() takes this file's own Look, which has no text scale; that part of the shared
            // ScreenLook travels in the appearance settings.
            show(Look{look.name, look.mode, look.language}, QSize(width, 800),
                 stillPictures().copyWith({.textScale = look.textScale}));
            _window->item(QStringLiteral("linkInput"))
                ->setProperty("text", QStringLiteral("https://www.example.com/watch?v=abc"));
            _window->click(_window->item(QStringLiteral("inspectButton")));
            ASSERT_NE(_window->waitFor(QStringLiteral("formatSelectionPage")), nullptr);
            _window->settle();
            const QString shot = QStringLiteral("formats-rows-%1-%2").arg(look.name).arg(width);
            // Each bucket in turn, brought into view and opened: its card with every format.
            QStringList seen;
            // Finds a visible bucket heading that has not been visited yet. The items are searched
            // afresh each time and remembered by name, not by pointer, so the loop holds up if
            // opening a bucket rebuilds or moves the others.
            const auto nextHeader = [&] {
                return PageWindow::findIn(_window->window()->contentItem(), [&](QQuickItem* at) {
                    return at->isVisible() && at->objectName().startsWith(QStringLiteral("bucket_")) &&
                           !seen.contains(at->objectName());
                });
            };
            // Ends because each pass adds its heading's name to `seen`, which rules that heading
            // out of the next search.
            for (QQuickItem* header = nextHeader(); header; header = nextHeader()) {
                seen << header->objectName();
                _window->click(header);
                _window->settle();
                // The card lies two parents above its heading. This follows the nesting in the QML
                // and has to change with it.
                QQuickItem* bucket = header->parentItem()->parentItem();
                // Brought into view only after the click has settled, because an opened card is
                // taller than its heading alone.
                _window->reveal(bucket);
                _window->settle();
                EXPECT_TRUE(PageWindow::showsTextsWhole(bucket)) << shot.toStdString();
            }
            // Had the loop found no bucket, the checks in it would have passed without looking at
            // anything. Asking for the unknown bucket rules that out and shows that the format
            // without a height was listed.
            EXPECT_TRUE(seen.join(u' ').contains(QStringLiteral("unknown"), Qt::CaseInsensitive))
                << "the bucket of unknown resolution: " << seen.join(u' ').toStdString();
            take(shot);
            _root->router()->pop();
            QTest::qWait(100);
        }
    }
}

// Pictures the two questions a YouTube link leads to, first the method and then the preset. The
// second appears only after the first is answered with yt-dlp.
TEST_F(HomeScreenshots, YouTubeQuestions) {
    show(Look{QStringLiteral("light"), AppThemeMode::light, AppLocaleOption::english}, QSize(1280, 800));
    _window->item(QStringLiteral("linkInput"))
        ->setProperty("text", QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ"));
    _window->click(_window->item(QStringLiteral("inspectButton")));
    ASSERT_NE(_window->waitFor(QStringLiteral("methodYtDlp")), nullptr);
    // The button is passed as an item lying in the dialog, so take() checks for a dialog over the
    // page.
    take(QStringLiteral("youtube-method"), _window->item(QStringLiteral("methodYtDlp")));
    _window->click(_window->item(QStringLiteral("methodYtDlp")));
    ASSERT_NE(_window->waitFor(QStringLiteral("presetUse")), nullptr);
    take(QStringLiteral("youtube-preset"), _window->item(QStringLiteral("presetUse")));
    // Cancels the question, so the inspection isn't left waiting for an answer when the window is
    // destroyed.
    _window->click(_window->item(QStringLiteral("presetCancel")));
}

// The method question at every width and text size: its three buttons side by side in the action
// row where they fit there, else stacked under the text; each whole inside the dialog, and the row
// on one line. Pictured light, dark, in Persian and in German at 130 %.
TEST_F(HomeScreenshots, YouTubeMethodButtonsFitAndAlign) {
    const QStringList names{QStringLiteral("methodCancel"), QStringLiteral("methodYtDlp"), QStringLiteral("methodNew")};
    for (const ScreenLook& look : looksWithGermanLargeText()) {
        for (const QSize size : {QSize(1280, 800), QSize(640, 800), QSize(420, 760), QSize(360, 700)}) {
            show(Look{look.name, look.mode, look.language}, size,
                 stillPictures().copyWith({.textScale = look.textScale}));
            _window->item(QStringLiteral("linkInput"))
                ->setProperty("text", QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ"));
            _window->click(_window->item(QStringLiteral("inspectButton")));
            QQuickItem* ytDlp = _window->waitFor(QStringLiteral("methodYtDlp"));
            ASSERT_NE(ytDlp, nullptr);
            _window->settle();
            const QString shot =
                QStringLiteral("youtube-method-%1-%2x%3").arg(look.name).arg(size.width()).arg(size.height());
            // The dialog's own item, in the window's overlay.
            QQuickItem* dialog = ytDlp;
            // Climbs from the button to the item directly under the overlay, which is the whole
            // dialog. The class is asked for by name, which needs no private Qt header. Outside an
            // overlay the climb would end at the topmost item.
            while (dialog->parentItem() && !dialog->parentItem()->inherits("QQuickOverlay")) {
                dialog = dialog->parentItem();
            }
            take(shot, ytDlp);
            EXPECT_TRUE(PageWindow::showsTextsWhole(dialog)) << shot.toStdString();
            // Dialog and buttons are nested at different depths, so their rectangles are brought
            // into scene coordinates before they are compared.
            const QRectF inside = dialog->mapRectToScene(dialog->boundingRect());
            const bool stacked = _window->item(QStringLiteral("methodActions"))->property("stacked").toBool();
            // Stays empty when the dialog reports its buttons as stacked, and the check of a
            // common line then has nothing to compare.
            QList<QQuickItem*> row;
            for (const QString& name : names) {
                QQuickItem* button = _window->item(name);
                ASSERT_NE(button, nullptr) << shot.toStdString() << ": " << name.toStdString();
                const QRectF place = button->mapRectToScene(button->boundingRect());
                // Half a pixel of slack allows for rounding. With the dialog's right edge at 600,
                // a button ending at 600.4 passes, while one ending at 601 fails and the message
                // gives 1 as the overrun, the largest of the four sides.
                EXPECT_TRUE(inside.adjusted(-0.5, -0.5, 0.5, 0.5).contains(place))
                    << shot.toStdString() << ": " << name.toStdString() << " reaches past the dialog by "
                    << std::max({inside.left() - place.left(), place.right() - inside.right(),
                                 inside.top() - place.top(), place.bottom() - inside.bottom()});
                if (!stacked) {
                    row << button;
                }
            }
            // Compares centres rather than top edges, so buttons of unequal height still count as
            // one line.
            for (QQuickItem* button : row) {
                EXPECT_NEAR(button->mapRectToScene(button->boundingRect()).center().y(),
                            row.first()->mapRectToScene(row.first()->boundingRect()).center().y(), 0.5)
                    << shot.toStdString() << ": " << button->objectName().toStdString() << " off the row's line";
            }
            if (look.textScale == 1.0 && look.language == AppLocaleOption::english) {
                // English at normal size has a known outcome: all three in a row at 1280 and 640,
                // stacked at 420 and 360. Other languages and scales have texts of other lengths,
                // so for them the test accepts either layout.
                EXPECT_EQ(row.size(), size.width() >= 640 ? 3 : 0) << shot.toStdString();
            }
            // Escape closes the question, and settling lets that finish before the next round
            // replaces the window.
            QTest::keyClick(_window->window(), Qt::Key_Escape);
            _window->settle();
        }
    }
}

}  // namespace
}  // namespace home_test
