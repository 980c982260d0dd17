#include "settings_page_fixture.h"

#include "services/logger/app_logger.h"
#include "shared/widgets/notifications/app_notification_center.h"
#include "support/qt_printing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A download engine that is never asked to run anything on these screens.
class IdleEngine : public DownloadRunner {
public:
    QCoro::Task<> initialize() override { co_return; }
    QCoro::Task<> startDownload(DownloadItem, UpdateCallback, YtDlpSettings) override {
        throw std::runtime_error("no downloads on the settings pages");
        co_return;
    }
    QCoro::Task<> cancelDownload(qint64) override { co_return; }
};

// An update source that is never asked on these screens.
class IdleUpdates : public AppUpdateClient {
public:
    QCoro::Task<QString> currentVersion() override { co_return u"1.0.0.0"_s; }
    QCoro::Task<std::optional<AppRelease>> checkForUpdate() override { co_return std::nullopt; }
    QCoro::Task<QString> download(AppRelease, std::function<void(double)>) override {
        throw std::runtime_error("not offered");
        co_return QString();
    }
    QCoro::Task<bool> install(QString) override { co_return false; }
};

IdleEngine idleEngine;
IdleUpdates idleUpdates;

QQuickItem* findItem(QQuickItem* root, const std::function<bool(QQuickItem*)>& matches) {
    if (!root) {
        return nullptr;
    }
    if (matches(root)) {
        return root;
    }
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, matches)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

DownloadRunner& SettingsPageFixture::engine() {
    return idleEngine;
}

AppUpdateClient& SettingsPageFixture::updates() {
    return idleUpdates;
}

void SettingsPageFixture::SetUp() {
    AppServicesFixture::SetUp();
    test_support::await(AppLogger::initialize());
    _presets = std::make_unique<PresetsStorageService>();
    PresetsStorageService::setInstance(_presets.get());
    test_support::await(_presets->initialize());
    _root = std::make_unique<AppComposition>(services());
    _root->start();
    test_support::await(_root->ytDlpSettings()->loaded());
    // Pages change at once and nothing moves under a click.
    test_support::await(_root->appearanceSettings()->update(stillPictures()));
    _harness = std::make_unique<QmlHarness>();
    AppNotificationCenter::instance()->setDisplayTimeScale(0.01);
}

void SettingsPageFixture::TearDown() {
    if (!_root) {
        return;  // skipped before anything was set up
    }
    _window.reset();
    EXPECT_TRUE(_harness->warnings().isEmpty()) << _harness->warnings().join(u'\n');
    _harness.reset();
    test_support::await(_root->flush());
    _root.reset();
    PresetsStorageService::setInstance(nullptr);
    _presets.reset();
    AppLogger::close();
    AppNotificationCenter::instance()->setDisplayTimeScale(1.0);
    AppServicesFixture::TearDown();
}

QQuickWindow* SettingsPageFixture::showPage(const QString& pageType, QSize size) {
    _window.reset(qobject_cast<QQuickWindow*>(_harness
                                                  ->create(uR"(
Window {
    width: %1; height: %2; visible: true
    Item {
        anchors.fill: parent
        LayoutMirroring.enabled: Localization.isRtl
        LayoutMirroring.childrenInherit: true
        %3 { objectName: "page"; anchors.fill: parent }
        AppNotificationHost { anchors.fill: parent }
    }
})"_s.arg(size.width())
                                                               .arg(size.height())
                                                               .arg(pageType))
                                                  .release()));
    EXPECT_NE(_window, nullptr) << _harness->warnings().join(u'\n');
    if (_window) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(_window.get()));
    }
    return _window.get();
}

QQuickWindow* SettingsPageFixture::showRouter(QSize size) {
    _window.reset(qobject_cast<QQuickWindow*>(
        _harness
            ->create(u"Window { width: %1; height: %2; visible: true; AppRouterView { anchors.fill: parent } }"_s
                         .arg(size.width())
                         .arg(size.height()))
            .release()));
    EXPECT_NE(_window, nullptr) << _harness->warnings().join(u'\n');
    if (_window) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(_window.get()));
    }
    return _window.get();
}

QQuickItem* SettingsPageFixture::item(const QString& objectName) const {
    return _window ? findItem(_window->contentItem(), [&](QQuickItem* item) { return item->objectName() == objectName; })
                   : nullptr;
}

QQuickItem* SettingsPageFixture::text(const QString& english) const {
    return _window ? findItem(_window->contentItem(),
                              [&](QQuickItem* item) { return item->property("english").toString() == english; })
                   : nullptr;
}

QQuickItem* SettingsPageFixture::button(const QString& english) const {
    return _window ? findItem(_window->contentItem(),
                              [&](QQuickItem* item) {
                                  return item->isVisible() && item->property("text").toString() == english &&
                                         item->metaObject()->indexOfSignal("clicked()") >= 0;
                              })
                   : nullptr;
}

void SettingsPageFixture::click(QQuickItem* target) {
    ASSERT_NE(target, nullptr);
    const QPointF middle = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(_window.get(), Qt::LeftButton, {}, middle.toPoint());
}

void SettingsPageFixture::type(const QString& text) {
    for (const QChar character : text) {
        QTest::keyClick(_window.get(), character.toLatin1());
    }
}

void SettingsPageFixture::settle() {
    QSignalSpy frames(_window.get(), &QQuickWindow::frameSwapped);
    _window->update();
    frames.wait(2000);
}

void SettingsPageFixture::useLook(AppThemeMode mode, AppLocaleOption language, AppAppearanceSettings appearance) {
    test_support::await(_root->themeColor()->setThemeColor(AppThemeColor::violet));
    test_support::await(_root->themeMode()->setThemeMode(mode));
    test_support::await(_root->appLocale()->setLocale(language, false));
    test_support::await(_root->appearanceSettings()->update(appearance));
}

void SettingsPageFixture::blockFolderOf(const QString& file) {
    const QString folder = QFileInfo(file).absolutePath();
    ASSERT_TRUE(QDir().rename(folder, folder + u".held"_s)) << folder;
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)) << folder;
}

void SettingsPageFixture::unblockFolderOf(const QString& file) {
    const QString folder = QFileInfo(file).absolutePath();
    ASSERT_TRUE(QFile::remove(folder)) << folder;
    ASSERT_TRUE(QDir().rename(folder + u".held"_s, folder)) << folder;
}

void SettingsPageFixture::saveShot(const QString& name) {
    const QString folder = QStringLiteral(TAVRANE_BINARY_DIR "/test-output");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The pointer rests outside the page, so nothing shows a hover tint.
    QTest::mouseMove(_window.get(), QPoint(_window->width() - 1, _window->height() - 1));
    QTest::qWait(300);
    const QImage image = _window->grabWindow();
    ASSERT_FALSE(image.isNull()) << name;
    const QString path = u"%1/%2.png"_s.arg(folder, name);
    ASSERT_TRUE(image.save(path)) << path;
}
