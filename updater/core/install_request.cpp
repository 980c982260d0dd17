/*
 * Turns the raw command-line items into a checked InstallRequest, or into the Refusal whose
 * message ends the run. read() fetches the five values with flagValue, then checks package and
 * digest, target and restart in that order, so the first failing check decides the message. Paths
 * go through absoluteNormal before anything is compared, because isInside works on plain text and
 * relies on that form. The small helpers above the public functions hide the difference between
 * wide text on Windows and bytes elsewhere.
 */
#include "install_request.h"

#include "updater_messages.h"

#include <algorithm>
#include <cwctype>
#include <limits>
#include <system_error>

namespace install_request {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
constexpr NativeText::value_type separator = L'\\';
// Widens one char at a time, which is right only for ASCII text such as the flag names and ".zip".
NativeText nativeText(const char* ascii) {
    return NativeText(ascii, ascii + std::char_traits<char>::length(ascii));
}
NativeText::value_type lower(NativeText::value_type c) {
    return static_cast<NativeText::value_type>(std::towlower(c));
}
#else
constexpr NativeText::value_type separator = '/';
NativeText nativeText(const char* ascii) {
    return NativeText(ascii);
}
// Changes only A to Z and leaves other bytes alone, so the bytes of a multi-byte character are
// never altered and the locale has no influence.
NativeText::value_type lower(NativeText::value_type c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
#endif

NativeText lowered(NativeText text) {
    std::transform(text.begin(), text.end(), text.begin(), lower);
    return text;
}

bool isZipFile(const fs::path& package) {
    std::error_code error;
    // The overload with an error code does not throw. It follows links, so a link to a regular
    // file passes, while a missing file is not a regular one and fails.
    const fs::file_status status = fs::status(package, error);
    if (error || !fs::is_regular_file(status)) {
        return false;
    }
    // Letter case is ignored, so "update.ZIP" passes too.
    return lowered(package.extension().native()) == nativeText(".zip");
}

}  // namespace

NativeText flagValue(const std::vector<NativeText>& items, const NativeText& flag) {
    // Writing i + 1 < size avoids size - 1, which would wrap for an empty list. A flag in last
    // place has no value and is not found. The value is taken as it stands, even if it looks like
    // a flag, and of repeated flags the first wins.
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        if (items[i] == flag) {
            return items[i + 1];
        }
    }
    return {};
}

std::uint32_t readProcessId(const NativeText& text) {
    // Decimal digits only: a sign, a space or a letter makes it no number.
    if (text.empty() || text.size() > 10 ||
        !std::all_of(text.begin(), text.end(), [](auto c) { return c >= '0' && c <= '9'; })) {
        return 0;
    }
    // Ten digits give at most 9999999999, which fits 64 bits, so the sum cannot overflow before it
    // is compared with the limit. For example, "4294967296" is one above the Windows limit and
    // gives 0.
    std::uint64_t value = 0;
    for (const auto c : text) {
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
#ifdef _WIN32
    const std::uint64_t largest = std::numeric_limits<std::uint32_t>::max();
#else
    // A pid_t is signed: a larger number would wrap to a negative one, which names process groups.
    const std::uint64_t largest = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
#endif
    return value > largest ? 0 : static_cast<std::uint32_t>(value);
}

std::string readSha256(const NativeText& text) {
    if (text.size() != 64) {
        return {};
    }
    std::string digest;
    for (const auto c : text) {
        if (c >= '0' && c <= '9') {
            digest.push_back(static_cast<char>(c));
        } else if (c >= 'a' && c <= 'f') {
            digest.push_back(static_cast<char>(c));
        } else if (c >= 'A' && c <= 'F') {
            digest.push_back(static_cast<char>(c - 'A' + 'a'));
        } else {
            return {};
        }
    }
    return digest;
}

bool absoluteNormal(const fs::path& path, fs::path& result) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (error) {
        return false;
    }
    // Works on the text alone: "/opt/app/../other" becomes "/opt/other" and links are not
    // resolved. Without it, ".." steps could make a path outside the target look inside it.
    result = absolute.lexically_normal();
    return true;
}

bool isInside(const fs::path& restart, const fs::path& target) {
    NativeText folder = target.native();
    NativeText file = restart.native();
#ifdef _WIN32
    folder = lowered(folder);
    file = lowered(file);
#endif
    // The closing separator keeps the match to whole folder names: with target "/opt/app",
    // "/opt/application/run" does not start with "/opt/app/". A target that already ends in a
    // separator gets no second one.
    if (folder.empty() || folder.back() != separator) {
        folder.push_back(separator);
    }
    // Strictly longer, so the folder itself does not count as lying inside.
    return file.size() > folder.size() && file.compare(0, folder.size(), folder) == 0;
}

std::variant<InstallRequest, Refusal> read(const std::vector<NativeText>& items) {
    const NativeText package = flagValue(items, nativeText("--package"));
    const NativeText sha256 = flagValue(items, nativeText("--sha256"));
    const NativeText target = flagValue(items, nativeText("--target"));
    const NativeText restart = flagValue(items, nativeText("--restart"));
    const NativeText pid = flagValue(items, nativeText("--pid"));
    if (package.empty() || sha256.empty() || target.empty() || restart.empty() || pid.empty()) {
        return Refusal{updater_messages::incompleteArguments};
    }
    InstallRequest request;
    request.sha256 = readSha256(sha256);
    // The order matters: absoluteNormal fills request.package, which isZipFile then examines. A
    // malformed digest gets the same message as a bad package.
    if (!absoluteNormal(package, request.package) || !isZipFile(request.package) || request.sha256.empty()) {
        return Refusal{updater_messages::invalidPackage};
    }
    // Refuses a root such as "/" or "C:\", and texts under four characters: "/ab" is refused,
    // "/opt" passes.
    if (!absoluteNormal(target, request.target) || request.target == request.target.root_path() ||
        request.target.native().size() < 4) {
        return Refusal{updater_messages::invalidTarget};
    }
    if (!absoluteNormal(restart, request.restart) || !isInside(request.restart, request.target)) {
        return Refusal{updater_messages::restartOutsideTarget};
    }
    request.processId = readProcessId(pid);
    return request;
}

}  // namespace install_request
