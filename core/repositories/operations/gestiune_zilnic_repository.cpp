/*
 * Builds the ledgers in two stages: Get reads the warehouses and calls the stock procedure for
 * each, then Merge or Separate turns the collected results into ledgers. Whether the firm keeps
 * its warehouses at global value is decided once, from the first query, and that flag then picks
 * the caption, the procedure's argument, the fallback statement and the final stage. Both final
 * stages sort the rows by date, which GestiuneLedger::Days needs.
 */
#include "core/repositories/operations/gestiune_zilnic_repository.h"

#include <algorithm>

#include "core/common/operation_canceled.h"
#include "core/common/text.h"
#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"

namespace tallyvane::repositories {

using common::Decimal;
using data::DbReaderExtensions;

const char* const GestiuneZilnicRepository::kGlobalCentresSql = "SELECT g.cod, g.denumire FROM gestiuni_gv g";
const char* const GestiuneZilnicRepository::kCentresSql = "SELECT g.cod, g.denumire FROM gestiuni g";
// Saga's own stock ledger of one warehouse; the flag tells it the warehouse
// is kept at global value.
const char* const GestiuneZilnicRepository::kLedgerSql =
    "SELECT r.data, r.id, r.denumire, r.nr_doc, r.tip_doc, r.sold_init, r.intrari, r.iesiri, r.err\n"
    "FROM r_gestiune(@dela, @la, @centru, @global_valoric) r";
// The strict "<" leaves out the first day of the period, whose documents are the ledger's own
// rows. STARTING WITH also matches the sub-accounts of 371. The inner joins drop movements whose
// article or article type is not found.
const char* const GestiuneZilnicRepository::kOpeningFallbackSql =
    "SELECT SUM(IIF(m.cantitate > 0, m.pret * m.cantitate, 0) - IIF(m.cantitate <= 0, m.suma_desc, 0))\n"
    "FROM miscari m\n"
    "JOIN articole a ON m.cod_art = a.cod\n"
    "JOIN art_tip t ON a.tip = t.cod\n"
    "WHERE m.data < @dela AND m.gestiune = @centru AND t.nestocat = 0 AND t.cont STARTING WITH '371'";
// A shop kept at global value holds whatever it took in, of any article, at
// the value the procedure gives it.
const char* const GestiuneZilnicRepository::kGlobalOpeningFallbackSql =
    "SELECT SUM(IIF(m.cantitate > 0, m.pret * m.cantitate, 0) - IIF(m.cantitate <= 0, m.suma_desc, 0))\n"
    "FROM miscari m\n"
    "WHERE m.data < @dela AND m.gestiune = @centru";

std::vector<GestiuneLedger> GestiuneZilnicRepository::Get(const models::FirmInfo& firm,
                                                          std::chrono::year_month_day from,
                                                          std::chrono::year_month_day to, std::stop_token stop,
                                                          connection::FirmConnectionScope* scope) const {
    // Holds the connection for the whole call, so the reference taken from it stays valid through
    // every query below. When the caller passes a scope, its connection is borrowed and no new one
    // is opened.
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    connection::FbConnection& connection = lease.Connection();
    std::vector<Centre> centres = data::DbReader::Query(connection, kGlobalCentresSql, &MapCentre, {}, stop);
    const bool global_value = !centres.empty();
    // A single global-value row switches the whole firm over, and the ordinary warehouses are then
    // not read.
    if (!global_value) centres = data::DbReader::Query(connection, kCentresSql, &MapCentre, {}, stop);
    std::vector<CentreLedger> ledgers;
    for (Centre& centre : centres) {
        common::ThrowIfStopRequested(stop);
        const std::string caption = global_value ? kGlobalCaption : CaptionFor(centre);
        const std::vector<ProcedureRow> read = data::DbReader::Query(
            connection, kLedgerSql, [&caption](const data::DbRow& row) { return MapRow(row, caption); },
            {{"dela", data::Midnight(from)},
             {"la", data::Midnight(to)},
             {"centru", centre.code},
             {"global_valoric", global_value}},
            stop);
        // Moves the warehouse out of the list, so from here on its code must be read from
        // ledger.centre. The caption and the procedure call above need it before the move.
        CentreLedger ledger{std::move(centre), {}, {}};
        // The opening is taken from the first row before the "SI" lines are dropped, so a
        // warehouse with nothing but an opening line still keeps its value.
        ledger.sold_initial = read.empty() ? OpeningFallback(connection, ledger.centre.code, from, global_value, stop)
                                           : read.front().sold_init;
        // The type is compared exactly, so a document typed "si" stays in the ledger.
        for (const ProcedureRow& procedure_row : read) {
            // The procedure's opening line ("SI") gives the opening, not a document.
            if (procedure_row.row.document_type != "SI") ledger.rows.push_back(procedure_row.row);
        }
        ledgers.push_back(std::move(ledger));
    }
    return global_value ? Merge(std::move(ledgers)) : Separate(std::move(ledgers));
}

GestiuneZilnicRepository::Centre GestiuneZilnicRepository::MapCentre(const data::DbRow& row) {
    // The name stays null when the database has none, which lets CaptionFor fall back to the code.
    return {DbReaderExtensions::GetStringTrimmed(row, 0), DbReaderExtensions::GetStringTrimmedOrNull(row, 1)};
}

// Reads columns by position, so the indexes must follow the select list of kLedgerSql: a column
// added or moved there shifts them here.
GestiuneZilnicRepository::ProcedureRow GestiuneZilnicRepository::MapRow(const data::DbRow& row,
                                                                        const std::string& caption) {
    // Columns 1 (id) and 8 (err) are Saga's and read by nobody here.
    ProcedureRow read;
    read.row.gestiune = caption;
    read.row.date = row.GetDateTime(0);
    read.row.description = DbReaderExtensions::GetStringTrimmedOrNull(row, 2);
    read.row.document_number = DbReaderExtensions::GetStringTrimmedOrNull(row, 3);
    read.row.document_type = DbReaderExtensions::GetStringTrimmed(row, 4);
    read.sold_init = DbReaderExtensions::GetDecimalLoose(row, 5);
    read.row.intrari = DbReaderExtensions::GetDecimalLoose(row, 6);
    read.row.iesiri = DbReaderExtensions::GetDecimalLoose(row, 7);
    return read;
}

// Trims both ends, so code " 07" with a blank name gives the caption "07". The code itself keeps
// its leading blank, because it is also the key passed to the procedure.
std::string GestiuneZilnicRepository::CaptionFor(const Centre& centre) {
    if (centre.name && !common::IsBlank(*centre.name)) return common::Trim(*centre.name);
    return common::Trim(centre.code);
}

Decimal GestiuneZilnicRepository::OpeningFallback(connection::FbConnection& connection, const std::string& code,
                                                  std::chrono::year_month_day from, bool global_value,
                                                  std::stop_token stop) {
    // Both statements take the same two parameters, so only the text differs between the modes.
    const std::vector<Decimal> sums = data::DbReader::Query(
        connection, global_value ? kGlobalOpeningFallbackSql : kOpeningFallbackSql,
        [](const data::DbRow& row) { return DbReaderExtensions::GetDecimalLoose(row, 0); },
        {{"dela", data::Midnight(from)}, {"centru", code}}, stop);
    // A SUM without GROUP BY returns one row even when no movement matches, so the empty case is
    // only a guard for front().
    return sums.empty() ? Decimal() : sums.front();
}

// Adds up the openings, idle shops included: 100 and 30 open the merged ledger at 130. The rows
// need no new caption, as Get already gave each the global one.
std::vector<GestiuneLedger> GestiuneZilnicRepository::Merge(std::vector<CentreLedger> centres) {
    GestiuneLedger merged{kGlobalCode, kGlobalCaption, {}, Decimal()};
    for (CentreLedger& centre : centres) {
        merged.sold_initial += centre.sold_initial;
        merged.rows.insert(merged.rows.end(), std::make_move_iterator(centre.rows.begin()),
                           std::make_move_iterator(centre.rows.end()));
    }
    // Tests the sum, not each shop: without rows, openings of 30 and -30 cancel out and give no
    // ledger, while 120 and 0 give one without days.
    if (merged.rows.empty() && merged.sold_initial.IsZero()) return {};
    // The rows were appended shop by shop, so their dates start over with each shop until they are
    // sorted.
    merged.rows = Ordered(std::move(merged.rows));
    std::vector<GestiuneLedger> ledgers;
    ledgers.push_back(std::move(merged));
    return ledgers;
}

std::vector<GestiuneLedger> GestiuneZilnicRepository::Separate(std::vector<CentreLedger> centres) {
    std::vector<GestiuneLedger> ledgers;
    for (CentreLedger& centre : centres) {
        // An idle warehouse stays when its opening is not zero, negative values included.
        if (centre.rows.empty() && centre.sold_initial.IsZero()) continue;
        // Must come before the code is moved into the ledger below, since the caption may be built
        // from it.
        std::string caption = CaptionFor(centre.centre);
        ledgers.push_back(
            {std::move(centre.centre.code), std::move(caption), Ordered(std::move(centre.rows)), centre.sold_initial});
    }
    return ledgers;
}

std::vector<GestiuneLedgerRow> GestiuneZilnicRepository::Ordered(std::vector<GestiuneLedgerRow> rows) {
    // The sort has to be stable to keep the procedure's order within a day: documents a, b, c, d
    // on days 3, 1, 3, 2 come out as b, d, a, c.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const GestiuneLedgerRow& a, const GestiuneLedgerRow& b) { return a.date < b.date; });
    return rows;
}

}  // namespace tallyvane::repositories
