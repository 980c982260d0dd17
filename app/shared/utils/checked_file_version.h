#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The version a program file printed, kept for as long as the file stays the same one. Running a
// tool to ask its version is slow (the bundled yt-dlp is a Python program that takes a second or
// more on a busy machine), so a check that finds the same file at the same size and time reuses
// the answer instead of running it again.
class CheckedFileVersion {
public:
    // The version kept for `path`, when the file there is still the one that printed it.
    std::optional<QString> versionOf(const QString& path) const;
    // The version last remembered, without looking at the file again.
    const std::optional<QString>& last() const { return _version; }
    void remember(const QString& path, const QString& version);
    void forget();

private:
    struct Stamp {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Stamp&) const = default;
    };
    static std::optional<Stamp> stampOf(const QString& path);

    std::optional<Stamp> _stamp;
    std::optional<QString> _version;
};
