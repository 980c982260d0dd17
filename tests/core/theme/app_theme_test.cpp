// Theme assembly: blended seed colours, the AMOLED surfaces, high contrast, the system accent
// colour for "Material You", and the screen environment derived from the appearance settings.

#include "core/theme/app_theme.h"
#include "core/theme/theme_controller.h"
#include "support/qt_printing.h"

#include <gtest/gtest.h>

namespace {

// Supplies the system's values from public fields a test can write. Writing a field notifies
// nobody, so a test either emits changed() itself or applies new inputs afterwards.
class FakeSystemAppearance : public SystemAppearance {
public:
    // Empty means the system offers no accent, and Material You then falls back on its own seed.
    std::optional<QColor> accent;
    bool dark = false;
    bool noAnimations = false;
    bool bold = false;
    double textFactor = 1.0;

    std::optional<QColor> accentColor() const override { return accent; }
    bool prefersDark() const override { return dark; }
    bool animationsDisabled() const override { return noAnimations; }
    bool boldText() const override { return bold; }
    double textScaleFactor() const override { return textFactor; }
};

// Runs the shared ThemeController on a fake system appearance. A test sets the fake's fields,
// calls apply() or emits changed(), and reads the outcome back from theme().
class ThemeAssembly : public ::testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_unique<FakeSystemAppearance>();
        // The raw pointer has to be taken before the move, which leaves the unique_ptr null. The
        // controller owns the object from then on.
        _system = fake.get();
        theme().setSystemAppearance(std::move(fake));
    }
    // The controller is one instance for the whole process, so the real system appearance and the
    // default inputs are put back for the tests that follow. _system must not be used once the
    // fake has been replaced.
    void TearDown() override {
        theme().setSystemAppearance(SystemAppearance::create());
        theme().setInputs({});
    }
    static ThemeController& theme() { return *ThemeController::instance(); }
    void apply(AppThemeMode mode, AppThemeColor color, AppThemeVariant variant,
               const AppAppearanceSettings& appearance = {}) {
        // Each call starts from default inputs, so nothing set by an earlier apply() carries over;
        // fields of the fake do carry over.
        ThemeInputs inputs;
        inputs.mode = mode;
        inputs.color = color;
        inputs.variant = variant;
        inputs.appearance = appearance;
        theme().setInputs(inputs);
    }

    // Not owned; valid from SetUp() until TearDown() replaces the appearance.
    FakeSystemAppearance* _system = nullptr;
};

// A blended colour is put together from three palettes. The primary and surface roles come from
// its own seed, while secondary and tertiary take the primary roles of the other two:
// onSecondaryContainer, for example, is the second palette's onPrimaryContainer.
TEST(AppTheme, BlendedColoursTakeSecondaryAndTertiaryFromTheirOwnSeeds) {
    const AppThemeData theme =
        AppTheme::lightTheme(AppThemeColor::oceanSunset, {}, {}, AppThemeVariant::defaultVariant);
    // Seeds are opaque ARGB values, and the last argument chooses the dark scheme. These three are
    // the same colours the preview lists below.
    const ColorRoles own = ColorRoles::fromSeed(0xFF006A78u, SchemeVariant::tonalSpot, false);
    const ColorRoles second = ColorRoles::fromSeed(0xFFE35D6Au, SchemeVariant::tonalSpot, false);
    const ColorRoles third = ColorRoles::fromSeed(0xFFF2B544u, SchemeVariant::tonalSpot, false);
    EXPECT_EQ(theme.colors.primary, own.primary);
    EXPECT_EQ(theme.colors.surface, own.surface);
    EXPECT_EQ(theme.colors.secondary, second.primary);
    EXPECT_EQ(theme.colors.onSecondaryContainer, second.onPrimaryContainer);
    EXPECT_EQ(theme.colors.tertiary, third.primary);
    EXPECT_EQ(theme.colors.tertiaryContainer, third.primaryContainer);

    // A blended colour previews its three seeds, its own first; a plain one such as blue previews
    // a single colour.
    const QList<QColor> preview = AppTheme::previewColors(AppThemeColor::oceanSunset);
    ASSERT_EQ(preview.size(), 3);
    EXPECT_EQ(preview.at(0), QColor(QStringLiteral("#006A78")));
    EXPECT_EQ(preview.at(1), QColor(QStringLiteral("#E35D6A")));
    EXPECT_EQ(preview.at(2), QColor(QStringLiteral("#F2B544")));
    EXPECT_EQ(AppTheme::previewColors(AppThemeColor::blue), QList<QColor>{QColor(QStringLiteral("#0067C0"))});
}

TEST(AppTheme, AmoledReplacesOnlyTheSurfaces) {
    // Both themes share colour and variant, so any difference between them comes from AMOLED
    // alone. The surfaces start at pure black and get lighter with each container level, from 08
    // to 1C per channel, while primary and onSurface stay as in the dark theme.
    const AppThemeData dark = AppTheme::darkTheme(AppThemeColor::teal, {}, {}, AppThemeVariant::vibrant);
    const AppThemeData amoled = AppTheme::darkAmoledTheme(AppThemeColor::teal, {}, {}, AppThemeVariant::vibrant);
    EXPECT_EQ(amoled.colors.surface, 0xFF000000u);
    EXPECT_EQ(amoled.colors.surfaceContainerLowest, 0xFF000000u);
    EXPECT_EQ(amoled.colors.surfaceContainerLow, 0xFF080808u);
    EXPECT_EQ(amoled.colors.surfaceContainer, 0xFF0D0D0Du);
    EXPECT_EQ(amoled.colors.surfaceContainerHigh, 0xFF151515u);
    EXPECT_EQ(amoled.colors.surfaceContainerHighest, 0xFF1C1C1Cu);
    EXPECT_EQ(amoled.colors.primary, dark.colors.primary);
    EXPECT_EQ(amoled.colors.onSurface, dark.colors.onSurface);
    EXPECT_EQ(amoled.scaffoldBackground, QColor(Qt::black));
    EXPECT_TRUE(amoled.amoled);
}

TEST(AppTheme, HighContrastStrengthensOutlines) {
    const AppAppearanceSettings settings = AppAppearanceSettings().copyWith({.highContrast = true});
    const AppThemeData theme =
        AppTheme::lightTheme(AppThemeColor::green, settings, {}, AppThemeVariant::defaultVariant);
    EXPECT_EQ(theme.colors.outline, theme.colors.onSurface);
    // The masks drop the alpha byte: the variant has the RGB of onSurface and differs in opacity
    // only.
    EXPECT_EQ(theme.colors.outlineVariant & 0x00FFFFFFu, theme.colors.onSurface & 0x00FFFFFFu);
    // The top byte is the alpha: 0.62 * 255 = 158.1, rounded to 158.
    EXPECT_EQ(theme.colors.outlineVariant >> 24, quint32(qRound(0.62 * 255)));
}

TEST_F(ThemeAssembly, MaterialYouUsesTheSystemAccentOnlyWithTheDefaultVariant) {
    apply(AppThemeMode::light, AppThemeColor::materialYou, AppThemeVariant::defaultVariant);
    const quint32 seeded = ColorRoles::fromSeed(0xFF5FC7D4u, SchemeVariant::tonalSpot, false).primary;
    EXPECT_EQ(theme().current().colors.primary, seeded) << "no accent offered: the own seed";

    _system->accent = QColor(QStringLiteral("#B3261E"));
    // The inputs stay as they are; the signal alone makes the controller build the theme again,
    // now from the accent.
    emit _system->changed();
    const quint32 fromAccent = ColorRoles::fromSeed(0xFFB3261Eu, SchemeVariant::tonalSpot, false).primary;
    EXPECT_EQ(theme().current().colors.primary, fromAccent);

    // The accent is still set here, but a variant other than the default goes back to the own
    // seed.
    apply(AppThemeMode::light, AppThemeColor::materialYou, AppThemeVariant::vibrant);
    EXPECT_EQ(theme().current().colors.primary,
              ColorRoles::fromSeed(0xFF5FC7D4u, SchemeVariant::vibrant, false).primary);

    // AMOLED is always seeded; the light theme may still be the system's.
    apply(AppThemeMode::darkAmoled, AppThemeColor::materialYou, AppThemeVariant::defaultVariant);
    // The controller keeps a light and a dark theme side by side, so one apply() can leave the
    // dark one on the own seed and the light one on the accent.
    EXPECT_EQ(theme().darkTheme().colors.primary,
              ColorRoles::fromSeed(0xFF5FC7D4u, SchemeVariant::tonalSpot, true).primary);
    EXPECT_EQ(theme().lightTheme().colors.primary, fromAccent);
    EXPECT_TRUE(theme().isDark());
    EXPECT_TRUE(theme().amoled());
}

TEST_F(ThemeAssembly, SystemModeFollowsTheDesktop) {
    apply(AppThemeMode::system, AppThemeColor::indigo, AppThemeVariant::defaultVariant);
    EXPECT_FALSE(theme().isDark());
    _system->dark = true;
    emit _system->changed();
    EXPECT_TRUE(theme().isDark());
    // The desktop is still dark at this point: an explicit mode wins over it.
    apply(AppThemeMode::light, AppThemeColor::indigo, AppThemeVariant::defaultVariant);
    EXPECT_FALSE(theme().isDark());
}

TEST_F(ThemeAssembly, ScreenEnvironment) {
    struct Case {
        double systemFactor, textScale, expected;
    };
    // The system's factor and the user's scale are multiplied, then kept within limits: 1.5 * 1.6
    // = 2.4 becomes 2.0, 0.8 * 0.8 = 0.64 becomes 0.75, and 1.0 * 1.2 stays 1.2.
    for (const Case& c : {Case{1.5, 1.6, 2.0}, Case{0.8, 0.8, 0.75}, Case{1.0, 1.2, 1.2}}) {
        _system->textFactor = c.systemFactor;
        apply(AppThemeMode::light, AppThemeColor::blue, AppThemeVariant::defaultVariant,
              AppAppearanceSettings().copyWith({.textScale = c.textScale}));
        EXPECT_DOUBLE_EQ(theme().textFactor(), c.expected) << c.systemFactor << " x " << c.textScale;
    }
    apply(AppThemeMode::light, AppThemeColor::blue, AppThemeVariant::defaultVariant,
          AppAppearanceSettings().copyWith({.interfaceScale = 1.4}));
    // The interface scale has an upper limit too: 1.4 is cut to 1.25.
    EXPECT_DOUBLE_EQ(theme().interfaceScale(), 1.25);

    struct Motion {
        AppMotionMode mode;
        bool systemOff, expectedOff;
    };
    // Only the system mode listens to the desktop. Full keeps animations on although the system
    // turned them off, and reduced turns them off although the system allows them.
    for (const Motion& m : {Motion{AppMotionMode::system, true, true}, Motion{AppMotionMode::system, false, false},
                            Motion{AppMotionMode::full, true, false}, Motion{AppMotionMode::reduced, false, true}}) {
        _system->noAnimations = m.systemOff;
        apply(AppThemeMode::light, AppThemeColor::blue, AppThemeVariant::defaultVariant,
              AppAppearanceSettings().copyWith({.motionMode = m.mode}));
        EXPECT_EQ(theme().animationsOff(), m.expectedOff) << int(m.mode) << " " << m.systemOff;
        QCoreApplication::processEvents();  // past the first inputs, which apply at once
        // With animations off, the theme change takes no time at all instead of 420.
        EXPECT_EQ(theme().themeAnimationDuration(), m.expectedOff ? 0 : 420);
    }

    // Text is bold when the system asks for it or the user's own setting does.
    struct Bold {
        bool system, setting, expected;
    };
    for (const Bold& b : {Bold{false, false, false}, Bold{true, false, true}, Bold{false, true, true}}) {
        _system->bold = b.system;
        apply(AppThemeMode::light, AppThemeColor::blue, AppThemeVariant::defaultVariant,
              AppAppearanceSettings().copyWith({.boldText = b.setting}));
        EXPECT_EQ(theme().boldText(), b.expected) << b.system << " " << b.setting;
    }
    _system->bold = false;

    // The stored liquid-glass style is never drawn.
    apply(AppThemeMode::light, AppThemeColor::blue, AppThemeVariant::defaultVariant,
          AppAppearanceSettings().copyWith({.surfaceStyle = AppSurfaceStyle::liquidGlass}));
    // current().settings holds the settings as drawn, not as stored: liquidGlass goes in and
    // expressive comes out.
    EXPECT_EQ(theme().current().settings.surfaceStyle(), AppSurfaceStyle::expressive);
}

}  // namespace
