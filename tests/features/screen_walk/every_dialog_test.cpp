// Every dialog of the program as a keyboard user meets it, each opened as its screen opens it:
// its actions stand in the order they are read (side by side, the confirming one at the trailing
// end; one under the other, the confirming one on top, in a narrow window or wherever they do not
// fit), Tab and Shift+Tab go through its controls in that order and stay inside it, each action
// keeps its name for a screen reader, and Escape dismisses it with its "no". In English, Persian
// (right to left) and German at 130 % text, wide and narrow; and pictures of each.

#include "screen_walk_fixture.h"

#include "core/localization/app_locale.h"
#include "core/localization/localization_controller.h"
#include "main/shell/desktop_shell.h"
#include "support/await.h"
#include "support/qt_waits.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;
using test_support::waitUntil;

namespace {

// A dialog as its screen sets it up, and the answer it gives when Escape dismisses it.
struct DialogCase {
    // Names the case in messages and pictures.
    QString name;
    QString type;
    // QML text set on the dialog.
    QString properties;
    // The English texts of its actions in the order they are read side by side: the least
    // committing first, the confirming one last.
    QStringList actions;
    // The signal (as `SIGNAL` writes it) that answers when Escape dismisses the dialog, with the
    // arguments it carries (an invalid QVariant for null); none where closing alone is the answer.
    QByteArray dismissal;
    QVariantList dismissalArguments;
    // Nothing ends a reset under way: its progress stays up.
    bool escapeCloses = true;
};

const QList<DialogCase>& everyDialog() {
    static const QList<DialogCase> dialogs{
        {u"close"_s,
         u"CloseAppDialog"_s,
         u"trayOffered: true"_s,
         {u"Cancel"_s, u"Minimize to tray"_s, u"Exit"_s},
         SIGNAL(decided(int, bool)),
         {int(DesktopShell::CloseAction::cancel), false}},
        {u"close-no-tray"_s,
         u"CloseAppDialog"_s,
         u"trayOffered: false"_s,
         {u"Cancel"_s, u"Exit"_s},
         SIGNAL(decided(int, bool)),
         {int(DesktopShell::CloseAction::cancel), false}},
        {u"sign-in"_s,
         u"YouTubeSignInDialog"_s,
         u"message: \"Sign in to confirm you're not a bot\""_s,
         {u"Not now"_s, u"Fix YouTube sign-in"_s},
         SIGNAL(answered(bool)),
         {false}},
        {u"install-update"_s,
         u"UpdateInstallConfirmDialog"_s,
         u"runningDownloads: 2"_s,
         {u"Cancel"_s, u"Stop downloads and install"_s},
         SIGNAL(answered(bool)),
         {false}},
        {u"youtube-method"_s,
         u"YouTubeMethodDialog"_s,
         {},
         {u"Cancel"_s, u"Use yt-dlp"_s, u"Use new method"_s},
         SIGNAL(answered(int)),
         {-1}},
        {u"youtube-preset"_s,
         u"YouTubePresetSuggestionDialog"_s,
         u"currentPreset: \"balanced\""_s,
         {u"Cancel"_s, u"Keep current preset"_s, u"Use preset and continue"_s},
         SIGNAL(cancelled()),
         {}},
        {u"inspecting-link"_s,
         u"InspectionProgressDialog"_s,
         u"status: \"Checking the built-in tools…\""_s,
         {u"Cancel"_s},
         SIGNAL(cancelRequested()),
         {}},
        {u"used-format"_s,
         u"UsedFormatDialog"_s,
         {},
         {u"Cancel"_s, u"Download another copy"_s},
         SIGNAL(answered(bool)),
         {false}},
        {u"remove-download"_s,
         u"DownloadRemoveDialog"_s,
         u"heading: \"Remove from Downloads?\"; message: \"Morning jazz session\"; messageIsTitle: true; "
         u"boxNote: \"Main media, cover, subtitles, and published Android copies\"; cancelLabel: \"Keep\""_s,
         {u"Keep"_s, u"Remove"_s},
         SIGNAL(answered(bool, bool)),
         {false, false}},
        {u"import-account"_s,
         u"ImportYouTubeAccountDialog"_s,
         {},
         {u"Cancel"_s, u"Save securely"_s},
         SIGNAL(finished(QVariant)),
         {QVariant()}},
        {u"sign-out"_s,
         u"SignOutAccountDialog"_s,
         u"accountName: \"Work\""_s,
         {u"Cancel"_s, u"Remove account"_s},
         SIGNAL(answered(bool)),
         {false}},
        {u"clear-logs"_s, u"ClearLogsDialog"_s, {}, {u"Cancel"_s, u"Clear"_s}, {}, {}},
        {u"close-behavior"_s,
         u"SettingsChoiceDialog"_s,
         u"iconName: \"close_fullscreen\"; heading: \"When closing the window\"; current: 0; options: ["
         u"{ title: \"Ask every time\", description: \"Show the close dialog and let me choose each time.\" }, "
         u"{ title: \"Minimize to system tray\", "
         u"description: \"Keep downloads running and hide Tavrane in the tray.\" }, "
         u"{ title: \"Exit Tavrane\", description: \"Close the application completely when the window is closed.\" }]"_s,
         {u"Cancel"_s},
         {},
         {}},
        {u"backup-presets"_s,
         u"PresetSelectionDialog"_s,
         u"presets: [{ id: \"a\", name: \"Night drive\" }, { id: \"b\", name: \"Lectures\" }]"_s,
         {u"Cancel"_s, u"Backup (0)"_s},
         SIGNAL(finished(QVariant)),
         {QVariant()}},
        {u"restore-presets"_s,
         u"RestorePresetsDialog"_s,
         {},
         {u"Keep Both"_s, u"Replace"_s},
         SIGNAL(answered(QVariant)),
         {QVariant()}},
        {u"reset"_s, u"ResetAppDialog"_s, {}, {u"Cancel"_s, u"Reset App"_s}, {}, {}},
        {u"reset-progress"_s, u"ResetProgressDialog"_s, {}, {}, {}, {}, false},
        {u"save-preset"_s, u"YtDlpSavePresetDialog"_s, {}, {u"Cancel"_s, u"Save"_s}, {}, {}},
    };
    return dialogs;
}

// Where a window counts as narrow: its dialogs stack their actions.
constexpr int narrowWidth = 520;

// A look and a window size the dialogs are shown in.
struct DialogLook {
    ScreenLook look;
    QSize size;
};

std::string nameOf(const DialogLook& shown) {
    QString look = shown.look.name;
    look.remove(u'-');
    return u"%1_%2"_s.arg(look).arg(shown.size.width()).toStdString();
}

void PrintTo(const DialogLook& shown, std::ostream* out) {
    *out << nameOf(shown);
}

class EveryDialogFixture : public ScreenWalkFixture {
protected:
    // Shows the case's dialog open in `shown`'s look and window, opened from a button that holds
    // the keyboard, as a screen opens it; null when it did not open.
    QObject* open(const DialogCase& dialog, const DialogLook& shown) {
        useLook(shown.look.mode, shown.look.language, stillPictures().copyWith({.textScale = shown.look.textScale}));
        showScene(
            u"AppButton { objectName: \"opener\"; text: \"Open\"; focus: true }\n"
            u"    %1 { id: dialog; objectName: \"dialog\"; %2 }\n"
            u"    Component.onCompleted: dialog.open()"_s.arg(dialog.type, dialog.properties),
            shown.size);
        QObject* found = _window ? _window->findChild<QObject*>(u"dialog"_s) : nullptr;
        if (!found || !waitUntil([&] { return found->property("opened").toBool(); })) {
            return nullptr;
        }
        settle();
        return found;
    }

    static QQuickItem* part(QObject* dialog, const char* name) {
        return qvariant_cast<QQuickItem*>(dialog->property(name));
    }
    // The dialog's own item, which holds its header, content and footer.
    static QQuickItem* popupItem(QObject* dialog) {
        QQuickItem* content = part(dialog, "contentItem");
        return content ? content->parentItem() : nullptr;
    }

    // The visible buttons of the dialog that show `actions`, in the order of `actions`.
    QList<QQuickItem*> actionButtons(QObject* dialog, const QStringList& actions) const {
        QList<QQuickItem*> buttons;
        for (const QString& english : actions) {
            buttons << PageWindow::findIn(
                popupItem(dialog),
                [&](QQuickItem* item) {
                    return item->inherits("QQuickAbstractButton") && item->property("text").toString() == english;
                },
                Shown::visible);
        }
        return buttons;
    }
};

// The items in the order a reader of the language meets them: the dialog's header, then its
// content, then its footer; in each, line by line from the top, and along a line in the reading
// direction. Items whose heights overlap stand on one line.
QList<QQuickItem*> inReadingOrder(QList<QQuickItem*> items, QObject* dialog, bool rightToLeft) {
    const auto partOf = [&](const QQuickItem* item) {
        int rank = 0;
        for (const char* name : {"header", "contentItem", "footer"}) {
            const QQuickItem* part = qvariant_cast<QQuickItem*>(dialog->property(name));
            if (part && (part == item || part->isAncestorOf(item))) {
                return rank;
            }
            ++rank;
        }
        return rank;
    };
    const auto place = [](const QQuickItem* item) { return item->mapRectToScene(item->boundingRect()); };
    std::stable_sort(items.begin(), items.end(), [&](const QQuickItem* a, const QQuickItem* b) {
        return std::pair(partOf(a), place(a).top()) < std::pair(partOf(b), place(b).top());
    });
    QList<QQuickItem*> ordered;
    for (qsizetype first = 0; first < items.size();) {
        qsizetype end = first + 1;
        qreal bottom = place(items[first]).bottom();
        while (end < items.size() && partOf(items[end]) == partOf(items[first]) &&
               place(items[end]).top() < bottom - 1) {
            bottom = std::max(bottom, place(items[end]).bottom());
            ++end;
        }
        QList<QQuickItem*> line = items.mid(first, end - first);
        std::stable_sort(line.begin(), line.end(), [&](const QQuickItem* a, const QQuickItem* b) {
            return rightToLeft ? place(a).right() > place(b).right() : place(a).left() < place(b).left();
        });
        ordered << line;
        first = end;
    }
    return ordered;
}

// Whether the two items stand on one line: their heights overlap.
bool onOneLine(const QQuickItem* a, const QQuickItem* b) {
    const QRectF first = a->mapRectToScene(a->boundingRect());
    const QRectF second = b->mapRectToScene(b->boundingRect());
    return second.top() < first.bottom() - 1 && second.bottom() > first.top() + 1;
}

// Whether the items stand on one line, side by side.
bool onOneLine(const QList<QQuickItem*>& items) {
    return std::all_of(items.begin(), items.end(),
                       [&](const QQuickItem* item) { return onOneLine(items.first(), item); });
}

// Whether each item stands on a line of its own.
bool eachOnItsOwnLine(const QList<QQuickItem*>& items) {
    for (const QQuickItem* a : items) {
        for (const QQuickItem* b : items) {
            if (a != b && onOneLine(a, b)) {
                return false;
            }
        }
    }
    return true;
}

// What a screen reader calls the item.
QString accessibleName(QQuickItem* item) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// The item and what it is called, for messages.
QString described(QQuickItem* item) {
    if (!item) {
        return u"nothing"_s;
    }
    const QString name = accessibleName(item);
    return u"%1 \"%2\""_s.arg(QString::fromLatin1(item->metaObject()->className()).section(u"_QML"_s, 0, 0),
                              name.isEmpty() ? item->objectName() : name);
}

// Whether `actual`, an argument a signal carried, is the `expected` one; an invalid expected
// value stands for JavaScript's null.
bool sameArgument(const QVariant& actual, const QVariant& expected) {
    if (!expected.isValid()) {
        return !actual.isValid() || actual.isNull() || actual.metaType() == QMetaType::fromType<std::nullptr_t>();
    }
    return actual == expected;
}

class EveryDialogByKeyboard : public EveryDialogFixture, public ::testing::WithParamInterface<DialogLook> {
protected:
    // The control that holds the keyboard, or the one of `controls` it lies in.
    QQuickItem* focusedAmong(const QList<QQuickItem*>& controls) const {
        QQuickItem* focused = _window->activeFocusItem();
        for (QQuickItem* control : controls) {
            if (focused && (control == focused || control->isAncestorOf(focused))) {
                return control;
            }
        }
        return focused;
    }

    // Presses `key` once per control and one more, and names where the keyboard goes each time.
    QStringList walk(Qt::Key key, const QList<QQuickItem*>& controls) {
        QStringList reached;
        for (qsizetype step = 0; step <= controls.size(); ++step) {
            QTest::keyClick(_window.get(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            reached << described(focusedAmong(controls));
        }
        return reached;
    }
};

TEST_P(EveryDialogByKeyboard, ReadsInOrderAndEscapeDismisses) {
    const DialogLook& shown = GetParam();
    const bool rightToLeft = app_locale::isRtl(shown.look.language);
    const bool narrow = shown.size.width() < narrowWidth;
    const LocalizationController* localization = LocalizationController::instance();
    for (const DialogCase& test : everyDialog()) {
        const std::string what = (test.name + u", "_s).toStdString() + nameOf(shown);
        QObject* dialog = open(test, shown);
        QQuickItem* inside = dialog ? popupItem(dialog) : nullptr;
        if (!inside) {
            ADD_FAILURE() << what << ": the dialog did not open";
            continue;
        }

        // The actions, each with its name, as read: side by side in the order of importance,
        // or one under the other with the confirming one on top.
        const QList<QQuickItem*> buttons = actionButtons(dialog, test.actions);
        if (buttons.contains(nullptr)) {
            ADD_FAILURE() << what << ": an action is missing";
            continue;
        }
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(accessibleName(buttons[i]), localization->translate(test.actions[i])) << what;
            const QRectF place = buttons[i]->mapRectToScene(buttons[i]->boundingRect());
            EXPECT_TRUE(inside->mapRectToScene(inside->boundingRect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(place))
                << what << ": " << test.actions[i].toStdString() << " reaches past the dialog";
        }
        EXPECT_TRUE(PageWindow::showsTextsWhole(inside)) << what;
        const bool sideBySide = onOneLine(buttons);
        if (buttons.size() > 1) {
            if (narrow) {
                EXPECT_FALSE(sideBySide) << what << ": a narrow window stacks the actions";
            } else if (shown.look.textScale == 1.0) {
                EXPECT_TRUE(sideBySide) << what << ": the actions fit side by side";
            }
            EXPECT_TRUE(sideBySide || eachOnItsOwnLine(buttons)) << what << ": the actions stand in a ragged heap";
        }
        const QList<QQuickItem*> buttonsAsRead = inReadingOrder(buttons, dialog, rightToLeft);
        QStringList asRead;
        for (QQuickItem* button : buttonsAsRead) {
            asRead << button->property("text").toString();
        }
        if (sideBySide && !buttons.isEmpty()) {
            // The row ends at the dialog's trailing edge, inside its margin.
            const QRectF dialogPlace = inside->mapRectToScene(inside->boundingRect());
            const QRectF last = buttonsAsRead.last()->mapRectToScene(buttonsAsRead.last()->boundingRect());
            EXPECT_NEAR(rightToLeft ? last.left() - dialogPlace.left() : dialogPlace.right() - last.right(), 24, 1)
                << what << ": the row stands away from the trailing end";
        }
        QStringList expected = test.actions;
        if (!sideBySide) {
            std::reverse(expected.begin(), expected.end());
        }
        EXPECT_EQ(asRead, expected) << what << (sideBySide ? ", side by side" : ", stacked");

        // Tab and Shift+Tab go round the dialog's controls as they are read, from the one that
        // holds the keyboard when it opens (or from the first).
        QList<QQuickItem*> controls;
        std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
            if (!item->isVisible() || !item->isEnabled()) {
                return;
            }
            if (item->activeFocusOnTab()) {
                controls << item;
            }
            for (QQuickItem* child : item->childItems()) {
                collect(child);
            }
        };
        collect(inside);
        controls = inReadingOrder(controls, dialog, rightToLeft);
        if (!controls.isEmpty()) {
            const qsizetype start = controls.indexOf(focusedAmong(controls)) + 1;
            QStringList forward;
            QStringList backward;
            for (qsizetype step = 0; step <= controls.size(); ++step) {
                forward << described(controls[(start + step) % controls.size()]);
                backward << described(controls[(start + 2 * controls.size() - 1 - step) % controls.size()]);
            }
            EXPECT_EQ(walk(Qt::Key_Tab, controls), forward) << what << ": Tab";
            EXPECT_EQ(walk(Qt::Key_Backtab, controls), backward) << what << ": Shift+Tab";
        }

        // Escape: the dialog's "no".
        std::unique_ptr<QSignalSpy> answer;
        if (!test.dismissal.isEmpty()) {
            answer = std::make_unique<QSignalSpy>(dialog, test.dismissal.constData());
        }
        QTest::keyClick(_window.get(), Qt::Key_Escape);
        if (test.escapeCloses) {
            EXPECT_TRUE(waitUntil([&] { return !dialog->property("opened").toBool(); })) << what << ": Escape";
        } else {
            ASSERT_TRUE(test_support::drainPostedEvents());
            EXPECT_TRUE(dialog->property("opened").toBool()) << what << ": Escape";
        }
        if (answer) {
            EXPECT_EQ(answer->count(), 1) << what << ": Escape answers once";
            const QVariantList arguments = answer->value(0);
            EXPECT_EQ(arguments.size(), test.dismissalArguments.size()) << what;
            for (qsizetype i = 0; i < std::min(arguments.size(), test.dismissalArguments.size()); ++i) {
                EXPECT_TRUE(sameArgument(arguments[i], test.dismissalArguments[i]))
                    << what << ": argument " << i << " is " << arguments[i].toString().toStdString();
            }
        }
    }
}

const ScreenLook english{u"english"_s, AppThemeMode::light, AppLocaleOption::english};
const ScreenLook persian{u"persian"_s, AppThemeMode::light, AppLocaleOption::persian};
const ScreenLook germanLarge{u"german-130"_s, AppThemeMode::light, AppLocaleOption::german, 1.3};
const ScreenLook dark{u"dark"_s, AppThemeMode::dark, AppLocaleOption::english};

INSTANTIATE_TEST_SUITE_P(Looks, EveryDialogByKeyboard,
                         ::testing::Values(DialogLook{english, {1280, 800}}, DialogLook{english, {420, 600}},
                                           DialogLook{persian, {1280, 800}}, DialogLook{persian, {420, 600}},
                                           DialogLook{germanLarge, {1280, 800}}, DialogLook{germanLarge, {420, 600}}),
                         [](const ::testing::TestParamInfo<DialogLook>& info) { return nameOf(info.param); });

// Pictures of every dialog for people to look at: English wide, German at 130 % text in a narrow
// window, Persian and dark, wide and narrow.
class EveryDialogScreenshots : public EveryDialogFixture, public ::testing::WithParamInterface<DialogLook> {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != u"xcb"_s) {
            GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
        }
        EveryDialogFixture::SetUp();
    }
};

TEST_P(EveryDialogScreenshots, ShowEveryWord) {
    const DialogLook& shown = GetParam();
    for (const DialogCase& test : everyDialog()) {
        const QString picture =
            u"dialog-%1-%2-%3x%4"_s.arg(test.name, shown.look.name).arg(shown.size.width()).arg(shown.size.height());
        QObject* dialog = open(test, shown);
        if (!dialog) {
            ADD_FAILURE() << picture.toStdString() << ": the dialog did not open";
            continue;
        }
        expectCovered(saveShot(picture), part(dialog, "contentItem"), picture);
        EXPECT_TRUE(PageWindow::showsTextsWhole(popupItem(dialog))) << picture.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, EveryDialogScreenshots,
                         ::testing::Values(DialogLook{english, {1280, 800}}, DialogLook{germanLarge, {420, 600}},
                                           DialogLook{persian, {1280, 800}}, DialogLook{persian, {420, 600}},
                                           DialogLook{dark, {1280, 800}}, DialogLook{dark, {420, 600}}),
                         [](const ::testing::TestParamInfo<DialogLook>& info) { return nameOf(info.param); });

}  // namespace
