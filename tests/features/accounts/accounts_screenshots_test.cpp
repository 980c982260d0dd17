// Pictures of the accounts screen on a real X server (Xvfb), saved into the build's test-output
// folder: with two accounts and with none, wide and narrow, light, dark and Persian, and the
// import dialog with a refused file.

#include "accounts_page_fixture.h"
#include "screen_look.h"

#include "support/await.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;
using test_support::waitUntil;

namespace {

// Adds saving and checking of pictures to the page fixture, for the page alone and for a dialog
// lying over it.
class AccountsScreenshots : public AccountsPageFixture {
protected:
    void SetUp() override {
        // The skip comes before the base SetUp, so no holders are made on another platform.
        // GoogleTest still runs TearDown after a skip, and it then meets a `_root` that is null.
        if (QGuiApplication::platformName() != u"xcb"_s) {
            GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
        }
        AccountsPageFixture::SetUp();
    }
    void save(const QString& name) { expectPage(saveShot(u"accounts-"_s + name), name); }
    // The dialog's picture: it covers the page.
    void save(QObject* dialog, const QString& name) {
        // A Qt Quick dialog is not itself an item, so the check gets its contentItem, the item
        // that holds what the dialog shows.
        expectCovered(saveShot(u"accounts-"_s + name), qvariant_cast<QQuickItem*>(dialog->property("contentItem")),
                      name);
    }
};

// The empty pictures have to come first: saved accounts stay for the rest of the test, so nothing
// after saveAccounts can show the empty page.
TEST_F(AccountsScreenshots, WithAndWithoutAccounts) {
    for (const ScreenLook& look : standardLooks()) {
        applyScreenLook(look.mode, look.language, AppThemeColor::violet, stillPictures());
        for (const QSize size : {QSize(1280, 800), QSize(400, 700)}) {
            // Called again for each size after the look is applied, so each picture comes from a
            // scene shown with that look and size.
            show(size);
            save(u"empty-%1-%2x%3"_s.arg(look.name).arg(size.width()).arg(size.height()));
        }
    }
    saveAccounts({u"Personal"_s, u"Music"_s});
    // Light and dark.
    for (const ScreenLook& look : standardLooks().first(2)) {
        applyScreenLook(look.mode, look.language, AppThemeColor::violet, stillPictures());
        for (const QSize size : {QSize(1280, 800), QSize(400, 700)}) {
            show(size);
            save(u"two-%1-%2x%3"_s.arg(look.name).arg(size.width()).arg(size.height()));
        }
    }
    // Returns to the light English look, so the last one of the loop is not left applied.
    applyScreenLook(AppThemeMode::light, AppLocaleOption::english, AppThemeColor::violet, stillPictures());
}

// The import button never covers an account's actions: neither with the list at its top nor
// scrolled to its end, on a wide, a middle and a narrow window.
TEST_F(AccountsScreenshots, TheImportButtonCoversNoAccount) {
    saveAccounts({u"Personal"_s, u"Music"_s});
    for (const ScreenLook& look : standardLooks()) {
        applyScreenLook(look.mode, look.language, AppThemeColor::violet, stillPictures());
        for (const QSize size : {QSize(1280, 800), QSize(1120, 800), QSize(420, 700)}) {
            show(size);
            QQuickItem* scroll = item(u"accountsScroll"_s);
            ASSERT_NE(scroll, nullptr);
            // The top is pictured first, while the freshly shown list has not been moved yet.
            for (const bool atEnd : {false, true}) {
                if (atEnd) {
                    // The furthest scroll position is the content's height less the view's: 1000
                    // in a view of 700 gives 300. Content shorter than the view would give a
                    // negative number, so 0 keeps it at the top.
                    scroll->setProperty("contentY",
                                        std::max(0.0, scroll->property("contentHeight").toReal() - scroll->height()));
                    // Lets the scene catch up with the new position before the picture is taken.
                    settle();
                }
                const QString shot = u"button-%1-%2-%3x%4"_s.arg(atEnd ? u"end"_s : u"top"_s, look.name)
                                         .arg(size.width())
                                         .arg(size.height());
                save(shot);
                EXPECT_TRUE(showsTextsWhole(item(u"cookieManagerPage"_s))) << shot.toStdString();
            }
        }
    }
    applyScreenLook(AppThemeMode::light, AppLocaleOption::english, AppThemeColor::violet, stillPictures());
}

TEST_F(AccountsScreenshots, ImportAndSignOutDialogs) {
    applyScreenLook(AppThemeMode::light, AppLocaleOption::english, AppThemeColor::violet, stillPictures());
    saveAccounts({u"Personal"_s});
    for (const QSize size : {QSize(1280, 800), QSize(400, 700)}) {
        show(size);
        click(item(u"importAccountButton"_s));
        QObject* dialog = nullptr;
        // Looks the dialog up afresh on each try, as it may not exist yet. `opened` turns true
        // only when the opening transition has ended, so the picture does not catch it halfway.
        ASSERT_TRUE(waitUntil([&] {
            dialog = popup(u"importAccountDialog"_s);
            return dialog && dialog->property("opened").toBool();
        }));
        QObject* form = qvariant_cast<QObject*>(dialog->property("form"));
        form->setProperty("label", u"Music"_s);
        // Submits with a label but no file picked, so the picture shows how the dialog answers an
        // incomplete form.
        QMetaObject::invokeMethod(form, "submit");
        save(dialog, u"import-dialog-%1x%2"_s.arg(size.width()).arg(size.height()));

        // Shows the page anew, so the import dialog does not lie over the sign-out one.
        show(size);
        // A signal can be invoked by name, so this raises the card's request without a click on
        // its button.
        QMetaObject::invokeMethod(item(u"accountCard-personal"_s), "signOutRequested");
        QObject* signOut = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            signOut = popup(u"signOutAccountDialog"_s);
            return signOut && signOut->property("opened").toBool();
        }));
        save(signOut, u"sign-out-dialog-%1x%2"_s.arg(size.width()).arg(size.height()));
    }
}

}  // namespace
