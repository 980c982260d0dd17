// End to end: what the user sets on the yt-dlp settings screen reaches a real yt-dlp run against
// media served on 127.0.0.1: the user agent the server sees, the rate limit, retries and forced
// IP version on yt-dlp's command line; a refused text never does, not even the start of it that
// was stored while it was typed.

#include "engine_fixture.h"

#include "features/ytdlp_settings/yt_dlp_settings_view_model.h"
#include "services/storage/preference_file.h"
#include "services/storage/presets_storage_service.h"
#include "services/storage/settings_storage_service.h"
#include "services/storage/storage_service.h"

using namespace Qt::StringLiterals;
using test_support::await;

namespace {

class YtDlpSettingsRun : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _store = PreferenceFile::open(appData.path(u"prefs/shared_preferences.json"_s));
        StorageService::setStore(_store);
        await(_settingsFile.initialize());
        _holder = std::make_unique<YtDlpSettingsNotifier>(StorageService::instance(), _settingsFile);
        await(_holder->loaded());
        _model = std::make_unique<YtDlpSettingsViewModel>(_holder.get(), &_presets);
    }
    void TearDown() override {
        await(_holder->flush());
        _model.reset();
        _holder.reset();
        StorageService::setStore(nullptr);
        EngineTest::TearDown();
    }

    std::shared_ptr<PreferenceFile> _store;
    SettingsStorageService _settingsFile;
    PresetsStorageService _presets;
    std::unique_ptr<YtDlpSettingsNotifier> _holder;
    std::unique_ptr<YtDlpSettingsViewModel> _model;
};

TEST_F(YtDlpSettingsRun, TheScreensChangesReachYtDlp) {
    _model->setNumber(u"retries"_s, 2);
    _model->setNumber(u"concurrentFragments"_s, 3);
    EXPECT_EQ(_model->setText(u"userAgent"_s, u"TavraneSettingsCheck/1.0"_s), QString());
    EXPECT_EQ(_model->setText(u"rateLimit"_s, u"50M"_s), QString());
    _model->fieldLeft(u"rateLimit"_s);
    for (const QString& typed : {u"5"_s, u"50"_s, u"50 "_s, u"50 K"_s}) {
        _model->setText(u"rateLimit"_s, typed);
    }
    for (const QString& typed : {u"1"_s, u"12"_s, u"12Q"_s}) {
        _model->setText(u"bufferSize"_s, typed);
    }
    _model->setSwitch(u"forceIpv4"_s, true);
    _model->pageLeft();

    // The download runs with the settings as the holder has them, as the home screen takes them.
    const YtDlpSettings settings = _holder->settings().copyWith({.downloadPath = appData.path(u"Downloads"_s)});
    const DownloadItem item = storedItem(url(u"/clip.mp4"_s));
    engine_test::Updates updates;
    await(engine.runner.startDownload(item, updates.callback(), settings));
    ASSERT_EQ(updates.last().status(), DownloadStatus::completed) << updates.last().errorMessage().value_or(QString());

    bool sawAgent = false;
    for (const test_support::HttpRequest& request : server.requests()) {
        if (request.path.startsWith("/clip.mp4")) {
            EXPECT_EQ(request.header("User-Agent"), "TavraneSettingsCheck/1.0");
            sawAgent = true;
        }
    }
    EXPECT_TRUE(sawAgent);
    const QString log = logText();
    const QString args = log.section(u"yt-dlp args: "_s, 1).section(QLatin1Char('"'), 0, 0);
    for (const QString& expected : {u" -R 2 "_s, u" -N 3 "_s, u" -r 50M "_s, u" -4 "_s}) {
        EXPECT_TRUE(args.contains(expected)) << expected << " in " << args;
    }
    EXPECT_FALSE(args.contains(u"--buffer-size"_s)) << args;
}

}  // namespace
