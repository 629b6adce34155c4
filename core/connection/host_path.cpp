#include "core/connection/host_path.h"

namespace tallyvane::connection {

HostPath SplitHostPath(std::string_view value) {
    // The second character, not byte: the first may be a multi-byte letter.
    std::size_t second = 1;
    while (second < value.size() && (static_cast<unsigned char>(value[second]) & 0xC0) == 0x80) ++second;
    const bool drive_letter = second < value.size() && value[second] == ':';
    const auto colon = value.find(':');
    if (drive_letter || colon == std::string_view::npos) return {std::nullopt, std::string(value)};
    return {std::string(value.substr(0, colon)), std::string(value.substr(colon + 1))};
}

}  // namespace tallyvane::connection
