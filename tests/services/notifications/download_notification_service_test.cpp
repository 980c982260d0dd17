// The download notification service over a recording backend: the toast of a finished download
// (tag, fixed texts, picture from the cover or the thumbnail cache), nothing before the
// registration, and clicks that lead back to the downloads screen while dismissals do nothing.

#include "services/cache/thumbnail_cache_service.h"
#include "services/notifications/windows_download_notification_service.h"
#include "shared/log/app_logger.h"

#include "support/await.h"
#include "support/kept_log_level.h"
#include "support/qt_printing.h"
#include "support/temp_app_data.h"

#include <QDateTime>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <tuple>

using namespace Qt::StringLiterals;
using test_support::await;

namespace {

class RecordingPlatform : public corvane::WindowsNotificationPlatform {
public:
    QCoro::Task<> init() override {
        calls << u"init"_s;
        co_return;
    }
    QCoro::Task<> setCallback(corvane::NotificationCallback callback) override {
        this->callback = std::move(callback);
        co_return;
    }
    QCoro::Task<> showPluginTemplate(corvane::NotificationMessage message, QString applicationId) override {
        if (failShowing) {
            throw std::runtime_error("no notification server");
        }
        shown.append(message);
        lastApplicationId = applicationId;
        co_return;
    }
    QCoro::Task<> registerAumid(QString aumid, QString displayName, std::optional<QString> iconPath) override {
        if (failRegistering) {
            throw std::runtime_error("registration refused");
        }
        calls << u"register %1 %2 %3"_s.arg(aumid, displayName, iconPath.value_or(u"none"_s));
        co_return;
    }

    QStringList calls;
    corvane::NotificationCallback callback;
    QList<corvane::NotificationMessage> shown;
    QString lastApplicationId;
    bool failShowing = false;
    bool failRegistering = false;
};

class DownloadNotifications : public ::testing::Test {
protected:
    void SetUp() override {
        AppLogger::setCurrentLevel(LogLevel::trace);
        await(AppLogger::initialize());
    }
    void TearDown() override { AppLogger::close(); }

    DownloadItem finished(std::optional<qint64> id, std::optional<QString> cover = std::nullopt,
                          std::optional<QString> thumbnail = std::nullopt) {
        DownloadItem::Fields fields;
        fields.id = id;
        fields.title = u"Clip & friends"_s;
        fields.url = u"https://example.invalid/clip"_s;
        fields.status = DownloadStatus::completed;
        fields.coverPath = cover;
        fields.thumbnail = thumbnail;
        fields.createdAt = QDateTime::currentDateTime();
        return DownloadItem(fields);
    }
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = appData.path(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QString writePicture(const QString& name) {
        const QString path = appData.path(name);
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    QString logText() {
        AppLogger::flush();
        return await(AppLogger::getLogContent());
    }
    void initialize() {
        await(service.initialize(appData.path(u"missing.ico"_s), [this]() -> QCoro::Task<> {
            ++activations;
            co_return;
        }));
    }

    test_support::KeptLogLevel logLevel;
    TempAppData appData;
    RecordingPlatform platform;
    ThumbnailCacheService thumbnails{ThumbnailCacheService::Options{
        [this] { return appData.path(u"cache"_s); }, {}, [this] { return QStringList{appData.root()}; }}};
    WindowsDownloadNotificationService service{thumbnails, &platform};
    int activations = 0;
};

TEST_F(DownloadNotifications, NothingIsShownOrLoggedBeforeTheRegistrationSucceeded) {
    await(service.showDownloadCompleted(finished(1)));
    platform.failRegistering = true;
    EXPECT_ANY_THROW(initialize());
    EXPECT_FALSE(service.initialized());
    await(service.showDownloadCompleted(finished(1)));
    EXPECT_TRUE(platform.shown.isEmpty());
    EXPECT_FALSE(logText().contains(u"download notification"_s));
}

TEST_F(DownloadNotifications, RegistersOnceWithTheIconOnlyWhenItsFileExists) {
    const QString icon = writePicture(u"icon.png"_s);
    const QString missing = appData.path(u"missing.ico"_s);
    // Each case on a service of its own: the first registration is the one that counts.
    for (const auto& [first, second, registered] :
         {std::tuple{icon, missing, icon}, std::tuple{missing, icon, u"none"_s}}) {
        RecordingPlatform own;
        WindowsDownloadNotificationService fresh(thumbnails, &own);
        await(fresh.initialize(first, []() -> QCoro::Task<> { co_return; }));
        await(fresh.initialize(second, []() -> QCoro::Task<> { co_return; }));
        EXPECT_EQ(own.calls, (QStringList{u"register Quillet.Tavrane Tavrane "_s + registered, u"init"_s}))
            << first.toStdString();
    }
}

TEST_F(DownloadNotifications, TheToastOfAFinishedDownloadCarriesTheFixedFields) {
    initialize();
    const QString cover = writePicture(u"cover.jpg"_s);
    await(service.showDownloadCompleted(finished(42, u"  "_s + cover + u" "_s)));
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    await(service.showDownloadCompleted(finished(std::nullopt)));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    ASSERT_EQ(platform.shown.size(), 2);
    const corvane::NotificationMessage& toast = platform.shown[0];
    EXPECT_EQ(platform.lastApplicationId, u"Quillet.Tavrane"_s);
    EXPECT_EQ(toast.tag, u"download-42"_s);
    EXPECT_EQ(toast.title, u"Clip & friends"_s);
    EXPECT_EQ(toast.body, u"Download completed. Click to view it in Downloads."_s);
    EXPECT_EQ(toast.heroImage, cover);
    EXPECT_EQ(toast.image, std::nullopt);
    EXPECT_EQ(toast.largeImage, std::nullopt);
    EXPECT_EQ(toast.attribution, u"Tavrane"_s);
    EXPECT_EQ(toast.group, u"downloads"_s);
    EXPECT_EQ(toast.launch, u"open-downloads"_s);
    EXPECT_TRUE(toast.payload.empty());

    const qint64 stamp = platform.shown[1].tag.mid(9).toLongLong();
    EXPECT_TRUE(platform.shown[1].tag.startsWith(u"download-"_s));
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    EXPECT_EQ(platform.shown[1].heroImage, std::nullopt);
}

TEST_F(DownloadNotifications, AnEmptyOrBlankCoverFallsBackToTheCachedThumbnail) {
    initialize();
    const QString thumbnail = writePicture(u"thumb.png"_s);
    await(service.showDownloadCompleted(finished(5, writeFile(u"empty.jpg"_s, {}), thumbnail)));
    await(service.showDownloadCompleted(finished(6, u"   "_s, thumbnail)));
    await(service.showDownloadCompleted(finished(7, u"   "_s)));
    ASSERT_EQ(platform.shown.size(), 3);
    EXPECT_EQ(platform.shown[0].heroImage, thumbnail);
    EXPECT_EQ(platform.shown[1].heroImage, thumbnail);
    EXPECT_EQ(platform.shown[2].heroImage, std::nullopt);
}

TEST_F(DownloadNotifications, AFailureToShowIsLoggedAndNeverReachesTheCaller) {
    initialize();
    platform.failShowing = true;
    EXPECT_NO_THROW(await(service.showDownloadCompleted(finished(1))));
    EXPECT_TRUE(logText().contains(u"Could not show the Windows download notification"_s));
}

TEST_F(DownloadNotifications, ClicksOpenDownloadsAndDismissalsDoNothing) {
    initialize();
    ASSERT_TRUE(platform.callback);
    corvane::NotificationMessage echoed = WindowsDownloadNotificationService::messageFor(finished(1), std::nullopt);
    const auto event = [&](corvane::NotificationEvent kind, corvane::NotificationMessage payload,
                           std::optional<QString> arguments) {
        platform.callback({kind, std::move(payload), std::move(arguments)});
    };
    event(corvane::NotificationEvent::dismissedByUser, echoed, u"open-downloads"_s);
    event(corvane::NotificationEvent::dismissedByTimeout, echoed, std::nullopt);
    EXPECT_EQ(activations, 0);
    event(corvane::NotificationEvent::activated, echoed, std::nullopt);  // the echoed launch
    EXPECT_EQ(activations, 1);
    corvane::NotificationMessage withoutLaunch = echoed;
    withoutLaunch.launch.reset();
    event(corvane::NotificationEvent::activated, withoutLaunch, u"open-downloads"_s);  // the arguments
    EXPECT_EQ(activations, 2);
    event(corvane::NotificationEvent::activated, withoutLaunch, u"something-else"_s);
    EXPECT_EQ(activations, 2);
}

}  // namespace
