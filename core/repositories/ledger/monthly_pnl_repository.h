#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <stop_token>
#include <string_view>
#include <vector>

#include "core/repositories/ledger/account_month.h"
#include "core/repositories/ledger/monthly_pnl.h"
#include "core/repositories/ledger/recurring_entries.h"
#include "core/repositories/ledger/result_on_121.h"
#include "core/repositories/ledger/vat_legs.h"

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

//! Reads from one firm's ledger what the financial synthesis needs to
//! rebuild the firm's profit and loss month by month, and the narrower
//! figures around it: reversals, take-over legs, the result standing on 121,
//! the last posting, the recurring entries of the last months and the VAT
//! closing legs. It computes no revenue, expense or profit itself.
//!
//! Account tests are prefix tests on the resolved accounts (id_cont_d,
//! id_cont_c); an account is filled when its code is not blank. Dates are
//! inclusive at both ends. Every call runs its statements one after another
//! on one connection (the scope's, borrowed, or its own), each in its own
//! read-only transaction; connection, query and conversion failures
//! propagate. Stateless: one repository serves every firm, concurrently.
class MonthlyPnlRepository {
public:
    //! The provider must outlive the repository.
    explicit MonthlyPnlRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! The monthly profit-and-loss material of the whole months from the
    //! month of `from` to the month of `to`; the landmark dates, closed
    //! years, goods-cost months and taken-over invoices cover the whole ledger.
    MonthlyPnl Get(const models::FirmInfo& firm, std::chrono::year_month_day from, std::chrono::year_month_day to,
                   std::stop_token stop, connection::FirmConnectionScope* scope = nullptr) const;

    //! The reversals of class 6 and 7 accounts per account and month in exactly [from, to].
    std::vector<AccountMonth> GetStorno(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                        std::chrono::year_month_day to, std::stop_token stop,
                                        connection::FirmConnectionScope* scope = nullptr) const;
    //! The class 6 and 7 legs against 891 per account and month in exactly [from, to].
    std::vector<AccountMonth> GetTakeOver(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                          std::chrono::year_month_day to, std::stop_token stop,
                                          connection::FirmConnectionScope* scope = nullptr) const;
    //! The result standing on 121 at `date`, and the part of it the previous years left there.
    ResultOn121 GetResultOn121(const models::FirmInfo& firm, std::chrono::year_month_day date, std::stop_token stop,
                               connection::FirmConnectionScope* scope = nullptr) const;
    //! The date of the last posting with both accounts filled in [from, to].
    std::optional<std::chrono::year_month_day> GetLastPosting(const models::FirmInfo& firm,
                                                              std::chrono::year_month_day from,
                                                              std::chrono::year_month_day to, std::stop_token stop,
                                                              connection::FirmConnectionScope* scope = nullptr) const;

    //! The last `months` calendar months of the ledger up to its last posting
    //! on or before `today` (at least one month), profiled by the entries
    //! booked every month.
    RecurringEntries GetRecurringEntries(const models::FirmInfo& firm, std::chrono::year_month_day today, int months,
                                         std::stop_token stop, connection::FirmConnectionScope* scope = nullptr) const;
    //! The VAT closing legs of [from, to] and the VAT left open after its last closing.
    VatLegs GetVatLegs(const models::FirmInfo& firm, std::chrono::year_month_day from, std::chrono::year_month_day to,
                       std::stop_token stop, connection::FirmConnectionScope* scope = nullptr) const;

    //! One row of account, year, month, debit, credit.
    static AccountMonth MapAccount(const data::DbRow& row);
    //! The years of the closing dates that fall on 31 December and are not
    //! among the years that still carry a class 6 or 7 balance.
    static std::set<std::int32_t> YearsClosedFrom(std::span<const std::chrono::year_month_day> closing_dates,
                                                  std::span<const std::int32_t> years_with_balance);

private:
    static VatLegs Legs(connection::FbConnection& connection, std::chrono::year_month_day from,
                        std::chrono::year_month_day to, std::stop_token stop);

    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
