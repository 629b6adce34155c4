/*
 * Cuts, joins and compares Windows paths purely as text, without asking the file system. The
 * functions keep no state, and trimming and comparison share one helper, so they agree on what a
 * trailing separator is.
 */
#include "core/common/windows_path.h"

#include "core/common/text_case.h"

namespace tallyvane::common {
namespace {

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "D:x" counts as rooted as well as "D:\x", so Combine drops the folder for both.
bool IsRooted(std::string_view path) {
    if (!path.empty() && WindowsPath::IsSeparator(path.front())) return true;
    return path.size() >= 2 && path[1] == ':' && IsDriveLetter(path[0]);
}

// The result points into the caller's text and lives no longer than it. "\" becomes empty and
// "C:\" becomes "C:".
std::string_view WithoutTrailingSeparators(std::string_view path) {
    while (!path.empty() && WindowsPath::IsSeparator(path.back())) path.remove_suffix(1);
    return path;
}

}  // namespace

WindowsPath::HostAndPath WindowsPath::SplitHostPath(std::string_view value) {
    // The second character, not byte: the first may be a multi-byte letter.
    size_t second = 1;
    while (second < value.size() && (static_cast<unsigned char>(value[second]) & 0xC0) == 0x80) ++second;
    // In "Ș:x" the letter fills bytes 0 and 1, so second is 2 and finds the ':'. In ":C:\x" the
    // second character is 'C', so the cut falls at index 0 and the host is present but empty.
    const bool drive_path = second < value.size() && value[second] == ':';
    const size_t colon = value.find(':');
    if (drive_path || colon == std::string_view::npos) return {std::nullopt, std::string(value)};
    return {std::string(value.substr(0, colon)), std::string(value.substr(colon + 1))};
}

std::string WindowsPath::Combine(std::string_view folder, std::string_view name) {
    if (name.empty()) return std::string(folder);
    if (folder.empty() || IsRooted(name)) return std::string(name);
    std::string result(folder);
    // back() needs a character; the return for an empty folder above guarantees one.
    const char last = folder.back();
    if (!IsSeparator(last) && last != ':') result.push_back('\\');
    return result.append(name);
}

std::string WindowsPath::GetExtension(std::string_view path) {
    // The index is tested before it is decremented, so an empty path never enters the loop.
    // "C:\SAGA.V2\0001" stops at the last '\' before it can reach the folder's dot.
    for (size_t i = path.size(); i-- > 0;) {
        if (path[i] == '.') return i + 1 == path.size() ? std::string() : std::string(path.substr(i));
        if (IsSeparator(path[i])) break;
    }
    return {};
}

std::string WindowsPath::TrimTrailingSeparators(std::string_view path) {
    return std::string(WithoutTrailingSeparators(path));
}

bool WindowsPath::IsWindowsOnly(std::string_view value) { return value.find_first_of(":\\") != std::string_view::npos; }

bool WindowsPath::PathsEqual(std::string_view a, std::string_view b) {
    return EqualsOrdinalIgnoreCase(WithoutTrailingSeparators(a), WithoutTrailingSeparators(b));
}

}  // namespace tallyvane::common
