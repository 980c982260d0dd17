// The home screen's view model over the run's holders in a temporary data folder, with a link
// inspection engine the test scripts and a download engine that finishes every run at once.
#pragma once

#include "app_services_fixture.h"

#include "features/format_selection/format_choice.h"
#include "features/home/home_view_model.h"
#include "main/app_composition.h"
#include "main/root_end.h"
#include "services/downloader/engine_exceptions.h"
#include "services/updater/app_update_client.h"
#include "shared/utils/run_signal.h"
#include "shared/utils/signal_wait.h"
#include "support/await.h"
#include "support/idle_services.h"

#include <QTimer>

#include <functional>
#include <memory>

namespace home_test {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// Answers as a probe of the scripted link would, counting calls; the information read can be
// held until the test releases it.
class ScriptedProbe : public MediaProbing {
public:
    Json info = Json::object();
    QList<VideoFormat> formats;
    bool ytDlpReady = true;
    QList<double> ytDlpProgress;
    std::optional<QString> infoFailure;
    bool holdInfo = false;
    RunSignal released;
    int ensureCalls = 0;
    int infoCalls = 0;
    int formatCalls = 0;
    int cancelCalls = 0;
    bool lastPreferYoutubeJs = false;

    QCoro::Task<bool> ensureYtDlpReady(ProgressCallback onProgress, StatusCallback onStatus, QString) override {
        ++ensureCalls;
        for (double percent : std::as_const(ytDlpProgress)) {
            onProgress(percent);
        }
        onStatus(QStringLiteral("yt-dlp 2023.03.04 is ready"));
        co_return ytDlpReady;
    }
    QCoro::Task<bool> ensureFFmpegReady(ProgressCallback, StatusCallback) override { co_return true; }
    QCoro::Task<Json> extractVideoInfo(QString, bool preferYoutubeJs, YtDlpSettings) override {
        ++infoCalls;
        lastPreferYoutubeJs = preferYoutubeJs;
        if (holdInfo) {
            co_await firstSignal(&released, &RunSignal::fired, std::chrono::milliseconds(-1));
        }
        if (infoFailure) {
            throw PlainException(*infoFailure);
        }
        const Json answer = info;  // a copy: QCoro would move from the member
        co_return answer;
    }
    QCoro::Task<QList<VideoFormat>> getAvailableFormats(QString, bool, YtDlpSettings) override {
        ++formatCalls;
        const QList<VideoFormat> answer = formats;  // a copy: QCoro would move from the member
        co_return answer;
    }
    void cancelProbes() override { ++cancelCalls; }
};

// What the format chooser hands back for the ids a test chooses, merged when merge is available.
class FormatChoiceAnswer {
public:
    explicit FormatChoiceAnswer(const FormatSelectionRequest& request) : _choice(request) {}
    QVariant choose(const QStringList& ready, const QStringList& video, const QStringList& audio) {
        for (const QString& id : ready) {
            _choice.setSelected(FormatChoice::Set::ready, id, true);
        }
        for (const QString& id : video) {
            _choice.setSelected(FormatChoice::Set::video, id, true);
        }
        for (const QString& id : audio) {
            _choice.setSelected(FormatChoice::Set::audio, id, true);
        }
        return QVariant::fromValue(_choice.result());
    }

private:
    FormatChoice _choice;
};

// Every run ends completed at once.
class CompletingRunner : public DownloadRunner {
public:
    QList<DownloadItem> started;
    QCoro::Task<> initialize() override { co_return; }
    QCoro::Task<> startDownload(DownloadItem item, UpdateCallback onUpdate, YtDlpSettings settings) override {
        started << item;
        settingsOfRuns << settings;
        DownloadItem::Changes done;
        done.status = DownloadStatus::completed;
        done.progress = 100;
        onUpdate(item.copyWith(done));
        co_return;
    }
    QCoro::Task<> cancelDownload(qint64) override { co_return; }
    QList<YtDlpSettings> settingsOfRuns;
};

using QuietUpdates = IdleUpdates;

// The home screen's view model over the root's holders and services, as its page hands them in.
inline std::unique_ptr<HomeViewModel> homeViewModelOver(AppComposition& root) {
    return std::make_unique<HomeViewModel>(
        root.ytDlpSettings(), root.downloads(), root.downloadList(), root.youTubeAuthIssue(), root.ytDlpOptionGap(),
        root.recentLinks(), root.router(), root.preferences(), root.downloadFolders(), root.mediaProbe());
}

// The composition root made and started over the fixture's services.
class HomeFixture : public AppServicesFixture {
protected:
    void SetUp() override {
        AppServicesFixture::SetUp();
        _root = std::make_unique<AppComposition>(services());
        _root->start();
        ASSERT_TRUE(test_support::waitUntil(
            [this] { return _root->downloads()->loadState() == DownloadsNotifier::LoadState::loaded; }));
    }
    void TearDown() override {
        // The queue's last writes land before the holders go.
        if (_root) {
            test_support::await(_root->downloads()->stopForAppReset());
        }
        endRoot(_root);
        AppServicesFixture::TearDown();
    }

    // Closes every format chooser the router opens, once it is open, with what `answer` makes of
    // its request (an invalid value goes back without a result).
    void answerFormatPages(std::function<QVariant(const FormatSelectionRequest&)> answer) {
        AppRouter* router = _root->router();
        QObject::connect(router, &AppRouter::pushedLocationsChanged, router, [this, router, answer] {
            const QStringList pushed = router->pushedLocations();
            if (pushed.isEmpty() || router->pageTypeOf(pushed.last()) != QStringLiteral("FormatSelectionPage") ||
                pushed.last() == _answeredPage) {
                return;
            }
            _answeredPage = pushed.last();
            const auto request = router->pagePropertiesOf(pushed.last())
                                     .value(QStringLiteral("request"))
                                     .value<FormatSelectionRequest>();
            requests << request;
            const QVariant result = answer(request);
            QTimer::singleShot(0, router, [router, result] {
                if (result.isValid()) {
                    router->closePage(result);
                } else {
                    router->pop();
                }
            });
        });
    }

    DownloadRunner& engine() override { return runner; }
    AppUpdateClient& updates() override { return _updates; }
    MediaProbing* probe() override { return &scriptedProbe; }

    ScriptedProbe scriptedProbe;
    CompletingRunner runner;
    QuietUpdates _updates;
    std::unique_ptr<AppComposition> _root;
    QList<FormatSelectionRequest> requests;
    QString _answeredPage;
};

}  // namespace home_test
