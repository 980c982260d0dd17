#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>

// The temporary yt-dlp information documents of the YouTube.js download route, one file per
// download (named by a fresh UUID), from which yt-dlp fetches the subtitles afterwards. Files a
// crash left behind are removed once they are an hour old.
class YoutubeJsInfoFiles {
public:
    // `folder`: where the files go; empty for the folder "runtime/youtubejs" of the application
    // support folder.
    explicit YoutubeJsInfoFiles(QString folder = {}, std::chrono::seconds staleAfter = std::chrono::hours(1));

    // Writes the document and gives the file's path. Throws FileSystemError.
    QString write(const nlohmann::ordered_json& document) const;
    // Deletes the file when it exists; a failure is logged, never thrown.
    void remove(const std::optional<QString>& file) const;

    QString folder() const;

private:
    void removeStaleFiles(const QString& folder) const;

    QString _folder;
    std::chrono::seconds _staleAfter;
};
