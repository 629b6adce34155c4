#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "core/models/firm_info.h"

namespace tallyvane::models {
struct AccountingCompanyInfo;
}

namespace tallyvane::reports {

struct ReportRequest;

//! What the top and the bottom of a report's pages say about whose books
//! these are and who made it: the firm and the reported span, the register's
//! staleness warning, the accounting office of the footers and the accountant
//! who prepared it. A plain value the job frame (ReportJob) takes from the
//! job's request once and hands to the report's layouts, so two runs at once
//! (one from the window, one for e-mail) never see each other's; the PDF and
//! workbook kits draw the same one.
struct ReportHeading {
    models::FirmInfoPtr firm;
    std::chrono::year_month_day from{};
    std::chrono::year_month_day to{};
    std::optional<std::string> staleness_warning;
    //! The accounting office that runs the program; null when none is configured.
    std::shared_ptr<const models::AccountingCompanyInfo> office;
    //! The accountant the run resolved for the "Întocmit" lines; absent when none is known.
    std::optional<std::string> preparer;

    static ReportHeading Of(const ReportRequest& request);

    //! An office is configured and says who it is (a record with only an accountant counts as none).
    bool HasOffice() const;
    //! The accountant a signature block prints: the office's accountant name
    //! (trimmed) when the office overrides Saga and the name is not blank;
    //! else `name` when present, even blank; else the run's preparer.
    std::optional<std::string> ResolveAccountant(const std::optional<std::string>& name) const;
};

}  // namespace tallyvane::reports
