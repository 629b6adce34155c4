#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "core/common/decimal.h"
#include "core/reports/closing/rules/cash_account_ledger.h"
#include "core/repositories/ledger/balanta_row.h"
#include "core/repositories/operations/orphan_partner.h"
#include "core/repositories/operations/posted_month.h"
#include "core/repositories/operations/undescribed_account.h"
#include "core/repositories/operations/unvalidated_documents.h"

namespace tallyvane::reports {

//! Everything the closing rules read about one firm and span, built once and
//! then only read, so any number of rules may read it at once. Every list
//! starts empty and every optional amount absent: a caller that fills only
//! some members (the synthesis fills the span and the trial balance) gets
//! empty collections, never missing ones.
struct ClosingCheckContext {
    std::chrono::year_month_day from{};  //!< first day of the span
    std::chrono::year_month_day to{};    //!< last day of the span
    //! The span's trial-balance lines for all accounts, in account order, with
    //! their prior-year and current-year totals.
    std::vector<repositories::BalantaRow> balanta;
    std::vector<CashAccountLedger> cash_ledgers;  //!< one per chart account starting with 5311, in code order
    std::vector<repositories::OrphanPartner> orphan_partners;
    std::vector<repositories::UndescribedAccount> undescribed_accounts;
    std::vector<repositories::PostedMonth> posted_months;  //!< over all time
    std::vector<repositories::UnvalidatedDocuments> unvalidated_documents;
    bool has_settings = false;                        //!< the firm's company record (capital, address) was read
    std::optional<common::Decimal> settings_capital;  //!< the company record's share capital, when above zero
    std::optional<common::Decimal> capital_all_time;  //!< net credit of accounts 101 over all time

    //! The span ends on 31 December: several rules then warn instead of informing.
    bool IsYearEnd() const noexcept { return to.month() == std::chrono::December && to.day() == std::chrono::day{31}; }
};

}  // namespace tallyvane::reports
