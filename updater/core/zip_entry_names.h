#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The entry names of a ZIP archive as its central directory lists them, read without unpacking
// anything, so that the Windows installer can refuse a package before PowerShell unpacks it.
namespace zip_entry_names {

// The names in directory order; none when the file cannot be read or is no ZIP archive this
// installer accepts (no ZIP64, one disk).
std::optional<std::vector<std::string>> read(const std::filesystem::path& archive);

// True when unpacking an entry of this name would write outside the folder it is unpacked into:
// an empty or absolute name, a drive, or a ".." step (either separator counts).
bool leavesFolder(const std::string& name);

}  // namespace zip_entry_names
