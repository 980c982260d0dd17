// Pictures of the appearance screen on a real X server (Xvfb), saved into the build's
// test-output folder for people to look at: wide and narrow in light, dark, dark AMOLED and
// Persian, the largest text size and interface zoom narrow, bold text with high contrast, and
// the colour sheet open.

#include "settings_page_fixture.h"
#include "support/await.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Saves pictures of the appearance page in several looks and window sizes, and checks each picture
// as it is taken. A test sets the look, shows the page at a size, scrolls or opens something if
// needed, and grabs the window. The page has to settle after each scroll, since both the picture
// and the pointer positions depend on where things have come to rest. On any platform other than
// xcb the tests are skipped.
class AppearanceScreenshots : public SettingsPageFixture {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != u"xcb"_s) {
            // A skip during set-up also keeps the test body from running. It comes before the base
            // set-up, so nothing is built for a test that will not run.
            GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
        }
        SettingsPageFixture::SetUp();
    }

    // Takes 0 for the top and 1 for the end. With content 2,000 high in a view of 700 the furthest
    // position is 1,300, so 0.5 scrolls to 650. The floor of zero covers a page shorter than its
    // view.
    void scrollTo(double fraction) {
        QQuickItem* scroller = item(u"appearanceScroller"_s);
        const double maxY = std::max(0.0, scroller->property("contentHeight").toDouble() - scroller->height());
        scroller->setProperty("contentY", maxY * fraction);
        settle();
    }
};

TEST_F(AppearanceScreenshots, ThemesWideAndNarrow) {
    struct Look {
        QString name;
        AppThemeMode mode;
        AppLocaleOption language;
    };
    for (const Look& look : {Look{u"light"_s, AppThemeMode::light, AppLocaleOption::english},
                             Look{u"dark"_s, AppThemeMode::dark, AppLocaleOption::english},
                             Look{u"amoled"_s, AppThemeMode::darkAmoled, AppLocaleOption::english},
                             Look{u"persian"_s, AppThemeMode::light, AppLocaleOption::persian},
                             Look{u"german"_s, AppThemeMode::light, AppLocaleOption::german}}) {
        useLook(look.mode, look.language);
        for (const QSize size : {QSize(1280, 800), QSize(400, 700)}) {
            showPage(u"AppearanceSettingsPage"_s, size);
            const QString shot = u"appearance-%1-%2x%3"_s.arg(look.name).arg(size.width()).arg(size.height());
            expectPage(saveShot(shot), shot);
            // The page is longer than one picture may show, so its end gets a picture of its own.
            scrollTo(1.0);
            const QString end = u"appearance-%1-end-%2x%3"_s.arg(look.name).arg(size.width()).arg(size.height());
            expectPage(saveShot(end), end);
        }
    }
}

TEST_F(AppearanceScreenshots, LargestTextAndZoomNarrow) {
    useLook(AppThemeMode::darkAmoled, AppLocaleOption::english,
            stillPictures().copyWith({.textScale = 1.6, .interfaceScale = 1.2}));
    showPage(u"AppearanceSettingsPage"_s, QSize(400, 700));
    expectPage(saveShot(u"appearance-largest-text-amoled-400x700"_s), u"largest text"_s);
    scrollTo(0.5);
    expectPage(saveShot(u"appearance-largest-text-amoled-middle-400x700"_s), u"largest text, middle"_s);
    // Starts again from `stillPictures()`, so the interface zoom of 1.2 used above is not carried
    // over.
    useLook(AppThemeMode::light, AppLocaleOption::english,
            stillPictures().copyWith(
                {.textScale = 1.6, .boldText = true, .highContrast = true, .largerTouchTargets = true}));
    showPage(u"AppearanceSettingsPage"_s, QSize(400, 700));
    expectPage(saveShot(u"appearance-largest-bold-contrast-400x700"_s), u"bold with high contrast"_s);
}

// The text size's "Zoom in" with its tooltip showing, under the button, the value above it in view.
TEST_F(AppearanceScreenshots, TheZoomInTooltip) {
    useLook(AppThemeMode::light, AppLocaleOption::english);
    for (const QSize size : {QSize(1280, 800), QSize(400, 700)}) {
        QQuickWindow* window = showPage(u"AppearanceSettingsPage"_s, size);
        QQuickItem* zoomIn = item(u"textScaleZoomIn"_s);
        QQuickItem* scroller = item(u"appearanceScroller"_s);
        // Measured within the scrolled content, so the result does not depend on the current
        // scroll position.
        const double top = zoomIn->mapToItem(scroller->property("contentItem").value<QQuickItem*>(), QPointF()).y();
        // Puts the button a third of the way down the view, leaving room above for the value and
        // below for the tooltip. A button at 900 in a view of 600 scrolls to 700.
        scroller->setProperty("contentY", std::max(0.0, top - scroller->height() / 3));
        settle();
        // The pointer goes to the button's centre in window coordinates, which are right only
        // after the scroll has settled.
        QTest::mouseMove(window, zoomIn->mapToScene(QPointF(zoomIn->width() / 2, zoomIn->height() / 2)).toPoint());
        QTest::qWait(900);
        // Grabbed where the pointer rests: a saved picture otherwise moves it away, and the
        // tooltip with it.
        const QString shot = u"appearance-zoom-tooltip-%1x%2"_s.arg(size.width()).arg(size.height());
        const QImage image = window->grabWindow();
        EXPECT_TRUE(image.save(u"%1/test-output/%2.png"_s.arg(QStringLiteral(TAVRANE_BINARY_DIR), shot)));
        expectPage(image, shot);
    }
}

TEST_F(AppearanceScreenshots, TheColourSheet) {
    useLook(AppThemeMode::light, AppLocaleOption::english);
    for (const QSize size : {QSize(1280, 800), QSize(400, 700)}) {
        showPage(u"AppearanceSettingsPage"_s, size);
        click(item(u"colorSourceRow"_s));
        QObject* sheet = nullptr;
        // The sheet is looked up again on each try because it may not exist right after the click.
        // `opened` becomes true only when the opening animation has ended, so the picture never
        // shows it halfway.
        ASSERT_TRUE(test_support::waitUntil([&] {
            sheet = _window->findChild<QObject*>(u"themeColorSheet"_s);
            return sheet && sheet->property("opened").toBool();
        }));
        const QString shot = u"appearance-color-sheet-%1x%2"_s.arg(size.width()).arg(size.height());
        expectCovered(saveShot(shot), qvariant_cast<QQuickItem*>(sheet->property("contentItem")), shot);
    }
}

}  // namespace
