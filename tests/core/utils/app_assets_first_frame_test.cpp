// Assets made for the window's first frame hold the fonts that frame draws (the Latin interface
// font and the outlined icons) and leave the others out until they are asked for; then every
// family is in. The assets are made once per process, so the check runs in a fresh one.

#include "core/utils/app_assets.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// The families missing from `loaded` (present: false) or present in it (present: true).
QStringList mismatches(const QStringList& loaded, const QStringList& families, bool present) {
    QStringList wrong;
    for (const QString& family : families) {
        if (loaded.contains(family) != present) {
            wrong << family;
        }
    }
    return wrong;
}

void checkFirstFrameFonts() {
    AppAssets::setDataFolder(u"" TAVRANE_BINARY_DIR "/data"_s);
    AppAssets::makeForFirstFrame();
    AppAssets* assets = AppAssets::instance();
    const QStringList drawn{AppAssets::latinFontFamily(), assets->iconFontFamily()};
    const QStringList later{AppAssets::rightToLeftFontFamily(), assets->filledIconFontFamily()};
    QStringList wrong =
        mismatches(assets->loadedFamilies(), drawn, true) + mismatches(assets->loadedFamilies(), later, false);
    assets->loadRemainingFonts();
    wrong += mismatches(assets->loadedFamilies(), drawn + later, true);
    std::fprintf(stderr, "wrong: [%s]\n", qPrintable(wrong.join(u", "_s)));
    std::exit(wrong.isEmpty() ? 0 : 1);
}

TEST(AppAssetsFirstFrame, HoldsTheFontsTheFirstFrameDrawsAndTheOthersOnceAsked) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(checkFirstFrameFonts(), ::testing::ExitedWithCode(0), "wrong: \\[\\]");
}

}  // namespace
