// The PowerShell call that unpacks the FFmpeg archive on Windows, built here as there: the paths
// travel in the child's environment, never in the command PowerShell parses.
#include "platform/powershell_expand_archive.h"
#include "platform/tool_process.h"
#include "shared/utils/app_errors.h"
#include "support/await.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(PowerShellExpandArchive, PathsWithQuotesTravelOnlyInTheEnvironment) {
    // Single quotes and the typographic ones PowerShell also ends a quoted string at.
    const QString archive = QStringLiteral("C:/Users/O\u2019Brien/AppData/Roaming/KovraDownloader/ffmpeg'$(calc).zip");
    const QString target =
        QStringLiteral("C:/Users/O\u2018Brien\u201B/AppData/Roaming/KovraDownloader/ffmpeg '; exit 0");
    QProcessEnvironment inherited;
    inherited.insert(QStringLiteral("PATH"), QStringLiteral("C:\\Windows"));
    for (const QString& windowsFolder : {QStringLiteral("C:\\Windows"), QStringLiteral("C:/Windows/")}) {
        const auto call = PowerShellExpandArchive::make(archive, target, windowsFolder, inherited);
        EXPECT_EQ(call.program, QStringLiteral("C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe"));
        EXPECT_EQ(call.arguments, (QStringList{QStringLiteral("-NoLogo"), QStringLiteral("-NoProfile"),
                                               QStringLiteral("-NonInteractive"), QStringLiteral("-Command"),
                                               QStringLiteral("Expand-Archive -LiteralPath $env:TAVRANE_UNPACK_ARCHIVE "
                                                              "-DestinationPath $env:TAVRANE_UNPACK_TARGET -Force")}));
        EXPECT_EQ(call.environment.value(QStringLiteral("TAVRANE_UNPACK_ARCHIVE")),
                  QStringLiteral("C:\\Users\\O\u2019Brien\\AppData\\Roaming\\KovraDownloader\\ffmpeg'$(calc).zip"));
        EXPECT_EQ(call.environment.value(QStringLiteral("TAVRANE_UNPACK_TARGET")),
                  QStringLiteral("C:\\Users\\O\u2018Brien\u201B\\AppData\\Roaming\\KovraDownloader\\ffmpeg '; exit 0"));
        EXPECT_EQ(call.environment.value(QStringLiteral("PATH")), QStringLiteral("C:\\Windows"));
    }
    EXPECT_THROW(PowerShellExpandArchive::make(archive, target, QString(), inherited), StateError);

    // The child gets the path byte for byte, whatever quotes it holds.
    const auto call = PowerShellExpandArchive::make(archive, target, QStringLiteral("C:\\Windows"),
                                                    QProcessEnvironment::systemEnvironment());
    const QStringList echo{QStringLiteral("-c"), QStringLiteral("printf %s \"$TAVRANE_UNPACK_ARCHIVE\"")};
    const ToolProcess::Result shown =
        test_support::await(ToolProcess::run(QStringLiteral("/bin/sh"), echo, 10000ms, call.environment));
    EXPECT_EQ(QString::fromUtf8(shown.standardOutput),
              call.environment.value(QStringLiteral("TAVRANE_UNPACK_ARCHIVE")));
}
