#include "settings_page_fixture.h"

#include "interface_language.h"
#include "screen_look.h"

#include "controls/notifications/app_notification_center.h"
#include "core/navigation/scroll_reveal.h"

using namespace Qt::StringLiterals;

void SettingsPageFixture::SetUp() {
    SettingsFixture::SetUp();
    followLanguageHolder(root());
    AppNotificationCenter::instance()->setDisplayTimeScale(20);
    // Pages and dialogs change at once.
    applyScreenLook(AppThemeMode::light, AppLocaleOption::english, AppThemeColor::violet, stillPictures());
    openHarness();
}

void SettingsPageFixture::TearDown() {
    closeHarness();
    AppNotificationCenter::instance()->setDisplayTimeScale(1);
    SettingsFixture::TearDown();
}

QQuickWindow* SettingsPageFixture::show(QSize size) {
    root().router()->go(u"/settings"_s);
    if (showScene(u"AppRouterView { anchors.fill: parent }"_s, size)) {
        settle();
    }
    return _window.get();
}

QQuickItem* SettingsPageFixture::item(const QString& objectName) const {
    // An open dialog's items lie in the window's overlay, which is an item of the window too.
    // A shown item goes before a hidden one of the same name (a closed dialog's, a hidden row).
    QQuickItem* shown =
        find([&](QQuickItem* candidate) { return candidate->objectName() == objectName; }, Shown::visible);
    return shown ? shown : PageWindow::item(objectName);
}

QObject* SettingsPageFixture::popup(const QString& objectName) const {
    QQuickItem* settings = page();
    return settings ? settings->findChild<QObject*>(objectName) : nullptr;
}

bool SettingsPageFixture::isOpen(const QString& objectName) const {
    QObject* found = popup(objectName);
    return found && found->property("opened").toBool();
}

QQuickItem* SettingsPageFixture::page() const {
    return current(u"shellNavigator"_s);
}

QQuickItem* SettingsPageFixture::current(const QString& navigator) const {
    QQuickItem* stack = item(navigator);
    return stack ? stack->property("currentItem").value<QQuickItem*>() : nullptr;
}

void SettingsPageFixture::click(QQuickItem* target) {
    ASSERT_NE(target, nullptr);
    // A row of the settings list comes into view first, as the user would scroll to it.
    for (QQuickItem* up = target->parentItem(); up; up = up->parentItem()) {
        if (up->objectName() == u"settingsScroll"_s) {
            revealInScrollView(target, 0.3, std::chrono::milliseconds(0));
            break;
        }
    }
    settle();
    PageWindow::click(target);
}

bool SettingsPageFixture::isA(const QObject* object, const char* type) {
    return object && QString::fromLatin1(object->metaObject()->className()).startsWith(QLatin1String(type));
}
