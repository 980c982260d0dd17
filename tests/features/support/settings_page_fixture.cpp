/*
 * Starts the application's composition root over an engine and an update client that idle, shows
 * settings scenes on it and takes everything down in reverse. The log and the preset store come
 * before the root and go after it, since the root works on a plain pointer to the store. Look
 * changes go through the root's holders, while searches need a scene already shown.
 */
#include "settings_page_fixture.h"

#include "support/idle_services.h"

#include "controls/notifications/app_notification_center.h"
#include "main/root_end.h"
#include "shared/log/app_logger.h"
#include "support/qt_printing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Both live as long as the program, so the references handed out below stay valid from one test to
// the next.
IdleEngine idleEngine;
IdleUpdates idleUpdates;

}  // namespace

DownloadRunner& SettingsPageFixture::engine() {
    return idleEngine;
}

AppUpdateClient& SettingsPageFixture::updates() {
    return idleUpdates;
}

void SettingsPageFixture::SetUp() {
    AppServicesFixture::SetUp();
    test_support::await(AppLogger::initialize());
    _presets = std::make_unique<PresetsStorageService>();
    PresetsStorageService::setInstance(_presets.get());
    test_support::await(_presets->initialize());
    // The pages take the presets and the file dialogs from the root, as in the program.
    AppServices given = services();
    given.presets = _presets.get();
    given.fileDialogs = &_dialogs;
    _root = std::make_unique<AppComposition>(given);
    _root->start();
    test_support::await(_root->ytDlpSettings()->loaded());
    // Pages change at once and nothing moves under a click.
    test_support::await(_root->appearanceSettings()->update(stillPictures()));
    openHarness();
    AppNotificationCenter::instance()->setDisplayTimeScale(0.01);
}

void SettingsPageFixture::TearDown() {
    if (!_root) {
        return;  // skipped before anything was set up
    }
    // The QML engine goes first because its objects read the root; the root then goes before the
    // presets it points to.
    closeHarness();
    endRoot(_root);
    PresetsStorageService::setInstance(nullptr);
    _presets.reset();
    AppLogger::close();
    AppNotificationCenter::instance()->setDisplayTimeScale(1.0);
    AppServicesFixture::TearDown();
}

QQuickWindow* SettingsPageFixture::showPage(const QString& pageType, QSize size) {
    // The host is declared after the page, so as a later sibling it is drawn on top.
    return showScene(
        u"%1 { objectName: \"page\"; anchors.fill: parent }\n        AppNotificationHost { anchors.fill: parent }"_s
            .arg(pageType),
        size);
}

QQuickWindow* SettingsPageFixture::showRouter(QSize size) {
    return showScene(u"AppRouterView { anchors.fill: parent }"_s, size, {.mirrored = false});
}

QQuickItem* SettingsPageFixture::button(const QString& english) const {
    return find([&](QQuickItem* item) {
        // A label inside a button can carry the same text; only an item with a parameterless
        // clicked signal counts.
        return item->isVisible() && item->property("text").toString() == english &&
               item->metaObject()->indexOfSignal("clicked()") >= 0;
    });
}

void SettingsPageFixture::useLook(AppThemeMode mode, AppLocaleOption language, AppAppearanceSettings appearance) {
    test_support::await(_root->themeColor()->setThemeColor(AppThemeColor::violet));
    test_support::await(_root->themeMode()->setThemeMode(mode));
    test_support::await(_root->appLocale()->setLocale(language, false));
    test_support::await(_root->appearanceSettings()->update(appearance));
}

void SettingsPageFixture::blockFolderOf(const QString& file) {
    const QString folder = QFileInfo(file).absolutePath();
    // For "/data/a.json", "/data" becomes "/data.held" and an empty file takes its name, so no
    // path below it opens.
    ASSERT_TRUE(QDir().rename(folder, folder + u".held"_s)) << folder;
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)) << folder;
}

void SettingsPageFixture::unblockFolderOf(const QString& file) {
    const QString folder = QFileInfo(file).absolutePath();
    // The blocking file must go first, to free the name for the folder.
    ASSERT_TRUE(QFile::remove(folder)) << folder;
    ASSERT_TRUE(QDir().rename(folder + u".held"_s, folder)) << folder;
}
