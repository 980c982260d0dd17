#include "services/downloader/yt_dlp_credential_file.h"
#include "services/cookies/private_folder.h"
#include "services/downloader/collected_process.h"
#include "shared/utils/app_errors.h"
#include "support/await.h"
#include "support/failed_listing/failed_listing.h"
#include "support/temp_app_data.h"
#include "support/test_files.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cerrno>

using namespace std::chrono_literals;

namespace {

TEST(YtDlpCredentialFile, SortsOutTheOptionsThatCarryCredentials) {
    const QStringList args{QStringLiteral("--ignore-config"),
                           QStringLiteral("--proxy"),
                           QStringLiteral("http://user:pw@127.0.0.1:3128"),
                           QStringLiteral("--add-header"),
                           QStringLiteral("Accept: */*"),
                           QStringLiteral("--password"),
                           QStringLiteral("s3cret"),
                           QStringLiteral("--add-header"),
                           QStringLiteral("authorization: Bearer t0ken"),
                           QStringLiteral("--video-password=v1deo"),
                           QStringLiteral("--ap-password"),
                           QStringLiteral("tv"),
                           QStringLiteral("--add-header=Cookie: SID=1"),
                           QStringLiteral("--proxy"),
                           QStringLiteral("http://127.0.0.1:3128"),
                           QStringLiteral("-u"),
                           QStringLiteral("me"),
                           QStringLiteral("https://media.example/v")};
    const YtDlpCredentialFile::Split split = YtDlpCredentialFile::split(args);
    EXPECT_EQ(split.visible,
              (QStringList{QStringLiteral("--ignore-config"), QStringLiteral("--add-header"),
                           QStringLiteral("Accept: */*"), QStringLiteral("--proxy"),
                           QStringLiteral("http://127.0.0.1:3128"), QStringLiteral("https://media.example/v")}));
    EXPECT_EQ(split.secret,
              (QStringList{QStringLiteral("--proxy"), QStringLiteral("http://user:pw@127.0.0.1:3128"),
                           QStringLiteral("--password"), QStringLiteral("s3cret"), QStringLiteral("--add-header"),
                           QStringLiteral("authorization: Bearer t0ken"), QStringLiteral("--video-password"),
                           QStringLiteral("v1deo"), QStringLiteral("--ap-password"), QStringLiteral("tv"),
                           QStringLiteral("--add-header"), QStringLiteral("Cookie: SID=1"), QStringLiteral("-u"),
                           QStringLiteral("me")}));
    EXPECT_EQ(split.firstSecretAt, 1);

    const QStringList plain{QStringLiteral("--proxy"), QStringLiteral("socks5://127.0.0.1:1080"), QStringLiteral("x")};
    EXPECT_TRUE(YtDlpCredentialFile::split(plain).secret.isEmpty());
    YtDlpCredentialFile unused;
    EXPECT_EQ(unused.protect(plain), plain);
    EXPECT_FALSE(unused.path().has_value());
}

// yt-dlp reads its configuration files with Python's shlex (POSIX rules, comments on); the same
// parser must give every value back unchanged.
TEST(YtDlpCredentialFile, TheConfigurationTextGivesEveryValueBackToYtDlpsParser) {
    TempAppData folders;
    const QStringList values{QStringLiteral("--proxy"),
                             QStringLiteral("http://us'er:p\"a ss@127.0.0.1:1"),
                             QStringLiteral("#not a comment"),
                             QStringLiteral("back\\slash \\n"),
                             QStringLiteral("two\nlines"),
                             QStringLiteral("\u00e9t\u00e9 \u6f22"),
                             QString(),
                             QStringLiteral("$HOME `id` ''")};
    const QString file = folders.path(QStringLiteral("options.conf"));
    test_support::writeFile(file, YtDlpCredentialFile::configText(values));
    const QStringList args{
        QStringLiteral("-c"),
        QStringLiteral("import json, shlex, sys; print(json.dumps(shlex.split(open(sys.argv[1], encoding='utf-8')"
                       ".read(), comments=True)))"),
        file};
    const CollectedOutput parsed =
        test_support::await(runCollected(QStringLiteral("python3"), args, std::nullopt, 30s));
    ASSERT_EQ(parsed.exitCode, 0) << parsed.standardError.toStdString();
    QStringList read;
    for (const QJsonValue& value : QJsonDocument::fromJson(parsed.standardOutput.toUtf8()).array()) {
        read << value.toString();
    }
    EXPECT_EQ(read, values);
}

TEST(YtDlpCredentialFile, WritesAPrivateFileThatGoesWithIt) {
    TempAppData folders;
    const QStringList args{QStringLiteral("--ignore-config"),
                           QStringLiteral("-f"),
                           QStringLiteral("best"),
                           QStringLiteral("--proxy"),
                           QStringLiteral("http://u:p@127.0.0.1:1"),
                           QStringLiteral("https://media.example/v")};
    QString path;
    {
        YtDlpCredentialFile credentials;
        const QStringList started = credentials.protect(args);
        ASSERT_TRUE(credentials.path().has_value());
        path = *credentials.path();
        EXPECT_EQ(started,
                  (QStringList{QStringLiteral("--ignore-config"), QStringLiteral("-f"), QStringLiteral("best"),
                               QStringLiteral("--config-locations"), path, QStringLiteral("https://media.example/v")}));
        EXPECT_FALSE(started.join(QLatin1Char(' ')).contains(QStringLiteral("u:p@")));
        EXPECT_EQ(QFileInfo(path).absolutePath(), YtDlpCredentialFile::folder());
        EXPECT_EQ(QFileInfo(path).permissions(),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        EXPECT_EQ(QFileInfo(YtDlpCredentialFile::folder()).permissions(), QFile::ReadOwner | QFile::WriteOwner |
                                                                              QFile::ExeOwner | QFile::ReadUser |
                                                                              QFile::WriteUser | QFile::ExeUser);
        EXPECT_TRUE(test_support::readFile(path).contains("'http://u:p@127.0.0.1:1'"));
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

// The folder of options files cannot be listed (a failing disk): emptying it fails and says so,
// rather than passing for done while a proxy password stays on disk.
TEST(YtDlpCredentialFile, AFolderOfOptionsFilesThatCannotBeListedIsNotTakenForEmptied) {
    TempAppData folders;
    const QString folder = YtDlpCredentialFile::folder();
    const QString left = QDir(folder).filePath(QStringLiteral("options-Left02.conf"));
    test_support::writeFile(left, "'--proxy'\n'http://user:secret@127.0.0.1:1'\n");
    {
        const test_support::FailedListing failing(folder, EIO);
        EXPECT_THROW(PrivateFolder::empty(folder), FileSystemError);
        EXPECT_EQ(failing.failures(), 1);
    }
    PrivateFolder::empty(folder);
    EXPECT_FALSE(QFileInfo::exists(left));
}

}  // namespace
