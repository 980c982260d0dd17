// Which downloads let go of the files a download's run has just finished, over real files.

#include "state/download_claims.h"

#include "support/qt_printing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DownloadClaimsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const QString& name : {QStringLiteral("Video/clip.mp4"), QStringLiteral("Cover/clip.jpg"),
                                    QStringLiteral("Subtitle/clip.en.srt"), QStringLiteral("Subtitle/clip.de.srt"),
                                    QStringLiteral("Elsewhere/clip.mp4")}) {
            QDir().mkpath(QFileInfo(path(name)).path());
            QFile file(path(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QFile::link(path(QStringLiteral("Video")), path(QStringLiteral("Linked"))));
    }
    QString path(const QString& relative) const { return QDir(root.path()).filePath(relative); }

    static DownloadItem download(qint64 id, std::optional<QString> file, std::optional<QString> cover = std::nullopt,
                                 QStringList subtitles = {}) {
        DownloadItem::Fields fields;
        fields.id = id;
        fields.url = QStringLiteral("https://example.com/clip");
        fields.title = QStringLiteral("clip");
        fields.status = DownloadStatus::completed;
        fields.createdAt = QDateTime::currentDateTime();
        fields.filePath = std::move(file);
        fields.coverPath = std::move(cover);
        fields.subtitlePaths = subtitles;
        fields.relatedFilePaths = subtitles;
        return DownloadItem(fields);
    }

    QTemporaryDir root;
};

// The owner's run has just finished its main file, cover and subtitles. An earlier download that
// still names them, under the same path or through a linked folder, names files of its own that
// went: it gives them up and keeps the rest it names. A file of the same name in another folder is
// another file and stays its download's.
TEST_F(DownloadClaimsTest, AnotherDownloadGivesUpTheFilesTheOwnerFinishedAndKeepsTheRest) {
    const QString english = path(QStringLiteral("Subtitle/clip.en.srt"));
    const QString german = path(QStringLiteral("Subtitle/clip.de.srt"));
    const DownloadItem owner =
        download(3, path(QStringLiteral("Video/clip.mp4")), path(QStringLiteral("Cover/clip.jpg")), {english});
    const DownloadItem samePath =
        download(1, path(QStringLiteral("Video/clip.mp4")), path(QStringLiteral("Cover/clip.jpg")), {english, german});
    const DownloadItem throughALink = download(2, path(QStringLiteral("Linked/clip.mp4")));
    const DownloadItem elsewhere = download(4, path(QStringLiteral("Elsewhere/clip.mp4")));
    const DownloadItem none = download(5, std::nullopt);

    const QList<DownloadItem> released =
        DownloadClaims::releasedBy(owner, {owner, samePath, throughALink, elsewhere, none});
    ASSERT_EQ(released.size(), 2);
    EXPECT_EQ(released[0].id(), 1);
    EXPECT_FALSE(released[0].filePath().has_value());
    EXPECT_FALSE(released[0].coverPath().has_value());
    EXPECT_EQ(released[0].subtitlePaths(), QStringList{german});
    EXPECT_EQ(released[0].relatedFilePaths(), QStringList{german});
    EXPECT_EQ(released[0].title(), QStringLiteral("clip")) << "the rest of the record stays";
    EXPECT_EQ(released[1].id(), 2);
    EXPECT_FALSE(released[1].filePath().has_value());
}

// An owner without a file lets nobody go.
TEST_F(DownloadClaimsTest, AnOwnerWithoutAFileReleasesNothing) {
    const DownloadItem named = download(1, path(QStringLiteral("Video/clip.mp4")));
    EXPECT_TRUE(DownloadClaims::releasedBy(download(2, std::nullopt), {named}).isEmpty());
    EXPECT_TRUE(DownloadClaims::releasedBy(download(3, QString()), {named}).isEmpty());
}

}  // namespace
