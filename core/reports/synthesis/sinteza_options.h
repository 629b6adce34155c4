#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallyvane::reports {

class ReportOptions;

//! The options of the two synthesis reports, from the settings' "Reports"
//! section: which browser prints their pages to PDF.
struct SintezaOptions {
    static constexpr std::string_view kBrowserPathName = "SintezaBrowserPath";

    //! The browser to print with, as an absolute path to its program; none
    //! looks in the system's usual place. A path that does not name an
    //! executable file prints nothing (the HTML stays, with a warning).
    std::optional<std::string> browser_path;

    //! A blank path counts as none.
    static SintezaOptions From(const ReportOptions& options);
    void WriteTo(ReportOptions& options) const;

    bool operator==(const SintezaOptions&) const = default;
};

}  // namespace tallyvane::reports
