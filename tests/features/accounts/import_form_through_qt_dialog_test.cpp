// Choosing the cookie file as the user does where the desktop offers no chooser: the import
// form over the system's own dialogs, so Qt's dialog is shown (the private bus has no file
// chooser portal) and answered by a user at it. The program must go on running once the dialog
// has closed, with the file taken or the form left as it was.

#include "accounts_fixture.h"

#include "support/qt_file_dialog_user.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test_support::waitUntil;

namespace {

// Picks through the form's own action, as the page does, and waits until the user has
// answered and the form has read the answer, then lets the program run on a moment.
void pickThroughQtDialog(ImportAccountForm& form, const test_support::QtFileDialogUser& user) {
    form.pick();
    ASSERT_TRUE(waitUntil([&] { return user.answered() && !form.picking(); }, 20s)) << "no file dialog was answered";
    waitUntil([] { return false; }, 300ms);
    EXPECT_EQ(user.title(), u"Choose YouTube cookies.txt"_s);
}

TEST(ImportFormThroughQtDialog, ACookieFileChosenInTheDialogIsTakenAndACancelLeavesTheForm) {
    TempAppData appData;
    ImportAccountForm form;
    test_support::QtFileDialogUser user;

    user.cancel();
    pickThroughQtDialog(form, user);
    EXPECT_FALSE(form.fileAccepted());
    EXPECT_EQ(form.error(), QString());

    user.choose(cookieFixture(u"youtube_cookies.txt"_s));
    pickThroughQtDialog(form, user);
    EXPECT_TRUE(form.fileAccepted()) << form.error();
    EXPECT_EQ(form.fileName(), u"youtube_cookies.txt"_s);
}

}  // namespace
