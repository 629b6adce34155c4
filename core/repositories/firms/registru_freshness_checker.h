#pragma once

#include <chrono>
#include <stop_token>

#include "core/repositories/firms/registru_census.h"
#include "core/repositories/firms/registru_firm_facts.h"
#include "core/repositories/firms/registru_freshness.h"

namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::connection {
class FirmConnectionScope;
class IConnectionProvider;
}  // namespace tallyvane::connection

namespace tallyvane::repositories {

//! Tells whether a firm's ledger register (registru) covers a span, by
//! comparing its rows with the span's entry and exit documents: Saga posts a
//! document's note only once the document is validated or its data check
//! runs, so a register can lag behind documents that exist. Also counts the
//! whole register for the log line of a slow report. No mutable state.
class RegistruFreshnessChecker {
public:
    //! The provider must outlive the checker.
    explicit RegistruFreshnessChecker(connection::IConnectionProvider& provider) : provider_(provider) {}
    virtual ~RegistruFreshnessChecker() = default;

    //! One round trip over the scope's connection (or one opened for the call
    //! without a scope). With `facts`, the firm's checks of one run share the
    //! register's last posting date: the first check reads it and keeps it
    //! there, the later ones count their span only; and when the facts know
    //! the run's days, the first check reads the counts of every day of the
    //! run and each span adds up its days, without a round trip of its own.
    //! Catches nothing: failures and cancellation reach the caller.
    virtual RegistruFreshness Check(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                    std::chrono::year_month_day to, std::stop_token stop,
                                    connection::FirmConnectionScope* scope, RegistruFirmFacts* facts = nullptr);
    //! Rows and date range of the whole register. Catches nothing.
    virtual RegistruCensus Census(const models::FirmInfo& firm, std::stop_token stop,
                                  connection::FirmConnectionScope* scope);

    //! The verdict of the counts: stale when the span has no register row but validated documents.
    static RegistruFreshness Evaluate(std::int32_t registru_rows, std::int32_t validated_source_doc_rows,
                                      std::int32_t unvalidated_source_doc_rows,
                                      std::optional<std::chrono::year_month_day> last_posted_date,
                                      std::chrono::year_month_day period_start);

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
