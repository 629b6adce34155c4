/*
 * Reads a firm's stock variation with one aggregate statement that returns the period's and the
 * year-to-date figure in a single row. The connection, the dates and the mapping are all handled
 * inside the callback given to ZeroOnFailure, with zero figures as the fallback.
 */
#include "core/repositories/ledger/variatie_stocuri_repository.h"

#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/repositories/ledger/zero_on_failure.h"

namespace tallyvane::repositories {

using data::DbReaderExtensions;

VariatieStocuriRepository::VariatieStocuriRepository(connection::IConnectionProvider& provider, common::Logger logger)
    : provider_(provider),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.VariatieStocuriRepository")) {}

VariatieStocuri VariatieStocuriRepository::Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                               std::chrono::year_month_day to, std::stop_token stop,
                                               connection::FirmConnectionScope* scope) const {
    return ZeroOnFailure::Read(logger_, "Stock variation", firm, stop, VariatieStocuri::Zero(), [&] {
        const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
        // The year comes from `from`, so a period from November 2023 to February 2024 accumulates
        // from 1 January 2023.
        const std::chrono::year_month_day year_start = from.year() / std::chrono::January / 1;
        const auto rows = data::DbReader::Query(
            lease.Connection(), Sql(),
            [](const data::DbRow& row) {
                // Read by position: the order must match the SELECT list, Perioada then Anual.
                return VariatieStocuri{DbReaderExtensions::GetDecimalLoose(row, 0),
                                       DbReaderExtensions::GetDecimalLoose(row, 1)};
            },
            {{"anCrt", data::Midnight(year_start)}, {"d1", data::Midnight(from)}, {"d2", data::Midnight(to)}}, stop);
        return rows.empty() ? VariatieStocuri::Zero() : rows.front();
    });
}

const char* VariatieStocuriRepository::Sql() {
    // Credits count plus and debits minus, so a posting with 71x on both sides nets to zero. UNION
    // ALL keeps equal amounts of one day apart; UNION would merge them. Postings against 121 or
    // 891 are left out, as is a line whose other account is null, since NOT of null is not true.
    // For March, a credit of 500 in February, then 300 credit and 100 debit in March, give
    // Perioada 200 and Anual 700.
    return "SELECT COALESCE(SUM(CASE WHEN v.data >= @d1 THEN v.val ELSE 0 END), 0) AS Perioada,\n"
           "       COALESCE(SUM(v.val), 0) AS Anual\n"
           "FROM (\n"
           "    SELECT r.data, r.suma AS val\n"
           "    FROM registru r\n"
           "    WHERE r.data >= @anCrt AND r.data <= @d2 AND r.id_cont_c STARTING WITH '71'\n"
           "      AND NOT (r.id_cont_d STARTING WITH '121') AND NOT (r.id_cont_d STARTING WITH '891')\n"
           "    UNION ALL\n"
           "    SELECT r.data, -r.suma AS val\n"
           "    FROM registru r\n"
           "    WHERE r.data >= @anCrt AND r.data <= @d2 AND r.id_cont_d STARTING WITH '71'\n"
           "      AND NOT (r.id_cont_c STARTING WITH '121') AND NOT (r.id_cont_c STARTING WITH '891')\n"
           ") v";
}

}  // namespace tallyvane::repositories
