#pragma once

#include <QString>

#include <optional>

// A release of the application that is newer than the running one, as the release feed
// describes it. An immutable value.
struct AppRelease {
    QString version;    // the tag without one leading "v" or "V"
    QString tag;        // the feed's tag_name, trimmed
    QString assetName;  // the update package's file name
    QString downloadUrl;
    qint64 size = 0;                // the asset's size in bytes; 0 when the feed gives none
    std::optional<QString> sha256;  // lower-case hexadecimal, when the feed publishes one

    bool operator==(const AppRelease&) const = default;
};
