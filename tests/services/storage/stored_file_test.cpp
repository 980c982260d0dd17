#include "services/storage/stored_file.h"
#include "support/temp_app_data.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>

// The new content goes to a new file that is renamed over the old one: a second name of the old
// file keeps the old content whole, so at no moment was the old file half rewritten.
TEST(StoredFile, WriteReplacesTheFileThroughARename) {
    TempAppData data;
    const QString path = data.path(QStringLiteral("doc.json"));
    const QString second = data.path(QStringLiteral("second-name"));
    StoredFile::write(path, "old content");
    std::filesystem::create_hard_link(path.toStdString(), second.toStdString());

    StoredFile::write(path, "new");

    EXPECT_EQ(test_support::readFile(path), "new");
    EXPECT_EQ(test_support::readFile(second), "old content");
    EXPECT_EQ(QDir(data.root()).entryList({QStringLiteral("doc*")}, QDir::Files),
              QStringList{QStringLiteral("doc.json")});
}

TEST(StoredFile, AFailedWriteThrowsAndCreatesNothing) {
    TempAppData data;
    const QString path = data.path(QStringLiteral("missing-folder/doc.json"));
    EXPECT_THROW(StoredFile::write(path, "x"), std::runtime_error);
    EXPECT_FALSE(QFileInfo::exists(data.path(QStringLiteral("missing-folder"))));
    EXPECT_THROW(StoredFile::read(path), std::runtime_error);
}

TEST(StoredFile, DamagedFilesAreSetAsideUnderFreshNames) {
    TempAppData data;
    const QString path = data.path(QStringLiteral("doc.json"));
    const auto reject = [](const QByteArray& bytes) {
        if (bytes != "good") {
            throw std::runtime_error("damaged");
        }
    };

    EXPECT_EQ(StoredFile::setAsideIfDamaged(path, reject), std::nullopt);  // no file
    StoredFile::write(path, "good");
    EXPECT_EQ(StoredFile::setAsideIfDamaged(path, reject), std::nullopt);
    EXPECT_EQ(test_support::readFile(path), "good");

    StoredFile::write(path, "first");
    const auto first = StoredFile::setAsideIfDamaged(path, reject);
    StoredFile::write(path, "second");
    const QString second = StoredFile::setAside(path);

    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->startsWith(path + QStringLiteral(".damaged-")));
    EXPECT_TRUE(second.startsWith(path + QStringLiteral(".damaged-")));
    EXPECT_NE(*first, second);
    EXPECT_EQ(test_support::readFile(*first), "first");
    EXPECT_EQ(test_support::readFile(second), "second");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_THROW(StoredFile::setAside(path), std::runtime_error);
}
