#pragma once

#include "services/cookies/cookie_storage_service.h"
#include "services/download_path/download_path_service.h"
#include "services/downloader/download_engine.h"
#include "services/downloader/media_source_resolver.h"
#include "services/downloader/youtube_js/youtube_js_fallback_service.h"
#include "services/network/windows_system_proxy_service.h"
#include "shared/utils/app_folders.h"
#include "support/program_protected_store.h"

namespace test_support {

// The collaborators of the download engine that most tests take as the program has them: no
// account selected, no system proxy, the link resolver, the YouTube.js fallback and the download
// folders below the user's own. Make it after the test's application data folder. A test that
// varies one of them passes the whole list itself, taking the others from here.
struct EngineCollaborators {
    ProtectedStore protectedStore = programProtectedStore();
    CookieStorageService cookies{protectedStore};
    WindowsSystemProxyService proxy{[] { return std::optional<SystemProxySettings>(); }};
    MediaSourceResolver resolver;
    YoutubeJsFallbackService youtubeJs{proxy};
    DownloadPathService downloadFolders{{AppFolders::downloadsFolder, AppFolders::documentsFolder}};

    DownloadEngineDependencies with(YtDlpManager& ytDlp, FFmpegManager& ffmpeg, DatabaseService& database) {
        return {ytDlp, ffmpeg, database, cookies, proxy, resolver, youtubeJs, downloadFolders};
    }
};

}  // namespace test_support
