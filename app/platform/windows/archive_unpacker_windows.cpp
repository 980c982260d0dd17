/*
 * Unpacks an archive by running the PowerShell call built for it and waiting for its end; a failed
 * start or a passed limit throws from the run itself.
 */
#include "platform/archive_unpacker.h"

#include "platform/powershell_expand_archive.h"
#include "platform/tool_process.h"
#include "shared/utils/app_errors.h"

namespace ArchiveUnpacker {

QCoro::Task<> unpack(const QString& archivePath, const QString& targetFolder, std::chrono::milliseconds limit) {
    const PowerShellExpandArchive::Call call = PowerShellExpandArchive::make(
        archivePath, targetFolder, qEnvironmentVariable("SystemRoot"), QProcessEnvironment::systemEnvironment());
    const ToolProcess::Result result = co_await ToolProcess::run(call.program, call.arguments, limit, call.environment);
    // A crashed run reports -1, so this covers it too; the error carries what PowerShell wrote to
    // standard error.
    if (result.exitCode != 0) {
        throw ProcessError(QString::fromLocal8Bit(result.standardError).trimmed(), QStringLiteral("powershell.exe"),
                           QStringList{QStringLiteral("Expand-Archive")});
    }
}

}  // namespace ArchiveUnpacker
