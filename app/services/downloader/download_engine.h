#pragma once

#include "services/downloader/download_tool_readiness.h"
#include "services/downloader/media_probe.h"
#include "services/downloader/yt_dlp_download_runner.h"

#include <QStringList>

class CookieStorageService;
class DatabaseService;
class DownloadPathService;
class FFmpegManager;
class MediaSourceResolving;
class WindowsSystemProxyService;
class YoutubeJsFallback;
class YtDlpManager;

// Every collaborator of the download engine's three parts.
struct DownloadEngineDependencies {
    YtDlpManager& ytDlp;
    FFmpegManager& ffmpeg;
    DatabaseService& database;
    CookieStorageService& cookies;
    WindowsSystemProxyService& proxy;
    MediaSourceResolving& resolver;
    YoutubeJsFallback& youtubeJs;
    DownloadPathService& downloadFolders;
};

// The download engine: the tool readiness, and the link probe and the download run sharing it
// (the run also reuses the probe's Spotify matches).
struct DownloadEngine {
    explicit DownloadEngine(DownloadEngineDependencies parts,
                            QStringList jsRuntimeNames = DownloadToolReadiness::defaultJsRuntimeNames())
        : tools(parts.ytDlp, parts.ffmpeg, std::move(jsRuntimeNames)),
          probe({tools, parts.cookies, parts.proxy, parts.resolver, parts.youtubeJs}),
          runner({tools, probe, parts.ffmpeg, parts.database, parts.cookies, parts.proxy, parts.resolver,
                  parts.youtubeJs, parts.downloadFolders}) {}

    DownloadToolReadiness tools;
    MediaProbe probe;
    YtDlpDownloadRunner runner;
};
