/*
 * Calls the register procedure for a span of days and turns its rows into register lines. Get
 * binds the two dates, obtains a connection through a lease and has the query layer pass each row
 * to Map. Map reads the columns by position and sends the extended explanation through Detail,
 * which strips its leading separators.
 */
#include "core/repositories/ledger/registru_incasari_plati_repository.h"

#include "core/common/text.h"
#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"

namespace tallyvane::repositories {

using data::DbReaderExtensions;

namespace {

//! Null stays none; anything else loses its trailing blanks.
std::optional<std::string> Text(const data::DbRow& row, int ordinal) {
    if (row.IsDBNull(ordinal)) return std::nullopt;
    return DbReaderExtensions::GetStringTrimmed(row, ordinal);
}

}  // namespace

std::vector<RegistruIncasariPlatiRow> RegistruIncasariPlatiRepository::Get(
    const models::FirmInfo& firm, std::chrono::year_month_day from, std::chrono::year_month_day to,
    std::stop_token stop, connection::FirmConnectionScope* scope) const {
    // The names must match @dela and @la in kSql.
    const data::DbParameters parameters = {{"dela", data::Midnight(from)}, {"la", data::Midnight(to)}};
    // The lease is a local so that it stays alive until the query has returned its rows.
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    return data::DbReader::Query(lease.Connection(), kSql, &Map, parameters, stop);
}

// The ordinals follow the column order of kSql, so a column added or moved there has to be moved
// here too.
RegistruIncasariPlatiRow RegistruIncasariPlatiRepository::Map(const data::DbRow& row) {
    RegistruIncasariPlatiRow line;
    line.line_number = DbReaderExtensions::GetInt32Loose(row, 0);
    line.date = row.GetDateTime(1);
    line.document_number = Text(row, 2);
    line.description = Text(row, 3);
    line.description_detail = Detail(Text(row, 4));
    line.receipts_cash = DbReaderExtensions::GetDecimalLoose(row, 5);
    line.receipts_bank = DbReaderExtensions::GetDecimalLoose(row, 6);
    line.payments_cash = DbReaderExtensions::GetDecimalLoose(row, 7);
    line.payments_bank = DbReaderExtensions::GetDecimalLoose(row, 8);
    line.operation_code = Text(row, 9);
    line.operation_name = Text(row, 10);
    return line;
}

std::optional<std::string> RegistruIncasariPlatiRepository::Detail(const std::optional<std::string>& text) {
    if (!text || common::IsBlank(*text)) return std::nullopt;
    const std::string kept = common::TrimEnd(*text);
    // Skips the leading run of semicolons and spaces, leaving later ones alone: "; ;Chirie;
    // martie" starts at index 3 and keeps its inner semicolon. Text made of separators alone has
    // no start and gives none.
    const std::size_t start = kept.find_first_not_of("; ");
    if (start == std::string::npos) return std::nullopt;
    // Trims again for blanks other than the space, such as a tab right after the separators, which
    // the search above stops at.
    std::string cleaned = common::Trim(std::string_view(kept).substr(start));
    if (cleaned.empty()) return std::nullopt;
    return cleaned;
}

}  // namespace tallyvane::repositories
