/*
 * Reads up to three signature lines for one report of one firm and turns every std::exception on
 * the way into an empty result. Get looks in the scope's remembered values first; on a miss it
 * leases a connection, runs one aggregate query and maps its row.
 */
#include "core/repositories/firms/signatures_repository.h"

#include <spdlog/spdlog.h>

#include "core/common/text.h"
#include "core/connection/firm_connection_lease.h"
#include "core/connection/firm_connection_scope.h"
#include "core/data/db_reader.h"
#include "core/models/firm_info.h"

namespace tallyvane::repositories {

namespace {

// TRIM and NULLIF turn blank text into NULL, which MAX skips. Each column takes its maximum on its
// own, so the three lines may come from different rows. The stored code is trimmed but the
// parameter is not, so callers pass it without blanks.
constexpr const char* kSql =
    "SELECT MAX(NULLIF(TRIM(SEMNATURA1), '')), MAX(NULLIF(TRIM(SEMNATURA2), '')), "
    "MAX(NULLIF(TRIM(SEMNATURA3), '')) FROM SEMNATURI WHERE TRIM(RAPORT) = @raport AND IS_LAST = 1";

std::optional<std::string> Line(const data::DbRow& row, int ordinal) {
    if (row.IsDBNull(ordinal)) return std::nullopt;
    return common::TrimEnd(row.GetString(ordinal));
}

}  // namespace

SignaturesRepository::SignaturesRepository(connection::IConnectionProvider& provider, common::Logger logger)
    : provider_(provider),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.SignaturesRepository")) {}

models::ReportSignatures SignaturesRepository::Get(const models::FirmInfo& firm, const std::string& raport,
                                                   std::stop_token stop, connection::FirmConnectionScope* scope) const {
    try {
        // The key holds the report code but not the firm, so a scope must belong to the firm
        // passed with it.
        return connection::FirmConnectionScope::Remembered<models::ReportSignatures>(
            scope, "signatures " + raport,
            [&] {
                auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
                const auto rows = data::DbReader::Query(
                    lease.Connection(), kSql,
                    [](const data::DbRow& row) {
                        return models::ReportSignatures{
                            .line1 = Line(row, 0), .line2 = Line(row, 1), .line3 = Line(row, 2)};
                    },
                    {{"raport", raport}}, stop);
                // An aggregate without GROUP BY returns one row of NULLs when nothing matches, so
                // a report without signatures normally arrives as three empty lines and not as an
                // empty list.
                return rows.empty() ? models::ReportSignatures{} : rows.front();
            },
            stop);
    } catch (const std::exception& failure) {
        // The result after a failure equals that of a report without signatures; this message is
        // what tells the two apart.
        logger_->debug("SEMNATURI signatures unavailable for {Firm} report {Raport}; using fallback names {Error}",
                       fmt::arg("Firm", firm.code), fmt::arg("Raport", raport),
                       fmt::arg("Error", common::DescribeException(failure)));
        return {};
    }
}

}  // namespace tallyvane::repositories
