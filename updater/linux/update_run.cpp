/*
 * Takes one update from the command line to the restarted application, in steps that each return
 * early through failure() when they cannot go on. Nothing in the installation is touched until the
 * application has ended and the copied package has matched its digest. Exceptions from hashing,
 * unpacking or replacing become an ordinary Outcome, while left-overs are only noted and keep exit
 * code 0.
 */
#include "update_run.h"

#include "installation_replacement.h"
#include "process_end_wait.h"

#include "core/install_request.h"
#include "core/updater_messages.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/file_digest.h"
#include "shared/utils/zip/local_zip_extraction.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>

namespace update_run {

namespace {

Outcome failure(const char* message, const QString& detail = {}) {
    return Outcome{1, QString::fromUtf8(message), detail, {}};
}

// Decodes the path's raw bytes as Qt decodes file names, so that QFile and QProcess get back the
// same file.
QString text(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

}  // namespace

Outcome run(const std::vector<std::string>& commandLine, const Settings& settings) {
    const auto checked = install_request::read(commandLine);
    if (const auto* refusal = std::get_if<install_request::Refusal>(&checked)) {
        return failure(refusal->message);
    }
    const auto& request = std::get<install_request::InstallRequest>(checked);
    if (!waitForProcessEnd(static_cast<pid_t>(request.processId), settings.waitLimit)) {
        return failure(updater_messages::applicationStillRunning,
                       QStringLiteral("process %1 is still running").arg(request.processId));
    }

    // A folder only this user can enter, under a name nobody can take beforehand; removed when
    // the run ends, whatever the outcome.
    const QString temporary = settings.temporaryFolder.isEmpty() ? QDir::tempPath() : settings.temporaryFolder;
    // Qt replaces the six X with random characters, so process 4711 gets a folder like
    // Tavrane-install-4711-aB3xYz. The object's destructor clears it on every early return below.
    QTemporaryDir staging(
        QDir(temporary).filePath(QStringLiteral("Tavrane-install-%1-XXXXXX").arg(QCoreApplication::applicationPid())));
    if (!staging.isValid()) {
        return failure(updater_messages::installFailed, QStringLiteral("no staging folder: ") + staging.errorString());
    }
    // The package is checked and unpacked from a copy in that folder: what was checked is what
    // gets installed, whatever happens to the file the application named.
    const QString copy = QDir(staging.path()).filePath(QStringLiteral("package.zip"));
    const QString files = QDir(staging.path()).filePath(QStringLiteral("files"));
    if (!QFile::copy(text(request.package), copy) || !QDir().mkdir(files)) {
        return failure(updater_messages::installFailed, QStringLiteral("the package could not be copied"));
    }
    Outcome outcome;
    try {
        const QString digest = FileDigest::sha256Hex(copy);
        // Must come before unpacking: on a mismatch no entry of the package has been written out
        // yet.
        if (digest != QString::fromStdString(request.sha256)) {
            return failure(updater_messages::packageChanged, QStringLiteral("SHA-256 ") + digest);
        }
        const std::atomic<bool> never{false};
        LocalZipExtraction::extractAll(copy, files, never);
        // What comes back are the replaced files that could not be removed; the loop below words
        // them as notes.
        outcome.notes = installation_replacement::replace(files, text(request.target));
    } catch (const std::exception& error) {
        return failure(updater_messages::installFailed, QString::fromUtf8(error.what()));
    }
    for (QString& note : outcome.notes) {
        note = QStringLiteral("could not remove the replaced file ") + note;
    }
    // The new files are already in place here, so a failure has its own message instead of
    // installFailed. Started detached, the application outlives this process.
    if (!QProcess::startDetached(text(request.restart), {})) {
        return failure(updater_messages::restartFailed, text(request.restart));
    }
    // Removed explicitly because the destructor could not report a failure to the caller.
    if (!staging.remove()) {
        outcome.notes.append(QStringLiteral("could not remove the staging folder ") + staging.path());
    }
    return outcome;
}

}  // namespace update_run
