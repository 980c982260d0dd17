// Our controls answer assistive technology the way they answer the pointer and the keyboard:
// every action the accessibility interface offers on a control (press, toggle, increase) does
// what a click (an arrow key for a slider) does, and nothing while the control is disabled; a
// disabled control says so and takes no click or key.

#include "qml_harness.h"

#include "core/theme/theme_controller.h"
#include "support/await.h"
#include "support/qt_waits.h"

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// How a user reaches the same effect without assistive technology: a click, or for a slider the
// arrow key that moves it the same way as the action.
enum class UserMove { click, arrowKeys };

struct ControlCase {
    const char* what;
    // QML inside the window; handlers report with note(...).
    QString scene;
    // The accessible name of the control acted on.
    QString name;
    UserMove reference = UserMove::click;
};

void PrintTo(const ControlCase& control, std::ostream* out) {
    *out << control.what;
}

const QList<ControlCase>& controlCases() {
    static const QList<ControlCase> cases{
        {"button", u"AppButton { text: \"Save\"; onClicked: note(\"clicked\") }"_s, u"Save"_s},
        {"icon button", u"AppIconButton { iconName: \"close\"; text: \"Close\"; onClicked: note(\"clicked\") }"_s,
         u"Close"_s},
        {"floating button", u"AppFab { iconName: \"add\"; text: \"Add\"; onClicked: note(\"clicked\") }"_s, u"Add"_s},
        {"chip",
         u"AppChip { text: \"Audio\"; onToggled: note(\"toggled \" + checked); onClicked: note(\"clicked \" + checked) }"_s,
         u"Audio"_s},
        {"switch",
         u"AppSwitch { text: \"Wrap\"; onToggled: note(\"toggled \" + checked); onClicked: note(\"clicked \" + checked) }"_s,
         u"Wrap"_s},
        {"check box",
         u"AppCheckBox { width: 300; text: \"Keep\"; onToggled: note(\"toggled \" + checked); onClicked: note(\"clicked \" + checked) }"_s,
         u"Keep"_s},
        // A radio button that is off turns on; one that is on stays on and still reports the click.
        {"radio button, off",
         u"Column { AppRadioButton { text: \"One\"; checked: true } AppRadioButton { text: \"Two\"; "
         u"onToggled: note(\"toggled \" + checked); onClicked: note(\"clicked \" + checked) } }"_s,
         u"Two"_s},
        {"radio button, on",
         u"AppRadioButton { text: \"One\"; checked: true; onToggled: note(\"toggled\"); onClicked: note(\"clicked \" + checked) }"_s,
         u"One"_s},
        {"list tile", u"AppListTile { text: \"Folder\"; onClicked: note(\"clicked\") }"_s, u"Folder"_s},
        {"navigation item",
         u"AppNavigationBar { width: 300; destinations: [{label: \"Home\", iconName: \"home\"}, "
         u"{label: \"Settings\", iconName: \"settings\"}]; onActivated: index => note(\"activated \" + index) }"_s,
         u"Settings"_s},
        {"segment",
         u"AppSegmentedButton { labels: [\"Light\", \"Dark\"]; onActivated: index => note(\"activated \" + index + \" \" + currentIndex) }"_s,
         u"Dark"_s},
        {"tab",
         u"AppTabBar { width: 300; labels: [\"Video\", \"Audio\"]; onActivated: index => note(\"activated \" + index + \" \" + currentIndex) }"_s,
         u"Audio"_s},
        {"menu item",
         u"Item { AppMenu { id: menu; onClosed: note(\"closed\"); AppMenuItem { text: \"Rename\"; onTriggered: "
         u"note(\"triggered\") } } "
         u"Component.onCompleted: menu.open() }"_s,
         u"Rename"_s},
        {"menu item that chooses",
         u"Item { AppMenu { id: menu; onClosed: note(\"closed\"); AppMenuItem { text: \"Newest first\"; checkable: "
         u"true; "
         u"onToggled: note(\"toggled \" + checked); onTriggered: note(\"triggered \" + checked) } } Component.onCompleted: menu.open() }"_s,
         u"Newest first"_s},
        {"dropdown",
         u"AppDropdown { id: box; label: \"Format\"; choices: [\"mp4\", \"mkv\"]; value: \"mp4\"\n"
         u"Connections { target: box.popup; function onOpened() { note(\"opened\") } } }"_s,
         u"Format"_s},
        {"dropdown choice",
         u"AppDropdown { id: box; label: \"Format\"; choices: [\"mp4\", \"mkv\"]; value: \"mp4\"; onChosen: value => "
         u"note(\"chosen \" + value)\n"
         u"Connections { target: box.popup; function onClosed() { note(\"closed\") } }\nComponent.onCompleted: box.popup.open() }"_s,
         u"mkv"_s},
        {"slider",
         u"AppSlider { Accessible.name: \"Volume\"; from: 0; to: 10; stepSize: 1; value: 5; onMoved: note(\"moved \" + value) }"_s,
         u"Volume"_s, UserMove::arrowKeys},
    };
    return cases;
}

class WidgetActions : public ::testing::TestWithParam<ControlCase> {
protected:
    void SetUp() override {
        ThemeInputs inputs;
        inputs.appearance = AppAppearanceSettings().copyWith({.motionMode = AppMotionMode::reduced});
        ThemeController::instance()->setInputs(inputs);
        // Assistive technology is listening, as a screen reader makes it.
        _platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        ASSERT_NE(_platform, nullptr);
        _platform->setActive(true);
    }
    void TearDown() override {
        if (_platform) {
            _platform->setActive(false);
        }
        ThemeController::instance()->setInputs({});
        EXPECT_TRUE(_harness.warnings().isEmpty()) << _harness.warnings().join(u'\n');
    }

    // A window with the case's scene; gives the control named as the case says once it is shown.
    QQuickItem* show() {
        _window.reset(qobject_cast<QQuickWindow*>(
            _harness
                .create(u"Window { width: 640; height: 480; visible: true; property string events: \"\"; "
                        u"function note(event) { events += event + \"; \" }\n"_s +
                        GetParam().scene + u"\n}"_s)
                .release()));
        if (!_window || !test_support::waitForExposed(_window.get())) {
            return nullptr;
        }
        QQuickItem* found = nullptr;
        return test_support::waitUntil([&] { return (found = named(_window->contentItem())) != nullptr; },
                                       std::chrono::milliseconds(3000))
                   ? found
                   : nullptr;
    }
    // The first visible control below `at` whose accessible name is the case's (before the
    // texts inside it, which carry the same name).
    QQuickItem* named(QQuickItem* at) const {
        if (!at->isVisible()) {
            return nullptr;
        }
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(at);
        if (element && element->role() != QAccessible::StaticText &&
            element->text(QAccessible::Name) == GetParam().name) {
            return at;
        }
        for (QQuickItem* child : at->childItems()) {
            if (QQuickItem* found = named(child)) {
                return found;
            }
        }
        return nullptr;
    }
    QString events() const { return _window->property("events").toString(); }
    // What `target` reports when the user makes the move that stands for `action`.
    QString userMoveEvents(QQuickItem* target, const QString& action) {
        if (GetParam().reference == UserMove::click) {
            QTest::mouseClick(_window.get(), Qt::LeftButton, {},
                              target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
        } else {
            target->forceActiveFocus();
            QTest::keyClick(_window.get(),
                            action == QAccessibleActionInterface::decreaseAction() ? Qt::Key_Left : Qt::Key_Right);
        }
        QCoreApplication::processEvents();
        return events();
    }

    QmlHarness _harness;
    std::unique_ptr<QQuickWindow> _window;
    QPlatformAccessibility* _platform = nullptr;
};

TEST_P(WidgetActions, EveryActionDoesWhatTheUsersMoveDoesAndNothingWhileDisabled) {
    const ControlCase& control = GetParam();
    QQuickItem* target = show();
    ASSERT_NE(target, nullptr) << control.what;
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(target)->actionInterface();
    ASSERT_NE(actions, nullptr) << control.what;
    QStringList offered = actions->actionNames();
    offered.removeDuplicates();
    offered.removeIf([](const QString& action) { return action == QAccessibleActionInterface::setFocusAction(); });
    ASSERT_FALSE(offered.isEmpty()) << control.what << " offers no action";

    for (const QString& action : std::as_const(offered)) {
        target = show();
        ASSERT_NE(target, nullptr) << control.what;
        const QString expected = userMoveEvents(target, action);
        ASSERT_FALSE(expected.isEmpty()) << control.what << ", " << qPrintable(action);
        for (const bool enabled : {true, false}) {
            target = show();
            ASSERT_NE(target, nullptr) << control.what;
            target->setProperty("enabled", enabled);
            QAccessible::queryAccessibleInterface(target)->actionInterface()->doAction(action);
            QCoreApplication::processEvents();
            EXPECT_EQ(events(), enabled ? expected : QString())
                << control.what << ", " << qPrintable(action) << (enabled ? "" : ", disabled");
        }
    }
}

// A disabled control tells assistive technology so, and neither the pointer nor the keyboard
// reaches it: the user's move, then Tab to it with Space and Enter, does nothing.
TEST_P(WidgetActions, ADisabledControlSaysSoAndTakesNoClickOrKey) {
    const ControlCase& control = GetParam();
    QQuickItem* target = show();
    ASSERT_NE(target, nullptr) << control.what;
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(target)->state().disabled) << control.what;
    target->setProperty("enabled", false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(target)->state().disabled) << control.what;

    EXPECT_EQ(userMoveEvents(target, QAccessibleActionInterface::increaseAction()), QString()) << control.what;
    target->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_FALSE(target->hasActiveFocus()) << control.what;
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        QTest::keyClick(_window.get(), key);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(events(), QString()) << control.what;
}

// On a desktop Enter presses the focused control as Space does: Return and the keypad's Enter
// do what a click does, once however long the key is held.
TEST_P(WidgetActions, EnterOnTheFocusedControlDoesWhatAClickDoes) {
    const ControlCase& control = GetParam();
    // The slider takes arrows; a dropdown's choices are never focused (the box takes Enter for them).
    if (control.reference != UserMove::click || control.name == u"mkv"_s) {
        GTEST_SKIP() << control.what << " takes no Enter of its own";
    }
    QQuickItem* target = show();
    ASSERT_NE(target, nullptr) << control.what;
    const QString expected = userMoveEvents(target, QAccessibleActionInterface::pressAction());
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        target = show();
        ASSERT_NE(target, nullptr) << control.what;
        target->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(target->hasActiveFocus()) << control.what;
        QTest::keyPress(_window.get(), key);
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);  // held: nothing more
        QCoreApplication::sendEvent(_window.get(), &repeat);
        QTest::keyRelease(_window.get(), key);
        QCoreApplication::processEvents();
        EXPECT_EQ(events(), expected) << control.what << ", key " << int(key);
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, WidgetActions, ::testing::ValuesIn(controlCases()),
                         [](const ::testing::TestParamInfo<ControlCase>& info) {
                             QString name = QString::fromLatin1(info.param.what);
                             name.replace(QRegularExpression(u"[^A-Za-z]+"_s), u"_"_s);
                             return name.toStdString();
                         });

}  // namespace
