#include "platform/archive_unpacker.h"

#include "platform/tool_process.h"
#include "shared/utils/app_errors.h"

#include <QDir>

namespace ArchiveUnpacker {

namespace {
// A PowerShell literal: single quotes, with embedded single quotes doubled.
QString powerShellQuote(const QString& text) {
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}
}  // namespace

QCoro::Task<> unpack(const QString& archivePath, const QString& targetFolder, std::chrono::milliseconds limit) {
    const QString command = QStringLiteral("Expand-Archive -LiteralPath ") +
                            powerShellQuote(QDir::toNativeSeparators(archivePath)) +
                            QStringLiteral(" -DestinationPath ") +
                            powerShellQuote(QDir::toNativeSeparators(targetFolder)) + QStringLiteral(" -Force");
    const QStringList arguments{QStringLiteral("-NoLogo"), QStringLiteral("-NoProfile"),
                                QStringLiteral("-NonInteractive"), QStringLiteral("-Command"), command};
    const ToolProcess::Result result = co_await ToolProcess::run(QStringLiteral("powershell.exe"), arguments, limit);
    if (result.exitCode != 0) {
        throw ProcessError(QString::fromLocal8Bit(result.standardError).trimmed(), QStringLiteral("powershell.exe"),
                           QStringList{QStringLiteral("Expand-Archive")});
    }
}

}  // namespace ArchiveUnpacker
