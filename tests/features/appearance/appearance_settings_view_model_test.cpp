// The appearance screen's model over the real holders and preference file: the scales stay
// within their bounds, reducing transparency returns the solid surfaces, the reset leaves the
// theme alone, the theme choices reach their holders, and a store that fails is reported.

#include "settings_page_fixture.h"

#include "features/appearance/appearance_settings_view_model.h"
#include "services/storage/preference_keys.h"
#include "support/await.h"
#include "support/qt_printing.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test_support::await;

namespace {

// The tests drive one model through its setters and steps, then read the outcome mainly from the
// holders behind it and from stored preferences, so a setter that changed nothing but the model
// would fail. Setup binds the model to the appearance settings holder and to three separate theme
// holders. That split is what lets a reset touch the appearance alone, and why a failed store is
// reported from two sides.
class AppearanceModel : public SettingsPageFixture {
protected:
    void SetUp() override {
        SettingsPageFixture::SetUp();
        // No quiet period, so a changed setting does not wait before it is written.
        appearance().setQuietPeriod(0ms);
        // The model is a plain member, constructed before SetUp runs, so it gets its holders here,
        // once the base SetUp is done.
        _model.setAppearanceSettings(&appearance());
        _model.setThemeModeHolder(root().themeMode());
        _model.setThemeColorHolder(root().themeColor());
        _model.setThemeVariantHolder(root().themeVariant());
    }

    AppearanceSettingsNotifier& appearance() { return *root().appearanceSettings(); }
    const AppAppearanceSettings& settings() { return appearance().settings(); }

    AppearanceSettingsViewModel _model;
};

TEST_F(AppearanceModel, TextSizeStaysBetweenEightyAndOneHundredSixtyPercent) {
    // A value past the bound is clamped, not refused: 2.0 becomes 1.6, where a refusal would have
    // left the default of 1.0.
    _model.setTextScale(2.0);
    EXPECT_DOUBLE_EQ(settings().textScale(), 1.6);
    EXPECT_EQ(AppearanceSettingsViewModel::percentText(settings().textScale()), u"160%"_s);
    EXPECT_FALSE(AppearanceSettingsViewModel::canZoomIn(settings().textScale(), 1.6));
    _model.stepTextScale(1);
    EXPECT_DOUBLE_EQ(settings().textScale(), 1.6);

    // Twelve steps are more than the way from 1.6 down to 0.8 needs; the surplus ones must leave
    // the scale on the bound.
    for (int step = 0; step < 12; ++step) {
        _model.stepTextScale(-1);
    }
    EXPECT_DOUBLE_EQ(settings().textScale(), 0.8);
    EXPECT_EQ(AppearanceSettingsViewModel::percentText(settings().textScale()), u"80%"_s);
    EXPECT_FALSE(AppearanceSettingsViewModel::canZoomOut(settings().textScale()));
    EXPECT_TRUE(AppearanceSettingsViewModel::canZoomIn(settings().textScale(), 1.6));
}

TEST_F(AppearanceModel, InterfaceZoomReachesOneHundredTwentyPercentAndStops) {
    for (int press = 0; press < 4; ++press) {
        _model.stepInterfaceScale(1);
    }
    EXPECT_DOUBLE_EQ(settings().interfaceScale(), 1.2) << "clamped, not a hair above";
    EXPECT_EQ(AppearanceSettingsViewModel::percentText(settings().interfaceScale()), u"120%"_s);
    // The upper bound is passed in because the two scales differ: 1.6 for text, 1.2 for the
    // interface.
    EXPECT_FALSE(AppearanceSettingsViewModel::canZoomIn(settings().interfaceScale(), 1.2));
    _model.stepInterfaceScale(1);
    EXPECT_DOUBLE_EQ(settings().interfaceScale(), 1.2);
    // The flush must finish before the store is read. The fallback of 0 makes a missing key fail
    // the comparison.
    EXPECT_TRUE(await(appearance().flush()));
    EXPECT_DOUBLE_EQ(
        StorageService::instance().getDouble(preferenceKey(PreferenceKeys::accessibilityInterfaceScale), 0), 1.2);
}

TEST_F(AppearanceModel, ReducingTransparencyReturnsTheSolidSurfaces) {
    // The glass style is set on the holder directly; copyWith changes the named field and keeps
    // the rest.
    await(appearance().update(settings().copyWith({.surfaceStyle = AppSurfaceStyle::liquidGlass})));
    _model.setReduceTransparency(false);
    EXPECT_EQ(settings().surfaceStyle(), AppSurfaceStyle::liquidGlass) << "switching off leaves the style";
    EXPECT_EQ(_model.surfaceStyleLabel(), u"Liquid Glass (Beta)"_s);
    _model.setReduceTransparency(true);
    EXPECT_TRUE(settings().reduceTransparency());
    EXPECT_EQ(settings().surfaceStyle(), AppSurfaceStyle::expressive);
    EXPECT_EQ(_model.surfaceStyleLabel(), u"Material Expressive"_s);
}

TEST_F(AppearanceModel, ResetReturnsTheAppearanceButKeepsTheTheme) {
    _model.setThemeModeValue(int(AppThemeMode::dark));
    _model.setThemeColorValue(int(AppThemeColor::teal));
    _model.setThemeVariantValue(int(AppThemeVariant::vibrant));
    _model.setTextScale(1.4);
    _model.setInterfaceScale(0.9);
    // Together with the two scales this changes fields across the settings, so the comparison of
    // the whole value below catches one that the reset forgets.
    await(appearance().update(settings().copyWith(
        {.floatingNavigation = false, .motionMode = AppMotionMode::reduced, .boldText = true, .highContrast = true})));
    _model.reset();
    EXPECT_TRUE(settings() == AppAppearanceSettings());
    EXPECT_EQ(AppearanceSettingsViewModel::percentText(settings().textScale()), u"100%"_s);
    EXPECT_EQ(root().themeMode()->themeMode(), AppThemeMode::dark);
    EXPECT_EQ(root().themeColor()->themeColor(), AppThemeColor::teal);
    EXPECT_EQ(root().themeVariant()->themeVariant(), AppThemeVariant::vibrant);
    EXPECT_TRUE(ThemeController::instance()->isDark()) << "the interface follows the holders";
    // The mode is stored by name, and the reset must leave that entry in place too.
    EXPECT_EQ(StorageService::instance().getString(preferenceKey(PreferenceKeys::themeMode), {}), u"dark"_s);
}

TEST_F(AppearanceModel, ChoicesOutsideTheirListsChangeNothing) {
    const AppThemeMode mode = root().themeMode()->themeMode();
    const AppThemeColor color = root().themeColor()->themeColor();
    const AppThemeVariant variant = root().themeVariant()->themeVariant();
    // The setters take plain integers, so both sides are tried: 9 and 7 lie past the end of their
    // lists, -1 before the start.
    _model.setThemeModeValue(9);
    _model.setThemeColorValue(-1);
    _model.setThemeVariantValue(7);
    EXPECT_EQ(root().themeMode()->themeMode(), mode);
    EXPECT_EQ(root().themeColor()->themeColor(), color);
    EXPECT_EQ(root().themeVariant()->themeVariant(), variant);
}

TEST_F(AppearanceModel, AFailedStoreIsReported) {
    QSignalSpy banners(&_model, &AppearanceSettingsViewModel::notice);
    const QString file = _appData.path(u"prefs/shared_preferences.json"_s);
    // Blocked before the first change, so that neither the theme mode nor the text scale can be
    // written.
    blockFolderOf(file);
    _model.setThemeModeValue(int(AppThemeMode::light));
    _model.setTextScale(1.2);
    EXPECT_FALSE(await(appearance().flush()));
    // The flush covers the appearance settings alone; the theme mode is stored by its own holder,
    // so its notice may come later. Hence the wait for two.
    ASSERT_TRUE(test_support::waitUntil([&] { return banners.size() >= 2; }));
    EXPECT_EQ(banners.last().at(1).toString(), u"Appearance needs attention"_s);
    EXPECT_EQ(banners.last().at(2).value<AppNotificationKind>(), AppNotificationKind::error);
    EXPECT_DOUBLE_EQ(settings().textScale(), 1.2) << "the change stays for this run";
    unblockFolderOf(file);
}

}  // namespace
