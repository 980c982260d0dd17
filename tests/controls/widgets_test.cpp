// Our controls in a real window: dialogs that keep or drop their animations and honour
// barrierDismissible, a sheet whose dimmed surroundings take the clicks, the page stack without
// transitions while animations are off, texts translated through the lookup, the shapes of
// buttons, segmented buttons, sliders, flags and the brand mark as drawn, the navigation
// indicator, and the cached thumbnail's placeholder.

#include "qml_harness.h"
#include "support/await.h"
#include "support/qt_printing.h"

#include "controls/thumbnail_file_watch.h"
#include "core/localization/localization_controller.h"
#include "core/theme/color/color_roles.h"
#include "core/theme/theme_controller.h"
#include "services/cache/thumbnail_cache_service.h"
#include "support/qt_waits.h"
#include "support/temp_app_data.h"

#include <QImage>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Each test gets a new fixture object, so the harness and its list of warnings start empty every
// time. The theme and the language do not: they are reached through `instance()`, outlive a test,
// and have to be put back by hand in `TearDown`.
class Widgets : public ::testing::Test {
protected:
    // Runs once the test body has returned, so the windows held there as locals are already gone.
    // A test that passes all its own checks still fails here when the harness has collected a QML
    // warning, so a new test must not provoke one.
    void TearDown() override {
        ThemeController::instance()->setInputs({});
        LocalizationController::instance()->setOption(AppLocaleOption::english);
        EXPECT_TRUE(_harness.warnings().isEmpty()) << _harness.warnings().join(u'\n');
    }

    // Starts from default `ThemeInputs` and replaces the whole set, so anything else put into the
    // theme earlier in the test is lost. The tests call it before `show`, so that the controls are
    // created with the mode already in place.
    void setMotion(AppMotionMode mode) {
        ThemeInputs inputs;
        inputs.appearance = AppAppearanceSettings().copyWith({.motionMode = mode});
        ThemeController::instance()->setInputs(inputs);
    }

    // The content is pasted into the body of the `Window`, so besides child controls it may set
    // window properties such as `color`, or declare properties and functions that the test then
    // reaches through the returned window. The caller owns the window, and closes it by letting
    // the pointer go.
    std::unique_ptr<QQuickWindow> show(const QString& content) {
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(
            _harness.create(u"Window { width: 640; height: 480; visible: true; "_s + content + u" }"_s).release()));
        // An `ASSERT_` macro only works in a function returning void, so this merely records the
        // failure, and the function goes on to return null.
        EXPECT_NE(window, nullptr) << _harness.warnings().join(u'\n');
        if (window) {
            EXPECT_TRUE(test_support::waitForExposed(window.get()));
        }
        return window;
    }

    // Outlives the windows, which are locals of the test bodies, and still has the warnings when
    // `TearDown` asks for them.
    QmlHarness _harness;
};

TEST_F(Widgets, DialogWithoutBarrierDismissStaysOnATapOutside) {
    setMotion(AppMotionMode::reduced);
    // The second dialog leaves `barrierDismissible` unset, so the default is tested along with the
    // explicit false.
    auto window = show(
        u"AppDialog { objectName: \"fixed\"; barrierDismissible: false; heading: \"Cancel\" } "
        u"AppDialog { objectName: \"loose\"; heading: \"Cancel\" }"_s);
    for (const auto& [name, staysOpen] : {std::pair{u"fixed"_s, true}, std::pair{u"loose"_s, false}}) {
        QObject* dialog = window->findChild<QObject*>(name);
        ASSERT_NE(dialog, nullptr);
        QMetaObject::invokeMethod(dialog, "open");
        ASSERT_TRUE(test_support::waitUntil([&] { return dialog->property("opened").toBool(); }));
        QTest::mouseMove(window.get(), QPoint(6, 6));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(5, 5));
        // The two outcomes need different waits. A close can be polled for, but the dialog that
        // stays is already open before the click, so polling for `opened` would succeed at once
        // and prove nothing.
        if (staysOpen) {
            // A close the tap set off has begun once what it posted is handled.
            ASSERT_TRUE(test_support::drainPostedEvents());
            EXPECT_TRUE(dialog->property("opened").toBool()) << name;
        } else {
            EXPECT_TRUE(test_support::waitUntil([&] { return !dialog->property("visible").toBool(); })) << name;
        }
        // Closes the dialog that withstood the click; the other one is already closed by now. The
        // wait makes sure that no dialog is still showing when the next turn opens its own.
        QMetaObject::invokeMethod(dialog, "close");
        ASSERT_TRUE(test_support::waitUntil([&] { return !dialog->property("visible").toBool(); }));
    }
}

TEST_F(Widgets, DialogAnimatesOnlyWhileAnimationsAreOn) {
    for (const auto& [mode, animated] :
         {std::pair{AppMotionMode::reduced, false}, std::pair{AppMotionMode::full, true}}) {
        // Set before the window is built, and a new window is made for each mode, so neither turn
        // sees a dialog left over from the other.
        setMotion(mode);
        auto window = show(u"AppDialog { objectName: \"dialog\" }"_s);
        QObject* dialog = window->findChild<QObject*>(u"dialog"_s);
        QMetaObject::invokeMethod(dialog, "open");
        // One pass over the pending events and no waiting: the opacity has to be read before a
        // fade could finish, or the animated case would look like the other one.
        QCoreApplication::processEvents();
        // Without animations the dialog is fully there at once; with them it fades in.
        EXPECT_EQ(dialog->property("opacity").toDouble() < 1.0, animated) << int(mode);
        // `opened` turns true only after the enter transition has ended, so this also shows that
        // the fade arrives at its end.
        ASSERT_TRUE(test_support::waitUntil([&] { return dialog->property("opened").toBool(); }));
    }
}

TEST_F(Widgets, PageStackSwitchesAtOnceWhileAnimationsAreOff) {
    setMotion(AppMotionMode::reduced);
    auto window = show(
        u"AppPageStack { id: stack; objectName: \"stack\"; anchors.fill: parent; initialItem: Rectangle {} } "
        u"Component { id: page; Rectangle {} } "
        u"function pushPage() { stack.push(page) }"_s);
    QObject* stack = window->findChild<QObject*>(u"stack"_s);
    ASSERT_NE(stack, nullptr);
    // The page component is known by its id, which only QML code in that document can use, so the
    // push goes through a function declared on the window.
    QMetaObject::invokeMethod(window.get(), "pushPage");
    // Read straight after the push, without a wait. A stack view is busy while a transition runs,
    // and waiting would give an unwanted transition time to end unnoticed. The depth of 2 is the
    // initial item plus the pushed page.
    EXPECT_FALSE(stack->property("busy").toBool());
    EXPECT_EQ(stack->property("depth").toInt(), 2);
}

TEST_F(Widgets, ControlsShowTranslatedTexts) {
    LocalizationController::instance()->setOption(AppLocaleOption::french);
    auto window = show(u"AppButton { objectName: \"button\"; text: \"Cancel\" }"_s);
    QQuickItem* button = window->findChild<QQuickItem*>(u"button"_s);
    ASSERT_NE(button, nullptr);
    QObject* label = nullptr;
    // Searches all descendants, not just direct children, and does not stop at a match: if several
    // qualify, the last one is used.
    for (QObject* child : button->findChildren<QObject*>()) {
        // The number at the end of a QML type's class name is generated and can change with the
        // order in which types are loaded. The second condition finds the label regardless, as
        // `property` gives an invalid value for an object without an `english` property.
        if (child->metaObject()->className() == QByteArray("AppText_QMLTYPE_0") ||
            child->property("english").isValid()) {
            label = child;
        }
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->property("text").toString(), u"Annuler"_s);
    // `Accessible.name` is an attached property, which `property()` on the button cannot read. It
    // is evaluated as an expression in the button's own QML context instead.
    QQmlExpression accessibleName(qmlContext(button), button, u"Accessible.name"_s);
    EXPECT_EQ(accessibleName.evaluate().toString(), u"Annuler"_s);
}

// A progress indicator is named for screen readers in the language of the interface.
TEST_F(Widgets, ProgressIndicatorIsNamedInEveryLanguage) {
    const QList<std::pair<AppLocaleOption, QString>> names{
        {AppLocaleOption::english, u"Progress"_s},   {AppLocaleOption::persian, u"پیشرفت"_s},
        {AppLocaleOption::arabic, u"التقدم"_s},      {AppLocaleOption::spanish, u"Progreso"_s},
        {AppLocaleOption::french, u"Progression"_s}, {AppLocaleOption::german, u"Fortschritt"_s},
        {AppLocaleOption::russian, u"Прогресс"_s},   {AppLocaleOption::chinese, u"进度"_s},
    };
    // A new window is built after each change of language, so this covers the name a control gets
    // at creation, not a change of language under a control that is already on screen.
    for (const auto& [option, name] : names) {
        LocalizationController::instance()->setOption(option);
        auto window = show(u"AppProgressIndicator { objectName: \"progress\"; value: 0.4 }"_s);
        QQuickItem* progress = window->findChild<QQuickItem*>(u"progress"_s);
        ASSERT_NE(progress, nullptr);
        QQmlExpression accessibleName(qmlContext(progress), progress, u"Accessible.name"_s);
        EXPECT_EQ(accessibleName.evaluate().toString(), name) << int(option);
    }
}

// Whether a grabbed pixel shows `expected`, allowing for the blending of an antialiased edge.
bool shows(QRgb pixel, quint32 expected, int tolerance = 24) {
    // `fromRgb` ignores the alpha of the pixel, and only the three colour channels are compared,
    // so the alpha in `expected` has no influence either.
    const QColor a = QColor::fromRgb(pixel);
    const QColor b = QColor::fromRgba(expected);
    // Each channel must fit by itself. With the default tolerance of 24, white is matched by
    // channels from 231 to 255; a single channel at 230 is enough to fail.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// A sheet narrower than the window (at most 640 wide) still dims all of the window around it.
TEST_F(Widgets, BottomSheetDimsTheWholeWindowBesideANarrowerSheet) {
    setMotion(AppMotionMode::reduced);
    auto window = show(u"color: \"white\"; AppBottomSheet { objectName: \"sheet\"; Item { implicitHeight: 100 } }"_s);
    // Wider than the sheet may become: a sheet of 640 leaves 360 pixels of the window uncovered,
    // or 180 on each side when it is centred, so the columns 10 and 990 lie beside it.
    window->resize(1000, 480);
    QObject* sheet = window->findChild<QObject*>(u"sheet"_s);
    ASSERT_NE(sheet, nullptr);
    QMetaObject::invokeMethod(sheet, "open");
    ASSERT_TRUE(test_support::waitUntil([&] { return sheet->property("opened").toBool(); }));
    ASSERT_EQ(sheet->property("width").toInt(), 640);
    // Once the dim has settled, the window beside the sheet is as dim as above it.
    const QList<QPoint> beside{QPoint(10, 10), QPoint(990, 10), QPoint(10, 470), QPoint(990, 470)};
    // Kept outside the lambda so that the failure message below can name the colours of the last
    // grab.
    QImage image;
    const bool dimmed = test_support::waitUntil([&] {
        image = window->grabWindow().convertToFormat(QImage::Format_RGB32);
        const QRgb above = image.pixel(500, 10);
        // Without the first condition a window that is not dimmed at all would pass, being equally
        // white everywhere. It asks for at least one channel below 231. The tolerance of 4 for the
        // points beside is much tighter, so that a slightly lighter strip next to the sheet is
        // noticed.
        return !shows(above, 0xffffffff) &&
               std::all_of(beside.cbegin(), beside.cend(), [&](QPoint at) { return shows(image.pixel(at), above, 4); });
    });
    EXPECT_TRUE(dimmed) << "above the sheet " << QColor(image.pixel(500, 10)).name().toStdString() << ", beside it "
                        << QColor(image.pixel(beside.first())).name().toStdString();
}

// The dimmed window around the sheet is the sheet's: a click there closes the sheet and reaches
// nothing beneath, beside the sheet as well as above it.
TEST_F(Widgets, AClickOnTheDimmedWindowClosesTheSheetAndReachesNothingBeneath) {
    setMotion(AppMotionMode::reduced);
    // The mouse area fills the window under the sheet and counts what gets through to it.
    auto window = show(
        u"property int clicks: 0; "
        u"MouseArea { anchors.fill: parent; onClicked: clicks += 1 } "
        u"AppBottomSheet { objectName: \"sheet\"; Item { implicitHeight: 100 } }"_s);
    window->resize(1000, 480);
    // A resize reaches the content item only later. Clicking earlier could mean aiming at points
    // outside the old width of 640, such as x = 990.
    ASSERT_TRUE(test_support::waitUntil([&] { return window->contentItem()->width() == 1000; }));
    QObject* sheet = window->findChild<QObject*>(u"sheet"_s);
    ASSERT_NE(sheet, nullptr);
    // Bottom left, right and above: the first two are at heights where a sheet as wide as the
    // window would take the click itself. The sheet is opened again for each point, since the
    // click before has closed it.
    for (const QPoint dimmed : {QPoint(10, 470), QPoint(990, 420), QPoint(500, 10)}) {
        QMetaObject::invokeMethod(sheet, "open");
        ASSERT_TRUE(test_support::waitUntil([&] { return sheet->property("opened").toBool(); }));
        const QRectF area(sheet->property("x").toReal(), sheet->property("y").toReal(),
                          sheet->property("width").toReal(), sheet->property("height").toReal());
        // Guards the test's own premise: a click on the sheet itself would say nothing about the
        // dimmed surroundings.
        ASSERT_FALSE(area.contains(dimmed)) << "the point lies on the dimmed window";
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, dimmed);
        EXPECT_TRUE(test_support::waitUntil([&] { return !sheet->property("visible").toBool(); }))
            << dimmed.x() << "," << dimmed.y();
        // The counter is never reset, so it must still be 0 after all three clicks.
        EXPECT_EQ(window->property("clicks").toInt(), 0) << dimmed.x() << "," << dimmed.y();
    }
}

TEST_F(Widgets, ButtonsOfEveryKindShareTheirHeightInARow) {
    // The first button sets no `kind`, so the default is measured together with the three named
    // ones.
    auto window = show(
        u"Row { objectName: \"row\"; AppButton { text: \"Save\" } AppButton { text: \"Cancel\"; kind: \"tonal\" } "
        u"AppButton { text: \"Retry\"; kind: \"outlined\" } AppButton { text: \"Clear\"; kind: \"text\" } }"_s);
    QQuickItem* row = window->findChild<QQuickItem*>(u"row"_s);
    ASSERT_NE(row, nullptr);
    const QList<QQuickItem*> buttons = row->childItems();
    ASSERT_EQ(buttons.size(), 4);
    for (QQuickItem* button : buttons) {
        EXPECT_DOUBLE_EQ(button->height(), 52.0) << button->property("kind").toString();
        // The position is relative to the row, so 0 means the button starts at the row's top edge;
        // with equal heights the bottoms line up too.
        EXPECT_DOUBLE_EQ(button->y(), 0.0);
    }
}

TEST_F(Widgets, SegmentedButtonIsOneOutlineWithASingleDividerBetweenSegments) {
    auto window = show(
        u"color: \"white\"; AppSegmentedButton { objectName: \"group\"; x: 20; y: 20; "
        u"labels: [\"Light\", \"Dark\", \"System Default\"]; currentIndex: 1 }"_s);
    QQuickItem* group = window->findChild<QQuickItem*>(u"group"_s);
    ASSERT_NE(group, nullptr);
    const QImage image = window->grabWindow().convertToFormat(QImage::Format_RGB32);
    // The positions below are computed in item coordinates and used directly as pixel indices,
    // which only agree at a ratio of 1.
    ASSERT_EQ(image.devicePixelRatio(), 1.0);
    const ColorRoles& colors = ThemeController::instance()->current().colors;
    const int left = 20;
    const int top = 20;
    // Three labels share the width equally. For a group 300 wide a segment is 100, the first join
    // lies at x = 120 and the second at 220, and the checks two pixels before them read columns
    // 118 and 218.
    const int segment = qRound(group->width() / 3);
    // Minus one for the last row that still belongs to the group: starting at 20 with a height of
    // 40, that is row 59.
    const int bottom = top + qRound(group->height()) - 1;
    // The outer ends are rounded: the group's own corner is empty.
    EXPECT_TRUE(shows(image.pixel(left, top), 0xffffffff));
    // The top line runs straight into the join, where the first segment's end is square.
    EXPECT_TRUE(shows(image.pixel(left + segment - 2, top), colors.outline));
    EXPECT_TRUE(shows(image.pixel(left + segment - 2, bottom), colors.outline));
    // One divider, one pixel wide, between the first two segments.
    int dividers = 0;
    // Scans nine columns around the join, 116 to 124 in the example above, six rows below the top
    // so that the top line is not counted. Two neighbouring segments each drawing their own border
    // would give 2.
    for (int x = left + segment - 4; x <= left + segment + 4; ++x) {
        dividers += shows(image.pixel(x, top + 6), colors.outline);
    }
    EXPECT_EQ(dividers, 1);
    // The selected middle segment is filled up to its square corners.
    EXPECT_TRUE(shows(image.pixel(left + segment + 2, top + 2), colors.secondaryContainer));
    EXPECT_TRUE(shows(image.pixel(left + 2 * segment - 2, bottom - 2), colors.secondaryContainer));
}

TEST_F(Widgets, SliderTracksKeepAGapOnBothSidesOfTheHandle) {
    for (const bool mirrored : {false, true}) {
        auto window = show(
            u"color: \"white\"; Item { anchors.fill: parent; LayoutMirroring.enabled: %1; "
            u"LayoutMirroring.childrenInherit: true; AppSlider { x: 20; y: 20; width: 204; value: 0.25 } }"_s.arg(
                mirrored ? u"true"_s : u"false"_s));
        const QImage image = window->grabWindow().convertToFormat(QImage::Format_RGB32);
        const ColorRoles& colors = ThemeController::instance()->current().colors;
        // The handle bar stands a quarter along the track from its start: 20 + 50 to 54 (or
        // mirrored, 20 + 150 to 154); the track's middle line is at 20 + 22.
        const int handle = mirrored ? 20 + 150 : 20 + 50;
        const int y = 42;
        EXPECT_TRUE(shows(image.pixel(handle + 2, y), colors.primary)) << mirrored;
        // Relative to the handle's left edge, with the handle itself covering 0 to 3. For a handle
        // at 70 the columns read are 65 and 68 on its left, 76 and 79 on its right.
        for (const int gap : {-5, -2, 6, 9}) {
            EXPECT_TRUE(shows(image.pixel(handle + gap, y), 0xffffffff)) << mirrored << " " << gap;
        }
        const int before = handle - 12;
        const int after = handle + 4 + 12;
        // The filled part lies between the start and the handle: column 58 for a handle at 70, but
        // column 186, to the right, for the mirrored handle at 170. The two positions swap roles
        // with the direction.
        EXPECT_TRUE(shows(image.pixel(mirrored ? after : before, y), colors.primary)) << mirrored;
        EXPECT_TRUE(shows(image.pixel(mirrored ? before : after, y), colors.surfaceContainerHighest)) << mirrored;
    }
}

// Closed by Escape, a menu, a dialog and a sheet give the keyboard back to the button that opened
// them, so that Tab goes on from there instead of starting over; a dialog opened by a menu's
// item gives it back to the menu's button, the menu having closed meanwhile.
TEST_F(Widgets, APopupClosedByEscapeGivesTheKeyboardBackToWhatOpenedIt) {
    setMotion(AppMotionMode::reduced);
    struct Case {
        // Only names the case in failure messages.
        const char* what;
        // Opened by the button "Open"; the popup Escape closes is named "last".
        QString popups;
        // The keys that lead from the first popup to the last one.
        QList<Qt::Key> onward;
    };
    const QList<Case> cases{
        {"menu", u"AppMenu { id: first; objectName: \"last\"; AppMenuItem { text: \"Rename\" } }"_s, {}},
        {"dialog",
         u"AppDialog { id: first; objectName: \"last\"; heading: \"Rename\"; AppButton { text: \"Done\" } }"_s,
         {}},
        {"sheet", u"AppBottomSheet { id: first; objectName: \"last\"; AppButton { text: \"Done\" } }"_s, {}},
        {"dialog from a menu's item",
         u"AppMenu { id: first; AppMenuItem { text: \"Rename\"; onTriggered: dialog.open() } } "
         u"AppDialog { id: dialog; objectName: \"last\"; heading: \"Rename\"; AppButton { text: \"Done\" } }"_s,
         {Qt::Key_Down, Qt::Key_Return}},
    };
    for (const Case& c : cases) {
        auto window = show(
            u"Column { AppButton { text: \"Before\" } "
            u"AppButton { objectName: \"opener\"; text: \"Open\"; onClicked: first.open() } "
            u"AppButton { objectName: \"after\"; text: \"After\" } }\n"_s +
            c.popups);
        ASSERT_NE(window, nullptr) << c.what;
        QQuickItem* opener = window->findChild<QQuickItem*>(u"opener"_s);
        QObject* last = window->findChild<QObject*>(u"last"_s);
        ASSERT_NE(last, nullptr) << c.what;
        // The button must hold the keyboard before it opens anything, as that is the state the
        // popup has to restore. Space then presses it as a keyboard user would.
        opener->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window.get(), Qt::Key_Space);
        // Empty when the first popup is also the last. For the dialog behind the menu, Down goes
        // to the menu's item and Return triggers it.
        for (const Qt::Key key : c.onward) {
            QTest::keyClick(window.get(), key);
        }
        ASSERT_TRUE(test_support::waitUntil([&] { return last->property("opened").toBool(); })) << c.what;
        QTest::keyClick(window.get(), Qt::Key_Escape);
        ASSERT_TRUE(test_support::waitUntil([&] { return !last->property("visible").toBool(); })) << c.what;
        QQuickItem* focused = window->activeFocusItem();
        EXPECT_TRUE(opener->hasActiveFocus())
            << c.what << ": the keyboard is on " << (focused ? focused->metaObject()->className() : "nothing");
        // Having the focus is not enough; the order must continue too. If Tab started over, it
        // would land on "Before", which is in the column for that reason.
        QTest::keyClick(window.get(), Qt::Key_Tab);
        EXPECT_TRUE(window->findChild<QQuickItem*>(u"after"_s)->hasActiveFocus()) << c.what;
    }
}

// On is toward the end of the line: the thumb stands right when on, or left in a mirrored
// (right-to-left) layout, and on the other side when off.
TEST_F(Widgets, SwitchThumbStandsAtTheEndOfTheLineWhenOn) {
    for (const bool mirrored : {false, true}) {
        for (const bool on : {false, true}) {
            auto window = show(
                u"Item { anchors.fill: parent; LayoutMirroring.enabled: %1; LayoutMirroring.childrenInherit: true; "
                u"AppSwitch { objectName: \"switch\"; checked: %2; Accessible.name: \"Switch\" } }"_s.arg(
                    mirrored ? u"true"_s : u"false"_s, on ? u"true"_s : u"false"_s));
            QQuickItem* control = window->findChild<QQuickItem*>(u"switch"_s);
            ASSERT_NE(control, nullptr);
            QQuickItem* track = control->property("indicator").value<QQuickItem*>();
            ASSERT_NE(track, nullptr);
            ASSERT_FALSE(track->childItems().isEmpty());
            // Relies on the thumb being the first child of the track; an item placed ahead of it
            // would be measured instead.
            QQuickItem* thumb = track->childItems().first();
            // Compares centres rather than edges, so the result does not depend on how wide the
            // thumb is in either state.
            const qreal middle = thumb->x() + thumb->width() / 2;
            const bool atRight = middle > track->width() / 2;
            // The thumb is at the right when exactly one of the two holds: on and not mirrored, or
            // off and mirrored.
            EXPECT_EQ(atRight, on != mirrored) << "mirrored " << mirrored << ", on " << on;
        }
    }
}

TEST_F(Widgets, FlagsHaveRoundedCornersAndTheBrandMarkTakesTheTileColour) {
    // On black, whatever a control leaves undrawn reads as black.
    auto window = show(
        u"color: \"black\"; "
        u"AppLocaleFlag { x: 10; y: 10; width: 40; height: 28; option: 1 } "
        u"ShapedSvgImage { x: 100; y: 10; width: 96; height: 96; source: Assets.brandMark; tint: \"#ff0000\" }"_s);
    const QImage image = window->grabWindow().convertToFormat(QImage::Format_RGB32);
    // Corner radius 7: the corner pixel stays black, the flag's middle does not.
    EXPECT_TRUE(shows(image.pixel(10, 10), 0xff000000));
    // The last pixel of the flag's box: 10 + 40 - 1 = 49 across and 10 + 28 - 1 = 37 down.
    EXPECT_TRUE(shows(image.pixel(49, 37), 0xff000000));
    EXPECT_FALSE(shows(image.pixel(30, 24), 0xff000000));
    // Two pixels in from the left edge at half height, where the side is straight, so the rounding
    // must not reach here. Both this and the middle check need a flag that is not nearly black at
    // these points, which matters when choosing another `option`.
    EXPECT_FALSE(shows(image.pixel(12, 24), 0xff000000));
    // The mark's triangle is drawn in the tint, its surroundings stay untouched.
    EXPECT_TRUE(shows(image.pixel(100 + 45, 10 + 38), 0xffff0000, 4));
    EXPECT_TRUE(shows(image.pixel(100 + 10, 10 + 90), 0xff000000, 4));
}

TEST_F(Widgets, NavigationIndicatorGrowsOnlyWhileAnimationsAreOn) {
    for (const auto& [mode, animated] :
         {std::pair{AppMotionMode::reduced, false}, std::pair{AppMotionMode::full, true}}) {
        setMotion(mode);
        auto window = show(
            u"AppNavigationBar { objectName: \"bar\"; width: 400; "
            u"destinations: [{ label: \"Home\", iconName: \"check\" }, { label: \"History\", iconName: \"close\" }] }"_s);
        QQuickItem* bar = window->findChild<QQuickItem*>(u"bar"_s);
        ASSERT_NE(bar, nullptr);
        // The pill of the second destination.
        QQuickItem* pill = nullptr;
        // Both destinations have an item called "indicator", so a search by name alone could
        // return either. In a bar 400 wide each destination gets 200, and only the second one's
        // pill starts beyond that. It is a `std::function` because the lambda calls itself.
        const std::function<void(QQuickItem*)> find = [&](QQuickItem* item) {
            if (item->objectName() == u"indicator"_s && item->mapToItem(bar, QPointF()).x() > 200) {
                pill = item;
            }
            for (QQuickItem* child : item->childItems()) {
                find(child);
            }
        };
        find(bar);
        ASSERT_NE(pill, nullptr);
        const auto pillWidth = [&] { return pill->width(); };
        // An unselected pill rests at 28, half of its full 56, so growth has a known starting
        // point.
        EXPECT_DOUBLE_EQ(pillWidth(), 28.0);
        bar->setProperty("currentIndex", 1);
        // Without animations the pill is whole at once; with them it grows over 320 ms.
        EXPECT_EQ(pillWidth() < 56.0, animated) << int(mode);
        // Both modes must end at the same full width.
        ASSERT_TRUE(test_support::waitUntil([&] { return pillWidth() == 56.0; }));
    }
}

TEST_F(Widgets, IconButtonShowsItsNameAsATooltipWhileThePointerRestsOnIt) {
    setMotion(AppMotionMode::reduced);
    LocalizationController::instance()->setOption(AppLocaleOption::french);
    auto window =
        show(u"AppIconButton { objectName: \"button\"; x: 100; y: 100; iconName: \"close\"; text: \"Cancel\" }"_s);
    QQuickItem* button = window->findChild<QQuickItem*>(u"button"_s);
    ASSERT_NE(button, nullptr);
    // Looks the tooltip up afresh on each call instead of keeping a pointer, because it exists
    // only for a while: none before the pointer arrives, and none after it has left.
    const auto tooltip = [&]() -> QObject* {
        for (QObject* child : button->findChildren<QObject*>()) {
            if (child->inherits("QQuickToolTip")) {
                return child;
            }
        }
        return nullptr;
    };
    EXPECT_EQ(tooltip(), nullptr);
    // 24 pixels in from the button's corner at (100, 100).
    QTest::mouseMove(window.get(), QPoint(124, 124));
    ASSERT_TRUE(test_support::waitUntil([&] { return tooltip() && tooltip()->property("opened").toBool(); },
                                        std::chrono::milliseconds(3000)));
    // The tooltip itself keeps the English text; the translation happens in the item that displays
    // it, which is why the two are checked separately.
    EXPECT_EQ(tooltip()->property("text").toString(), u"Cancel"_s);
    QQuickItem* label = tooltip()->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->property("text").toString(), u"Annuler"_s);
    QTest::mouseMove(window.get(), QPoint(300, 300));
    // Being hidden is not enough here: the tooltip must be gone from the button's children.
    ASSERT_TRUE(test_support::waitUntil([&] { return tooltip() == nullptr; }));
}

// Stands outside the `Widgets` fixture because the broken file may cause a QML warning, and that
// fixture's `TearDown` accepts none.
TEST(CachedThumbnailElement, AFileThatCannotBeDecodedShowsThePlaceholderNotThePreviousPicture) {
    QmlHarness harness;
    const auto show = [&](const QString& content) {
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(
            harness.create(u"Window { width: 200; height: 200; visible: true; "_s + content + u" }"_s).release()));
        EXPECT_NE(window, nullptr) << harness.warnings().join(u'\n');
        if (window) {
            EXPECT_TRUE(test_support::waitForExposed(window.get()));
        }
        return window;
    };
    // The order of these locals matters. They are destroyed in reverse, so the window, created
    // last, goes before the cache and the watch its thumbnail points to, and these go before the
    // folder that the cache's callbacks refer to.
    TempAppData appData;
    const QString folder = appData.path(u"pictures"_s);
    QDir().mkpath(folder);
    ThumbnailCacheService::Options options;
    options.cacheDirectoryProvider = [&] { return appData.path(u"cache"_s); };
    options.allowedLocalFolders = [&] { return QStringList{folder}; };
    ThumbnailCacheService cache(options);
    ThumbnailFileWatch watch;
    const QString good = folder + u"/good.png"_s;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(good, "PNG"));
    const QString broken = folder + u"/broken.png"_s;
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists and can be read, and its name says PNG, so only the decoding can fail.
    file.write("not a picture at all");
    // Flushes the text to disk before the thumbnail is told to load the file.
    file.close();

    const auto window = show(
        u"CachedThumbnail { objectName: \"thumbnail\"; width: 40; height: 40; sourceUrl: \"a\"; "
        u"thumbnailUrl: \"%1\"; fallback: Component { Rectangle { objectName: \"placeholder\" } } }"_s.arg(good));
    QQuickItem* thumbnail = window->findChild<QQuickItem*>(u"thumbnail"_s);
    ASSERT_NE(thumbnail, nullptr);
    // As a page gives them from `Providers`.
    thumbnail->setProperty("thumbnails", QVariant::fromValue(&cache));
    thumbnail->setProperty("thumbnailFileWatch", QVariant::fromValue(&watch));
    const auto placeholderShown = [&] {
        // Searched for on each call, as the placeholder is made from a component and need not
        // exist at a given moment; not found counts as not shown.
        QQuickItem* placeholder = window->findChild<QQuickItem*>(u"placeholder"_s);
        return placeholder && placeholder->isVisible();
    };
    // Returns every visible picture rather than one, so an old picture left showing beside a new
    // one is noticed too.
    const auto shownPictures = [&] {
        QStringList shown;
        for (QQuickItem* child : thumbnail->childItems()) {
            if (child->inherits("QQuickImage") && child->isVisible()) {
                shown << child->property("source").toUrl().toLocalFile();
            }
        }
        return shown;
    };
    // The picture whose file is `path` has finished loading, whatever the outcome.
    const auto settled = [&](const QString& path) {
        for (QQuickItem* child : thumbnail->childItems()) {
            const int status = child->property("status").toInt();
            // For a QML image, status 0 is no source and 2 is still loading, which leaves ready
            // (1) and error (3) as settled.
            if (child->inherits("QQuickImage") && child->property("source").toUrl().toLocalFile() == path &&
                status != 0 && status != 2) {
                return true;
            }
        }
        return false;
    };
    // The comparison is with the whole list: exactly one picture, loaded from the original file.
    ASSERT_TRUE(
        test_support::waitUntil([&] { return shownPictures() == QStringList{good}; }, std::chrono::milliseconds(5000)));
    EXPECT_FALSE(placeholderShown());

    thumbnail->setProperty("thumbnailUrl", broken);
    // Must come before the checks below. While the broken file is still loading, a missing picture
    // would say nothing about how the failure is handled.
    ASSERT_TRUE(test_support::waitUntil([&] { return settled(broken); }, std::chrono::milliseconds(5000)));
    EXPECT_TRUE(shownPictures().isEmpty()) << shownPictures().join(u", "_s).toStdString();
    EXPECT_TRUE(placeholderShown());
    // The one thing QML may say: that the broken file cannot be decoded.
    for (const QString& warning : harness.warnings()) {
        EXPECT_TRUE(warning.contains(u"Error decoding"_s) && warning.contains(broken)) << warning;
    }
}

}  // namespace
