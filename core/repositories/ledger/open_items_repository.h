#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/ledger/open_item_row.h"
#include "core/repositories/ledger/partner_side.h"

namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::connection {
class FbConnection;
class FirmConnectionScope;
class IConnectionProvider;
}  // namespace tallyvane::connection
namespace tallyvane::data {
class DbRow;
}

namespace tallyvane::repositories {

//! The client invoices of one firm that are due by a date and not yet
//! collected at it: the validated sales invoices in lei and, when the firm
//! has the table, the export invoices in a foreign currency, each with what
//! remains due after the settlements dated up to that date. An invoice whose
//! client's analytic account has no balance at the date is settled in the
//! ledger and is left out even when no settlement names it. Stateless: one
//! repository serves every firm, concurrently. Connection and query failures
//! propagate; with a scope its connection is borrowed.
class OpenItemsRepository {
public:
    //! The provider must outlive the repository.
    explicit OpenItemsRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! Invoices issued and due on or before `as_of` with at least one leu
    //! left, by due date, then invoice date, then identifier (lei invoices
    //! before export invoices where all three agree).
    std::vector<OpenItemRow> GetOpenItems(const models::FirmInfo& firm, std::chrono::year_month_day as_of,
                                          std::stop_token stop, connection::FirmConnectionScope* scope = nullptr) const;

    //! What was settled on each invoice up to a day, by the invoice's
    //! identifier: the settlement table read once and summed, where joining
    //! its sums to every invoice in one statement made the server add up the
    //! whole table again for each invoice.
    class Settlements {
    public:
        //! Which settlements: those in lei (NOTE_FACTURI) or in the invoice's currency (NOTE_FACTURI_VAL).
        enum class Table { Lei, Currency };

        static Settlements Read(connection::FbConnection& connection, Table table, std::chrono::year_month_day as_of,
                                std::stop_token stop);
        //! The sum settled on the invoice; 0.00 (two places, as the sum's
        //! column has them) when nothing was.
        common::Decimal Of(std::int32_t invoice) const;

    private:
        std::unordered_map<std::int32_t, common::Decimal> sums_;
    };

    //! A row of the lei invoice statement with what was settled on it; none
    //! when less than a leu is left or the invoice has no amount.
    static std::optional<OpenItemRow> MapDomestic(const data::DbRow& row, const Settlements& settled);
    //! A row of the export invoice statement with what was settled on it in
    //! its currency: the lei amount is the currency remainder at the
    //! invoice's rate, rounded to bani, halves away from zero; none when that
    //! is less than a leu or the invoice has no amount or rate.
    static std::optional<OpenItemRow> MapExport(const data::DbRow& row, const Settlements& settled);

    // Shared with the supplier side, whose statements read the same first columns.

    //! Columns 2 (invoice date) and 3 (due date, may be null).
    struct InvoiceDates {
        bool due_date_missing = false;
        std::chrono::year_month_day date;
        std::chrono::year_month_day due_date;  //!< the invoice date when none is stored
    };
    static InvoiceDates Dates(const data::DbRow& row);
    //! The invoice and its partner from columns 0 to 7: identifier, number,
    //! dates, code, then the partner record's analytic account, name and tax id.
    static OpenItemRow MapInvoice(const data::DbRow& row);

    //! Analytic account balances, keyed by account (ordinal comparison).
    using AccountBalances = std::map<std::string, common::Decimal, std::less<>>;
    //! The balance at `as_of` of every account some partner record of the
    //! side names as its analytic account, seen from the firm's side: a
    //! client's debits less credits, a supplier's credits less debits. At a
    //! month's end within a firm's run (a scope), the sums come from the
    //! ledger's monthly partner sums, read once for the run's periods.
    static AccountBalances ReadBalances(connection::FbConnection& connection, PartnerSide side,
                                        std::chrono::year_month_day as_of, std::stop_token stop,
                                        connection::FirmConnectionScope* scope = nullptr);
    //! Gives every row with an account its balance (0 when the account has
    //! none), keeps the rows without an account or with a balance other than
    //! 0, and orders them by due date, invoice date and identifier, stably.
    static std::vector<OpenItemRow> CrossCheck(std::vector<OpenItemRow> rows, const AccountBalances& balances);

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
