// "Choose another folder" as the user runs it where the desktop offers no chooser: the screen's
// model over the system's own dialogs, so Qt's folder dialog is shown (the private bus has no
// file chooser portal) and answered by a user at it. The program must go on running once the
// dialog has closed, with the folder stored or left as it was.

#include "settings_page_fixture.h"

#include "features/download_folder/download_folder_view_model.h"
#include "support/await.h"
#include "support/qt_file_dialog_user.h"
#include "support/qt_printing.h"

#include <QDir>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test_support::await;
using test_support::waitUntil;

namespace {

class DownloadFolderThroughQtDialog : public SettingsPageFixture {
protected:
    void SetUp() override {
        SettingsPageFixture::SetUp();
        root().ytDlpSettings()->setQuietPeriod(0ms);
        _model = std::make_unique<DownloadFolderViewModel>(root().ytDlpSettings(), &_downloadFolders,
                                                           &FileDialogs::system());
        ASSERT_TRUE(waitUntil([&] { return _model->defaultLoaded(); }));
    }
    void TearDown() override {
        _model.reset();
        SettingsPageFixture::TearDown();
    }

    // Runs "Choose another folder" as the page does and waits until the user has answered and the
    // screen is no longer busy, then lets the program run on a moment, as it does after the dialog.
    void chooseFolder() {
        _model->chooseFolder();
        ASSERT_TRUE(waitUntil([this] { return _user.answered() && !_model->busy(); }, 20s))
            << "no folder dialog was answered";
        waitUntil([] { return false; }, 300ms);
        EXPECT_EQ(_user.title(), u"Select download folder"_s);
    }

    std::unique_ptr<DownloadFolderViewModel> _model;
    test_support::QtFileDialogUser _user;
};

TEST_F(DownloadFolderThroughQtDialog, AFolderChosenInTheDialogIsStoredAndShown) {
    QSignalSpy banners(_model.get(), &DownloadFolderViewModel::notice);
    const QString folder = _appData.path(u"media/videos"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    _user.choose(folder);
    chooseFolder();
    EXPECT_EQ(_model->shownFolder(), folder);
    EXPECT_EQ(await(_settingsFile.loadYtDlpSettings())->downloadPath(), folder);
    ASSERT_EQ(banners.size(), 1);
    EXPECT_EQ(banners.at(0).at(0).toString(), u"Download folder updated"_s);
}

TEST_F(DownloadFolderThroughQtDialog, AFolderDialogCancelledChangesNothing) {
    QSignalSpy banners(_model.get(), &DownloadFolderViewModel::notice);
    _user.cancel();
    chooseFolder();
    EXPECT_EQ(_model->downloadPath(), QString());
    const std::optional<YtDlpSettings> stored = await(_settingsFile.loadYtDlpSettings());
    EXPECT_TRUE(!stored || stored->downloadPath().isEmpty());
    EXPECT_TRUE(banners.isEmpty());
}

}  // namespace
