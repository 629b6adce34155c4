#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tallyvane::config {
class ConfigurationSection;
}

namespace tallyvane::output {

//! Where reports go and in which formats, by default.
struct OutputOptions {
    std::optional<std::string> default_folder;     //!< the default output root; none when blank
    std::vector<std::string> file_formats{"Pdf"};  //!< format ids: Pdf, Xlsx, Csv, Json

    //! The Output section: a blank DefaultFolder is none; FileFormats keeps its
    //! non-blank items and, when it has none, leaves the default.
    static OutputOptions Read(const config::ConfigurationSection& output_section);

    bool operator==(const OutputOptions&) const = default;
};

}  // namespace tallyvane::output
