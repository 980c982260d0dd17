// Pictures of the window frame in light, dark, dark AMOLED and Persian, of the start-up surfaces
// and of Qt's file dialog in the interface's look, taken on a real X server (Xvfb) and saved into
// the build's test-output folder for people to look at. They are not compared pixel by pixel; the
// test checks that each picture of the frame shows the frame it asked for.

#include "main/app_composition.h"
#include "page_window.h"
#include "qml_harness.h"
#include "screen_look.h"
#include "support/qt_printing.h"

#include "core/localization/localization_controller.h"
#include "core/theme/theme_controller.h"
#include "core/theme/widget_palette.h"
#include "main/startup/app_entry_point.h"
#include "services/database/database_service.h"
#include "services/settings_backup/qt_file_dialog.h"
#include "services/storage/preference_file.h"
#include "services/storage/preference_keys.h"
#include "services/storage/storage_service.h"
#include "shared/log/app_logger.h"
#include "support/await.h"
#include "support/qt_waits.h"
#include "support/temp_app_data.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <array>

namespace {

// Builds real windows in a chosen theme and language, grabs them into picture files and compares a
// few pixels, or the content, with what the theme and the item tree say. The look is set through
// the process-wide theme and localization controllers, or through stored preferences for the whole
// program, and must be in place before the QML or the dialog is created. A window has to be
// exposed or its page found before it is grabbed. Because the controllers are shared, the tests
// put English and the default theme inputs back for whatever runs next in the same process.
struct Shot {
    // Ends the picture's file name and labels failed checks, so it must differ between the shots
    // of one test.
    const char* name;
    AppThemeMode mode;
    AppLocaleOption language;
};

TEST(FrameScreenshots, LightDarkAmoledAndPersian) {
    // The skip returns from the test before any shared state is touched, so nothing has to be put
    // back on other platforms.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
    }
    // A guard rather than closing lines, because a failed ASSERT returns from the middle of the
    // loop. It is declared before the root component and the windows, so it runs after they are
    // destroyed and they never see the reset.
    const auto backToDefaults = qScopeGuard([] {
        LocalizationController::instance()->setOption(AppLocaleOption::english);
        ThemeController::instance()->setInputs({});
    });
    // The root component reads the run's holders, as it does in the program.
    AppComposition root(AppServices::processWide());
    for (const Shot& shot : {Shot{"light", AppThemeMode::light, AppLocaleOption::english},
                             Shot{"dark", AppThemeMode::dark, AppLocaleOption::english},
                             Shot{"amoled", AppThemeMode::darkAmoled, AppLocaleOption::english},
                             Shot{"persian", AppThemeMode::light, AppLocaleOption::persian}}) {
        applyScreenLook(shot.mode, shot.language);

        // A new harness for each shot keeps its warnings apart from those of the other looks. It
        // is declared before the window, so the window is destroyed first, while the harness that
        // made it still exists.
        QmlHarness harness;
        // Ownership passes from the harness's pointer to this one. A component that failed to load
        // comes out as null, and the assertion below then prints the QML warnings that tell why.
        std::unique_ptr<QQuickWindow> window(
            qobject_cast<QQuickWindow*>(harness.create(QStringLiteral("AppWindow { visible: true }")).release()));
        ASSERT_NE(window, nullptr) << harness.warnings().join(QLatin1Char('\n'));
        ASSERT_TRUE(test_support::waitForExposed(window.get()));
        const QImage image =
            PageWindow::saveShot(window.get(), QStringLiteral("window-frame-") + QLatin1String(shot.name));

        // The middle of the title bar and of the interface show the theme's colours.
        const ThemeController* theme = ThemeController::instance();
        // Image pixels are physical while 30 is a logical distance from the top, hence the
        // scaling: at a ratio of 2 the row read is 60.
        const QColor titleBar = image.pixelColor(image.width() / 2, int(30 * image.devicePixelRatio()));
        // rgb() drops the alpha on both sides, so only the red, green and blue values have to
        // match.
        EXPECT_EQ(titleBar.rgb(), QColor::fromRgba(theme->current().colors.surfaceContainerHigh).rgb()) << shot.name;
        // An eighth of the width in and halfway down: a picture 1200 pixels wide is read at x =
        // 150.
        const QColor body = image.pixelColor(image.width() / 8, image.height() / 2);
        EXPECT_EQ(body.rgb(), theme->scaffoldBackground().rgb()) << shot.name;
        // The two colours would also match in an empty window, so the content is checked
        // separately.
        EXPECT_TRUE(PageWindow::showsContent(image, window->contentItem())) << shot.name;
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(QLatin1Char('\n'));
    }
}

}  // namespace

// What the window shows while the tools are readied and when the local data cannot be opened,
// wide and narrow, light, dark and in Persian.
TEST(FrameScreenshots, StartUpSurfaces) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
    }
    const auto backToDefaults = qScopeGuard([] {
        LocalizationController::instance()->setOption(AppLocaleOption::english);
        ThemeController::instance()->setInputs({});
    });
    // Each surface: its name in the pictures, its type and what it is given.
    const std::array<std::array<QString, 3>, 2> surfaces{{
        {QStringLiteral("checking"), QStringLiteral("StartupSurface"), QString()},
        {QStringLiteral("failed"), QStringLiteral("StartupFailureSurface"),
         QStringLiteral("what: \"its preference store\"; detail: \"The preference file is a folder\"; "
                        "logFilePath: \"/home/someone/.local/share/Tavrane/logs/tavrane.log\"")},
    }};
    // Three looks, two sizes and two surfaces make twelve pictures.
    for (const Shot& shot : {Shot{"light", AppThemeMode::light, AppLocaleOption::english},
                             Shot{"dark", AppThemeMode::dark, AppLocaleOption::english},
                             Shot{"persian", AppThemeMode::light, AppLocaleOption::persian}}) {
        applyScreenLook(shot.mode, shot.language, AppThemeColor::violet, stillPictures());
        for (const QSize size : {QSize(1280, 800), QSize(400, 700)}) {
            for (const auto& [name, type, properties] : surfaces) {
                QmlHarness harness;
                // The surfaces are not windows, so they are wrapped in one. Mirroring is set on
                // the inner Item and inherited, which turns the whole surface round in Persian.
                // The sizes fill %1 and %2 first; type and properties then go in together, so a
                // percent sign in the properties could not be taken for a placeholder. Empty
                // properties simply leave the surface with its anchors.
                std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(
                    harness
                        .create(
                            QStringLiteral(
                                "Window { width: %1; height: %2; visible: true; Item { anchors.fill: parent; "
                                "LayoutMirroring.enabled: Localization.isRtl; LayoutMirroring.childrenInherit: true; "
                                "%3 { anchors.fill: parent; %4 } } }")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(type, properties))
                        .release()));
                ASSERT_NE(window, nullptr) << harness.warnings().join(QLatin1Char('\n'));
                ASSERT_TRUE(test_support::waitForExposed(window.get()));
                // The failure surface in Persian at the narrow size becomes
                // startup-failed-persian-400x700.
                const QString picture = QStringLiteral("startup-%1-%2-%3x%4")
                                            .arg(name, QLatin1String(shot.name))
                                            .arg(size.width())
                                            .arg(size.height());
                // The picture is saved before it is judged, so a failing page can still be looked
                // at. A failed check here does not end the test, and the remaining surfaces are
                // still taken.
                PageWindow::expectPage(PageWindow::saveShot(window.get(), picture), window.get(), picture);
                EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(QLatin1Char('\n'));
            }
        }
    }
}

// Qt's own file dialog, shown where the desktop offers no chooser, in the interface's look:
// light, dark and in Persian (its own texts from Qt's catalogue, right to left).
TEST(FrameScreenshots, QtFileDialogInTheInterfaceLook) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
    }
    // Saving an image does not create folders, so this one must exist before the first save.
    const QString folder = QStringLiteral(TAVRANE_BINARY_DIR "/test-output");
    TempAppData appData;
    const QString shown = appData.path(QStringLiteral("Videos"));
    // Known subfolders give the dialog the same entries to list on any machine. mkpath also
    // creates the Videos folder above them.
    for (const char* name : {"Concerts", "Lectures", "Travel"}) {
        ASSERT_TRUE(QDir().mkpath(shown + QLatin1Char('/') + QLatin1String(name)));
    }
    for (const ScreenLook& look : standardLooks()) {
        applyScreenLook(look.mode, look.language);
        // Taken after the look is applied, since it is derived from the current theme's colours;
        // the same palette is the measure for the pixel check below. The title is likewise
        // translated only once the language is set.
        const QPalette palette = widgetPalette(ThemeController::instance()->current().colors);
        const auto dialog = makeQtFileDialog(
            {.kind = FileChooserRequest::Kind::folder,
             .title = LocalizationController::instance()->translate(QStringLiteral("Select download folder")),
             .extensions = {},
             .folder = shown,
             .suggestedName = {}},
            palette);
        dialog->resize(760, 480);
        dialog->show();
        ASSERT_TRUE(test_support::waitForExposed(dialog.get()));
        // Being exposed does not mean the list is filled: Qt's file dialog reads folders in a
        // separate thread, and the entries arrive through the event loop.
        QTest::qWait(300);
        const QImage image = dialog->grab().toImage();
        ASSERT_TRUE(image.save(QStringLiteral("%1/file-dialog-%2.png").arg(folder, look.name)));
        // The dialog's own surface, in its bottom corner, is the theme's.
        const QColor corner = image.pixelColor(image.width() - 4, image.height() - 4);
        // Four pixels in from the right and bottom edges, (756, 476) at a ratio of 1, lies in the
        // margin around the controls, where only the window colour is painted.
        EXPECT_EQ(corner.rgb(), palette.color(QPalette::Window).rgb()) << look.name.toStdString();
        dialog->close();
    }
    LocalizationController::instance()->setOption(AppLocaleOption::english);
    ThemeController::instance()->setInputs({});
}

// The whole program at its full start size and at 420 x 760, light, dark and in Persian: the home
// screen (the link panel's buttons and the floating bar) and a sheet over the library, which
// stays within the window's frame.
TEST(FrameScreenshots, TheProgramAtFullAndNarrowSize) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
    }
    const QString folder = QStringLiteral(TAVRANE_BINARY_DIR "/test-output");
    // Each run: its name in the pictures, the stored theme mode and language.
    const std::array<std::array<const char*, 3>, 3> runs{
        {{"light", "light", "en"}, {"dark", "dark", "en"}, {"persian", "light", "fa"}}};
    for (const auto& [name, mode, language] : runs) {
        // Fresh application data for each run, so no preference or database is carried over from
        // the previous look.
        TempAppData appData;
        {
            // The preferences are written before the program is created, because it takes its look
            // from them at start-up. The block lets go of this store before the program starts.
            const auto store = PreferenceFile::open(PreferenceFile::defaultPath());
            store->set(preferenceKey(PreferenceKeys::languageSetupComplete), true);
            store->set(preferenceKey(PreferenceKeys::appLocale), language);
            store->set(preferenceKey(PreferenceKeys::themeMode), mode);
            // Reduced motion keeps transitions from being caught halfway in the pictures. Unlike
            // the theme mode and the language, this value is stored as a number.
            store->set(preferenceKey(PreferenceKeys::motionMode), int(AppMotionMode::reduced));
            // Nothing leaves this machine.
            store->set(preferenceKey(PreferenceKeys::appUpdateAutomaticChecks), false);
        }
        QmlHarness harness;
        std::unique_ptr<QObject> made = harness.create(QStringLiteral("AppEntryPoint {}"));
        // A borrowed pointer, as is the window taken from it: made stays the owner, and neither
        // may be used after it is reset.
        auto* entry = qobject_cast<AppEntryPoint*>(made.get());
        ASSERT_NE(entry, nullptr) << harness.warnings().join(QLatin1Char('\n'));
        QQuickWindow* window = entry->window();
        // A depth-first search of the visual tree that returns the first item with the name, or
        // null. It is a std::function because a lambda cannot call itself by name otherwise.
        const std::function<QQuickItem*(QQuickItem*, const QString&)> findIn = [&findIn](QQuickItem* item,
                                                                                         const QString& name) {
            if (item->objectName() == name) {
                return item;
            }
            for (QQuickItem* child : item->childItems()) {
                if (QQuickItem* found = findIn(child, name)) {
                    return found;
                }
            }
            // The cast gives this return the same type as the others, which the lambda's deduced
            // return type requires.
            return static_cast<QQuickItem*>(nullptr);
        };
        // Searches afresh from the top on each call, since pages come and go as the route changes.
        const auto find = [&](const QString& name) { return findIn(window->contentItem(), name); };
        // The whole start-up lies before the home page, hence the generous limit.
        ASSERT_TRUE(test_support::waitUntil([&] { return find(QStringLiteral("homePage")) != nullptr; },
                                            std::chrono::seconds(60)));
        // Both sizes share one running program, so a pass must leave it ready for the next:
        // scrolled to the top and with the sheet closed.
        for (const QSize size : {QSize(1120, 760), QSize(420, 760)}) {
            const QString suffix =
                QStringLiteral("%1-%2x%3").arg(QLatin1String(name)).arg(size.width()).arg(size.height());
            window->resize(size);
            // The second pass begins on the downloads page, where the first one ended.
            entry->root()->router()->go(QStringLiteral("/home"));
            QTest::qWait(500);
            ASSERT_TRUE(window->grabWindow().save(QStringLiteral("%1/program-home-%2.png").arg(folder, suffix)));
            QQuickItem* scroller = find(QStringLiteral("homeScroller"));
            ASSERT_NE(scroller, nullptr);
            // The furthest scroll position is the content's height less the view's: 1000 in a view
            // of 700 gives 300. Content of 500 would give -200, which is held at 0.
            scroller->setProperty("contentY",
                                  std::max(0.0, scroller->property("contentHeight").toReal() - scroller->height()));
            QTest::qWait(300);
            ASSERT_TRUE(window->grabWindow().save(QStringLiteral("%1/program-home-end-%2.png").arg(folder, suffix)));
            scroller->setProperty("contentY", 0);

            entry->root()->router()->go(QStringLiteral("/downloads"));
            // The sheet is made when the Filters button first asks for it.
            ASSERT_TRUE(test_support::waitUntil([&] { return find(QStringLiteral("filtersButton")) != nullptr; }));
            // Emits the button's signal by name instead of sending a mouse click, so the button's
            // position at either width does not matter.
            QMetaObject::invokeMethod(find(QStringLiteral("filtersButton")), "clicked");
            QObject* sheet = nullptr;
            ASSERT_TRUE(test_support::waitUntil([&] {
                // Walks the visual items but looks for the sheet among their plain QObject
                // children, as a popup is not a visual item itself. Types defined in QML get a
                // generated suffix on their class name, so only the beginning is compared.
                const std::function<void(QQuickItem*)> look = [&](QQuickItem* item) {
                    for (QObject* child : item->children()) {
                        if (QByteArray(child->metaObject()->className()).startsWith("DownloadFiltersSheet")) {
                            sheet = child;
                        }
                    }
                    for (QQuickItem* below : item->childItems()) {
                        look(below);
                    }
                };
                look(window->contentItem());
                return sheet != nullptr;
            }));
            ASSERT_NE(sheet, nullptr);
            // A popup reports opened only after its enter transition has finished, so the sheet is
            // in its final place for the picture.
            ASSERT_TRUE(test_support::waitUntil([&] { return sheet->property("opened").toBool(); }));
            QTest::qWait(300);
            ASSERT_TRUE(window->grabWindow().save(QStringLiteral("%1/program-sheet-%2.png").arg(folder, suffix)));
            QMetaObject::invokeMethod(sheet, "close");
            // The sheet stays visible until its exit transition ends; going on earlier could leave
            // it in the next home picture.
            ASSERT_TRUE(test_support::waitUntil([&] { return !sheet->property("visible").toBool(); }));
        }
        // The program goes first, as it uses the services closed after it. The database closes
        // asynchronously and is awaited, then the store is detached and the log closed, all before
        // this run's temporary data folder goes out of scope and the next run starts the services
        // again.
        made.reset();
        test_support::await(DatabaseService::instance().close());
        StorageService::setStore(nullptr);
        AppLogger::close();
    }
    LocalizationController::instance()->setOption(AppLocaleOption::english);
    ThemeController::instance()->setInputs({});
}
