/*
 * Takes a heading from a report request and settles from it whose name is signed, with the
 * office's own accountant first, then the given name, then the preparer.
 */
#include "core/reports/framework/report_heading.h"

#include "core/common/text.h"
#include "core/models/accounting_company_info.h"
#include "core/reports/framework/report_request.h"

namespace tallyvane::reports {

ReportHeading ReportHeading::Of(const ReportRequest& request) {
    return ReportHeading{.firm = request.firm,
                         .from = request.from,
                         .to = request.to,
                         .staleness_warning = request.staleness_warning,
                         .office = request.office,
                         .preparer = request.preparer};
}

bool ReportHeading::HasOffice() const { return office && !office->IsEmpty(); }

std::optional<std::string> ReportHeading::ResolveAccountant(const std::optional<std::string>& name) const {
    // An overriding office whose name is blank falls through, so a name of " " with Maria given
    // yields Maria.
    if (office && office->accountant_name_overrides_saga && !common::IsBlank(office->accountant_name)) {
        return common::Trim(office->accountant_name);
    }
    if (name) return name;
    return preparer;
}

}  // namespace tallyvane::reports
