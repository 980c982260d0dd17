#pragma once

// The 94 options of YtDlpSettings in declaration order, which is also the key order of its JSON
// form. Each entry: F(type, name, default, policy). The name is the field, the JSON key and the
// name of the change slot of copyWith. The default is what a missing JSON key gives.
// Policy:
//   Kept  - copyWith can change it; normalizedForAppPolicy leaves it alone.
//   Reset - copyWith can change it; normalizedForAppPolicy puts it back to the default, because
//           the application does not expose it and must not let a stored value steer yt-dlp.
//   Fixed - copyWith cannot change it (it is carried along as stored).
#define TAVRANE_YT_DLP_SETTINGS_FIELDS(F)                                                           \
    F(QString, preset, QStringLiteral("default"), Kept)                                             \
    F(QString, updateChannel, QStringLiteral("nightly"), Kept)                                      \
    F(QString, jsRuntime, QStringLiteral("auto"), Kept)                                             \
    F(QString, jsRuntimePath, QString(), Kept)                                                      \
    F(bool, allowRemoteComponents, false, Kept)                                                     \
    F(std::optional<QString>, selectedFormatId, std::nullopt, Kept)                                 \
    F(std::optional<QString>, downloadType, std::nullopt, Kept)                                     \
    F(bool, downloadSubtitlesEnabled, false, Kept)                                                  \
    F(bool, downloadThumbnailEnabled, false, Kept)                                                  \
    F(QString, downloadPath, QString(), Kept)                                                       \
    F(qint64, concurrentFragments, 1, Kept)                                                         \
    F(qint64, retries, 10, Kept)                                                                    \
    F(qint64, fragmentRetries, 10, Kept)                                                            \
    F(qint64, fileAccessRetries, 3, Kept)                                                           \
    F(qint64, extractorRetries, 3, Kept)                                                            \
    F(bool, checkFormats, false, Kept)                                                              \
    F(bool, hlsUseMpegTs, false, Kept)                                                              \
    F(QString, rateLimit, QString(), Kept)                                                          \
    F(QString, throttledRate, QString(), Kept)                                                      \
    F(bool, useAria2c, false, Kept)                                                                 \
    F(QString, bufferSize, QString(), Kept)                                                         \
    F(QString, httpChunkSize, QString(), Kept)                                                      \
    F(bool, downloadPlaylist, true, Reset)                                                          \
    F(QString, playlistItems, QString(), Reset)                                                     \
    F(bool, playlistRandom, false, Reset)                                                           \
    F(bool, lazyPlaylist, false, Reset)                                                             \
    F(qint64, skipPlaylistAfterErrors, 0, Reset)                                                    \
    F(QString, proxy, QString(), Kept)                                                              \
    F(qint64, socketTimeout, 20, Kept)                                                              \
    F(QString, sourceAddress, QString(), Fixed)                                                     \
    F(bool, forceIpv4, false, Kept)                                                                 \
    F(bool, forceIpv6, false, Kept)                                                                 \
    F(bool, enableFileUrls, false, Reset)                                                           \
    F(QString, cookiesFile, QString(), Reset)                                                       \
    F(QString, minFilesize, QString(), Reset)                                                       \
    F(QString, maxFilesize, QString(), Reset)                                                       \
    F(QString, date, QString(), Reset)                                                              \
    F(QString, datebefore, QString(), Reset)                                                        \
    F(QString, dateafter, QString(), Reset)                                                         \
    F(qint64, maxDownloads, 0, Reset)                                                               \
    F(bool, breakOnExisting, false, Reset)                                                          \
    F(QString, outputTemplate, QStringLiteral("%(title)s [%(id)s] [%(format_id)s].%(ext)s"), Reset) \
    F(bool, keepFragments, false, Reset)                                                            \
    F(bool, overwriteFiles, false, Reset)                                                           \
    F(bool, continueDownload, true, Reset)                                                          \
    F(bool, noPartFiles, false, Reset)                                                              \
    F(bool, restrictFilenames, false, Reset)                                                        \
    F(bool, windowsFilenames, false, Reset)                                                         \
    F(qint64, trimFilenameLength, 0, Reset)                                                         \
    F(bool, writeThumbnail, false, Reset)                                                           \
    F(bool, writeAllThumbnails, false, Reset)                                                       \
    F(bool, writeDescription, false, Reset)                                                         \
    F(bool, writeInfoJson, false, Reset)                                                            \
    F(bool, writeComments, false, Reset)                                                            \
    F(bool, downloadSubtitles, false, Reset)                                                        \
    F(bool, publishedSubtitles, true, Kept)                                                         \
    F(bool, autoSubtitles, true, Kept)                                                              \
    F(QString, subtitleLanguages, QStringLiteral("all"), Kept)                                      \
    F(QString, subtitleFormat, QStringLiteral("srt"), Kept)                                         \
    F(bool, embedSubtitles, false, Reset)                                                           \
    F(QString, convertSubtitles, QString(), Reset)                                                  \
    F(bool, embedThumbnail, false, Reset)                                                           \
    F(bool, embedMetadata, true, Reset)                                                             \
    F(bool, embedChapters, false, Reset)                                                            \
    F(bool, extractAudio, false, Reset)                                                             \
    F(QString, audioFormat, QString(), Reset)                                                       \
    F(QString, audioQuality, QStringLiteral("5"), Fixed)                                            \
    F(QString, remuxVideo, QString(), Reset)                                                        \
    F(QString, recodeVideo, QString(), Reset)                                                       \
    F(bool, keepVideo, false, Reset)                                                                \
    F(bool, splitChapters, false, Reset)                                                            \
    F(QString, convertThumbnails, QString(), Reset)                                                 \
    F(bool, sponsorblockMark, false, Reset)                                                         \
    F(QString, sponsorblockMarkCategories, QString(), Reset)                                        \
    F(bool, sponsorblockRemove, false, Reset)                                                       \
    F(QString, sponsorblockRemoveCategories, QString(), Reset)                                      \
    F(bool, verbose, false, Kept)                                                                   \
    F(bool, quiet, false, Reset)                                                                    \
    F(bool, noWarnings, false, Reset)                                                               \
    F(bool, ignoreErrors, false, Reset)                                                             \
    F(QString, userAgent, QString(), Kept)                                                          \
    F(QString, minSleepInterval, QString(), Kept)                                                   \
    F(QString, maxSleepInterval, QString(), Kept)                                                   \
    F(QString, retrySleep, QString(), Kept)                                                         \
    F(QString, sleepRequests, QString(), Kept)                                                      \
    F(QString, sleepSubtitles, QString(), Kept)                                                     \
    F(QString, extractorArgs, QString(), Kept)                                                      \
    F(QString, impersonateTarget, QString(), Kept)                                                  \
    F(QString, cookiesFromBrowser, QString(), Reset)                                                \
    F(QString, downloadArchive, QString(), Reset)                                                   \
    F(bool, breakPerInput, false, Reset)                                                            \
    F(bool, liveFromStart, false, Kept)                                                             \
    F(QString, waitForVideo, QString(), Kept)                                                       \
    F(QStringList, customArgs, QStringList(), Fixed)
