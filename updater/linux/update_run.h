#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <string>
#include <vector>

// One run of the update installer on Linux: check the command line, wait for the application to
// end, copy the package into a private staging folder and check the copy's digest, unpack it
// there, put its files over the installation, start the application again and remove the
// staging folder.
namespace update_run {

struct Settings {
    std::chrono::milliseconds waitLimit{120000};
    QString temporaryFolder;  // empty: the user's temporary folder
};

struct Outcome {
    int exitCode = 0;
    QString message;    // for the user; empty on success
    QString detail;     // what exactly failed, for standard error
    QStringList notes;  // left-overs of a successful run, for standard error
};

Outcome run(const std::vector<std::string>& commandLine, const Settings& settings = {});

}  // namespace update_run
