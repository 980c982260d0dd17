// The language page loaded offscreen and driven as a user does: a tapped card turns the page to
// the new language and direction at once, "Continue" hands over only after storing, the cards
// are reached and chosen with the keyboard, and screen readers hear each card as a choice.

#include "language_page_fixture.h"

#include "services/storage/storage_service.h"
#include "state/app_locale_notifier.h"
#include "support/await.h"
#include "support/qt_printing.h"
#include "support/qt_waits.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;
using test_support::await;
using test_support::waitUntil;

namespace {

using LanguagePage = LanguagePageFixture;

// The items are looked up once, before the tap, and the same pointers are read afterwards, so the
// page has to change in place instead of being built again.
TEST_F(LanguagePage, TappingPersianTurnsThePageRightToLeftAndTranslatesItAtOnce) {
    // Fixes a left-to-right start whatever language the system prefers. The setup stays
    // unconfirmed, which the last check of this test relies on.
    await(locale().setLocale(AppLocaleOption::english, false));
    show(true);
    QQuickItem* english = item(u"languageCard_English"_s);
    QQuickItem* persian = item(u"languageCard_Persian"_s);
    QQuickItem* heading = text(u"Choose your language"_s);
    ASSERT_NE(english, nullptr);
    ASSERT_NE(heading, nullptr);
    // Scene coordinates make the cards comparable whatever their parents are, and show the
    // mirrored order as a larger x for English.
    const auto xInWindow = [](QQuickItem* target) { return target->mapToScene({0, 0}).x(); };
    EXPECT_LT(xInWindow(english), xInWindow(persian)) << "left to right: English is first from the left";
    EXPECT_EQ(heading->property("text").toString(), u"Choose your language"_s);

    click(persian);
    // No wait: the tap itself turned the page.
    EXPECT_TRUE(persian->property("isCurrent").toBool());
    EXPECT_FALSE(english->property("isCurrent").toBool());
    EXPECT_EQ(heading->property("text").toString(), u"زبان خود را انتخاب کنید"_s);
    EXPECT_GT(xInWindow(english), xInWindow(persian)) << "right to left: English is first from the right";
    // The effective alignment is the one after mirroring, so it shows that the heading really
    // moved to the right edge.
    EXPECT_EQ(heading->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
    QQuickItem* continueButton = item(u"languageContinue"_s);
    ASSERT_NE(continueButton, nullptr);
    EXPECT_EQ(continueButton->property("iconName").toString(), u"arrow_back"_s) << "the forward arrow points left";

    // The file is written later than the page turns, so the stored value is polled while the
    // checks above are not.
    ASSERT_TRUE(waitUntil([&] { return stored(u"app_locale"_s) == ordered_json("fa"); }));
    EXPECT_FALSE(AppLocaleNotifier::isSetupComplete(StorageService::instance())) << "only Continue confirms";
}

TEST_F(LanguagePage, ContinueHandsOverWithTheLanguageStored) {
    show(true);
    // page() gives a plain QQuickItem, which has no C++ member for this signal, so the spy finds
    // it by its text signature.
    QSignalSpy continued(page(), SIGNAL(continued()));
    click(item(u"languageCard_German"_s));
    // Continue follows the tap with no wait between them, so the hand-over has to carry German
    // even if the tap's own write is still under way.
    click(item(u"languageContinue"_s));
    ASSERT_TRUE(waitUntil([&] { return continued.count() == 1; }));
    // Read with no further wait: once the signal has arrived, language and confirmation must both
    // be in the store.
    EXPECT_EQ(stored(u"app_locale"_s), ordered_json("de"));
    EXPECT_TRUE(AppLocaleNotifier::isSetupComplete(StorageService::instance()));
}

TEST_F(LanguagePage, TabGoesThroughTheCardsToContinueAndSpaceOrEnterChooses) {
    await(locale().setLocale(AppLocaleOption::english, false));
    // Narrow: one card per row, most of them below the visible part of the grid.
    show(true, {400, 700});
    _window->requestActivate();
    ASSERT_TRUE(test_support::waitForActive(_window.get()));
    QQuickItem* continueButton = item(u"languageContinue"_s);
    ASSERT_NE(continueButton, nullptr);
    // The lowest y a focused card may reach, 18 above the button's top: a button at 620 gives 602,
    // and the half pixel allowed below absorbs rounding.
    const double gridBottom = continueButton->mapToScene({0, 0}).y() - 18;
    QStringList reached;
    // Nine steps are the eight cards and then Continue.
    for (int i = 0; i < 9; ++i) {
        QTest::keyClick(_window.get(), Qt::Key_Tab);
        QQuickItem* focused = _window->activeFocusItem();
        // A step that leaves nothing focused adds an empty name, so the list comparison below
        // shows at which step the focus was lost.
        reached << (focused ? focused->objectName() : QString());
        // The card that has the focus is scrolled into view.
        if (focused && focused != continueButton) {
            // Continue is left out because it lies below this limit by definition.
            EXPECT_LE(focused->mapToScene({0, focused->height()}).y(), gridBottom + 0.5) << focused->objectName();
        }
    }
    EXPECT_EQ(reached, (QStringList{u"languageCard_English"_s, u"languageCard_Persian"_s, u"languageCard_Arabic"_s,
                                    u"languageCard_Spanish"_s, u"languageCard_French"_s, u"languageCard_German"_s,
                                    u"languageCard_Russian"_s, u"languageCard_Chinese"_s, u"languageContinue"_s}));

    // The focus stands on Continue after the loop, so two steps back pass Chinese and end on
    // Russian.
    QTest::keyClick(_window.get(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(_window.get(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(_window->activeFocusItem(), item(u"languageCard_Russian"_s));
    QTest::keyClick(_window.get(), Qt::Key_Space);
    // The holder is read straight after the key press, since a choice takes effect before it is
    // stored.
    EXPECT_EQ(locale().option(), AppLocaleOption::russian);
    // Choosing by key leaves the focus on the Russian card, so one more step back reaches German.
    QTest::keyClick(_window.get(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(_window.get(), Qt::Key_Return);
    EXPECT_EQ(locale().option(), AppLocaleOption::german);
}

TEST_F(LanguagePage, ScreenReadersHearEachCardAsAChoiceNamedInEnglishAndItsOwnLanguage) {
    // With the interface in German, the expected "German, Deutsch" shows that the spoken English
    // name does not follow the interface language.
    await(locale().setLocale(AppLocaleOption::german, false));
    show(true);
    // One current and one other card, so a checked state that was the same for both would fail one
    // of the cases.
    for (const auto& [name, spoken, current] : {std::tuple{u"languageCard_German"_s, u"German, Deutsch"_s, true},
                                                std::tuple{u"languageCard_Persian"_s, u"Persian, فارسی"_s, false}}) {
        QAccessibleInterface* card = QAccessible::queryAccessibleInterface(item(name));
        ASSERT_NE(card, nullptr) << name;
        EXPECT_EQ(card->text(QAccessible::Name), spoken);
        EXPECT_EQ(card->role(), QAccessible::RadioButton) << name;
        EXPECT_TRUE(card->state().checkable) << name;
        // The state is a one-bit field, turned into a bool to compare with `current`.
        EXPECT_EQ(bool(card->state().checked), current) << name;
        EXPECT_TRUE(card->state().focusable) << name;
    }
}

TEST_F(LanguagePage, InTheSettingsATitleBarLeadsBackAndThereIsNoContinue) {
    show(false);
    ASSERT_NE(text(u"You can change this later in Settings."_s), nullptr);
    // The button still exists in this mode but is hidden, so its visibility is checked and not its
    // absence.
    EXPECT_FALSE(item(u"languageContinue"_s)->isVisible());
    QSignalSpy back(page(), SIGNAL(backRequested()));
    QQuickItem* backButton = nullptr;
    // The button is picked by its shown text among the title bar's descendants at every depth; if
    // several match, the last one is kept.
    for (QQuickItem* candidate : item(u"languageTitleBar"_s)->findChildren<QQuickItem*>()) {
        if (candidate->property("text").toString() == u"Back"_s) {
            backButton = candidate;
        }
    }
    click(backButton);
    // The count is read without a wait, so the signal has to come during the click itself.
    EXPECT_EQ(back.count(), 1);

    click(item(u"languageCard_Spanish"_s));
    ASSERT_TRUE(waitUntil([&] { return stored(u"app_locale"_s) == ordered_json("es"); }));
    // Here the tap alone confirms the setup, unlike on the first start, where that is left to
    // Continue.
    EXPECT_TRUE(AppLocaleNotifier::isSetupComplete(StorageService::instance()));
}

}  // namespace
