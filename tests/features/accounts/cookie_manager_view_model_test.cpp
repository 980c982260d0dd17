// The accounts screen's logic: importing from real cookie files (good and bad), the form's
// checks, the limit of three, refreshing, switching, signing out, turning off, and the two help
// pages.

#include "accounts_fixture.h"
#include "core/localization/app_localizations.h"
#include "core/localization/translation_tables.h"

#include "shared/utils/app_folders.h"
#include "support/test_files.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using test_support::await;
using test_support::waitUntil;

namespace {

// Drives the accounts screen's view model against the fixture's cookie store, with signal handlers
// playing the page. A request for the import dialog builds a form, picks the file named by
// `answer`, submits it and hands the form back, or hands back null for a cancel. Notices are
// collected in `notices`, marked as ok or error, and the tests compare these texts with the
// store's state. Storing goes on through the event loop, so a test sets `answer` first, triggers
// the action, and then waits for a notice or a new state. The list model's test at the end needs
// none of this and feeds states straight to a model.
class CookieManagerTest : public AccountsFixture {
protected:
    // The base set-up has to run first, because the view model and each form are given its
    // `_cookies`. The handlers capture `this`, which holds because the view model that owns the
    // connections is itself a member.
    void SetUp() override {
        AccountsFixture::SetUp();
        viewModel.setCookies(_cookies.get());
        QObject::connect(&viewModel, &CookieManagerViewModel::notice,
                         [this](const QString& message, const QString& title, AppNotificationKind kind) {
                             // Any kind other than error is recorded as ok. The title is checked
                             // here, so every notice of every test is held to it.
                             const bool error = kind == AppNotificationKind::error;
                             EXPECT_EQ(title, error ? u"YouTube account needs attention"_s : u"YouTube account"_s);
                             notices << (error ? u"error: "_s : u"ok: "_s) + message;
                         });
        // The page's part: a fresh form for each dialog, filled and submitted as the test says.
        QObject::connect(&viewModel, &CookieManagerViewModel::importDialogRequested,
                         [this](const QString& replacingId) {
                             dialogsShown << replacingId;
                             form = std::make_unique<ImportAccountForm>();
                             form->setFileDialogs(&_dialogs);
                             form->setCookies(_cookies.get());
                             form->setReplacingId(replacingId);
                             if (whileOpen) {
                                 // The exchange empties `whileOpen` before the stored function
                                 // runs, so it fires for one dialog only, and a later dialog of
                                 // the same test opens normally.
                                 std::exchange(whileOpen, nullptr)();
                             }
                             // No answer stands for the user closing the dialog. An answer stays
                             // set after use, so the next import gives the same one unless the
                             // test changes it.
                             if (!answer) {
                                 viewModel.answerImportDialog(nullptr);
                                 return;
                             }
                             // The pick is awaited because the file is read asynchronously, and a
                             // form with no accepted file refuses to submit.
                             _dialogs.chosen = cookieFixture(answer->file);
                             await(form->pickFile());
                             // Null, not merely empty, is the sign to leave the label alone. A
                             // refresh uses it to keep the account name that the form filled in;
                             // an empty but non-null label would overwrite that name.
                             if (!answer->label.isNull()) {
                                 form->setLabel(answer->label);
                             }
                             // A form that fails its own checks is passed on as null, exactly like
                             // a cancel. A test that expects an import would then see no notice
                             // and time out.
                             viewModel.answerImportDialog(form->submit() ? form.get() : nullptr);
                         });
    }

    struct Answer {
        QString label;
        QString file = u"youtube_cookies.txt"_s;
    };
    // Imports through the dialog as a user would, and waits for the store.
    void importAs(const QString& label, const QString& replacingId = {}) {
        answer = Answer{label};
        // Counted before the request, so a notice that arrives during the call itself is not
        // missed.
        const qsizetype before = notices.size();
        viewModel.importAccount(replacingId);
        ASSERT_TRUE(waitUntil([&] { return notices.size() > before; }));
    }
    // Gives the first account with this name, or a null id when there is none, which the limit
    // test uses to show that nothing was stored.
    QString idOf(const QString& name) const {
        for (const CookieItem& item : _cookies->state().cookies()) {
            if (item.name() == name) {
                return item.id();
            }
        }
        return {};
    }

    CookieManagerViewModel viewModel;
    // Declared after the view model because it takes that model when constructed, and is destroyed
    // before it. It checks the rows at every change in every test, and in fatal mode an
    // inconsistent signal ends the program instead of failing one expectation.
    QAbstractItemModelTester tester{viewModel.accounts(), QAbstractItemModelTester::FailureReportingMode::Fatal};
    std::unique_ptr<ImportAccountForm> form;
    std::optional<Answer> answer;
    // Runs once the next dialog is open, before the user answers it.
    std::function<void()> whileOpen;
    QStringList notices;
    // Holds the replaced account's id for each dialog, empty for a new account, so its size is the
    // number of dialogs requested.
    QStringList dialogsShown;
};

TEST_F(CookieManagerTest, ImportingMakesTheNewAccountActiveUpToThreeAccounts) {
    EXPECT_EQ(viewModel.count(), 0);
    EXPECT_TRUE(viewModel.canImport());
    importAs(u"Personal"_s);
    EXPECT_EQ(notices.last(), u"ok: Personal is now the active YouTube account."_s);
    EXPECT_EQ(_dialogs.askedTitle, u"Choose YouTube cookies.txt"_s);
    EXPECT_EQ(_dialogs.askedExtensions, QStringList{u"txt"_s});
    const CookieItem stored = *_cookies->state().selectedCookie();
    EXPECT_EQ(stored.name(), u"Personal"_s);
    // Looks for a cookie from the picked file, which shows that the file's text was stored and not
    // just the label.
    EXPECT_TRUE(stored.content().contains(u"VISITOR_INFO1_LIVE"_s));
    EXPECT_EQ(viewModel.accounts()->rowCount(), 1);
    EXPECT_TRUE(viewModel.accounts()->index(0).data(AccountListModel::activeRole).toBool());

    importAs(u"Music"_s);
    EXPECT_EQ(viewModel.count(), 2);
    EXPECT_TRUE(viewModel.canImport());
    EXPECT_EQ(_cookies->state().selectedCookie()->name(), u"Music"_s);
    // Row 0 carried the active mark after the first import. It must lose it when Music is
    // selected, without the row itself being replaced.
    EXPECT_FALSE(viewModel.accounts()->index(0).data(AccountListModel::activeRole).toBool());
    importAs(u"Work"_s);
    EXPECT_FALSE(viewModel.canImport());

    // At three accounts the request must end in a notice and no dialog. Neither check waits, so
    // the refusal has to happen within the call to `importAccount`.
    const qsizetype shown = dialogsShown.size();
    viewModel.importAccount({});
    EXPECT_EQ(dialogsShown.size(), shown) << "a fourth import was offered";
    EXPECT_EQ(notices.last(), u"error: Sign out of an account before adding another one."_s);
}

// The screen offered a third account, and another was stored while its dialog was open: the store
// refuses the fourth, and says so in every language.
TEST_F(CookieManagerTest, AnAccountStoredWhileTheDialogIsOpenMeetsTheLimit) {
    importAs(u"Personal"_s);
    importAs(u"Music"_s);
    // Travel's dialog is requested with two accounts stored, so the screen allows it. This then
    // stores Work directly and waits for it, which brings the store to three before Travel's form
    // is submitted as the fourth.
    whileOpen = [this] {
        const QDateTime now = QDateTime::currentDateTime();
        await(_cookies->addCookie(CookieItem(u"work"_s, u"Work"_s, u"x"_s, now, now)));
    };
    importAs(u"Travel"_s);
    const QString refused = u"You can save up to 3 YouTube accounts."_s;
    EXPECT_EQ(notices.last(), u"error: "_s + refused);
    EXPECT_EQ(viewModel.count(), 3);
    EXPECT_EQ(idOf(u"Travel"_s), QString());
    // Each of the seven columns stands for one language. A translation equal to the English text
    // counts as missing.
    for (int column = 0; column < 7; ++column) {
        const QString code = translation_tables::languageOf(column);
        EXPECT_NE(AppLocalizations(QLocale(code)).translate(refused), refused) << code.toStdString();
    }
}

TEST_F(CookieManagerTest, TheFormChecksTheLabelAndTheFile) {
    // This one account serves two purposes: its name is the clash for the duplicate case, and its
    // id is the target of the refresh below.
    await(_cookies->addCookie(
        CookieItem(u"a"_s, u"Personal"_s, u"x"_s, QDateTime::currentDateTime(), QDateTime::currentDateTime())));
    ImportAccountForm check;
    check.setFileDialogs(&_dialogs);
    check.setCookies(_cookies.get());

    struct Case {
        QString label;
        bool withFile;
        QString error;
    };
    // Each case has a single thing wrong, so the message can come from one check only: a label of
    // three spaces counts as blank, PERSONAL clashes with Personal whatever the case, and Music is
    // a good name without a file.
    for (const Case& test : {Case{u"   "_s, true, u"Enter a short name for this account."_s},
                             Case{u"PERSONAL"_s, true, u"An account with this name already exists."_s},
                             Case{u"Music"_s, false, u"Choose and verify a Netscape cookies.txt file."_s}}) {
        // A new form each time keeps a file or an error of one case from reaching the next.
        ImportAccountForm form;
        form.setFileDialogs(&_dialogs);
        form.setCookies(_cookies.get());
        if (test.withFile) {
            _dialogs.chosen = cookieFixture(u"youtube_cookies.txt"_s);
            await(form.pickFile());
        }
        form.setLabel(test.label);
        EXPECT_FALSE(form.submit()) << test.label;
        EXPECT_EQ(form.error(), test.error) << test.label;
    }
    // Refreshing an account under its own name is allowed; the label starts as that name.
    ImportAccountForm refresh;
    refresh.setFileDialogs(&_dialogs);
    refresh.setCookies(_cookies.get());
    refresh.setReplacingId(u"a"_s);
    EXPECT_TRUE(refresh.refreshing());
    EXPECT_EQ(refresh.label(), u"Personal"_s);
    _dialogs.chosen = cookieFixture(u"youtube_cookies.txt"_s);
    await(refresh.pickFile());
    // The label is still the stored name, so this passes only if the duplicate check leaves out
    // the account being replaced.
    EXPECT_TRUE(refresh.submit()) << refresh.error();
    // The result keeps the old id, which is how the store can tell a refresh from a new account.
    EXPECT_EQ(refresh.result()->id(), u"a"_s);

    // A label that is too long is cut when it is set, not refused on submit: 60 letters go in and
    // 40 stay.
    check.setLabel(QString(60, u'x'));
    EXPECT_EQ(check.label().size(), 40);
}

// The label keeps 40 characters as the user sees them, whatever their UTF-16 length.
TEST_F(CookieManagerTest, TheLabelLimitCountsCharactersNotUtf16Units) {
    const QString emoji = u"\U0001F3B5"_s;  // two UTF-16 units
    const QString accented = u"e\u0301"_s;  // a letter and its combining accent
    // The emoji and the accented letter both take two UTF-16 units. 41 of either are 82 units, of
    // which 80 must stay; a cut at 40 units would leave only 20 characters.
    for (const QString& character : {u"x"_s, emoji, accented}) {
        ImportAccountForm form;
        // One below the limit must pass untouched: 39 emoji are 78 units but count as 39.
        form.setLabel(character.repeated(39));
        EXPECT_EQ(form.labelLength(), 39);
        form.setLabel(character.repeated(41));
        EXPECT_EQ(form.label(), character.repeated(40)) << character.size();
        EXPECT_EQ(form.labelLength(), 40);
    }
}

TEST_F(CookieManagerTest, PickingRealCookieFilesAcceptsGoodOnesAndExplainsBadOnes) {
    struct Case {
        QString file;
        QString error;  // empty: accepted
    };
    // Both header styles are accepted. The three bad files each fail a different check, on the
    // site, the encoding and the first line, and must give that check's own message.
    for (const Case& test :
         {Case{u"youtube_cookies.txt"_s, {}}, Case{u"http_header_cookies.txt"_s, {}},
          Case{u"other_site_cookies.txt"_s, u"This file does not contain YouTube or Google cookies."_s},
          Case{u"not_utf8_cookies.txt"_s, u"The cookie file must be valid UTF-8 text."_s},
          Case{u"not_netscape.txt"_s, u"The first line must identify a Netscape HTTP Cookie File."_s}}) {
        ImportAccountForm form;
        form.setFileDialogs(&_dialogs);
        _dialogs.chosen = cookieFixture(test.file);
        await(form.pickFile());
        // The busy state has to end after a refused file too, not only after a good one.
        EXPECT_FALSE(form.picking());
        EXPECT_EQ(form.error(), test.error) << test.file;
        EXPECT_EQ(form.fileAccepted(), test.error.isEmpty()) << test.file;
        // On a form that has accepted nothing yet, a refused file must not leave its name behind.
        EXPECT_EQ(form.fileName(), test.error.isEmpty() ? test.file : QString()) << test.file;
    }

    // A file far larger than any cookie export is refused before it is read.
    const QString huge = _appData.path(u"huge_cookies.txt"_s);
    QByteArray padded = test_support::readFile(cookieFixture(u"youtube_cookies.txt"_s));
    // Fills the file to exactly one byte over the limit, the smallest size that must be refused. A
    // start of 1,000 bytes would get the limit plus 1, minus 1,000. As the start is a good cookie
    // file, the size is the reason under test.
    padded += QByteArray(ImportAccountForm::maxCookieFileBytes + 1 - padded.size(), '#');
    test_support::writeFile(huge, padded);
    ImportAccountForm hugeForm;
    hugeForm.setFileDialogs(&_dialogs);
    _dialogs.chosen = huge;
    await(hugeForm.pickFile());
    EXPECT_EQ(hugeForm.error(), u"The cookie file is larger than 16 MB, so it was not read."_s);
    EXPECT_FALSE(hugeForm.fileAccepted());

    // A FIFO, here fed a good cookie file by another program, reports no size and could be fed
    // without end: it is never read.
    const QString fifo = _appData.path(u"cookies_fifo.txt"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess writer;
    // The shell takes the two arguments after the script as `$0` and `$1`, so the paths are never
    // parsed as script text. Opening a FIFO for writing blocks until something opens it for
    // reading, so the writer can wait here while the form decides.
    writer.start(u"sh"_s, {u"-c"_s, u"cat \"$1\" > \"$0\""_s, fifo, cookieFixture(u"youtube_cookies.txt"_s)});
    ASSERT_TRUE(writer.waitForStarted());
    ImportAccountForm fifoForm;
    fifoForm.setFileDialogs(&_dialogs);
    _dialogs.chosen = fifo;
    await(fifoForm.pickFile());
    EXPECT_EQ(fifoForm.error(), u"Could not read cookies_fifo.txt: it is not a regular file"_s);
    EXPECT_FALSE(fifoForm.fileAccepted());
    // Since the form does not read the FIFO, the writer may still be blocked on it and would not
    // end by itself. It is killed, then waited for so that the process is gone before `writer` is
    // destroyed.
    writer.kill();
    writer.waitForFinished();

    // A good file, then a bad one: the bad one's message, the good one still accepted.
    ImportAccountForm form;
    form.setFileDialogs(&_dialogs);
    _dialogs.chosen = cookieFixture(u"youtube_cookies.txt"_s);
    await(form.pickFile());
    _dialogs.chosen = cookieFixture(u"other_site_cookies.txt"_s);
    await(form.pickFile());
    // The error belongs to the latest pick, while the accepted state and the file name belong to
    // the last good one, so a form can show an error and still hold a usable file.
    EXPECT_EQ(form.error(), u"This file does not contain YouTube or Google cookies."_s);
    EXPECT_TRUE(form.fileAccepted());
    EXPECT_EQ(form.fileName(), u"youtube_cookies.txt"_s);
    // Cancelling the picker changes nothing.
    _dialogs.chosen.reset();
    await(form.pickFile());
    EXPECT_TRUE(form.fileAccepted());
    // The message of the refused file before it is cleared by the cancelled pick; only the
    // accepted file is carried over.
    EXPECT_TRUE(form.error().isEmpty());
}

TEST_F(CookieManagerTest, RefreshingKeepsTheAccountAndMakesItActive) {
    importAs(u"Personal"_s);
    importAs(u"Music"_s);
    // Taken as a copy before the refresh, to compare with afterwards. Music is the active account
    // here, so the refresh also has to move the selection to Personal.
    const CookieItem before = *CookieItem::findById(_cookies->state().cookies(), idOf(u"Personal"_s));
    // The null label keeps the form's prefilled name, and the second file begins differently from
    // the first, so replaced content can be recognised.
    answer = Answer{QString(), u"http_header_cookies.txt"_s};
    viewModel.importAccount(before.id());
    ASSERT_TRUE(waitUntil([&] { return notices.last().contains(u"refreshed"_s); }));
    EXPECT_EQ(notices.last(), u"ok: Personal was refreshed and activated."_s);
    const CookieItem after = *_cookies->state().selectedCookie();
    EXPECT_EQ(after.id(), before.id());
    EXPECT_EQ(after.createdAt(), before.createdAt());
    // Not strictly greater, because both times may fall within the same clock tick.
    EXPECT_GE(after.updatedAt(), before.updatedAt());
    EXPECT_TRUE(after.content().startsWith(u"# HTTP Cookie File"_s));
    // The refresh replaced an entry; a count of three would mean it was added as a new account.
    EXPECT_EQ(viewModel.count(), 2);
}

TEST_F(CookieManagerTest, ACancelledDialogStoresNothing) {
    answer.reset();
    viewModel.importAccount({});
    // There is no event to wait for when nothing should happen, so pending work gets one chance to
    // run before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogsShown.size(), 1);
    EXPECT_EQ(viewModel.count(), 0);
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(CookieManagerTest, SwitchingSigningOutAndTurningOff) {
    importAs(u"Personal"_s);
    importAs(u"Music"_s);
    viewModel.switchTo(idOf(u"Personal"_s));
    ASSERT_TRUE(waitUntil([&] { return _cookies->state().selectedCookie()->name() == u"Personal"_s; }));

    QStringList asked;
    bool confirm = false;
    // Replies from inside the signal. `confirm` is captured by reference, so changing it below
    // turns the same handler from cancel to confirm.
    QObject::connect(&viewModel, &CookieManagerViewModel::signOutConfirmationRequested, [&](const QString& name) {
        asked << name;
        viewModel.answerSignOut(confirm);
    });
    viewModel.signOut(idOf(u"Personal"_s));
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, QStringList{u"Personal"_s});
    EXPECT_EQ(viewModel.count(), 2) << "a cancelled sign-out removed the account";

    confirm = true;
    viewModel.signOut(idOf(u"Personal"_s));
    ASSERT_TRUE(waitUntil([&] { return viewModel.count() == 1; }));
    EXPECT_EQ(notices.last(), u"ok: Personal was removed from Tavrane."_s);
    // Music is still stored but must not be selected in its place; signing out of the active
    // account leaves none active.
    EXPECT_FALSE(viewModel.hasActiveAccount()) << "the removed account was the active one";

    viewModel.switchTo(idOf(u"Music"_s));
    ASSERT_TRUE(waitUntil([&] { return viewModel.hasActiveAccount(); }));
    viewModel.disable();
    ASSERT_TRUE(waitUntil([&] { return !viewModel.hasActiveAccount(); }));
    // Turning off clears the selection only; Music stays stored and can be switched to again.
    EXPECT_EQ(viewModel.count(), 1);
}

// The account index cannot be written (a folder stands where it goes, as a full disk refuses
// the file): every change says so and the screen keeps what was stored.
TEST_F(CookieManagerTest, AChangeThatCannotBeStoredIsReportedAndTheScreenKeepsWhatWasStored) {
    importAs(u"Personal"_s);
    importAs(u"Music"_s);
    const QString index = QDir(AppFolders::applicationSupportFolder()).filePath(u"cookies/cookies_index.json"_s);
    // The removal succeeds only if the file was really at this path, so it also proves that the
    // folder made next stands where the store writes.
    ASSERT_TRUE(QFile::remove(index));
    ASSERT_TRUE(QDir().mkpath(index));
    const QString failed = u"error: "_s + CookieStorageService::unsavedChangeMessage();
    bool confirm = true;
    QObject::connect(&viewModel, &CookieManagerViewModel::signOutConfirmationRequested,
                     [&](const QString&) { viewModel.answerSignOut(confirm); });
    // Every change must be undone completely, as the next one starts from the same two accounts
    // with Music active. Switching aims at Personal, the inactive one, and signing out at Music,
    // the active one, so a change that slipped through would show in the selection.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"import", [&] { importAs(u"Third"_s); }},
        {"switch", [&] { viewModel.switchTo(idOf(u"Personal"_s)); }},
        {"turn off", [&] { viewModel.disable(); }},
        {"sign out", [&] { viewModel.signOut(idOf(u"Music"_s)); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // Taken before the change, because the import waits for its own notice; the wait below
        // then finds it already there.
        const qsizetype before = notices.size();
        change();
        ASSERT_TRUE(waitUntil([&] { return notices.size() > before; }));
        EXPECT_EQ(notices.last(), failed);
        EXPECT_EQ(viewModel.count(), 2);
        EXPECT_EQ(_cookies->state().selectedCookie()->name(), u"Music"_s);
    }
}

TEST_F(CookieManagerTest, TheHelpPagesOpenTheirConfiguredAddresses) {
    YouTubeAccountLinks links;
    links.signIn = QUrl(u"http://127.0.0.1:9/signin"_s);
    links.guide = QUrl(u"http://127.0.0.1:9/guide"_s);
    links.youTubeWebHost = u"yt.test"_s;
    viewModel.setLinks(links);
    QList<QUrl> opened;
    bool opens = true;
    // Replaces the real browser: addresses are recorded rather than visited, and `opens` decides
    // whether the opener reports success.
    viewModel.setUrlOpener([&](const QUrl& address) {
        opened << address;
        return opens;
    });
    viewModel.openSignInPage();
    viewModel.openGuide();
    EXPECT_EQ(opened, (QList<QUrl>{links.signIn, links.guide}));
    EXPECT_TRUE(notices.isEmpty());
    // The host given in the links is written into the instruction, so the text follows the
    // configuration.
    EXPECT_EQ(viewModel.robotsStepText(),
              u"In the same tab open yt.test/robots.txt, then export only YouTube cookies in Netscape format."_s);

    opens = false;
    viewModel.openGuide();
    // Two addresses came from the successful calls above, and this single failing call adds two
    // more before the notice is given.
    EXPECT_EQ(opened.size(), 4) << "the browser is asked twice";
    EXPECT_EQ(notices.last(), u"error: Could not open the browser."_s);

    // The defaults are real addresses.
    const YouTubeAccountLinks defaults;
    EXPECT_EQ(defaults.signIn.host(), u"accounts.google.com"_s);
    EXPECT_EQ(defaults.guide.host(), u"github.com"_s);
    // With the real host the step is the catalogue's own text, which every language translates.
    viewModel.setLinks(defaults);
    const QString step = viewModel.robotsStepText();
    // The text built from the default host has to match a table entry exactly, since the whole
    // sentence is the key for its translation.
    EXPECT_TRUE(translation_tables::workflowTable().contains(step)) << step.toStdString();
    EXPECT_EQ(
        AppLocalizations(QLocale(u"de"_s)).translate(step),
        u"Öffnen Sie im selben Tab www.youtube.com/robots.txt und exportieren Sie dann nur die YouTube-Cookies im Netscape-Format."_s);
}

// The list follows any new order of the accounts (the store may hand them back reordered), with
// accounts coming and going at the same time: the rows end as the state, one row per account.
TEST(AccountListModel, FollowsEveryNewOrderOfTheAccounts) {
    // Every letter becomes one account's id and the last letter is the active one: CAB gives C, A,
    // B with B active. An empty string gives no accounts and no selection, as there is no last
    // letter to take.
    const auto state = [](const QString& ids) {
        QList<CookieItem> cookies;
        for (const QChar id : ids) {
            const QDateTime when = QDateTime::currentDateTime();
            cookies << CookieItem(QString(id), u"Account "_s + id, u"x"_s, when, when);
        }
        return CookieState(cookies, ids.isEmpty() ? std::nullopt : std::optional(QString(ids.back())));
    };
    // The steps cover a swap, rotations, and mixed changes: from ABC to DCA, B leaves, D arrives
    // and A and C trade places. The last sequence empties the list and fills it again.
    const QList<QStringList> sequences{{u"AB"_s, u"BA"_s},
                                       {u"ABC"_s, u"CAB"_s, u"BCA"_s, u"ACB"_s},
                                       {u"ABC"_s, u"DCA"_s, u"AD"_s},
                                       {u"A"_s, u""_s, u"BA"_s}};
    for (const QStringList& sequence : sequences) {
        // One model lives through a whole sequence, so each state is applied on top of the rows
        // left by the one before.
        AccountListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        for (const QString& ids : sequence) {
            model.setState(state(ids));
            QString shown;
            for (int row = 0; row < model.rowCount(); ++row) {
                shown += model.index(row).data(AccountListModel::accountIdRole).toString();
                // The state selects its last id, so exactly the last row may be marked active,
                // even when that account has moved.
                EXPECT_EQ(model.index(row).data(AccountListModel::activeRole).toBool(), row == model.rowCount() - 1);
            }
            EXPECT_EQ(shown, ids) << sequence.join(u" -> "_s).toStdString();
        }
    }
}

}  // namespace
