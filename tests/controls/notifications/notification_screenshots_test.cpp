// Pictures of the banners, taken on a real X server (Xvfb) and saved into the build's
// test-output folder for people to look at: the six kinds side by side, and one banner in its
// place above the floating navigation, in light, dark and Persian, narrow and wide. They are not
// compared pixel by pixel; the test checks that each banner shows its surface.

#include "page_window.h"
#include "qml_harness.h"
#include "screen_look.h"
#include "support/qt_printing.h"

#include "controls/notifications/app_notification_banner_state.h"
#include "controls/notifications/app_notification_center.h"
#include "controls/notifications/app_notification_host.h"
#include "core/localization/localization_controller.h"
#include "core/theme/theme_controller.h"
#include "support/qt_waits.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Look {
    const char* name;
    AppThemeMode mode;
    AppLocaleOption language;
};

constexpr Look kLooks[] = {
    {"light", AppThemeMode::light, AppLocaleOption::english},
    {"dark", AppThemeMode::dark, AppLocaleOption::english},
    {"persian", AppThemeMode::light, AppLocaleOption::persian},
};
constexpr QSize kSizes[] = {{400, 700}, {1280, 800}};

// What each kind typically says; the error's message is long enough to be cut after three lines
// in a narrow window.
AppNotification sample(AppNotificationKind kind) {
    const auto noAction = std::function<void()>();
    const auto action = std::function<void()>([] {});
    switch (kind) {
    case AppNotificationKind::info:
        return {u"Default download location restored"_s, u"Download folder"_s, kind, {}, noAction};
    case AppNotificationKind::success: return {u"Path copied to clipboard."_s, u"Preset saved"_s, kind, {}, noAction};
    case AppNotificationKind::warning:
        return {u"The update failed; the bundled version is still available."_s,
                u"Download needs attention"_s,
                kind,
                {},
                noAction};
    case AppNotificationKind::error:
        return {
            u"Media tools are unavailable: FFmpeg or FFprobe could not be started. Open Settings › Tools and repair or "
            u"update FFmpeg. No matching audio source was found."_s,
            u"Download failed"_s,
            kind,
            {},
            noAction};
    case AppNotificationKind::download:
        return {u"Download added to the queue."_s, u"Download started"_s, kind, u"View downloads"_s, action};
    case AppNotificationKind::update: break;
    }
    return {u"Tavrane 1.4.0 is available"_s, u"Update Available"_s, kind, u"Update now"_s, action};
}

constexpr AppNotificationKind kKinds[] = {AppNotificationKind::info,     AppNotificationKind::success,
                                          AppNotificationKind::warning,  AppNotificationKind::error,
                                          AppNotificationKind::download, AppNotificationKind::update};

// Six hosts in a grid of `columns`; each takes the height of its banner.
QString hosts(QSize window, int columns) {
    QString text;
    for (int index = 0; index < 6; ++index) {
        text +=
            u"AppNotificationHost { objectName: \"host%1\"; width: %2 }\n"_s.arg(index).arg(window.width() / columns);
    }
    return text;
}

class NotificationScreenshots : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
        }
    }

    void TearDown() override {
        LocalizationController::instance()->setOption(AppLocaleOption::english);
        ThemeController::instance()->setInputs({});
    }

    static void apply(const Look& look) {
        applyScreenLook(look.mode, look.language, AppThemeColor::violet, stillPictures());
    }

    std::unique_ptr<QQuickWindow> open(QmlHarness& harness, const QString& body) {
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(harness.create(body).release()));
        EXPECT_NE(window, nullptr) << harness.warnings().join(u'\n');
        if (window) {
            EXPECT_TRUE(test_support::waitForExposed(window.get()));
        }
        return window;
    }

    // Saves the window's picture and checks that each banner shows its surface colour just inside
    // its leading edge, and that the texts and icons lie in the window, drawn.
    void save(QQuickWindow* window, const QList<QQuickItem*>& banners, const QString& name) {
        const QImage image = PageWindow::saveShot(window, u"notification-"_s + name);
        const QRgb surface =
            QColor::fromRgba(ThemeController::instance()->current().colors.surfaceContainerHighest).rgb();
        for (QQuickItem* banner : banners) {
            EXPECT_EQ(PageWindow::pixelAt(image, banner->mapToScene(QPointF(6, banner->height() / 2))).rgb(), surface)
                << name;
        }
        EXPECT_TRUE(PageWindow::showsContent(image, window->contentItem())) << name;
    }
};

TEST_F(NotificationScreenshots, TheSixKinds) {
    for (const Look& look : kLooks) {
        apply(look);
        for (const QSize size : kSizes) {
            QmlHarness harness;
            // One host per kind: a single column when narrow, two when wide.
            const int columns = size.width() >= 1000 ? 2 : 1;
            auto window = open(harness,
                               uR"(
Window {
    width: %1; height: %2; visible: true; color: Theme.scaffoldBackground
    Grid {
        anchors.fill: parent
        columns: %3
        rowSpacing: 4
        topPadding: 12
        LayoutMirroring.enabled: Localization.isRtl
        LayoutMirroring.childrenInherit: true
        %4
    }
})"_s.arg(size.width())
                                   .arg(size.height())
                                   .arg(columns)
                                   .arg(hosts(size, columns)));
            ASSERT_NE(window, nullptr);
            QList<QQuickItem*> banners;
            for (int index = 0; index < 6; ++index) {
                auto* host = window->findChild<AppNotificationHost*>(u"host%1"_s.arg(index));
                ASSERT_NE(host, nullptr);
                auto* state = new AppNotificationBannerState(sample(kKinds[index]), std::chrono::hours(1), host);
                state->setAnimationsOff(true);
                QQuickItem* banner = host->createBanner(state);
                ASSERT_NE(banner, nullptr);
                state->setParent(banner);
                state->start();
                banners.append(banner);
            }
            // Once laid out, each host is as high as its banner and the banner's bottom gap.
            QTest::qWait(100);
            for (QQuickItem* banner : std::as_const(banners)) {
                banner->parentItem()->setHeight(banner->height() + 14);
            }
            save(window.get(), banners,
                 u"kinds-%1-%2x%3"_s.arg(QLatin1String(look.name)).arg(size.width()).arg(size.height()));
            EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n');
        }
    }
}

TEST_F(NotificationScreenshots, ABannerAboveTheFloatingNavigation) {
    for (const Look& look : kLooks) {
        apply(look);
        for (const QSize size : kSizes) {
            QmlHarness harness;
            // A page with a card, and a floating navigation bar 82 high at the bottom.
            auto window = open(harness,
                               uR"(
Window {
    width: %1; height: %2; visible: true; color: Theme.scaffoldBackground
    Item {
        objectName: "pageArea"
        anchors.fill: parent
        LayoutMirroring.enabled: Localization.isRtl
        LayoutMirroring.childrenInherit: true
        AppCard {
            anchors.fill: parent
            anchors.margins: 16
            anchors.bottomMargin: 98
            AppText { english: "Downloads"; textRole: "headlineSmall" }
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            width: Math.min(parent.width - 24, 420); height: 64; radius: 32
            color: Theme.colors.surfaceContainer
        }
        AppNotificationHost { objectName: "host"; anchors.fill: parent; bottomClearance: 82 }
    }
})"_s.arg(size.width())
                                   .arg(size.height()));
            ASSERT_NE(window, nullptr);
            AppNotificationCenter::instance()->show(window->findChild<QQuickItem*>(u"pageArea"_s),
                                                    sample(AppNotificationKind::update));
            QQuickItem* banner = AppNotificationCenter::instance()->shownBanner();
            ASSERT_NE(banner, nullptr);
            save(window.get(), {banner},
                 u"placed-%1-%2x%3"_s.arg(QLatin1String(look.name)).arg(size.width()).arg(size.height()));
            EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n');
        }
    }
}

// A message with a detail of the system's own on a line of its own: the notice that nothing ran
// without the user's yt-dlp options, then which file could not be read and why. In every look
// (German at 130 % text too), narrow and wide.
TEST_F(NotificationScreenshots, ANoticeWithTheFileAndTheReason) {
    const QString message =
        u"Your yt-dlp settings could not be read, so nothing was started without them. Try again, or restart "
        u"Tavrane.\nCannot read settings.json: Permission denied"_s;
    for (const ScreenLook& look : looksWithGermanLargeText()) {
        applyScreenLook(look);
        for (const QSize size : {QSize(420, 700), QSize(1280, 800)}) {
            QmlHarness harness;
            auto window = open(harness,
                               uR"(
Window {
    width: %1; height: %2; visible: true; color: Theme.scaffoldBackground
    Item {
        objectName: "pageArea"
        anchors.fill: parent
        LayoutMirroring.enabled: Localization.isRtl
        LayoutMirroring.childrenInherit: true
        AppNotificationHost { anchors.fill: parent }
    }
})"_s.arg(size.width())
                                   .arg(size.height()));
            ASSERT_NE(window, nullptr);
            AppNotificationCenter::instance()->show(
                window->findChild<QQuickItem*>(u"pageArea"_s),
                {message, u"Download needs attention"_s, AppNotificationKind::error, {}, std::function<void()>()});
            QQuickItem* banner = AppNotificationCenter::instance()->shownBanner();
            ASSERT_NE(banner, nullptr);
            save(window.get(), {banner},
                 u"unread-settings-%1-%2x%3"_s.arg(look.name).arg(size.width()).arg(size.height()));
            EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n');
        }
    }
}

}  // namespace
