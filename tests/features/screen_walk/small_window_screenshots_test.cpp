// Every screen on a small window (420 x 600) on a real X server (Xvfb), with the longest words at
// large text (German at 130 %), right to left (Persian) and dark: each one's texts show whole
// (none cut, elided, broken inside a word, running past the card or row it is drawn on, or
// overlapping another), and the pictures, saved into the build's test-output folder, show where
// the keyboard goes on the longer screens.

#include "screen_walk_fixture.h"

#include "core/localization/app_locale.h"

#include <QGuiApplication>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

struct SmallLook {
    std::string name;
    AppThemeMode mode;
    AppLocaleOption language;
    double textScale;
};

void PrintTo(const SmallLook& look, std::ostream* out) {
    *out << look.name;
}

// A link or a path longer than its line, and a download card's title and message, whose whole
// the details show, end in an ellipsis on purpose.
bool elidedOnPurpose(QQuickItem* text) {
    const QString shown = text->property("text").toString();
    if (shown.contains(u"://"_s) || shown.startsWith(u'/')) {
        return true;
    }
    for (const QQuickItem* up = text->parentItem(); up; up = up->parentItem()) {
        if (QString::fromLatin1(up->metaObject()->className()).startsWith(u"DownloadItemCard_QML"_s)) {
            return true;
        }
    }
    return false;
}

class SmallWindowScreenshots : public ScreenWalkFixture, public ::testing::WithParamInterface<SmallLook> {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != u"xcb"_s) {
            GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
        }
        ScreenWalkFixture::SetUp();
        useLook(GetParam().mode, GetParam().language, stillPictures().copyWith({.textScale = GetParam().textScale}));
    }

    // Saves a picture of the window as it is now under `screen`'s name, and looks at the texts of
    // `part` (the screen's page, or a sheet over it).
    void look(QQuickItem* part, const QString& screen) {
        ASSERT_NE(part, nullptr) << screen.toStdString();
        const QString shot = u"small-%1-%2"_s.arg(screen, QString::fromStdString(GetParam().name));
        saveShot(shot);
        EXPECT_TRUE(showsTextsWhole(part, elidedOnPurpose)) << shot.toStdString();
    }
    // Whether the list view `objectName` rests at its start, its header's top in sight.
    testing::AssertionResult restsAtStart(const QString& objectName) const {
        const QQuickItem* list = item(objectName);
        if (!list) {
            return testing::AssertionFailure() << "no " << objectName.toStdString();
        }
        const double start = list->property("originY").toDouble() - list->property("topMargin").toDouble();
        const double at = list->property("contentY").toDouble();
        if (std::abs(at - start) > 0.5) {
            return testing::AssertionFailure()
                   << objectName.toStdString() << " rests at " << at << ", its start at " << start;
        }
        return testing::AssertionSuccess();
    }
    // The same for the page of QML type `pageType`.
    void lookAtPage(const QString& pageType, const QString& screen) { look(itemOfType(pageType), screen); }

    // Presses Tab until the keyboard reaches the control `english` names (its text or a tab's
    // label, as given or translated), and saves a picture of where it is.
    void tabToAndLook(const QString& english, const QString& pageType, const QString& screen) {
        const QString shown = LocalizationController::instance()->translate(english);
        const auto reached = [&] {
            const QQuickItem* focused = _window->activeFocusItem();
            for (const char* property : {"text", "modelData"}) {
                const QString text = focused ? focused->property(property).toString() : QString();
                if (!text.isEmpty() && (text == english || text.startsWith(shown))) {
                    return true;
                }
            }
            return false;
        };
        for (int press = 0; press < 120 && !reached(); ++press) {
            QTest::keyClick(_window.get(), Qt::Key_Tab);
            settle();
        }
        ASSERT_TRUE(reached()) << english.toStdString() << " on " << screen.toStdString();
        lookAtPage(pageType, screen);
    }
};

TEST_P(SmallWindowScreenshots, EveryScreenShowsItsTextsWhole) {
    showMirroredRouter({420, 600});
    goTo(u"/downloads"_s);
    lookAtPage(u"DownloadsLibraryPage"_s, u"library-empty"_s);
    goTo(u"/history"_s);
    lookAtPage(u"RecentLinksPage"_s, u"recent-links-empty"_s);

    storeLibrary();
    goTo(u"/home"_s);
    lookAtPage(u"HomePage"_s, u"home"_s);
    look(item(u"floatingBar"_s), u"home-navigation"_s);
    tabToAndLook(u"Balanced"_s, u"HomePage"_s, u"home-focus-preset"_s);
    goTo(u"/history"_s);
    lookAtPage(u"RecentLinksPage"_s, u"recent-links"_s);

    goTo(u"/downloads"_s);
    // Its header's lines wrap once laid out: the list still opens at its start.
    EXPECT_TRUE(restsAtStart(u"libraryList"_s));
    lookAtPage(u"DownloadsLibraryPage"_s, u"library"_s);
    tabToAndLook(u"Attention"_s, u"DownloadsLibraryPage"_s, u"library-focus-chip"_s);
    tabToAndLook(u"Retry"_s, u"DownloadsLibraryPage"_s, u"library-focus-retry"_s);
    QMetaObject::invokeMethod(item(u"libraryList"_s), "positionViewAtEnd");
    settle();
    lookAtPage(u"DownloadsLibraryPage"_s, u"library-end"_s);
    QObject* sheet = showDetailsOf(audioDownloadTitle);
    ASSERT_NE(sheet, nullptr);
    look(qvariant_cast<QQuickItem*>(sheet->property("contentItem")), u"details"_s);
    QTest::keyClick(_window.get(), Qt::Key_Escape);
    settle();
    QQuickItem* library = itemOfType(u"DownloadsLibraryPage"_s);
    ASSERT_NE(library, nullptr);
    QMetaObject::invokeMethod(library, "openFilters");
    settle();
    auto* filters = library->findChild<QObject*>(u"downloadFiltersSheet"_s);
    ASSERT_NE(filters, nullptr);
    look(qvariant_cast<QQuickItem*>(filters->property("contentItem")), u"filters"_s);
    QTest::keyClick(_window.get(), Qt::Key_Escape);
    settle();

    goTo(u"/settings"_s);
    lookAtPage(u"SettingsPage"_s, u"settings"_s);
    tabToAndLook(u"Reset app"_s, u"SettingsPage"_s, u"settings-focus-reset"_s);
    for (const QString& pageType : {u"DownloadPathSettings"_s, u"AppearanceSettingsPage"_s, u"LogsViewerPage"_s,
                                    u"CookieManagerPage"_s, u"LanguageSelectionPage"_s}) {
        goTo(u"/settings"_s);
        openShellPage(pageType,
                      pageType == u"LanguageSelectionPage"_s ? QVariantMap{{u"isFirstRun"_s, false}} : QVariantMap{});
        lookAtPage(pageType, pageType);
    }

    goTo(u"/ytdlp-settings"_s);
    QQuickItem* pages = item(u"ytDlpTabPages"_s);
    ASSERT_NE(pages, nullptr);
    for (int tab = 0; tab < 4; ++tab) {
        pages->setProperty("currentIndex", tab);
        settle();
        lookAtPage(u"YtDlpSettingsPage"_s, u"ytdlp-settings-%1"_s.arg(tab));
    }
    tabToAndLook(u"Advanced"_s, u"YtDlpSettingsPage"_s, u"ytdlp-settings-focus-advanced"_s);

    goTo(u"/home"_s);
    lookAtEveryChooserTab([&](int tab) {
        EXPECT_TRUE(tab == 3 || restsAtStart(u"%1List"_s.arg(QStringList{u"ready"_s, u"video"_s, u"audio"_s}[tab])))
            << "tab " << tab;
        openEveryBucket();
        lookAtPage(u"FormatSelectionPage"_s, u"format-chooser-%1"_s.arg(tab));
    });
}

INSTANTIATE_TEST_SUITE_P(Looks, SmallWindowScreenshots,
                         ::testing::Values(SmallLook{"german_130", AppThemeMode::light, AppLocaleOption::german, 1.3},
                                           SmallLook{"persian", AppThemeMode::light, AppLocaleOption::persian, 1.0},
                                           SmallLook{"german_130_dark", AppThemeMode::dark, AppLocaleOption::german,
                                                     1.3}),
                         [](const ::testing::TestParamInfo<SmallLook>& info) { return info.param.name; });

}  // namespace
