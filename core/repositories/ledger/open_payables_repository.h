#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/ledger/open_item_row.h"

namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::connection {
class FirmConnectionScope;
class IConnectionProvider;
}  // namespace tallyvane::connection
namespace tallyvane::data {
class DbRow;
}

namespace tallyvane::repositories {

struct PsAccounts;

//! The supplier side of the open invoices: the validated purchase invoices
//! in lei booked on a supplier account the firm configured in Saga (or on
//! 4511 and 4531), and, when the firm has the table, the purchase invoices
//! in a foreign currency, each due by a date and not yet paid at it. An
//! individual's invoice is owed net of the tax the firm withholds for it.
//! Rows are cross-checked and ordered as the client side's. Besides, the
//! purchase turnover of a span. Stateless: one repository serves every
//! firm, concurrently. Connection and query failures propagate.
class OpenPayablesRepository {
public:
    //! The provider must outlive the repository.
    explicit OpenPayablesRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! Invoices received and due on or before `as_of` with anything left to
    //! pay, by due date, then invoice date, then identifier.
    std::vector<OpenItemRow> GetOpenItems(const models::FirmInfo& firm, std::chrono::year_month_day as_of,
                                          std::stop_token stop, connection::FirmConnectionScope* scope = nullptr) const;

    //! What the firm bought in [from, to]: supplier accounts (401…) credited
    //! against fixed assets, stocks, expenses, deductible VAT and prepaid expenses.
    common::Decimal GetPurchases(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                 std::chrono::year_month_day to, std::stop_token stop,
                                 connection::FirmConnectionScope* scope = nullptr) const;

    //! A row of the lei invoice statement with what was `paid` on it; none
    //! when the invoice is booked on no supplier account of `prefixes`, owes
    //! a negative gross or is paid.
    static std::optional<OpenItemRow> MapDomestic(const data::DbRow& row, std::span<const std::string> prefixes,
                                                  const common::Decimal& paid);
    //! A row of the currency invoice statement with what was `paid` on it in
    //! its currency and in lei; none when its total is negative or nothing is
    //! left in lei. Lei payments count at the invoice's rate.
    static std::optional<OpenItemRow> MapCurrency(const data::DbRow& row, const common::Decimal& paid,
                                                  const common::Decimal& paid_lei);
    //! The supplier accounts of every C_CONF row, in stored order (a table
    //! holding more than one row counts them all), then 4511 and 4531: each
    //! once, first seen first, blanks left out.
    static std::vector<std::string> SupplierPrefixes(std::span<const PsAccounts> settings);

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
