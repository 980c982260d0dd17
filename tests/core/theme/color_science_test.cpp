// The colour science against published values of the Material colour system: HCT of known
// colours, a tonal palette, and the baseline scheme made from the seed #6750A4.

#include "core/theme/app_theme_color.h"
#include "core/theme/color/color_roles.h"
#include "core/theme/color/contrast.h"
#include "core/theme/color/hct.h"
#include "core/theme/color/tonal_palette.h"

#include "support/qt_printing.h"

#include <gtest/gtest.h>

namespace {

// Drops the alpha byte and pads to six digits, so 0xFF0000FF becomes "#0000FF" and a failure
// prints a readable colour. Two colours that differ only in alpha compare equal through this.
QString hex(quint32 argb) {
    return QStringLiteral("#%1").arg(argb & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

TEST(Hct, MeasuresKnownColours) {
    struct Case {
        quint32 argb;
        double hue, chroma, tone;
    };
    // White is expected with a chroma of 2.869, not 0, so its hue is a definite number that can be
    // checked like the others.
    for (const Case& c : {Case{0xFF0000FFu, 282.788, 87.231, 32.303}, Case{0xFFFF0000u, 27.408, 113.358, 53.233},
                          Case{0xFF00FF00u, 142.139, 108.410, 87.737}, Case{0xFFFFFFFFu, 209.492, 2.869, 100.0}}) {
        const Hct hct = Hct::fromArgb(c.argb);
        // The expected numbers are rounded to three decimals, so an exact comparison would fail on
        // the digits left out.
        EXPECT_NEAR(hct.hue(), c.hue, 0.01) << hex(c.argb);
        EXPECT_NEAR(hct.chroma(), c.chroma, 0.01) << hex(c.argb);
        EXPECT_NEAR(hct.tone(), c.tone, 0.01) << hex(c.argb);
    }
}

// Asks for a chroma of 200, beyond what the screen's colours reach at these tones. The chroma has
// to give way while the tone stays within half a step of the one asked for.
TEST(Hct, KeepsToneAndClampsChromaToTheGamut) {
    for (double hue : {0.0, 90.0, 180.0, 270.0}) {
        for (double tone : {10.0, 50.0, 90.0}) {
            const Hct hct = Hct::from(hue, 200.0, tone);
            EXPECT_NEAR(hct.tone(), tone, 0.5) << hue << " " << tone;
            // The comparison is strict, so an Hct that merely handed back the requested 200 would
            // fail.
            EXPECT_LT(hct.chroma(), 200.0);
        }
    }
    // At tones 0 and 100 only black and white exist, so the hue of 120 and chroma of 50 must have
    // no effect on the result.
    EXPECT_EQ(Hct::from(120.0, 50.0, 0.0).toArgb(), 0xFF000000u);
    EXPECT_EQ(Hct::from(120.0, 50.0, 100.0).toArgb(), 0xFFFFFFFFu);
}

// The palette takes its character from the seed, but the seed need not be one of its steps: pure
// blue has a tone of about 32.3, so #0000FF falls between the rows for 30 (#0000EF) and 40
// (#343DFF) and appears in neither.
TEST(TonalPalette, BlueTones) {
    const TonalPalette blue = TonalPalette::fromArgb(0xFF0000FFu);
    const QList<std::pair<int, quint32>> expected{
        {100, 0xFFFFFFFF}, {95, 0xFFF1EFFF}, {90, 0xFFE0E0FF}, {80, 0xFFBEC2FF}, {70, 0xFF9DA3FF}, {60, 0xFF7C84FF},
        {50, 0xFF5A64FF},  {40, 0xFF343DFF}, {30, 0xFF0000EF}, {20, 0xFF0001AC}, {10, 0xFF00006E}, {0, 0xFF000000},
    };
    for (const auto& [tone, argb] : expected) {
        EXPECT_EQ(hex(blue.tone(tone)), hex(argb)) << "tone " << tone;
    }
}

// One expected role in both brightnesses. `role` is a pointer to a member, so a single row can
// read the same field from the light and the dark scheme; `name` only labels a failure.
struct RoleCase {
    const char* name;
    quint32 ColorRoles::*role;
    quint32 light;
    quint32 dark;
};

// The seed is not expected back as a role: tonalSpot turns #6750A4 into the calmer light primary
// #65558F. Some rows check each other, since inversePrimary in one brightness equals primary in
// the other (#CFBDFE and #65558F).
TEST(DynamicScheme, BaselineTonalSpotFromSeed6750A4) {
    const ColorRoles light = ColorRoles::fromSeed(0xFF6750A4u, SchemeVariant::tonalSpot, false);
    const ColorRoles dark = ColorRoles::fromSeed(0xFF6750A4u, SchemeVariant::tonalSpot, true);
    const QList<RoleCase> cases{
        {"primary", &ColorRoles::primary, 0xFF65558F, 0xFFCFBDFE},
        {"onPrimary", &ColorRoles::onPrimary, 0xFFFFFFFF, 0xFF36275D},
        {"primaryContainer", &ColorRoles::primaryContainer, 0xFFE9DDFF, 0xFF4D3D75},
        {"onPrimaryContainer", &ColorRoles::onPrimaryContainer, 0xFF201047, 0xFFE9DDFF},
        {"secondary", &ColorRoles::secondary, 0xFF625B71, 0xFFCBC2DB},
        {"secondaryContainer", &ColorRoles::secondaryContainer, 0xFFE8DEF8, 0xFF4A4458},
        {"onSecondaryContainer", &ColorRoles::onSecondaryContainer, 0xFF1E192B, 0xFFE8DEF8},
        {"tertiary", &ColorRoles::tertiary, 0xFF7E5260, 0xFFEFB8C8},
        {"tertiaryContainer", &ColorRoles::tertiaryContainer, 0xFFFFD9E3, 0xFF633B48},
        {"error", &ColorRoles::error, 0xFFBA1A1A, 0xFFFFB4AB},
        {"errorContainer", &ColorRoles::errorContainer, 0xFFFFDAD6, 0xFF93000A},
        {"onErrorContainer", &ColorRoles::onErrorContainer, 0xFF410002, 0xFFFFDAD6},
        {"surface", &ColorRoles::surface, 0xFFFDF7FF, 0xFF141218},
        {"onSurface", &ColorRoles::onSurface, 0xFF1D1B20, 0xFFE6E0E9},
        {"onSurfaceVariant", &ColorRoles::onSurfaceVariant, 0xFF49454E, 0xFFCAC4CF},
        {"outline", &ColorRoles::outline, 0xFF7A757F, 0xFF948F99},
        {"outlineVariant", &ColorRoles::outlineVariant, 0xFFCAC4CF, 0xFF49454E},
        {"surfaceContainerLowest", &ColorRoles::surfaceContainerLowest, 0xFFFFFFFF, 0xFF0F0D13},
        {"surfaceContainerLow", &ColorRoles::surfaceContainerLow, 0xFFF8F2FA, 0xFF1D1B20},
        {"surfaceContainer", &ColorRoles::surfaceContainer, 0xFFF2ECF4, 0xFF211F24},
        {"surfaceContainerHigh", &ColorRoles::surfaceContainerHigh, 0xFFECE6EE, 0xFF2B292F},
        {"surfaceContainerHighest", &ColorRoles::surfaceContainerHighest, 0xFFE6E0E9, 0xFF36343A},
        {"surfaceDim", &ColorRoles::surfaceDim, 0xFFDED8E0, 0xFF141218},
        {"inverseSurface", &ColorRoles::inverseSurface, 0xFF322F35, 0xFFE6E0E9},
        {"onInverseSurface", &ColorRoles::onInverseSurface, 0xFFF5EFF7, 0xFF322F35},
        {"inversePrimary", &ColorRoles::inversePrimary, 0xFFCFBDFE, 0xFF65558F},
    };
    for (const RoleCase& c : cases) {
        // `light.*c.role` reads the field the row points to; for the first row that is
        // light.primary, compared as "#65558F".
        EXPECT_EQ(hex(light.*c.role), hex(c.light)) << c.name << " light";
        EXPECT_EQ(hex(dark.*c.role), hex(c.dark)) << c.name << " dark";
    }
}

// Unlike tonalSpot, these two variants must hand the seed through unchanged. Only the light scheme
// is held to this.
TEST(DynamicScheme, FidelityAndContentKeepTheSeedAsPrimaryContainer) {
    for (SchemeVariant variant : {SchemeVariant::fidelity, SchemeVariant::content}) {
        EXPECT_EQ(hex(ColorRoles::fromSeed(0xFF6750A4u, variant, false).primaryContainer), QStringLiteral("#6750A4"));
    }
}

TEST(DynamicScheme, MonochromeIsGrey) {
    // The seed is a clear blue, so grey roles can only come from the variant discarding its
    // colour.
    const ColorRoles roles = ColorRoles::fromSeed(0xFF0067C0u, SchemeVariant::monochrome, false);
    for (quint32 argb : {roles.primary, roles.secondary, roles.tertiary, roles.surface, roles.outline}) {
        // Red equal to green and green equal to blue makes all three channels equal, which is what
        // grey means in RGB; alpha is ignored.
        EXPECT_TRUE(((argb >> 16) & 0xFF) == ((argb >> 8) & 0xFF) && ((argb >> 8) & 0xFF) == (argb & 0xFF))
            << hex(argb);
    }
    EXPECT_EQ(hex(roles.primary), QStringLiteral("#000000"));
}

// Every seed of the application in every variant and brightness keeps text readable.
TEST(DynamicScheme, EverySeedAndVariantKeepsReadableContrast) {
    // A contrast ratio depends on lightness alone, so each role is reduced to its tone before the
    // comparison.
    const auto toneOf = [](quint32 argb) { return Hct::fromArgb(argb).tone(); };
    // The casts from int rely on both enums counting up from 0 without gaps. The variant loop ends
    // at monochrome, so a variant declared after it would not be covered until the bound is
    // changed.
    for (int color = 0; color < kAppThemeColorCount; ++color) {
        for (quint32 seed : themeColorSeeds(AppThemeColor(color))) {
            for (int variant = 0; variant <= int(SchemeVariant::monochrome); ++variant) {
                for (bool isDark : {false, true}) {
                    const ColorRoles r = ColorRoles::fromSeed(seed, SchemeVariant(variant), isDark);
                    const QString label =
                        QStringLiteral("%1 variant %2 dark %3").arg(hex(seed)).arg(variant).arg(isDark);
                    // 4.5 is the WCAG AA minimum for normal text. By its formula white (tone 100)
                    // on tone 50 gives about 4.48 and fails, while on tone 49 it gives about 4.65
                    // and passes.
                    EXPECT_GE(contrast::ratioOfTones(toneOf(r.onPrimary), toneOf(r.primary)), 4.5) << qPrintable(label);
                    EXPECT_GE(contrast::ratioOfTones(toneOf(r.onPrimaryContainer), toneOf(r.primaryContainer)), 4.5)
                        << qPrintable(label);
                    // Text on the plain surface is held to 7.0, the stricter WCAG AAA level.
                    EXPECT_GE(contrast::ratioOfTones(toneOf(r.onSurface), toneOf(r.surface)), 7.0) << qPrintable(label);
                    EXPECT_GE(contrast::ratioOfTones(toneOf(r.onSecondaryContainer), toneOf(r.secondaryContainer)), 4.5)
                        << qPrintable(label);
                    EXPECT_GE(contrast::ratioOfTones(toneOf(r.onTertiaryContainer), toneOf(r.tertiaryContainer)), 4.5)
                        << qPrintable(label);
                }
            }
        }
    }
}

}  // namespace
