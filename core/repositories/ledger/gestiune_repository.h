#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "core/repositories/ledger/account_sheet_queries.h"
#include "core/repositories/ledger/deferred_movement_row.h"
#include "core/repositories/ledger/gestiune_row.h"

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

class BalanceAggregateCache;

//! What the stock report prints of one firm and period.
struct RaportGestiuneResult {
    std::vector<GestiuneRow> gestiuni;  //!< one line per goods account, in account order
    //! The period's postings on those accounts, grouped by account (the
    //! accounts in the order they first moved), each with the account's
    //! value after it.
    std::vector<DeferredMovementRow> movements;

    bool operator==(const RaportGestiuneResult&) const = default;
};

//! Reads the stock report of a firm from Saga's ledger: the warehouses that
//! name a stock account (GESTIUNI_GV, then GESTIUNI), every goods account
//! (371...) with its opening, receipts, issues and closing value for the
//! period, and the period's postings on those accounts as movements with a
//! running value. The stock movements table is not read: the values are the
//! ledger's. Three statements on one connection. Stateless: one repository
//! serves every firm, concurrently. Connection and query failures (a
//! database without GESTIUNI_GV among them) propagate.
class GestiuneRepository {
public:
    //! One warehouse with a stock account, as read.
    struct GestiuneInfo {
        std::optional<std::string> cod;       //!< trailing blanks removed
        std::optional<std::string> denumire;  //!< trailing blanks removed
        std::string cont;                     //!< trailing blanks removed; "" for null

        bool operator==(const GestiuneInfo&) const = default;
    };
    //! The warehouses by stock account (trimmed), the first read keeping an
    //! account that several name.
    using WarehouseMap = std::map<std::string, GestiuneInfo, std::less<>>;

    //! The provider must outlive the repository.
    explicit GestiuneRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! The report of [from, to], both days included. With the firm's cache
    //! of a run of several periods, the totals and the postings are sliced
    //! from one read per run, as the account sheets do (AccountSheetReads).
    RaportGestiuneResult Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                             std::chrono::year_month_day to, std::stop_token stop,
                             connection::FirmConnectionScope* scope = nullptr,
                             BalanceAggregateCache* cache = nullptr) const;

    static GestiuneInfo MapGestiune(const data::DbRow& row);
    //! The line of one account of the totals statement; none when nothing
    //! stood on it before or moved in the period and no warehouse names it.
    static std::optional<GestiuneRow> ToRow(const AccountSheetQueries::ScheduleAgg& agg,
                                            const WarehouseMap& warehouses);
    //! Each side of a posting on a line's account becomes a movement (a
    //! posting between two of them gives both, the receipt first), the
    //! running value starting from the line's opening.
    static std::vector<DeferredMovementRow> BuildMovements(const AccountSheetQueries::Lines& postings,
                                                           std::span<const GestiuneRow> lines);

    //! The warehouses that name a stock account: code, name, account.
    static const char* const kWarehousesSql;

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
