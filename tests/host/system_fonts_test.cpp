// Reloading the system fonts while the program runs, as it does when Windows announces a font
// installed or removed: the font database is read again (Qt says so), and the application's own
// fonts, which every screen draws its text and icons with, are still there afterwards.

#include "system_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(SystemFonts, AReloadReadsTheFontsAgainAndKeepsTheApplicationsOwn) {
    const QString file =
        QDir(QStringLiteral(TAVRANE_BINARY_DIR)).filePath(QStringLiteral("data/fonts/MaterialSymbolsRounded.ttf"));
    const int id = QFontDatabase::addApplicationFont(file);
    ASSERT_GE(id, 0) << file.toStdString();
    const QString family = QFontDatabase::applicationFontFamilies(id).value(0);
    ASSERT_TRUE(QFontDatabase::families().contains(family));

    QSignalSpy changed(qGuiApp, &QGuiApplication::fontDatabaseChanged);
    reloadSystemFonts();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(QFontDatabase::families().contains(family));
    EXPECT_EQ(QFontInfo(QFont(family)).family(), family);
    QFontDatabase::removeApplicationFont(id);
}

}  // namespace
