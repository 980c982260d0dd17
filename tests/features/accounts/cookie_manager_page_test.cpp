// The accounts page loaded offscreen over the real holders: what it shows for the saved
// accounts, and its main actions driven through its controls.

#include "accounts_fixture.h"
#include "accounts_page_fixture.h"

#include "support/await.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;
using test_support::waitUntil;

namespace {

// Adds nothing to the fixture; the subclass gives these tests a suite name of their own.
class CookieManagerPageTest : public AccountsPageFixture {};

TEST_F(CookieManagerPageTest, ShowsTheSavedAccountsAndTheirCount) {
    saveAccounts({u"Personal"_s, u"Music"_s});
    ASSERT_NE(show(), nullptr);
    // The second number is the limit on saved accounts, three, not a count of what is stored.
    EXPECT_EQ(item(u"accountCount"_s)->property("english").toString(), u"2/3"_s);
    ASSERT_NE(item(u"accountCard-music"_s), nullptr);
    // saveAccounts leaves the last account active, so Music is the active card and Personal is
    // not.
    EXPECT_TRUE(item(u"accountCard-music"_s)->property("active").toBool());
    EXPECT_FALSE(item(u"accountCard-personal"_s)->property("active").toBool());
    EXPECT_EQ(item(u"accountCard-personal"_s)->property("refreshed").toString(), u"2026-03-07"_s);
    EXPECT_FALSE(item(u"noAccountCard"_s)->isVisible());
    EXPECT_TRUE(item(u"disableAccountButton"_s)->isVisible());
    QQuickItem* importButton = item(u"importAccountButton"_s);
    EXPECT_TRUE(importButton->isEnabled());
    EXPECT_EQ(importButton->property("text").toString(), u"Import account"_s);
}

// Three accounts reach the limit, and the button's text must then give the reason it is disabled.
TEST_F(CookieManagerPageTest, ThreeAccountsDisableTheImport) {
    saveAccounts({u"A"_s, u"B"_s, u"C"_s});
    ASSERT_NE(show(), nullptr);
    QQuickItem* importButton = item(u"importAccountButton"_s);
    EXPECT_FALSE(importButton->isEnabled());
    EXPECT_EQ(importButton->property("text").toString(), u"3 accounts saved"_s);
}

TEST_F(CookieManagerPageTest, WithoutAccountsItSaysDownloadsStayAnonymous) {
    ASSERT_NE(show(), nullptr);
    EXPECT_TRUE(item(u"noAccountCard"_s)->isVisible());
    // With nothing saved there is no account to turn off, so this button hides together with the
    // list being empty.
    EXPECT_FALSE(item(u"disableAccountButton"_s)->isVisible());
    EXPECT_EQ(item(u"accountCount"_s)->property("english").toString(), u"0/3"_s);
}

// Personal starts inactive because Music was saved last. Switching to it first means the account
// signed out afterwards is not the active one.
TEST_F(CookieManagerPageTest, SwitchingAndSigningOutThroughTheCards) {
    saveAccounts({u"Personal"_s, u"Music"_s});
    // Tall enough that no card lies under the floating import button.
    ASSERT_NE(show(QSize(1280, 1400)), nullptr);
    QQuickItem* personal = item(u"accountCard-personal"_s);
    click(personal->findChild<QQuickItem*>(u"switchAccountButton"_s));
    // The click only starts the switch, so the state is polled until the new selection shows in
    // it.
    ASSERT_TRUE(waitUntil([&] { return _root->cookies()->state().selectedCookieId() == u"personal"_s; }));

    click(item(u"accountCard-music"_s)->findChild<QQuickItem*>(u"signOutButton"_s));
    QObject* dialog = popup(u"signOutAccountDialog"_s);
    ASSERT_NE(dialog, nullptr);
    // The answer is given only once the dialog is fully open, as a user would give it.
    ASSERT_TRUE(waitUntil([&] { return dialog->property("opened").toBool(); }));
    EXPECT_EQ(dialog->property("accountName").toString(), u"Music"_s);
    // Answers yes by calling the dialog's QML function. Its untyped parameter is a QVariant to
    // C++, so the argument must be passed as one or the call finds no match.
    QMetaObject::invokeMethod(dialog, "_answer", Q_ARG(QVariant, true));
    ASSERT_TRUE(waitUntil([&] { return _root->cookies()->state().cookies().size() == 1; }));
    // The count alone would not show which account went; the name proves that Music was removed.
    EXPECT_EQ(_root->cookies()->state().cookies().first().name(), u"Personal"_s);
}

// Cancel stores nothing, even with the form ready to save: a label and an accepted file.
TEST_F(CookieManagerPageTest, TheImportDialogOpensAndCancelStoresNothing) {
    saveAccounts({u"Personal"_s});
    ASSERT_NE(show(), nullptr);
    click(item(u"importAccountButton"_s));
    QObject* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = popup(u"importAccountDialog"_s);
        return dialog && dialog->property("opened").toBool();
    }));
    QQuickItem* save = item(u"saveAccountButton"_s);
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->isEnabled()) << "saving is offered before a file was accepted";

    // The property arrives as a plain QObject, and the cast to the form's own class gives access
    // to its C++ methods.
    auto* form = qobject_cast<ImportAccountForm*>(qvariant_cast<QObject*>(dialog->property("form")));
    ASSERT_NE(form, nullptr);
    ChoosingFileDialogs files;
    files.chosen = cookieFixture(u"youtube_cookies.txt"_s);
    // The form receives the address of a local object, so `files` has to stay alive for as long as
    // the form may ask it for a path.
    form->setFileDialogs(&files);
    test_support::await(form->pickFile());
    form->setLabel(u"Music"_s);
    // Save must be enabled before Cancel is pressed; otherwise an unfinished form could be the
    // reason that nothing was stored.
    ASSERT_TRUE(waitUntil([&] { return save->isEnabled(); })) << "the form is ready to save";

    click(item(u"cancelImportButton"_s));
    // The lookup returns null once the dialog is destroyed. `dialog`, `form` and `save` must not
    // be used after this point.
    ASSERT_TRUE(waitUntil([&] { return popup(u"importAccountDialog"_s) == nullptr; }));
    const QList<CookieItem> shown = _root->cookies()->state().cookies();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().name(), u"Personal"_s);
    // Asks the account service as well as the state, so an account stored without being shown
    // would also be caught.
    EXPECT_EQ(_root->services().accounts->getCookies().size(), 1);
}

TEST_F(CookieManagerPageTest, APastedLabelKeepsFortyCharactersAndTheCounterCountsThem) {
    ASSERT_NE(show(), nullptr);
    click(item(u"importAccountButton"_s));
    ASSERT_TRUE(waitUntil([&] {
        QObject* dialog = popup(u"importAccountDialog"_s);
        return dialog && dialog->property("opened").toBool();
    }));
    QQuickItem* field = item(u"accountLabelField"_s);
    ASSERT_NE(field, nullptr);
    const QString note = u"\U0001F3B5"_s;  // two UTF-16 units, one character
    // 45 notes are 90 UTF-16 units. The field must keep 40 notes, which is 80 units; a limit that
    // counted units would stop at 20 notes.
    QGuiApplication::clipboard()->setText(note.repeated(45));
    click(field);
    // Key events go to the item with focus, so a paste sent earlier could miss the field.
    ASSERT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));
    QTest::keyClick(_window.get(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return !field->property("text").toString().isEmpty(); }));
    EXPECT_EQ(field->property("text").toString(), note.repeated(40));
    // The counter must count characters too: counting units would show 80 here.
    EXPECT_EQ(item(u"accountLabelCounter"_s)->property("text").toString(), u"40/40"_s);
}

}  // namespace
