#pragma once

#include <optional>
#include <string>

#include "core/models/accounting_company_info.h"

namespace tallyvane::reports {

//! Process-wide branding state that signature blocks read: the accounting
//! office (set by the host at start, replaced by the settings window after a
//! save) and the accountant signatory (set by the run engine before the first
//! firm of every run). Generators only read it, possibly on other threads
//! while a setter runs, so every access takes one mutex and getters return
//! copies.
class ReportBranding {
public:
    static std::optional<models::AccountingCompanyInfo> AccountingCompany();
    static void SetAccountingCompany(std::optional<models::AccountingCompanyInfo> company);

    static std::optional<std::string> AccountantSignatory();
    static void SetAccountantSignatory(std::optional<std::string> signatory);

    //! The accountant a signature block prints: the office's accountant name
    //! (trimmed) when the office overrides Saga and the name is not blank;
    //! else `name` when present, even blank; else the run's signatory.
    static std::optional<std::string> ResolveAccountant(const std::optional<std::string>& name);
};

}  // namespace tallyvane::reports
