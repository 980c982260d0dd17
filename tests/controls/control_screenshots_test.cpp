// Pictures of our control set, taken on a real X server (Xvfb) and saved into the build's
// test-output folder for people to look at. They are not compared pixel by pixel; the test checks
// that each picture shows the card the controls lie on.

#include "page_window.h"
#include "qml_harness.h"
#include "screen_look.h"
#include "support/qt_printing.h"

#include "core/localization/localization_controller.h"
#include "core/theme/theme_controller.h"
#include "support/qt_waits.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Takes three pictures of one and the same gallery window, each under another theme and language,
// and checks them only roughly, since people are meant to judge them. Each Shot is one turn of the
// loop: its mode and language are applied to the whole program first, then the QML scene is
// created, waited for on screen, saved as a picture and compared at two points. The theme and
// localization controllers are shared by the whole process, so a scope guard puts their defaults
// back at the end. On a platform other than xcb the test skips itself before it touches them.
struct Shot {
    // Ends the picture's name after "controls-", so two rows with the same name would ask for the
    // same picture.
    const char* name;
    AppThemeMode mode;
    AppLocaleOption language;
};

// Our control set on one card, light, dark and in Persian (right to left), for people to look at.
TEST(ControlScreenshots, ControlGallery) {
    // The skip returns from the test here, before the guard below exists, so a skipped run leaves
    // the controllers as they were.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
    }
    // Runs on every way out of the test, also when an ASSERT in the loop returns early. Without it
    // a run that stops in the Persian turn would hand its language to the next test in this
    // process. It is declared before the loop, so the defaults come back only after the last
    // window is gone.
    const auto backToDefaults = qScopeGuard([] {
        LocalizationController::instance()->setOption(AppLocaleOption::english);
        ThemeController::instance()->setInputs({});
    });
    // The first row is the base and the other two change one thing each: "dark" only the mode,
    // "persian" only the language. A difference between two pictures can so be put down to one
    // cause.
    for (const Shot& shot : {Shot{"light", AppThemeMode::light, AppLocaleOption::english},
                             Shot{"dark", AppThemeMode::dark, AppLocaleOption::english},
                             Shot{"persian", AppThemeMode::light, AppLocaleOption::persian}}) {
        // Applied before the scene is created, so that its bindings to Theme and Localization
        // start out with this row's values and no change of look is under way when the picture is
        // taken.
        applyScreenLook(shot.mode, shot.language, AppThemeColor::oceanSunset, stillPictures());
        // A new harness for each picture keeps the warnings of one turn out of the next. It is
        // declared before the window, so the window is destroyed first.
        QmlHarness harness;
        // The harness hands the root object over, and the unique_ptr keeps it as a window; a
        // failed creation ends as null and is caught below. In the scene the card covers x 324 to
        // 1048 and y 12 to 768, which leaves 12 to the window's right and bottom edges. Mirroring
        // turns anchors and rows around but not plain x values, so the card and the rails stay
        // where they are in Persian, and the two points compared below hold for each language.
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(harness
                                                                             .create(QStringLiteral(R"(
Window {
    width: 1060; height: 780; visible: true; color: Theme.scaffoldBackground
    Item {
        anchors.fill: parent
        LayoutMirroring.enabled: Localization.isRtl
        LayoutMirroring.childrenInherit: true

        AppNavigationRail {
            id: rail
            x: 12; y: 12; height: 440
            destinations: [{ label: "Home", iconName: "check" }, { label: "History", iconName: "filter_none" },
                           { label: "Settings", iconName: "crop_square" }]
            currentIndex: 0
            AppBrandMark { size: 48 }
        }
        AppNavigationRail {
            x: 100; y: 12; height: 440; width: 212
            extended: true
            destinations: rail.destinations
            currentIndex: 1
            AppBrandMark { size: 48 }
        }
        AppCard {
            x: 324; y: 12; width: 724; height: 756
            Column {
                spacing: 14
                Row { spacing: 10
                    AppButton { text: "Save" }
                    AppButton { text: "Cancel"; kind: "tonal" }
                    AppButton { text: "Retry"; kind: "outlined"; iconName: "check" }
                    AppButton { text: "Clear"; kind: "text" }
                    AppIconButton { iconName: "close"; text: "Close" }
                    AppFab { iconName: "check"; text: "Save" }
                    AppFab { iconName: "check"; text: "Save"; extended: true }
                }
                Row { spacing: 10
                    AppChip { text: "Video"; checked: true }
                    AppChip { text: "Audio"; iconName: "check" }
                    AppSwitch { checked: true }
                    AppSwitch { checked: false }
                }
                AppSegmentedButton { labels: ["Light", "Dark", "System Default"]; currentIndex: 1 }
                Row { spacing: 16
                    AppTextField { label: "Media link"; width: 330 }
                    AppTextField { label: "Proxy"; text: "socks9://"; errorText: "Format: protocol://host:port"; width: 330 }
                }
                Row { spacing: 24
                    AppSlider { value: 0.4; width: 260; anchors.verticalCenter: parent.verticalCenter }
                    AppProgressIndicator { circular: true; value: 0.3; anchors.verticalCenter: parent.verticalCenter }
                    AppProgressIndicator { circular: true; indeterminate: true; anchors.verticalCenter: parent.verticalCenter }
                    AppProgressIndicator { circular: true; value: 0.75; strokeWidth: 8; width: 40; height: 40; anchors.verticalCenter: parent.verticalCenter }
                    AppBrandMark { size: 48 }
                    AppLocaleFlag { option: 1; anchors.verticalCenter: parent.verticalCenter }
                    AppLocaleFlag { option: 7; width: 40; height: 28; anchors.verticalCenter: parent.verticalCenter }
                }
                Row { spacing: 24; height: 12
                    AppProgressIndicator { value: 0.6; width: 330; anchors.verticalCenter: parent.verticalCenter }
                    AppProgressIndicator { indeterminate: true; width: 330; strokeWidth: 6; anchors.verticalCenter: parent.verticalCenter }
                }
                AppTabBar { labels: ["Video", "Audio", "Subtitles"]; iconNames: ["check", "", ""]; currentIndex: 1 }
                AppTopAppBar {
                    width: 690
                    title: "Settings"
                    showBackButton: true
                    AppIconButton { iconName: "check"; text: "Save" }
                    AppIconButton { iconName: "close"; text: "Close" }
                }
                Column {
                    width: 690
                    AppListTile { width: parent.width; text: "Download folder"; subtitle: "Where finished downloads are saved"; iconName: "filter_none"; AppSwitch { checked: true } }
                    AppDivider { width: parent.width }
                    AppListTile { width: parent.width; text: "Language"; iconName: "check"; AppLocaleFlag { option: 1; width: 40; height: 28 } }
                }
            }
        }
        AppNavigationBar {
            x: 12; y: 464; width: 300
            destinations: rail.destinations
            currentIndex: 2
        }
        AppNavigationBar {
            x: 12; y: 548; width: 300; height: 56
            labelsShown: false
            destinations: rail.destinations
            currentIndex: 0
        }
        Rectangle {
            x: 12; y: 620; width: 300; height: 148; radius: 24; color: Theme.colors.surfaceContainerLow
            AppIconButton { id: tipped; x: 126; y: 84; iconName: "close"; text: "Close" }
            AppTooltip { parent: tipped; text: "Dismiss"; visible: true; delay: 0 }
        }
    }
})"))
                                                                             .release()));
        // Stops before the null window is used; the warnings in the message tell why the QML could
        // not be made.
        ASSERT_NE(window, nullptr) << harness.warnings().join(QLatin1Char('\n'));
        ASSERT_TRUE(test_support::waitForExposed(window.get()));
        // Gives "controls-light", "controls-dark" and "controls-persian"; the same text marks a
        // failed check, so the picture to look at is known.
        const QString name = QStringLiteral("controls-") + QLatin1String(shot.name);
        const QImage image = PageWindow::saveShot(window.get(), name);
        PageWindow::expectPage(image, window.get(), name);
        // The card is drawn on the background: its surface below the controls is not the window's.
        EXPECT_NE(PageWindow::pixelAt(image, QPointF(1000, 740)).rgb(), PageWindow::pixelAt(image, QPointF(2, 2)).rgb())
            << name;
        // Asked last, so that it covers warnings from creating the scene as well as those that
        // come up while it is drawn.
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(QLatin1Char('\n'));
    }
}

}  // namespace
