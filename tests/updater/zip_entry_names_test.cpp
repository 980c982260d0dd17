// The entry names the Windows installer reads from a package before PowerShell unpacks it, and
// which of them would write outside the staging folder.

#include "core/zip_entry_names.h"

#include "support/temp_app_data.h"
#include "support/test_files.h"
#include "support/zip_builder.h"

#include <gtest/gtest.h>

namespace {

// The archive comment "a comment" is 9 bytes long, so the end record starts 31 bytes before the
// end of the file instead of 22 and the reader has to search backwards for it. The folder entry
// "data/" must be listed like the files.
TEST(ZipEntryNames, AreReadInDirectoryOrderAndAnythingElseIsNoArchive) {
    TempAppData data;
    const QString archive = data.path("update.zip");
    test_support::writeFile(
        archive,
        test_zip::build({{"Tavrane.exe", "program"}, {"data/", ""}, {"data/app.txt", "x"}}, "a comment").bytes);
    const auto names = zip_entry_names::read(archive.toStdString());
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(*names, (std::vector<std::string>{"Tavrane.exe", "data/", "data/app.txt"}));

    QByteArray truncated = test_zip::build({{"Tavrane.exe", "program"}}).bytes;
    // Without its last 5 bytes the end record is shorter than the 22 bytes the reader needs, so no
    // offset matches. In the loop below, missing.zip is never written, so there it is the opening
    // that fails.
    truncated.chop(5);
    test_support::writeFile(data.path("truncated.zip"), truncated);
    test_support::writeFile(data.path("text.zip"), "not an archive at all");
    for (const char* name : {"truncated.zip", "text.zip", "missing.zip"}) {
        EXPECT_FALSE(zip_entry_names::read(data.path(name).toStdString()).has_value()) << name;
    }
}

TEST(ZipEntryNames, NamesThatLeaveTheFolderAreTold) {
    // "data/..name" stays inside because only a step that is exactly ".." counts.
    const std::vector<std::pair<std::string, bool>> cases{
        {"Tavrane.exe", false},    {"data/app.txt", false},   {"data/..name", false},       {"..", true},
        {"../evil.txt", true},     {"data/../../evil", true}, {"data\\..\\..\\evil", true}, {"/etc/passwd", true},
        {"\\Windows\\evil", true}, {"C:evil", true},          {"C:\\evil", true},           {"", true}};
    for (const auto& [name, leaves] : cases) {
        EXPECT_EQ(zip_entry_names::leavesFolder(name), leaves) << name;
    }
}

}  // namespace
