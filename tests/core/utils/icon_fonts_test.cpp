// The icon fonts the build makes: the scan finds the icon names the QML writes (and nothing
// else), a name the font lacks stops the build with the name and its place, and the fonts that
// were made draw every icon of their map, outlined and filled. The application's fonts load
// under the families the theme names.

#include "core/utils/app_assets.h"
#include "support/qt_printing.h"
#include "support/test_files.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainterPath>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kScript = u"" TAVRANE_SOURCE_DIR "/cmake/subset_icon_font.py"_s;
const QString kFonts = u"" TAVRANE_BINARY_DIR "/data/fonts"_s;

// The application's assets, read from the build's data folder.
AppAssets* assets() {
    AppAssets::setDataFolder(u"" TAVRANE_BINARY_DIR "/data"_s);
    return AppAssets::instance();
}

struct ScanResult {
    int exitCode = -1;
    QString errors;
    QString map;
};

class IconFontScan : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_dir.isValid());
        // A small index in place of the full font's: four icons.
        test_support::writeFile(_dir.filePath(u"index.txt"_s), "check e668\nclose e5cd\nhome e88a\nmenu e5d2\n");
    }

    void writeQml(const QString& name, const QByteArray& text) {
        test_support::writeFile(_dir.filePath(u"qml/"_s + name), text);
    }

    ScanResult scan(const QByteArray& extra = {}) {
        test_support::writeFile(_dir.filePath(u"extra.txt"_s), extra);
        QProcess process;
        process.start(
            u"" TAVRANE_FONT_PYTHON ""_s,
            {kScript, u"scan"_s, u"--qml"_s, _dir.filePath(u"qml"_s), u"--extra"_s, _dir.filePath(u"extra.txt"_s),
             u"--index"_s, _dir.filePath(u"index.txt"_s), u"--output"_s, _dir.filePath(u"map.txt"_s)});
        EXPECT_TRUE(process.waitForFinished(30'000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardError()),
                QString::fromUtf8(test_support::readFile(_dir.filePath(u"map.txt"_s)))};
    }

    QTemporaryDir _dir;
};

TEST_F(IconFontScan, FindsTheNamesTheQmlWritesAndNothingElse) {
    writeQml(u"Page.qml"_s, R"(import QtQuick
Item {
    // iconName: "bogus" in a comment names nothing
    property string title: "menu"
    State { name: "expanded" }
    AppIcon { name: open ? "close" : "" }
    AppButton {
        iconName: "check"
    }
    property var destinations: [{ label: "Home", iconName: "home", selectedIconName: "home" }]
    Text { text: "iconName: \"bogus\"" }
}
)");
    const ScanResult result = scan();
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.map, u"check e668\nclose e5cd\nhome e88a\n"_s);
}

TEST_F(IconFontScan, NamesOnlyComputedComeFromTheExtraList) {
    writeQml(u"Page.qml"_s, "import QtQuick\nAppIcon { name: kindIcon(kind) }\n");
    const ScanResult result = scan("# computed from the kind\nmenu\n");
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.map, u"menu e5d2\n"_s);
}

TEST_F(IconFontScan, ANameTheFontLacksStopsTheBuildWithTheNameAndItsPlace) {
    writeQml(
        u"Page.qml"_s,
        "import QtQuick\nItem {\n    AppButton { iconName: \"check\" }\n    AppButton { iconName: \"chek\" }\n}\n");
    const ScanResult result = scan();
    EXPECT_NE(result.exitCode, 0);
    EXPECT_TRUE(result.errors.contains(u"'chek'"_s)) << result.errors;
    EXPECT_TRUE(result.errors.contains(u"Page.qml:4"_s)) << result.errors;
    EXPECT_FALSE(result.errors.contains(u"'check'"_s)) << result.errors;
}

// Whether the glyph of `code` in `font` draws anything, and its outline.
QPainterPath glyphOutline(const QRawFont& font, char32_t code) {
    const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(&code, 1));
    return glyphs.size() == 1 ? font.pathForGlyph(glyphs[0]) : QPainterPath();
}

TEST(IconFonts, TheBuiltFontsDrawEveryIconOfTheirMapOutlinedAndFilled) {
    const QRawFont outlined(kFonts + u"/MaterialSymbolsRounded.ttf"_s, 24);
    const QRawFont filled(kFonts + u"/MaterialSymbolsRoundedFilled.ttf"_s, 24);
    ASSERT_TRUE(outlined.isValid());
    ASSERT_TRUE(filled.isValid());
    EXPECT_EQ(outlined.familyName(), assets()->iconFontFamily());
    EXPECT_EQ(filled.familyName(), assets()->filledIconFontFamily());

    const QList<QByteArray> lines =
        test_support::readFile(kFonts + u"/MaterialSymbolsRounded.codepoints"_s).trimmed().split('\n');
    ASSERT_GE(lines.size(), 5);
    int differing = 0;
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        ASSERT_EQ(fields.size(), 2) << line.toStdString();
        const char32_t code = fields[1].toUInt(nullptr, 16);
        const QString name = QString::fromLatin1(fields[0]);
        EXPECT_TRUE(outlined.supportsCharacter(code)) << name;
        EXPECT_TRUE(filled.supportsCharacter(code)) << name;
        const QPainterPath plain = glyphOutline(outlined, code);
        EXPECT_FALSE(plain.isEmpty()) << name;
        EXPECT_FALSE(glyphOutline(filled, code).isEmpty()) << name;
        differing += plain != glyphOutline(filled, code);
        // The application finds the same character by the name.
        EXPECT_EQ(assets()->iconGlyph(name), QString::fromUcs4(&code, 1)) << name;
    }
    // The filled design differs from the outlined one for icons that have an inside to fill.
    EXPECT_GT(differing, 0);
    EXPECT_EQ(assets()->iconGlyph(u"no_such_icon"_s), QString());
}

TEST(IconFonts, InterfaceFontsLoadUnderTheFamiliesTheThemeNames) {
    const QStringList loaded = assets()->loadedFamilies();
    for (const QString& family : {AppAssets::latinFontFamily(), AppAssets::rightToLeftFontFamily(),
                                  assets()->iconFontFamily(), assets()->filledIconFontFamily()}) {
        EXPECT_TRUE(loaded.contains(family)) << family << " in " << loaded.join(u", "_s);
        EXPECT_EQ(QFontInfo(QFont(family)).family(), family);
    }
    // The weights the interface uses come from their own files, not from a bolder rendering.
    QFont medium(AppAssets::latinFontFamily());
    medium.setWeight(QFont::Medium);
    EXPECT_EQ(QFontInfo(medium).style(), QFont::StyleNormal);
    EXPECT_EQ(QFontInfo(medium).styleName(), u"Medium"_s);
    EXPECT_TRUE(QFontDatabase::styles(AppAssets::latinFontFamily()).contains(u"Bold"_s));
}

}  // namespace
