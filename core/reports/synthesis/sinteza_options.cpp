/*
 * Carries the browser path between the report options and this struct: reading turns a blank path
 * into none, and writing hands none over as the fallback text.
 */
#include "core/reports/synthesis/sinteza_options.h"

#include "core/common/text.h"
#include "core/reports/framework/report_options.h"

namespace tallyvane::reports {

SintezaOptions SintezaOptions::From(const ReportOptions& options) {
    std::optional<std::string> path = options.Text(kBrowserPathName);
    if (path && common::IsBlank(*path)) path.reset();
    return SintezaOptions{.browser_path = path};
}

void SintezaOptions::WriteTo(ReportOptions& options) const {
    options.SetText(kBrowserPathName, browser_path.value_or(""), "");
}

}  // namespace tallyvane::reports
