#pragma once

#include <string_view>

#include "core/repositories/ledger/balanta_layout.h"

namespace tallyvane::reports {

class ReportOptions;

//! The options of the ledger registers, with their defaults: what the user
//! set in the settings' "Reports" section for the trial balances, the cash
//! and bank registers and the journal register. A generator reads them from
//! its request (LedgerOptions::From(request.options)).
struct LedgerOptions {
    //! Their names in the settings' "Reports" section.
    static constexpr std::string_view kBalantaLayoutName = "BalantaLayout";
    static constexpr std::string_view kSkipEmptyRegistersName = "SkipEmptyRegisters";
    static constexpr std::string_view kIncludeOffBalanceSheetName = "IncludeOffBalanceSheet";

    //! The trial balances' columns.
    repositories::BalantaLayout balanta_layout = repositories::BalantaLayout::SumePrecedente;
    //! Leave out cash and bank registers of accounts without movements and opening balance.
    bool skip_empty_registers = true;
    //! Include off-balance-sheet accounts in the journal register.
    bool include_off_balance_sheet = true;

    //! The options the bag holds; one missing or of a value not understood
    //! keeps its default (a setting never stops a run). The trial-balance
    //! layout reads as users type it (BalantaLayouts::Parse).
    static LedgerOptions From(const ReportOptions& options);
    //! Puts these options into the bag, each by its name, taking out those at
    //! their defaults.
    void WriteTo(ReportOptions& options) const;
    //! "SumePrecedente", "SolduriInitiale" ...: the layout as the settings keep it.
    static std::string_view BalantaLayoutName(repositories::BalantaLayout layout);

    bool operator==(const LedgerOptions&) const = default;
};

}  // namespace tallyvane::reports
