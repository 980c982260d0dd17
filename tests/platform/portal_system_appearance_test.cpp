// The desktop settings portal read over the tests' private D-Bus session: a fake portal on its
// own connection answers "Read" and sends "SettingChanged", as the desktop's portal does.

#include "platform/linux/portal_system_appearance.h"
#include "fake_settings_portal.h"
#include "support/await.h"
#include "support/qt_printing.h"
#include "support/qt_waits.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs the portal client and a fake portal on two connections to one session bus, so that reads
// and signals cross the bus as real messages. A test fills _portal.values, calls startPortal and
// only then builds the PortalSystemAppearance, so that its first reads find the values; a test
// that skips startPortal runs with nobody owning the portal's name. Replies and signals are
// handled in the event loop, so results are waited for, not checked straight after an emit.
class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override {
        // QtDBus can marshal a custom struct inside a variant only once its type is registered, so
        // this comes before any message that carries an accent colour.
        qDBusRegisterMetaType<AccentColor>();
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "these tests run on a private session bus";
        _portalBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal")));
        ASSERT_TRUE(_portalBus->isConnected());
    }

    void TearDown() override {
        _portalBus->unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        _portalBus->unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        // Frees the connection's name: connectToBus returns an existing connection of the same
        // name, so the next test would otherwise share this one.
        QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
    }

    void startPortal() {
        // The object goes up before the name, so a client that sees the name can't call a path
        // that isn't there yet.
        ASSERT_TRUE(_portalBus->registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &_portal,
                                               QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        ASSERT_TRUE(_portalBus->registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }

    static QDBusConnection clientBus() { return QDBusConnection::sessionBus(); }

    std::unique_ptr<QDBusConnection> _portalBus;
    FakeSettingsPortal _portal;
};

const QString kAppearance = QStringLiteral("org.freedesktop.appearance");

TEST_F(PrivateBus, ReadsDarkModeAndAccentFromThePortal) {
    // The cast keeps the D-Bus type unsigned, as the portal defines it: 1 prefers dark, 2 prefers
    // light.
    _portal.values.insert(kAppearance + QStringLiteral("/color-scheme"), QVariant::fromValue(uint(1)));
    _portal.values.insert(kAppearance + QStringLiteral("/accent-color"),
                          QVariant::fromValue(AccentColor{0.2, 0.4, 0.6}));
    startPortal();

    PortalSystemAppearance appearance(clientBus());
    ASSERT_TRUE(
        test_support::waitUntil([&] { return appearance.accentColor().has_value() && appearance.prefersDark(); },
                                std::chrono::milliseconds(5000)));
    // Names compare at eight bits a channel, so float rounding doesn't matter: 0.2, 0.4 and 0.6
    // give 51, 102 and 153, which is #336699.
    EXPECT_EQ(appearance.accentColor()->name(), QColor::fromRgbF(0.2f, 0.4f, 0.6f).name());

    // Attached after the first reads have arrived, so that only later changes count.
    QSignalSpy changed(&appearance, &SystemAppearance::changed);
    emit _portal.SettingChanged(kAppearance, QStringLiteral("color-scheme"),
                                QDBusVariant(QVariant::fromValue(uint(2))));
    ASSERT_TRUE(test_support::waitUntil([&] { return !appearance.prefersDark(); }, std::chrono::milliseconds(5000)));
    EXPECT_GE(changed.count(), 1);

    // Out-of-range channels mean "no accent colour".
    emit _portal.SettingChanged(kAppearance, QStringLiteral("accent-color"),
                                QDBusVariant(QVariant::fromValue(AccentColor{-1, -1, -1})));
    ASSERT_TRUE(test_support::waitUntil([&] { return !appearance.accentColor().has_value(); },
                                        std::chrono::milliseconds(5000)));

    // The setting has the opposite sense of the getter: enable-animations false must give
    // animationsDisabled true.
    emit _portal.SettingChanged(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"),
                                QDBusVariant(QVariant(false)));
    ASSERT_TRUE(
        test_support::waitUntil([&] { return appearance.animationsDisabled(); }, std::chrono::milliseconds(5000)));

    emit _portal.SettingChanged(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("text-scaling-factor"),
                                QDBusVariant(QVariant(1.25)));
    // 1.25 is exact in binary, so comparing with == holds.
    ASSERT_TRUE(
        test_support::waitUntil([&] { return appearance.textScaleFactor() == 1.25; }, std::chrono::milliseconds(5000)));
}

TEST_F(PrivateBus, WithoutAPortalThereIsNoAccentAndThePaletteDecides) {
    PortalSystemAppearance appearance(clientBus());
    // The bus answers the calls of one connection in order: once a read sent after the
    // appearance's own has failed, theirs have failed too, and their answers have been handled.
    QDBusMessage read = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    read << kAppearance << QStringLiteral("accent-color");
    // The order argument above needs clientBus() to be the very connection the appearance uses.
    // The watcher reports from the event loop, so the spy made next can't miss it.
    QDBusPendingCallWatcher after(clientBus().asyncCall(read));
    QSignalSpy answered(&after, &QDBusPendingCallWatcher::finished);
    ASSERT_TRUE(test_support::waitForSignal(answered));
    EXPECT_TRUE(after.isError());
    EXPECT_FALSE(appearance.accentColor().has_value());
    EXPECT_EQ(appearance.prefersDark(), paletteIsDark());
    EXPECT_FALSE(appearance.animationsDisabled());
}

}  // namespace
