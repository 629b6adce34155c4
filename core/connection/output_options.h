#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tallyvane::connection {

//! Where reports go and in which formats, by default.
struct OutputOptions {
    std::optional<std::string> default_folder;       //!< the default output root; none when blank
    std::vector<std::string> file_formats{"Pdf"};    //!< format ids: Pdf, Xlsx, Csv, Json

    bool operator==(const OutputOptions&) const = default;
};

}  // namespace tallyvane::connection
