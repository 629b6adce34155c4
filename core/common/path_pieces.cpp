/*
 * Cuts a path at two offsets into views of the caller's text, which must outlive them.
 */
#include "core/common/path_pieces.h"

namespace tallyvane::common {

PathPieces PathPieces::Of(std::string_view path) {
    const auto separator = path.find_last_of("/\\");
    const std::size_t name_at = separator == std::string_view::npos ? 0 : separator + 1;
    const auto dot = path.rfind('.');
    // In "/out/.hidden" the dot and the name both start at 5, so there is no extension.
    const std::size_t extension_at = dot == std::string_view::npos || dot <= name_at ? path.size() : dot;
    return {.folder = path.substr(0, name_at),
            .stem = path.substr(name_at, extension_at - name_at),
            .extension = path.substr(extension_at)};
}

}  // namespace tallyvane::common
