// The installer's command-line checks: flags looked up on their own, the package, the target and
// the restart executable checked in order, each with its own message.

#include "core/install_request.h"
#include "core/updater_messages.h"

#include "support/temp_app_data.h"
#include "support/test_files.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using install_request::InstallRequest;
using install_request::Refusal;

std::string text(const QString& path) {
    return path.toStdString();
}

// Gives the tests real files and folders to name on a command line. The names differ in just the
// points being checked: a ZIP in either letter case, a folder that merely ends in .zip, and an
// install folder.
class InstallRequestTest : public ::testing::Test {
protected:
    InstallRequestTest() {
        test_support::writeFile(data.path("update.zip"), "PK");
        test_support::writeFile(data.path("UPDATE.ZIP"), "PK");
        QDir().mkpath(data.path("folder.zip"));
        QDir().mkpath(data.path("install"));
    }

    // The message the command line is refused with; empty when it is accepted.
    std::string refusal(const std::vector<std::string>& items) {
        // The reader returns either a request or a refusal; an accepted line is reported as an
        // empty string.
        const auto result = install_request::read(items);
        const auto* refused = std::get_if<Refusal>(&result);
        return refused ? refused->message : "";
    }

    // Builds a complete command line that a test then spoils in one place. The program name comes
    // first and the package flag and its value sit at positions 1 and 2, which the test of a
    // trailing --package relies on.
    std::vector<std::string> arguments(const QString& package, const QString& target, const QString& restart,
                                       const std::string& pid = "0", const std::string& sha256 = digest) {
        return {"updater",    "--package", text(package), "--sha256",  sha256,       "--target",
                text(target), "--pid",     pid,           "--restart", text(restart)};
    }

    // 64 hexadecimal digits, the length of a SHA-256 written out. It matches no file here; the
    // tests of accepted lines show that reading the arguments does not compare it with the
    // package.
    static inline const std::string digest = std::string(32, 'a') + std::string(32, '7');

    TempAppData data;
};

TEST_F(InstallRequestTest, FlagsAreLookedUpOnTheirOwnInAnyOrder) {
    // The value is simply the item after the first match. --pid at position 1 gives the --target
    // at position 2; --target is first met at position 2 and gives position 3, not /opt/x. An
    // absent flag and a flag without a value both give an empty string.
    const std::vector<std::string> items{"updater", "--pid", "--target", "--target", "/opt/x", "--package"};
    EXPECT_EQ(install_request::flagValue(items, "--pid"), "--target") << "a value may look like a flag";
    EXPECT_EQ(install_request::flagValue(items, "--target"), "--target") << "the first occurrence counts";
    EXPECT_EQ(install_request::flagValue(items, "--package"), "") << "a flag as the last item has no value";
    EXPECT_EQ(install_request::flagValue(items, "--restart"), "");
    EXPECT_EQ(install_request::flagValue({"--pid", "7"}, "--pid"), "7") << "the first item is looked at too";
    EXPECT_EQ(install_request::flagValue(items, "--PID"), "") << "flags are compared exactly";
}

TEST_F(InstallRequestTest, EachCheckRefusesWithItsOwnMessage) {
    const QString package = data.path("update.zip");
    const QString target = data.path("install");
    const QString restart = data.path("install/Tavrane");
    struct Case {
        const char* what;
        std::vector<std::string> items;
        std::string message;
    };
    std::vector<std::string> packageLast = arguments(package, target, restart);
    // Removes the flag and its value, then puts the flag back at the end, where nothing follows
    // it.
    packageLast.erase(packageLast.begin() + 1, packageLast.begin() + 3);
    packageLast.push_back("--package");
    // Each row breaks one thing, and the expected message shows which check caught it. The digest
    // rows separate length from alphabet: substr(1) leaves 63 digits, and a leading g restores the
    // length with a letter that is not hexadecimal. In the restart rows, install2 begins with the
    // same characters as install, so comparing bare text prefixes would let it through;
    // install/../Tavrane lies outside only once the path is normalised.
    const std::vector<Case> cases{
        {"--package as the last item", packageLast, updater_messages::incompleteArguments},
        {"an empty process id", arguments(package, target, restart, ""), updater_messages::incompleteArguments},
        {"no digest", arguments(package, target, restart, "0", ""), updater_messages::incompleteArguments},
        {"a digest one digit short", arguments(package, target, restart, "0", digest.substr(1)),
         updater_messages::invalidPackage},
        {"a digest with a letter past f", arguments(package, target, restart, "0", "g" + digest.substr(1)),
         updater_messages::invalidPackage},
        {"a missing package", arguments(data.path("gone.zip"), target, restart), updater_messages::invalidPackage},
        {"a folder named .zip", arguments(data.path("folder.zip"), target, restart), updater_messages::invalidPackage},
        {"a package that is no .zip", arguments(data.path("install"), target, restart),
         updater_messages::invalidPackage},
        {"the root folder as target", arguments(package, "/", "/Tavrane"), updater_messages::invalidTarget},
        {"a target of three characters", arguments(package, "/ab", "/ab/Tavrane"), updater_messages::invalidTarget},
        {"a restart executable in a sibling folder", arguments(package, target, data.path("install2/Tavrane")),
         updater_messages::restartOutsideTarget},
        {"a restart executable that climbs out", arguments(package, target, data.path("install/../Tavrane")),
         updater_messages::restartOutsideTarget},
        {"a restart executable in another letter case", arguments(package, target, data.path("INSTALL/Tavrane")),
         updater_messages::restartOutsideTarget},
        {"the target itself as restart executable", arguments(package, target, target),
         updater_messages::restartOutsideTarget},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(refusal(c.items), c.message) << c.what;
    }
}

TEST_F(InstallRequestTest, AnAcceptedCommandLineGivesAbsoluteNormalPaths) {
    const QString previous = QDir::currentPath();
    // Relative arguments are resolved against the current folder, so it is moved to the test's
    // own. It is put back before the first check on the result, because a failing ASSERT leaves
    // the test at once and would strand later tests in a folder that is gone.
    ASSERT_TRUE(QDir::setCurrent(data.root()));
    // The flags come in another order than the helper's, and the restart path carries a leading
    // ./, a double slash and a bin/.. step, all of which must vanish to leave install/Tavrane. The
    // fixture does not create that file, so a restart executable need not exist to be accepted.
    const auto result = install_request::read({"updater", "--restart", "./install//bin/../Tavrane", "--pid", "4321",
                                               "--target", "install/", "--package", "UPDATE.ZIP", "--sha256",
                                               std::string(32, 'A') + std::string(32, '0')});
    QDir::setCurrent(previous);
    const auto* request = std::get_if<InstallRequest>(&result);
    // The refusal is read only when the assertion fails, which is when the result holds one.
    ASSERT_NE(request, nullptr) << std::get<Refusal>(result).message;
    EXPECT_EQ(request->package.native(), text(data.path("UPDATE.ZIP"))) << "an upper-case extension is a ZIP";
    EXPECT_EQ(request->target.native(), text(data.path("install/")));
    EXPECT_EQ(request->restart.native(), text(data.path("install/Tavrane")));
    EXPECT_EQ(request->processId, 4321u);
    EXPECT_EQ(request->sha256, std::string(32, 'a') + std::string(32, '0')) << "the digest is read in lower case";
    // The shortest target that passes, one character longer than the refused /ab.
    const auto four = install_request::read(arguments(data.path("update.zip"), "/abc", "/abc/Tavrane"));
    EXPECT_TRUE(std::holds_alternative<InstallRequest>(four)) << "a target of four characters is usable";
}

TEST_F(InstallRequestTest, OnlyAPlainDecimalNumberIsAProcessId) {
    // The largest signed 32 bit value is the last one accepted; one more gives 0, as does text
    // that is not a number. The whole string must be digits: 12abc does not become 12, and a
    // leading space is not skipped as the standard conversion functions would do. Since 0 is also
    // a valid reading, a caller cannot tell it from a failure.
    const std::vector<std::pair<std::string, std::uint32_t>> cases{
        {"0", 0},          {"17", 17},         {"2147483647", 2147483647u},
        {"2147483648", 0}, {"99999999999", 0}, {"-1", 0},
        {"abc", 0},        {"12abc", 0},       {" 12", 0}};
    for (const auto& [pid, expected] : cases) {
        EXPECT_EQ(install_request::readProcessId(pid), expected) << pid;
    }
}

}  // namespace
