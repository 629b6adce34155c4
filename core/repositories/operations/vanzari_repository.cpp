/*
 * Reads the sold lines of a period and whether the firm has warehouses. Get() leases one
 * connection, looks in the catalogue for export, runs the matching statement through MapRow and
 * then counts gestiuni. Columns are matched by position: the outer SELECT list,
 * TradeLineColumns::Read for 0 to 10 and MapRow for 11 to 18 must change together.
 */
#include "core/repositories/operations/vanzari_repository.h"

#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/repositories/operations/optional_tables.h"
#include "core/repositories/operations/trade_line_columns.h"

namespace tallyvane::repositories {

using data::DbReaderExtensions;

namespace {

// The documents in a currency keep their lines in lei, as those in lei.
// Saga numbers the two kinds of document apart, so each line says its kind.
constexpr const char* kHead =
    "SELECT x.data, x.nr_doc, x.gestiune, x.den_gest, x.denumire, x.cod, x.um, x.tva_art, x.cantitate,\n"
    "       x.pret_unitar, x.valoare, x.adaos, x.tva_ded, x.total, x.cli_nume, x.cli_cod, x.text_supl, x.id_doc,\n"
    "       x.valuta\n"
    "FROM (\n"
    "    SELECT h.data, h.nr_iesire AS nr_doc, d.gestiune, d.den_gest, d.denumire, d.cod, d.um, d.tva_art,\n"
    "           d.cantitate, d.pret_unitar, d.valoare, d.adaos, d.tva_ded, d.total, h.denumire AS cli_nume,\n"
    "           h.cod AS cli_cod, d.text_supl, h.id_iesire AS id_doc, d.id_u AS id_line, 0 AS valuta\n"
    "    FROM iesiri h JOIN ies_det d ON d.id_iesire = h.id_iesire\n"
    "    WHERE h.data >= @dela AND h.data <= @la\n";
// A union takes its column names from the first half, so this one needs no aliases but must keep
// the same columns in the same order. The closing 1 marks a sale in a currency, where the first
// half gives 0.
constexpr const char* kExportHalf =
    "    UNION ALL\n"
    "    SELECT h.data, h.nr_iesire, d.gestiune, d.den_gest, d.denumire, d.cod, d.um, d.tva_art,\n"
    "           d.cantitate, d.pret_unitar, d.valoare, d.adaos, d.tva_ded, d.total, h.denumire,\n"
    "           h.cod, d.text_supl, h.id_iesire, d.id_u, 1\n"
    "    FROM export h JOIN export_det d ON d.id_iesire = h.id_iesire\n"
    "    WHERE h.data >= @dela AND h.data <= @la\n";
// The union is wrapped so that one sort covers both halves. A sale and an export of the same
// warehouse and day may share an id_doc; their lines can then interleave, and only valuta tells
// them apart.
constexpr const char* kTail =
    ") x\n"
    "ORDER BY x.gestiune, x.data, x.id_doc, x.id_line";

}  // namespace

// Both texts are built on the first call, whichever is asked for, and live as long as the program,
// so the reference may be kept.
const std::string& VanzariRepository::Sql(bool exports) {
    static const std::string with_exports = std::string(kHead) + kExportHalf + kTail;
    static const std::string in_lei_only = std::string(kHead) + kTail;
    return exports ? with_exports : in_lei_only;
}

const char* const VanzariRepository::kGestiuniCountSql = "SELECT COUNT(*) FROM gestiuni";

VanzariRepository::SalesListing VanzariRepository::Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                                       std::chrono::year_month_day to, std::stop_token stop,
                                                       connection::FirmConnectionScope* scope) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    SalesListing listing;
    // Older firm databases have no sales in a foreign currency to read.
    const bool exports = OptionalTables::Read(lease.Connection(), scope, stop).Has(OptionalTable::Export);
    listing.rows =
        data::DbReader::Query(lease.Connection(), Sql(exports), &MapRow, TradeLineColumns::Period(from, to), stop);
    const auto counts = data::DbReader::Query(
        lease.Connection(), kGestiuniCountSql,
        [](const data::DbRow& row) { return DbReaderExtensions::GetInt32Loose(row, 0); }, {}, stop);
    // COUNT(*) gives one row even for an empty table, holding 0; the test for empty keeps front()
    // valid regardless.
    listing.firm_has_gestiuni = !counts.empty() && counts.front() >= 1;
    return listing;
}

VanzareRow VanzariRepository::MapRow(const data::DbRow& row) {
    // Not const, so that its texts can be moved into the sale; they must not be read from `line`
    // afterwards.
    TradeLineColumns line = TradeLineColumns::Read(row);
    VanzareRow sale;
    sale.date = line.date;
    sale.document_number = std::move(line.document_number);
    sale.warehouse_code = std::move(line.warehouse_code);
    sale.warehouse = std::move(line.warehouse);
    sale.product_name = std::move(line.product_name);
    sale.product_code = std::move(line.product_code);
    sale.unit = std::move(line.unit);
    sale.vat_rate = line.vat_rate;
    sale.quantity = line.quantity;
    sale.unit_price = line.unit_price;
    sale.value = line.value;
    sale.markup = DbReaderExtensions::GetDecimalLoose(row, 11);
    sale.vat = DbReaderExtensions::GetDecimalLoose(row, 12);
    sale.total = DbReaderExtensions::GetDecimalLoose(row, 13);
    sale.customer_name = DbReaderExtensions::GetStringTrimmedOrNull(row, 14);
    sale.customer_code = DbReaderExtensions::GetStringTrimmedOrNull(row, 15);
    sale.line_note = DbReaderExtensions::GetStringTrimmedOrNull(row, 16);
    sale.document_id = DbReaderExtensions::GetInt32Loose(row, 17);
    sale.in_currency = DbReaderExtensions::GetInt32Loose(row, 18) != 0;
    return sale;
}

}  // namespace tallyvane::repositories
