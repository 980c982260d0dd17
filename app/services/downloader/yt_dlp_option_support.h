#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Which of the options the program gives yt-dlp a release knows. yt-dlp names its releases by
// date ("2025.11.12"; nightly builds add the time: "2025.11.13.232656"), so a release knows an
// option when it is not older than the option's first release. Every option the program may give
// was checked against Debian 12's yt-dlp 2023.03.04 (the oldest a supported system ships); those
// it lacks are gated here, with their first release from yt-dlp's changelog.
namespace YtDlpOptionSupport {

struct GatedOption {
    QString name;        // "--js-runtimes"
    QDate firstRelease;  // the first release that knows it
    int valueCount = 0;  // how many arguments after it belong to it
};

// The options that older releases lack.
const QList<GatedOption>& gatedOptions();

// The release date a version text names: its leading year, month and day; none for a text that
// is no release date.
std::optional<QDate> releaseDate(const QString& version);

// An argument list made fit for one yt-dlp, and what had to go.
struct FittedArguments {
    QStringList args;
    QStringList leftOut;  // the options left out (names only), in the order met
};

// `args` without the gated options (and their values) that the release `version` does not know.
// A version that names no release date is taken to be current (a developer's own build).
FittedArguments fitFor(const QStringList& args, const QString& version);

}  // namespace YtDlpOptionSupport
