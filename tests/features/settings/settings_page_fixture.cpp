#include "settings_page_fixture.h"

#include "screen_look.h"

#include "core/localization/localization_controller.h"
#include "core/router/scroll_reveal.h"
#include "core/theme/theme_controller.h"
#include "shared/widgets/notifications/app_notification_center.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Walks the visual tree: the items a Repeater or a Loader makes are no QObject children.
QQuickItem* findItem(QQuickItem* root, const std::function<bool(QQuickItem*)>& matches) {
    if (matches(root)) {
        return root;
    }
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, matches)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void SettingsPageFixture::SetUp() {
    SettingsFixture::SetUp();
    QObject::connect(root().appLocale(), &AppLocaleNotifier::changed, &root(), [this] {
        const AppLocaleOption option = root().appLocale()->option();
        LocalizationController::instance()->setOption(option);
        ThemeInputs inputs = ThemeController::instance()->inputs();
        inputs.rightToLeft = app_locale::isRtl(option);
        ThemeController::instance()->setInputs(inputs);
    });
    AppNotificationCenter::instance()->setDisplayTimeScale(20);
    // Pages and dialogs change at once.
    applyScreenLook(AppThemeMode::light, AppLocaleOption::english, AppThemeColor::violet, stillPictures());
    _harness = std::make_unique<QmlHarness>();
}

void SettingsPageFixture::TearDown() {
    _window.reset();
    EXPECT_TRUE(_harness->warnings().isEmpty()) << _harness->warnings().join(u'\n').toStdString();
    _harness.reset();
    AppNotificationCenter::instance()->setDisplayTimeScale(1);
    SettingsFixture::TearDown();
}

QQuickWindow* SettingsPageFixture::show(QSize size) {
    root().router()->go(u"/settings"_s);
    _window.reset(qobject_cast<QQuickWindow*>(_harness
                                                  ->create(uR"(
Window {
    width: %1; height: %2; visible: true
    Item {
        anchors.fill: parent
        LayoutMirroring.enabled: Localization.isRtl
        LayoutMirroring.childrenInherit: true
        AppRouterView { anchors.fill: parent }
    }
})"_s.arg(size.width())
                                                               .arg(size.height()))
                                                  .release()));
    EXPECT_NE(_window, nullptr) << _harness->warnings().join(u'\n').toStdString();
    if (_window) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(_window.get()));
        settle();
    }
    return _window.get();
}

QQuickItem* SettingsPageFixture::item(const QString& objectName) const {
    if (!_window) {
        return nullptr;
    }
    // An open dialog's items lie in the window's overlay, which is an item of the window too.
    // A shown item goes before a hidden one of the same name (a closed dialog's, a hidden row).
    QQuickItem* shown = findItem(_window->contentItem(), [&](QQuickItem* candidate) {
        return candidate->objectName() == objectName && candidate->isVisible();
    });
    return shown ? shown
                 : findItem(_window->contentItem(), [&](QQuickItem* candidate) { return candidate->objectName() == objectName; });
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
    const QPointF middle = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(_window.get(), Qt::LeftButton, {}, middle.toPoint());
}

void SettingsPageFixture::settle() {
    QSignalSpy frames(_window.get(), &QQuickWindow::frameSwapped);
    _window->update();
    frames.wait(2000);
}

bool SettingsPageFixture::isA(const QObject* object, const char* type) {
    return object && QString::fromLatin1(object->metaObject()->className()).startsWith(QLatin1String(type));
}
