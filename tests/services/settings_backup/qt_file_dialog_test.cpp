// Qt's own file dialog as the program shows it where the desktop offers no chooser: in the
// colours it is given, in the direction of Qt's texts for the language, of the kind asked for,
// and opening in the folder asked for, else in the user's home.

#include "services/settings_backup/qt_file_dialog.h"
#include "support/qt_printing.h"
#include "support/temp_app_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Kind = FileChooserRequest::Kind;

namespace {

FileChooserRequest request(Kind kind, const QString& folder, const QStringList& extensions = {},
                           const QString& name = {}) {
    return {.kind = kind, .title = u"Choose"_s, .extensions = extensions, .folder = folder, .suggestedName = name};
}

TEST(QtFileDialog, OpensInTheFolderAskedForElseInTheUsersHome) {
    TempAppData appData;
    const QString folder = appData.path(u"media"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& [asked, opened] : {std::pair{folder, folder}, std::pair{appData.path(u"gone"_s), QDir::homePath()},
                                        std::pair{QString(), QDir::homePath()}}) {
        const auto dialog = makeQtFileDialog(request(Kind::folder, asked), QPalette());
        EXPECT_EQ(QDir(dialog->directory()).absolutePath(), QDir(opened).absolutePath()) << asked;
    }
}

TEST(QtFileDialog, TakesTheKindTheFiltersAndTheColoursAskedFor) {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x1d, 0x1b, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xe6, 0xe0, 0xe9));

    const auto folder = makeQtFileDialog(request(Kind::folder, QDir::homePath()), dark);
    EXPECT_EQ(folder->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(folder->testOption(QFileDialog::ShowDirsOnly));
    EXPECT_EQ(folder->windowTitle(), u"Choose"_s);
    EXPECT_EQ(folder->palette().color(QPalette::Window), dark.color(QPalette::Window));
    EXPECT_EQ(folder->palette().color(QPalette::WindowText), dark.color(QPalette::WindowText));

    const auto open = makeQtFileDialog(request(Kind::openFile, QDir::homePath(), {u"txt"_s}), dark);
    EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open->nameFilters(), QStringList{u"*.txt"_s});

    const auto save = makeQtFileDialog(request(Kind::saveFile, QDir::homePath(), {u"json"_s}, u"backup.json"_s), dark);
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    ASSERT_EQ(save->selectedFiles().size(), 1);
    EXPECT_TRUE(save->selectedFiles().first().endsWith(u"/backup.json"_s)) << save->selectedFiles().first();
}

TEST(QtFileDialog, LaysOutRightToLeftWhereQtsTextsForTheLanguageDo) {
    EXPECT_EQ(makeQtFileDialog(request(Kind::openFile, {}), QPalette())->layoutDirection(), Qt::LeftToRight);
    QTranslator persian;
    ASSERT_TRUE(persian.load(QLocale(QLocale::Persian), u"qtbase"_s, u"_"_s,
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        << "Qt's catalogues come with the setup";
    QCoreApplication::installTranslator(&persian);
    EXPECT_EQ(makeQtFileDialog(request(Kind::openFile, {}), QPalette())->layoutDirection(), Qt::RightToLeft);
    QCoreApplication::removeTranslator(&persian);
}

}  // namespace
