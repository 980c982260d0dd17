/*
 * Finds the names by working from the end of the file: the end record tells where the central
 * directory lies, and the directory's records are then walked one after another. Every offset and
 * length taken from the file is checked against the bytes at hand before it is used, and a
 * mismatch gives no result rather than a partial list. leavesFolder is separate and judges one
 * name as pure text, without touching the file system.
 */
#include "zip_entry_names.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

namespace zip_entry_names {

namespace {

constexpr std::uint32_t endRecordSignature = 0x06054b50;
constexpr std::uint32_t directoryRecordSignature = 0x02014b50;
// The sizes of the fixed parts only; the variable-length fields follow them.
constexpr std::size_t endRecordSize = 22;
constexpr std::size_t directoryRecordSize = 46;
// The comment length is a 16-bit field, so the end record starts at most this many bytes before
// the end of the file.
constexpr std::size_t largestTail = endRecordSize + 65535;

// Checks no bounds: the caller must make sure that offset + width lies within bytes. Width is at
// most 4. The bytes 16 00 (hexadecimal) read with width 2 give 22.
std::uint32_t littleEndian(const std::string& bytes, std::size_t offset, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        // Without the cast, a byte of 0x80 or more would be sign-extended where char is signed and
        // would overwrite the higher bits.
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
    }
    return value;
}

std::optional<std::string> readAt(std::ifstream& file, std::uint64_t offset, std::size_t length) {
    std::string bytes(length, '\0');
    file.seekg(static_cast<std::streamoff>(offset));
    // A read that ends early counts as a failure, so a returned text has the full length asked
    // for.
    if (!file.read(bytes.data(), static_cast<std::streamsize>(length))) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::optional<std::vector<std::string>> read(const std::filesystem::path& archive) {
    std::ifstream file(archive, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    file.seekg(0, std::ios::end);
    const std::uint64_t size = static_cast<std::uint64_t>(file.tellg());
    if (size < endRecordSize) {
        return std::nullopt;
    }
    const std::size_t tailLength = static_cast<std::size_t>(std::min<std::uint64_t>(size, largestTail));
    const std::optional<std::string> tail = readAt(file, size - tailLength, tailLength);
    if (!tail) {
        return std::nullopt;
    }
    // The end record nearest the end whose comment reaches exactly to the end of the file.
    std::optional<std::size_t> end;
    // The decrement happens in the condition, so the first offset tried is tailLength - 22 and the
    // last is 0, without the unsigned counter wrapping. A tail of 100 bytes is searched from 78
    // down.
    for (std::size_t at = tailLength - endRecordSize + 1; at-- > 0;) {
        if (littleEndian(*tail, at, 4) == endRecordSignature &&
            at + endRecordSize + littleEndian(*tail, at + 20, 2) == tailLength) {
            end = at;
            break;
        }
    }
    if (!end) {
        return std::nullopt;
    }
    const std::uint32_t entries = littleEndian(*tail, *end + 10, 2);
    const std::uint32_t directorySize = littleEndian(*tail, *end + 12, 4);
    const std::uint32_t directoryOffset = littleEndian(*tail, *end + 16, 4);
    // Both disk numbers must be 0, and the all-ones values mark fields that ZIP64 keeps elsewhere.
    // The sum is made in 64 bits because two 32-bit values could wrap and seem to fit the file.
    if (littleEndian(*tail, *end + 4, 2) != 0 || littleEndian(*tail, *end + 6, 2) != 0 || entries == 0xffff ||
        directoryOffset == 0xffffffff || std::uint64_t(directoryOffset) + directorySize > size) {
        return std::nullopt;
    }
    const std::optional<std::string> directory = readAt(file, directoryOffset, directorySize);
    if (!directory) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < entries; ++i) {
        // The fixed part must be there in full before the length fields at 28, 30 and 32 are read.
        if (at + directoryRecordSize > directory->size() ||
            littleEndian(*directory, at, 4) != directoryRecordSignature) {
            return std::nullopt;
        }
        const std::size_t nameLength = littleEndian(*directory, at + 28, 2);
        // Name, extra field and comment follow the fixed part. The name "data/" with neither of
        // the others makes a record of 46 + 5 = 51 bytes.
        const std::size_t recordLength = directoryRecordSize + nameLength + littleEndian(*directory, at + 30, 2) +
                                         littleEndian(*directory, at + 32, 2);
        if (at + recordLength > directory->size()) {
            return std::nullopt;
        }
        names.push_back(directory->substr(at + directoryRecordSize, nameLength));
        at += recordLength;
    }
    return names;
}

bool leavesFolder(const std::string& name) {
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    // The second character being a colon covers "C:evil" too, which has no slash but still names a
    // drive.
    if (path.empty() || path.front() == '/' || (path.size() >= 2 && path[1] == ':')) {
        return true;
    }
    std::stringstream steps(path);
    std::string step;
    while (std::getline(steps, step, '/')) {
        // One such step is enough, even if later steps would lead back: "data/../app.txt" is told
        // as well.
        if (step == "..") {
            return true;
        }
    }
    return false;
}

}  // namespace zip_entry_names
