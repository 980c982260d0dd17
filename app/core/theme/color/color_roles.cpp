/*
 * Defines the tone rules of the colour roles and resolves them against a scheme. One shared,
 * immutable `Roles` table holds a `DynamicColor` per role, with a palette, a starting tone and,
 * for many, a background to contrast with and a partner to stay apart from. `fromSeed` builds the
 * scheme, and `of` asks each role for its ARGB value. Rules reach other roles through callbacks
 * that run at resolve time, so the table must be complete before a role is resolved.
 */
#include "core/theme/color/color_roles.h"

#include "core/theme/color/dislike_analyzer.h"
#include "core/theme/color/dynamic_color.h"

#include <cmath>

namespace {

using S = DynamicScheme;

// Getters like this one let the table name a palette without a lambda; the reference points into
// the scheme and must not outlive it.
const TonalPalette& primaryPalette(const S& s) {
    return s.primary;
}
const TonalPalette& secondaryPalette(const S& s) {
    return s.secondary;
}
const TonalPalette& tertiaryPalette(const S& s) {
    return s.tertiary;
}
const TonalPalette& neutralPalette(const S& s) {
    return s.neutral;
}
const TonalPalette& neutralVariantPalette(const S& s) {
    return s.neutralVariant;
}
const TonalPalette& errorPalette(const S& s) {
    return s.error;
}

// The dark value comes first: pick(s, 6, 98) is 6 in a dark scheme and 98 in a light one.
double pick(const S& s, double dark, double light) {
    return s.isDark ? dark : light;
}

// The tone nearest to `tone` (towards darker in light schemes) where the palette reaches the
// chroma it was made with.
double desiredChromaTone(const TonalPalette& palette, double tone, bool byDecreasingTone) {
    const double chroma = palette.chroma();
    double answer = tone;
    // `Hct::from` may return less chroma than asked for at this tone; the search below runs in
    // that case, and otherwise the starting tone is returned.
    Hct closest = Hct::from(palette.hue(), chroma, tone);
    if (closest.chroma() < chroma) {
        double peak = closest.chroma();
        while (closest.chroma() < chroma) {
            answer += byDecreasingTone ? -1.0 : 1.0;
            const Hct candidate = Hct::from(palette.hue(), chroma, answer);
            // Stops when chroma starts to fall, since the peak has been passed, or when it comes
            // within 0.4 of the goal. The tone returned is the one just tried: with a goal of 48
            // and chromas of 40, 44 and 43, it is the tone that gave 43.
            if (peak > candidate.chroma() || std::abs(candidate.chroma() - chroma) < 0.4) {
                break;
            }
            if (std::abs(candidate.chroma() - chroma) < std::abs(closest.chroma() - chroma)) {
                closest = candidate;
            }
            peak = std::max(peak, candidate.chroma());
        }
    }
    return answer;
}

// Holds the rule for each role. The table depends on no scheme, so one instance serves light and
// dark alike; the scheme is passed in on each evaluation.
struct Roles {
    DynamicColor surface, surfaceDim, surfaceBright, surfaceContainerLowest, surfaceContainerLow, surfaceContainer,
        surfaceContainerHigh, surfaceContainerHighest, onSurface, surfaceVariant, onSurfaceVariant, inverseSurface,
        onInverseSurface, outline, outlineVariant, shadow, scrim, surfaceTint, primary, onPrimary, primaryContainer,
        onPrimaryContainer, inversePrimary, secondary, onSecondary, secondaryContainer, onSecondaryContainer, tertiary,
        onTertiary, tertiaryContainer, onTertiaryContainer, error, onError, errorContainer, onErrorContainer;

    static const Roles& get() {
        static const Roles roles;
        return roles;
    }

private:
    Roles();
};

const DynamicColor* highestSurface(const S& s) {
    const Roles& r = Roles::get();
    // Contrast is measured against the least favourable surface: light text in a dark scheme
    // stands out least on the lightest one, tone 24, and dark text in a light scheme on the
    // darkest, tone 87.
    return s.isDark ? &r.surfaceBright : &r.surfaceDim;
}

DynamicColor::Role on(const DynamicColor Roles::*role) {
    // The lookup stays inside the lambda because this helper is called while `Roles` is being
    // constructed; calling `get()` at that point would re-enter the static's initialisation, which
    // is undefined behaviour.
    return [role](const S&) { return &(Roles::get().*role); };
}

DynamicColor::Pair pairOf(const DynamicColor Roles::*container, const DynamicColor Roles::*color) {
    return [container, color](const S&) {
        const Roles& r = Roles::get();
        // The container goes first because `pairedTone` keeps the first role nearer to the
        // background. Both partners must use the same pair, so that each arrives at the same two
        // tones and takes its own.
        return ToneDeltaPair{&(r.*container), &(r.*color), 10.0, false};
    };
}

// After the name come palette, starting tone, whether the role is a background, the role it is
// read on, the minimum contrast and the tone pair. Names must stay unique, since `pairedTone`
// tells partners apart by name. A starting tone holds while its contrast is met: in a light scheme
// `onSurface` has tone 10 against 87, a ratio of about 12, above the required 7.
Roles::Roles()
    : surface(
          "surface", neutralPalette, [](const S& s) { return pick(s, 6, 98); }, true),
      surfaceDim(
          "surface_dim", neutralPalette, [](const S& s) { return pick(s, 6, 87); }, true),
      surfaceBright(
          "surface_bright", neutralPalette, [](const S& s) { return pick(s, 24, 98); }, true),
      surfaceContainerLowest(
          "surface_container_lowest", neutralPalette, [](const S& s) { return pick(s, 4, 100); }, true),
      surfaceContainerLow(
          "surface_container_low", neutralPalette, [](const S& s) { return pick(s, 10, 96); }, true),
      surfaceContainer(
          "surface_container", neutralPalette, [](const S& s) { return pick(s, 12, 94); }, true),
      surfaceContainerHigh(
          "surface_container_high", neutralPalette, [](const S& s) { return pick(s, 17, 92); }, true),
      surfaceContainerHighest(
          "surface_container_highest", neutralPalette, [](const S& s) { return pick(s, 22, 90); }, true),
      onSurface(
          "on_surface", neutralPalette, [](const S& s) { return pick(s, 90, 10); }, false, highestSurface, 7.0),
      surfaceVariant(
          "surface_variant", neutralVariantPalette, [](const S& s) { return pick(s, 30, 90); }, true),
      onSurfaceVariant(
          "on_surface_variant", neutralVariantPalette, [](const S& s) { return pick(s, 80, 30); }, false,
          highestSurface, 4.5),
      inverseSurface("inverse_surface", neutralPalette, [](const S& s) { return pick(s, 90, 20); }),
      onInverseSurface(
          "inverse_on_surface", neutralPalette, [](const S& s) { return pick(s, 20, 95); }, false,
          on(&Roles::inverseSurface), 7.0),
      outline(
          "outline", neutralVariantPalette, [](const S& s) { return pick(s, 60, 50); }, false, highestSurface, 3.0),
      outlineVariant(
          "outline_variant", neutralVariantPalette, [](const S& s) { return pick(s, 30, 80); }, false, highestSurface,
          1.0),
      shadow("shadow", neutralPalette, [](const S&) { return 0.0; }),
      scrim("scrim", neutralPalette, [](const S&) { return 0.0; }),
      surfaceTint(
          "surface_tint", primaryPalette, [](const S& s) { return pick(s, 80, 40); }, true),
      primary(
          "primary", primaryPalette, [](const S& s) { return s.isMonochrome() ? pick(s, 100, 0) : pick(s, 80, 40); },
          true, highestSurface, 4.5, pairOf(&Roles::primaryContainer, &Roles::primary)),
      onPrimary(
          "on_primary", primaryPalette,
          [](const S& s) { return s.isMonochrome() ? pick(s, 10, 90) : pick(s, 20, 100); }, false, on(&Roles::primary),
          7.0),
      primaryContainer(
          "primary_container", primaryPalette,
          [](const S& s) {
              // The container starts from the tone of the source colour, and a `primary` too close
              // to it gives way: with a source tone of 45 in a light scheme, `primary` moves from
              // 40 to 35.
              if (s.isFidelity()) {
                  return s.source.tone();
              }
              return s.isMonochrome() ? pick(s, 85, 25) : pick(s, 30, 90);
          },
          true, highestSurface, 1.0, pairOf(&Roles::primaryContainer, &Roles::primary)),
      onPrimaryContainer(
          "on_primary_container", primaryPalette,
          [](const S& s) {
              if (s.isFidelity()) {
                  // The text follows the container's final tone, not its starting one. For a
                  // container at 40 this gives about 86; `DynamicColor::tone` then finds a
                  // contrast below the required 7 and raises the tone to 100.
                  return DynamicColor::foregroundTone(Roles::get().primaryContainer.tone(s), 4.5);
              }
              return s.isMonochrome() ? pick(s, 0, 100) : pick(s, 90, 10);
          },
          false, on(&Roles::primaryContainer), 7.0),
      inversePrimary(
          "inverse_primary", primaryPalette, [](const S& s) { return pick(s, 40, 80); }, false,
          on(&Roles::inverseSurface), 4.5),
      secondary(
          "secondary", secondaryPalette, [](const S& s) { return pick(s, 80, 40); }, true, highestSurface, 4.5,
          pairOf(&Roles::secondaryContainer, &Roles::secondary)),
      onSecondary(
          "on_secondary", secondaryPalette,
          [](const S& s) { return s.isMonochrome() ? pick(s, 10, 100) : pick(s, 20, 100); }, false,
          on(&Roles::secondary), 7.0),
      secondaryContainer(
          "secondary_container", secondaryPalette,
          [](const S& s) {
              const double initial = pick(s, 30, 90);
              if (s.isMonochrome()) {
                  return pick(s, 30, 85);
              }
              if (!s.isFidelity()) {
                  return initial;
              }
              // Light schemes search downwards from 90 and dark ones upwards from 30, towards
              // tones where the palette can show its chroma.
              return desiredChromaTone(s.secondary, initial, !s.isDark);
          },
          true, highestSurface, 1.0, pairOf(&Roles::secondaryContainer, &Roles::secondary)),
      onSecondaryContainer(
          "on_secondary_container", secondaryPalette,
          [](const S& s) {
              if (!s.isFidelity()) {
                  return pick(s, 90, 10);
              }
              // Asks for the finished container tone, because the chroma search and the pairing
              // may both have moved it from its initial value.
              return DynamicColor::foregroundTone(Roles::get().secondaryContainer.tone(s), 4.5);
          },
          false, on(&Roles::secondaryContainer), 7.0),
      tertiary(
          "tertiary", tertiaryPalette, [](const S& s) { return s.isMonochrome() ? pick(s, 90, 25) : pick(s, 80, 40); },
          true, highestSurface, 4.5, pairOf(&Roles::tertiaryContainer, &Roles::tertiary)),
      onTertiary(
          "on_tertiary", tertiaryPalette,
          [](const S& s) { return s.isMonochrome() ? pick(s, 10, 90) : pick(s, 20, 100); }, false, on(&Roles::tertiary),
          7.0),
      tertiaryContainer(
          "tertiary_container", tertiaryPalette,
          [](const S& s) {
              if (s.isMonochrome()) {
                  // These tones sit just outside the 50..59 band that `pairedTone` moves colours
                  // out of, so they come through unchanged.
                  return pick(s, 60, 49);
              }
              if (!s.isFidelity()) {
                  return pick(s, 30, 90);
              }
              // Applies the source tone to the tertiary palette, then lifts a dark yellow-green to
              // 70. Just the tone is kept, as the palette supplies hue and chroma when the role is
              // resolved.
              return dislike_analyzer::fixIfDisliked(s.tertiary.hct(s.source.tone())).tone();
          },
          true, highestSurface, 1.0, pairOf(&Roles::tertiaryContainer, &Roles::tertiary)),
      onTertiaryContainer(
          "on_tertiary_container", tertiaryPalette,
          [](const S& s) {
              if (s.isMonochrome()) {
                  return pick(s, 0, 100);
              }
              if (!s.isFidelity()) {
                  return pick(s, 90, 10);
              }
              return DynamicColor::foregroundTone(Roles::get().tertiaryContainer.tone(s), 4.5);
          },
          false, on(&Roles::tertiaryContainer), 7.0),
      error(
          "error", errorPalette, [](const S& s) { return pick(s, 80, 40); }, true, highestSurface, 4.5,
          pairOf(&Roles::errorContainer, &Roles::error)),
      onError(
          "on_error", errorPalette, [](const S& s) { return pick(s, 20, 100); }, false, on(&Roles::error), 7.0),
      errorContainer(
          "error_container", errorPalette, [](const S& s) { return pick(s, 30, 90); }, true, highestSurface, 1.0,
          pairOf(&Roles::errorContainer, &Roles::error)),
      onErrorContainer(
          "on_error_container", errorPalette, [](const S& s) { return pick(s, 90, 10); }, false,
          on(&Roles::errorContainer), 7.0) {}

}  // namespace

// Each role is resolved from the scheme alone, so the assignments may stand in any order. A role
// added to the table needs a field and a line here too, or it never reaches the caller.
ColorRoles ColorRoles::of(const DynamicScheme& s) {
    const Roles& r = Roles::get();
    ColorRoles c;
    c.primary = r.primary.argb(s);
    c.onPrimary = r.onPrimary.argb(s);
    c.primaryContainer = r.primaryContainer.argb(s);
    c.onPrimaryContainer = r.onPrimaryContainer.argb(s);
    c.inversePrimary = r.inversePrimary.argb(s);
    c.secondary = r.secondary.argb(s);
    c.onSecondary = r.onSecondary.argb(s);
    c.secondaryContainer = r.secondaryContainer.argb(s);
    c.onSecondaryContainer = r.onSecondaryContainer.argb(s);
    c.tertiary = r.tertiary.argb(s);
    c.onTertiary = r.onTertiary.argb(s);
    c.tertiaryContainer = r.tertiaryContainer.argb(s);
    c.onTertiaryContainer = r.onTertiaryContainer.argb(s);
    c.error = r.error.argb(s);
    c.onError = r.onError.argb(s);
    c.errorContainer = r.errorContainer.argb(s);
    c.onErrorContainer = r.onErrorContainer.argb(s);
    c.surface = r.surface.argb(s);
    c.onSurface = r.onSurface.argb(s);
    c.surfaceDim = r.surfaceDim.argb(s);
    c.surfaceBright = r.surfaceBright.argb(s);
    c.surfaceContainerLowest = r.surfaceContainerLowest.argb(s);
    c.surfaceContainerLow = r.surfaceContainerLow.argb(s);
    c.surfaceContainer = r.surfaceContainer.argb(s);
    c.surfaceContainerHigh = r.surfaceContainerHigh.argb(s);
    c.surfaceContainerHighest = r.surfaceContainerHighest.argb(s);
    c.surfaceVariant = r.surfaceVariant.argb(s);
    c.onSurfaceVariant = r.onSurfaceVariant.argb(s);
    c.inverseSurface = r.inverseSurface.argb(s);
    c.onInverseSurface = r.onInverseSurface.argb(s);
    c.outline = r.outline.argb(s);
    c.outlineVariant = r.outlineVariant.argb(s);
    c.shadow = r.shadow.argb(s);
    c.scrim = r.scrim.argb(s);
    c.surfaceTint = r.surfaceTint.argb(s);
    return c;
}

// The temporary scheme lives until `of` returns; the result holds plain values and keeps no
// reference to it.
ColorRoles ColorRoles::fromSeed(quint32 seed, SchemeVariant variant, bool isDark) {
    return of(DynamicScheme::make(seed, variant, isDark));
}
