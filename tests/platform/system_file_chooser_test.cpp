// The desktop's file chooser asked over the tests' private D-Bus session: a fake portal on its
// own connection takes OpenFile and SaveFile and answers as the user would, or is not there.

#include "platform/system_file_chooser.h"
#include "fake_file_chooser_portal.h"
#include "support/await.h"
#include "support/qt_printing.h"
#include "support/temp_app_data.h"

#include <QDBusArgument>
#include <QDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using test_support::await;
using test_support::waitUntil;
using Status = FileChooserAnswer::Status;

namespace {

// Drives SystemFileChooser against a fake portal and checks both what the portal was asked and
// what the caller gets back. A test calls startPortal, then chooseAnswering, which starts a
// request, waits until the portal has recorded it and runs the test's answer; the recorded call
// stays in _portal.calls for checks on its options. Tests of an unavailable chooser await it
// directly, since no request would reach the portal to be answered.
class FileChooserPortal : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "these tests run on a private session bus";
        _portalBus =
            std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"chooser"_s));
        ASSERT_TRUE(_portalBus->isConnected());
        _portal.setConnection(*_portalBus);
    }

    void TearDown() override {
        _portalBus->unregisterService(u"org.freedesktop.portal.Desktop"_s);
        _portalBus->unregisterObject(u"/org/freedesktop/portal/desktop"_s);
        QDBusConnection::disconnectFromBus(u"chooser"_s);
    }

    void startPortal() {
        // Properties are exported beside the slots because a portal interface publishes its
        // version as a D-Bus property, which one test lowers through chooserVersion.
        ASSERT_TRUE(_portalBus->registerObject(u"/org/freedesktop/portal/desktop"_s, &_portal,
                                               QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(_portalBus->registerService(u"org.freedesktop.portal.Desktop"_s));
    }

    // Asks the chooser and, once the portal has the request, answers it with `answer`.
    FileChooserAnswer chooseAnswering(const FileChooserRequest& request, const std::function<void()>& answer) {
        // Counting from the present size lets a test ask more than once: with one call already
        // recorded, the wait ends at the second.
        const qsizetype before = _portal.calls.size();
        // A QCoro task starts running when it is called, so the request goes out while the loop
        // below waits. Awaiting it here instead would block before the answer could be given.
        QCoro::Task<FileChooserAnswer> asked = SystemFileChooser::choose(request);
        EXPECT_TRUE(waitUntil([&] { return _portal.calls.size() > before; }));
        answer();
        return await(std::move(asked));
    }

    TempAppData _appData;
    std::unique_ptr<QDBusConnection> _portalBus;
    FakeFileChooserPortal _portal;
};

// The filters option "a(sa(us))" as (name, globs) pairs.
QList<std::pair<QString, QStringList>> filtersOf(const QVariant& option) {
    QList<std::pair<QString, QStringList>> filters;
    // QtDBus leaves a nested type it has no registration for as a QDBusArgument to be read by
    // hand. The const matters: it picks the overloads of beginStructure and endStructure that read
    // instead of write.
    const QDBusArgument argument = qvariant_cast<QDBusArgument>(option);
    argument.beginArray();
    // Each begin needs its end in the order of the signature, or the cursor stays inside the inner
    // container. An entry ("Data", [(0, "*.json")]) comes out as the pair "Data" and {"*.json"}.
    while (!argument.atEnd()) {
        QString name;
        QStringList globs;
        argument.beginStructure();
        argument >> name;
        argument.beginArray();
        while (!argument.atEnd()) {
            // Starts at 1, the portal's kind for a MIME type, so that the 0 expected below isn't
            // just the initial value.
            uint kind = 1;
            QString glob;
            argument.beginStructure();
            argument >> kind >> glob;
            argument.endStructure();
            EXPECT_EQ(kind, 0u) << "a glob";
            globs << glob;
        }
        argument.endArray();
        argument.endStructure();
        filters.append({name, globs});
    }
    argument.endArray();
    return filters;
}

TEST_F(FileChooserPortal, AFolderIsChosenThroughOpenFileStartingInTheCurrentFolder) {
    startPortal();
    const QString current = _appData.path(u"videos"_s);
    // The folder has to exist, because a missing start folder is left out of the request.
    ASSERT_TRUE(QDir().mkpath(current));
    const QString chosen = _appData.path(u"films"_s);
    // Response 0 means success, and the portal hands back file URIs, so the chooser has to turn
    // the URI into a local path again.
    const FileChooserAnswer answer =
        chooseAnswering({.kind = FileChooserRequest::Kind::folder,
                         .title = u"Dossier"_s,
                         .extensions = {},
                         .folder = current,
                         .suggestedName = {}},
                        [&] { _portal.respond(0, {QUrl::fromLocalFile(chosen).toString()}); });
    EXPECT_EQ(answer.status, Status::chosen);
    EXPECT_EQ(answer.path, chosen);

    const FakeFileChooserPortal::Call& call = _portal.calls.last();
    EXPECT_EQ(call.method, u"OpenFile"_s);
    EXPECT_EQ(call.title, u"Dossier"_s);
    EXPECT_TRUE(call.options.value(u"directory"_s).toBool());
    EXPECT_TRUE(call.options.value(u"modal"_s).toBool());
    // The portal takes the folder as a byte array ending in a zero byte, not as a string: "/tmp/a"
    // travels as seven bytes.
    EXPECT_EQ(call.options.value(u"current_folder"_s).toByteArray(), current.toUtf8() + '\0');
}

TEST_F(FileChooserPortal, ASaveOffersTheNameAndTheFilterAndACancelGivesNothing) {
    startPortal();
    // Response 1 is the portal's code for a user who cancelled; it comes without any URI.
    const FileChooserAnswer answer = chooseAnswering({.kind = FileChooserRequest::Kind::saveFile,
                                                      .title = u"Export"_s,
                                                      .extensions = {u"json"_s},
                                                      .folder = QDir::homePath(),
                                                      .suggestedName = u"backup.json"_s},
                                                     [&] { _portal.respond(1); });
    EXPECT_EQ(answer.status, Status::cancelled);

    const FakeFileChooserPortal::Call& call = _portal.calls.last();
    EXPECT_EQ(call.method, u"SaveFile"_s);
    EXPECT_EQ(call.options.value(u"current_name"_s).toString(), u"backup.json"_s);
    // For a save the key must be absent altogether, not merely false.
    EXPECT_FALSE(call.options.contains(u"directory"_s));
    const auto filters = filtersOf(call.options.value(u"filters"_s));
    ASSERT_EQ(filters.size(), 1);
    // The bare extension "json" becomes the glob "*.json". The filter's label is left unchecked
    // here.
    EXPECT_EQ(filters[0].second, QStringList{u"*.json"_s});
}

TEST_F(FileChooserPortal, AFileOpenedGivesItsPathAndAMissingStartFolderIsNotSent) {
    startPortal();
    const QString file = _appData.path(u"cookies.txt"_s);
    const FileChooserAnswer answer =
        chooseAnswering({.kind = FileChooserRequest::Kind::openFile,
                         .title = u"Cookies"_s,
                         .extensions = {u"txt"_s},
                         .folder = _appData.path(u"gone"_s),
                         .suggestedName = {}},
                        [&] { _portal.respond(0, {QUrl::fromLocalFile(file).toString()}); });
    EXPECT_EQ(answer.status, Status::chosen);
    EXPECT_EQ(answer.path, file);
    // The folder "gone" is not created by this test. The request still goes out and succeeds, only
    // without a start folder.
    EXPECT_FALSE(_portal.calls.last().options.contains(u"current_folder"_s));
}

TEST_F(FileChooserPortal, WithoutAPortalOrWithoutFoldersInItTheChooserIsUnavailable) {
    const FileChooserRequest folder{.kind = FileChooserRequest::Kind::folder,
                                    .title = u"Folder"_s,
                                    .extensions = {},
                                    .folder = {},
                                    .suggestedName = {}};
    EXPECT_EQ(await(SystemFileChooser::choose(folder)).status, Status::unavailable) << "no portal";

    // Set before the portal appears, so that no client can read the higher version first.
    _portal.chooserVersion = 2;
    startPortal();
    EXPECT_EQ(await(SystemFileChooser::choose(folder)).status, Status::unavailable) << "folders came with version 3";
    // An empty list shows the chooser gave up before sending OpenFile, rather than asking and
    // being refused.
    EXPECT_TRUE(_portal.calls.isEmpty());
}

TEST_F(FileChooserPortal, APortalThatLeavesWhileTheChooserIsOpenEndsTheWait) {
    startPortal();
    const FileChooserAnswer answer =
        chooseAnswering({.kind = FileChooserRequest::Kind::openFile,
                         .title = u"Any"_s,
                         .extensions = {},
                         .folder = {},
                         .suggestedName = {}},
                        [&] { _portalBus->unregisterService(u"org.freedesktop.portal.Desktop"_s); });
    // The name goes only after the request was recorded, so the chooser is already waiting for a
    // response that won't be sent. The fake's connection stays open; losing the name alone must
    // end the wait, and it counts as unavailable, not cancelled.
    EXPECT_EQ(answer.status, Status::unavailable);
}

}  // namespace
