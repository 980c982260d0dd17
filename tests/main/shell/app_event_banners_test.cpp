// The application-wide banners: which changes of the download list and of the update state they
// announce and how, the install that asks before it ends running downloads, the sign-in dialog
// that leads to the accounts screen, and the notice of a yt-dlp too old for some options.

#include "shell_fixture.h"

#include "controls/notifications/app_notification_center.h"
#include "main/shell/event_banner_texts.h"
#include "support/await.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test_support::await;
using test_support::waitUntil;

namespace {

// Checks the banner texts first as plain functions of items and states, then the whole path in a
// started shell. There a database write or a report reaches _banners, which shows a banner or
// emits a request that the test answers. The order counts: start(), then setContext with the
// banner area, then the change, because without a context nothing is shown. Results arrive later
// and are waited for, while an absence is checked after the events or the next frame have passed.
DownloadItem item(qint64 id, const QString& title, DownloadStatus status, std::optional<QString> error = std::nullopt) {
    DownloadItem::Fields fields;
    fields.id = id;
    fields.title = title;
    fields.status = status;
    fields.errorMessage = std::move(error);
    fields.createdAt = QDateTime::currentDateTime();
    return DownloadItem(fields);
}

// No banner gives an empty list, which differs from a banner with two empty texts, so one
// comparison covers both presence and wording.
QStringList texts(const std::optional<AppNotification>& banner) {
    return banner ? QStringList{banner->title, banner->message} : QStringList{};
}

TEST(EventBannerTexts, OneBannerForTheFirstGroupInPriorityOrder) {
    using event_banner_texts::downloadBanner;
    // The failure wins although the completed item stands first: the group decides, not the place
    // in the list.
    EXPECT_EQ(texts(downloadBanner({item(1, u"A"_s, DownloadStatus::completed),
                                    item(2, u"B"_s, DownloadStatus::failed, u"No space left"_s)})),
              (QStringList{u"Download failed"_s, u"No space left"_s}));
    // Without an error message, the title takes its place as the message.
    EXPECT_EQ(texts(downloadBanner({item(2, u"B"_s, DownloadStatus::failed)})),
              (QStringList{u"Download failed"_s, u"B"_s}));
    // From two items on, the count goes into the title and no single download is named.
    EXPECT_EQ(texts(downloadBanner({item(1, u"A"_s, DownloadStatus::failed), item(2, u"B"_s, DownloadStatus::failed)})),
              (QStringList{u"2 downloads failed"_s, u"Open Downloads to review what needs attention."_s}));
    EXPECT_EQ(
        texts(downloadBanner({item(1, u"A"_s, DownloadStatus::completed), item(2, u"B"_s, DownloadStatus::completed),
                              item(3, u"C"_s, DownloadStatus::completed)})),
        (QStringList{u"3 downloads are ready"_s, u"All completed files are available in Downloads/Tavrane."_s}));
    EXPECT_EQ(texts(downloadBanner({item(1, u"A"_s, DownloadStatus::downloading)})),
              (QStringList{u"Download started"_s, u"A"_s}));
    EXPECT_EQ(texts(downloadBanner(
                  {item(1, u"A"_s, DownloadStatus::downloading), item(2, u"B"_s, DownloadStatus::downloading)})),
              (QStringList{u"2 downloads started"_s, u"Progress continues in the background."_s}));
    // Cancelled downloads differ from the other groups: the title stays the same for several, and
    // the count moves into the message.
    EXPECT_EQ(
        texts(downloadBanner({item(1, u"A"_s, DownloadStatus::cancelled), item(2, u"B"_s, DownloadStatus::cancelled)})),
        (QStringList{u"Download cancelled"_s, u"2 downloads were cancelled."_s}));
    // Processing and pending belong to no group, so a change to either raises no banner.
    EXPECT_EQ(
        texts(downloadBanner({item(1, u"A"_s, DownloadStatus::processing), item(2, u"B"_s, DownloadStatus::pending)})),
        QStringList{});
    EXPECT_EQ(downloadBanner({item(1, u"A"_s, DownloadStatus::failed)})->kind, AppNotificationKind::error);
}

// A download's title is shown as the user has it; the program's own messages are translated.
TEST(EventBannerTexts, TitlesAreShownAsTheyAre) {
    using event_banner_texts::downloadBanner;
    // The flag is true just where the message is the download's own title. An error message or a
    // text with a count takes its place in the other cases, and the flag is then false. A title
    // like Home could also be a word of the interface, which is why it must be marked.
    const QList<std::pair<QList<DownloadItem>, bool>> cases{
        {{item(1, u"Home"_s, DownloadStatus::failed)}, true},
        {{item(1, u"Home"_s, DownloadStatus::failed, u"No space left"_s)}, false},
        {{item(1, u"Home"_s, DownloadStatus::completed)}, true},
        {{item(1, u"Home"_s, DownloadStatus::downloading)}, true},
        {{item(1, u"Home"_s, DownloadStatus::cancelled)}, true},
        {{item(1, u"Home"_s, DownloadStatus::cancelled), item(2, u"B"_s, DownloadStatus::cancelled)}, false},
        {{item(1, u"Home"_s, DownloadStatus::completed), item(2, u"B"_s, DownloadStatus::completed)}, false},
    };
    for (const auto& [items, asIs] : cases) {
        const std::optional<AppNotification> banner = downloadBanner(items);
        // The banner is dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(banner);
        EXPECT_EQ(banner->messageAsIs, asIs) << banner->title.toStdString() << ": " << banner->message.toStdString();
    }
}

TEST(EventBannerTexts, OnlyItemsKnownBeforeWithAnotherStatusCount) {
    // All three items are downloading now, so only the comparison with the earlier map can tell
    // them apart: 3 is not in it, 2 had the same status, and 1 was pending and is the one left.
    const QHash<qint64, DownloadStatus> before{{1, DownloadStatus::pending}, {2, DownloadStatus::downloading}};
    const QList<DownloadItem> changed = event_banner_texts::itemsWithChangedStatus(
        before, {item(3, u"new"_s, DownloadStatus::downloading), item(2, u"same"_s, DownloadStatus::downloading),
                 item(1, u"moved"_s, DownloadStatus::downloading)});
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.first().title(), u"moved"_s);
}

TEST(EventBannerTexts, UpdateBanners) {
    using event_banner_texts::updateBanner;
    AppUpdateState idle;
    AppUpdateState downloading = idle;
    downloading.stage = AppUpdateStage::downloading;
    EXPECT_EQ(texts(updateBanner(idle, downloading)),
              (QStringList{u"Downloading Tavrane update"_s, u"The update continues safely in the background."_s}));
    // The banner comes from the step between two states, so staying in a stage announces nothing.
    EXPECT_FALSE(updateBanner(downloading, downloading));

    AppUpdateState available = idle;
    available.stage = AppUpdateStage::available;
    // An available update is announced only while background downloads are off; with them on, the
    // same step stays silent.
    available.backgroundDownloads = false;
    // No release is set, so the version is empty and leaves two spaces in the title.
    EXPECT_EQ(updateBanner(idle, available)->title, u"Tavrane  is available"_s) << "no release known";
    available.backgroundDownloads = true;
    EXPECT_FALSE(updateBanner(idle, available));

    AppUpdateState failed = idle;
    failed.stage = AppUpdateStage::error;
    failed.message = u"The download was interrupted."_s;
    EXPECT_EQ(texts(updateBanner(idle, failed)),
              (QStringList{u"Update needs attention"_s, u"The download was interrupted."_s}));
    EXPECT_EQ(updateBanner(idle, failed)->actionLabel, u"Open update settings"_s);
    EXPECT_FALSE(updateBanner(failed, failed)) << "the same error twice";
    // The stage stays at error but the message changes, which is enough for a new banner. With no
    // message, a fixed text is used.
    AppUpdateState silent = failed;
    silent.message.reset();
    EXPECT_EQ(updateBanner(failed, silent)->message, u"The update could not be prepared."_s);
}

class AppEventBannersTest : public ShellFixture {};

TEST_F(AppEventBannersTest, StatusChangesBecomeOneBannerNewItemsAndProgressNone) {
    start();
    _banners->setContext(bannerArea());
    const DownloadItem first = download(u"First clip"_s, DownloadStatus::pending);
    const DownloadItem second = download(u"Second clip"_s, DownloadStatus::pending);
    // Lets the changes from the two additions arrive, so that an empty banner means they were
    // passed over and not that they are still on their way.
    QCoreApplication::processEvents();
    EXPECT_TRUE(shownBanner().isEmpty()) << "a download added to the queue raised a banner";

    setStatus(first, DownloadStatus::downloading);
    ASSERT_TRUE(waitUntil([&] { return !shownBanner().isEmpty(); }));
    EXPECT_EQ(shownBanner(), (QStringList{u"Download started"_s, u"First clip"_s, u"View downloads"_s}));

    // Each database write lands in a pass of its own, so the changes are told one after the
    // other (which of several changes in one pass wins is the texts' test above).
    await(_root->downloads()->updateDownload(second.copyWith({.status = DownloadStatus::completed})));
    // value() gives an empty string when no banner is up, so the condition can be polled at any
    // moment.
    ASSERT_TRUE(waitUntil([&] { return shownBanner().value(1) == u"Second clip"_s; }));
    DownloadItem::Changes failed;
    failed.status = DownloadStatus::failed;
    failed.errorMessage = u"Network unreachable"_s;
    // This copy dates from before the download began, but its old pending status is replaced by
    // failed, so the step seen is from downloading to failed.
    await(_root->downloads()->updateDownload(first.copyWith(failed)));
    ASSERT_TRUE(waitUntil([&] { return shownBanner().value(0) == u"Download failed"_s; }));
    EXPECT_EQ(shownBanner().value(1), u"Network unreachable"_s);
}

TEST_F(AppEventBannersTest, NothingIsToldBeforeTheInterfaceIsReady) {
    start();
    const DownloadItem first = download(u"First clip"_s, DownloadStatus::pending);
    // The context is deliberately never set in this test. A step from pending to completed raises
    // a banner once there is one, as the test above shows.
    setStatus(first, DownloadStatus::completed);
    passNextFrame();
    EXPECT_TRUE(shownBanner().isEmpty());
}

TEST_F(AppEventBannersTest, TheInstallAsksFirstWhileDownloadsRunAndStopsThemCleanly) {
    _updates.offered =
        AppRelease{u"2.0.0"_s, u"v2.0.0"_s, u"Tavrane-2.0.0.zip"_s, u"http://127.0.0.1:9/p.zip"_s, 0, {}};
    start();
    _banners->setContext(bannerArea());
    const DownloadItem running = await(_root->downloads()->enqueueDownload(fresh(u"running"_s), {}));
    // The question is asked only for running downloads, so the install must not begin before this
    // one has started.
    ASSERT_TRUE(waitUntil([&] { return listed(*running.id())->status() == DownloadStatus::downloading; }));

    // Captured by reference, so the one handler below declines on the first round and agrees on
    // the second.
    bool install = false;
    QList<int> asked;
    QObject::connect(_banners.get(), &AppEventBanners::installConfirmationRequested, _banners.get(), [&](int count) {
        asked << count;
        // Answered from within the signal, so openUpdateAndInstall can finish while the test
        // awaits it.
        _banners->answerInstallConfirmation(install);
    });
    await(_banners->openUpdateAndInstall(), 10s);
    EXPECT_EQ(asked, QList<int>{1});
    EXPECT_EQ(_updates.installs, 0) << "the install ended a running download without asking";
    EXPECT_EQ(listed(*running.id())->status(), DownloadStatus::downloading);
    // Declining keeps the package ready, so the second round can go straight on to the install.
    EXPECT_EQ(_root->appUpdate()->stage(), AppUpdateStage::ready);

    install = true;
    await(_banners->openUpdateAndInstall(), 10s);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(_updates.installs, 1);
    // The engine is told to cancel the download, yet its status ends as failed and not as
    // cancelled, since the user did not cancel it.
    EXPECT_EQ(_engine.cancelled, QList<qint64>{*running.id()});
    EXPECT_EQ(listed(*running.id())->status(), DownloadStatus::failed);
}

// The install that ended the running download for the installer fails to start it (the
// installer is missing): the program goes on, so the download runs again, and so does one
// queued later.
TEST_F(AppEventBannersTest, AFailedInstallGivesTheStoppedDownloadsBack) {
    _updates.offered =
        AppRelease{u"2.0.0"_s, u"v2.0.0"_s, u"Tavrane-2.0.0.zip"_s, u"http://127.0.0.1:9/p.zip"_s, 0, {}};
    // Makes the install fail after the confirmation, when the running download has already been
    // stopped.
    _updates.installerMissing = true;
    start();
    _banners->setContext(bannerArea());
    const DownloadItem running = await(_root->downloads()->enqueueDownload(fresh(u"running"_s), {}));
    ASSERT_TRUE(waitUntil([&] { return listed(*running.id())->status() == DownloadStatus::downloading; }));
    QObject::connect(_banners.get(), &AppEventBanners::installConfirmationRequested, _banners.get(),
                     [&](int) { _banners->answerInstallConfirmation(true); });

    await(_banners->openUpdateAndInstall(), 10s);
    // The attempt is counted even though the installer does not start; the error stage tells the
    // failure.
    EXPECT_EQ(_updates.installs, 1);
    EXPECT_EQ(_root->appUpdate()->stage(), AppUpdateStage::error);
    ASSERT_TRUE(waitUntil([&] { return _engine.started.size() == 2; })) << "the stopped download did not run again";
    // The same id twice: the first start, then the one after the failed install.
    EXPECT_EQ(_engine.started, (QList<qint64>{*running.id(), *running.id()}));
    ASSERT_TRUE(waitUntil([&] { return listed(*running.id())->status() == DownloadStatus::downloading; }));

    const DownloadItem later = await(_root->downloads()->enqueueDownload(fresh(u"later"_s), {}));
    // With the first download cancelled, the third start must be the later one's, which shows that
    // the queue takes up work again after the failed install.
    await(_root->downloads()->cancelDownload(*listed(*running.id())));
    ASSERT_TRUE(waitUntil([&] { return _engine.started.size() == 3; }));
    EXPECT_EQ(_engine.started.last(), *later.id());
}

TEST_F(AppEventBannersTest, AnUpdateReadyIsAnnouncedOncePerVersion) {
    _updates.offered =
        AppRelease{u"2.0.0"_s, u"v2.0.0"_s, u"Tavrane-2.0.0.zip"_s, u"http://127.0.0.1:9/p.zip"_s, 0, {}};
    start();
    _banners->setContext(bannerArea());
    // The check alone leads to a ready package here: the download follows without a further call.
    await(_root->appUpdate()->checkForUpdates(true), 10s);
    ASSERT_TRUE(waitUntil([&] { return shownBanner().value(0) == u"Tavrane 2.0.0 is ready"_s; }));
    EXPECT_EQ(shownBanner(), (QStringList{u"Tavrane 2.0.0 is ready"_s,
                                          u"The update is downloaded and ready to install."_s, u"Install update"_s}));
    // Covers the first announcement. Without this, the old banner could still be up at the end and
    // look like a second announcement.
    AppNotificationCenter::instance()->show(bannerArea(), {u"other"_s, u"Other"_s});
    const std::optional<QString> firstPackage = _root->appUpdate()->state().packagePath;
    // A new asset name under the same version gives a new package path, so the update becomes
    // ready again while the version stays 2.0.0.
    _updates.offered->assetName = u"Tavrane-2.0.0-b.zip"_s;
    await(_root->appUpdate()->checkForUpdates(true), 10s);
    // Its announcement would come in the frame after the new package is ready.
    ASSERT_TRUE(waitUntil(
        [&] {
            const AppUpdateState state = _root->appUpdate()->state();
            // The stage is ready from the first round already, so only the changed path proves
            // that the second package has arrived.
            return state.stage == AppUpdateStage::ready && state.packagePath != firstPackage;
        },
        10s));
    passNextFrame();
    EXPECT_FALSE(shownBanner().value(0).endsWith(u" is ready"_s)) << "the same version was announced twice";
}

TEST_F(AppEventBannersTest, TheSignInDialogLeadsToTheAccountsScreenAndConfirmsTheAccount) {
    start();
    _banners->setContext(bannerArea());
    QStringList requested;
    QObject::connect(_banners.get(), &AppEventBanners::signInDialogRequested, _banners.get(),
                     [&](const QString& message) { requested << message; });

    // Reported before the interface is ready: not shown, kept.
    _banners->setContext(nullptr);
    _root->youTubeAuthIssue()->report(u"Sign in to confirm you're not a bot"_s);
    passNextFrame();
    EXPECT_TRUE(requested.isEmpty());
    EXPECT_TRUE(_root->youTubeAuthIssue()->hasIssue());

    _banners->setContext(bannerArea());
    // Reported anew with a context in place; this time the dialog is requested and takes the issue
    // over.
    _root->youTubeAuthIssue()->report(u"Sign in to confirm you're not a bot"_s);
    ASSERT_TRUE(waitUntil([&] { return requested.size() == 1; }));
    EXPECT_FALSE(_root->youTubeAuthIssue()->hasIssue()) << "the issue stays after the dialog took it";
    // The dialog has not been answered yet and so counts as open, which holds back a request for
    // this new issue.
    _root->youTubeAuthIssue()->report(u"again while open"_s);
    passNextFrame();
    EXPECT_EQ(requested.size(), 1) << "a second dialog opened over the first";

    // Agreeing pushes the accounts page onto the router; the wait below makes sure it is there
    // before it is popped.
    _banners->answerSignInDialog(true);
    ASSERT_TRUE(waitUntil([&] { return _root->router()->pushedLocations().size() == 1; }));
    EXPECT_EQ(_root->router()->pageTypeOf(_root->router()->pushedLocations().first()), u"CookieManagerPage"_s);
    // The account is added while the page is open, so that on return there is one to confirm by
    // name.
    await(_root->cookies()->addCookie(
        CookieItem(u"music"_s, u"Music"_s, u"text"_s, QDateTime::currentDateTime(), QDateTime::currentDateTime())));
    // Leaving the page is what brings the confirmation, so the pop has to come after the account
    // is stored.
    _root->router()->pop();
    ASSERT_TRUE(waitUntil([&] { return shownBanner().value(0) == u"YouTube account connected"_s; }));
    EXPECT_EQ(shownBanner().value(1), u"Music is active. Retry the YouTube link."_s);
    EXPECT_FALSE(_banners->signInDialogOpen());
}

TEST_F(AppEventBannersTest, AYtDlpTooOldForSomeOptionsLeadsToItsCard) {
    start();
    _banners->setContext(bannerArea());
    _root->ytDlpOptionGap()->report({u"2023.03.04"_s, {u"--js-runtimes"_s}});
    ASSERT_TRUE(waitUntil([&] { return shownBanner().value(0) == u"yt-dlp"_s; }));
    EXPECT_EQ(shownBanner(), (QStringList{u"yt-dlp"_s,
                                          u"yt-dlp 2023.03.04 is too old for some options, which were left out. "
                                          u"Update it in Settings."_s,
                                          u"Open"_s}));
    QQuickItem* banner = AppNotificationCenter::instance()->shownBanner();
    // Calls the notification's activate by name, as pressing the banner's action would. The result
    // of the call is not checked; the wait for the settings location shows that it worked.
    QMetaObject::invokeMethod(banner->property("notification").value<QObject*>(), "activate");
    EXPECT_TRUE(waitUntil([&] { return _root->router()->location() == u"/settings"_s; }));
    // The router looks for the card's section a little longer; a search begun after it ends after
    // it, so that none is left waiting when the test ends.
    await(_root->router()->openYtDlpEngineSettings());
}

}  // namespace
