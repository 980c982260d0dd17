#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

// The update installer's command line, checked: five flags, each followed by its value, in any
// order. The checks need no operating-system service beyond the file system, so Windows and Linux
// share them; texts are in the platform's own form (UTF-16 on Windows, bytes elsewhere).
namespace install_request {

using NativeText = std::filesystem::path::string_type;

struct InstallRequest {
    std::filesystem::path package;  // an existing .zip file
    std::string sha256;             // the package's digest: 64 lower-case hexadecimal digits
    std::filesystem::path target;   // the installation folder (need not exist)
    std::filesystem::path restart;  // lies inside `target`
    std::uint32_t processId = 0;    // the application to wait for; 0: none
};

// The message (one of updater_messages) that ends the run when the command line is not usable.
struct Refusal {
    const char* message;
};

// The value that follows the first item equal to `flag` (compared exactly), looking from the
// first item (the program path) to the last but one; empty when there is none.
NativeText flagValue(const std::vector<NativeText>& items, const NativeText& flag);

// The process id written in decimal; 0 for a text that is not a number, and for a number that is
// no valid process id here (so that it never names a group of processes).
std::uint32_t readProcessId(const NativeText& text);

// The digest as 64 lower-case hexadecimal digits; empty for a text that is no SHA-256 digest.
std::string readSha256(const NativeText& text);

// Absolute and lexically normal; fails (false) when the path cannot be made absolute.
bool absoluteNormal(const std::filesystem::path& path, std::filesystem::path& result);

// True when `restart` lies inside `target`: on Windows letter case does not count (its file
// systems ignore it); elsewhere it does, since a name in another case is another folder.
bool isInside(const std::filesystem::path& restart, const std::filesystem::path& target);

// Checks the items of the command line (program path first) in the installer's order.
std::variant<InstallRequest, Refusal> read(const std::vector<NativeText>& items);

}  // namespace install_request
