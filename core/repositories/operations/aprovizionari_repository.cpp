/*
 * Turns a firm and a period into purchase lines with a single statement whose text depends on the
 * firm's tables. Get takes a connection, looks for intrd on it, lets Sql pick the text with or
 * without the currency half, and has MapRow convert each row. MapRow reads columns by position, so
 * the outer SELECT list in kHead, TradeLineColumns and the indexes in MapRow must change together.
 */
#include "core/repositories/operations/aprovizionari_repository.h"

#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/repositories/operations/optional_tables.h"
#include "core/repositories/operations/trade_line_columns.h"

namespace tallyvane::repositories {

using data::DbReaderExtensions;

namespace {

// Both halves name their columns alike, so that the outer statement sorts
// the receipts in lei and in a currency together; a line's values are in lei.
// Saga numbers the two kinds of receipt apart, so each line says its kind.
constexpr const char* kHead =
    "SELECT x.data, x.nr_doc, x.gestiune, x.den_gest, x.denumire, x.cod, x.um, x.tva_art, x.cantitate,\n"
    "       x.pret_unitar, x.valoare, x.tva_ded, x.total, x.fur_nume, x.fur_cod, x.text_supl, x.id_doc, x.cont,\n"
    "       x.valuta\n"
    "FROM (\n"
    "    SELECT h.data, h.nr_intrare AS nr_doc, d.gestiune, d.den_gest, d.denumire, d.cod, d.um, d.tva_art,\n"
    "           d.cantitate, d.pret_unitar, d.valoare, d.tva_ded, d.total, h.denumire AS fur_nume,\n"
    "           h.cod AS fur_cod, d.text_supl, h.id_intrare AS id_doc, d.cont, d.id_u AS id_line, 0 AS valuta\n"
    "    FROM intrari h JOIN intr_det d ON d.id_intrare = h.id_intrare\n"
    "    WHERE h.data >= @dela AND h.data <= @la\n";
constexpr const char* kCurrencyHalf =
    "    UNION ALL\n"
    "    SELECT h.data, h.nr_intrare, d.gestiune, d.den_gest, d.denumire, d.cod, d.um, d.tva_p,\n"
    "           d.cantitate, d.pu_lei, d.val_lei, d.tva, d.total, h.denumire,\n"
    "           h.cod, d.text_supl, h.id_intrare, d.cont, d.id_u, 1\n"
    "    FROM intrd h JOIN intrd_det d ON d.id_intrare = h.id_intrare\n"
    "    WHERE h.data >= @dela AND h.data <= @la\n";
// Closes the parenthesis kHead leaves open, so both variants need it. The sort can use id_line
// although the outer list does not return it, because the derived table x carries it.
constexpr const char* kTail =
    ") x\n"
    "ORDER BY x.gestiune, x.data, x.id_doc, x.id_line";

}  // namespace

// Each text is joined once, on the first call; initialization of function statics is thread-safe,
// so concurrent callers can share the returned references.
const std::string& AprovizionariRepository::Sql(bool currency) {
    static const std::string with_currency = std::string(kHead) + kCurrencyHalf + kTail;
    static const std::string in_lei_only = std::string(kHead) + kTail;
    return currency ? with_currency : in_lei_only;
}

std::vector<AprovizionareRow> AprovizionariRepository::Get(const models::FirmInfo& firm,
                                                           std::chrono::year_month_day from,
                                                           std::chrono::year_month_day to, std::stop_token stop,
                                                           connection::FirmConnectionScope* scope) const {
    // Held until the function returns, so the catalogue look and the query run on the same
    // connection.
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    // Older firm databases have no receipts in a foreign currency to read.
    const bool currency = OptionalTables::Read(lease.Connection(), scope, stop).Has(OptionalTable::Intrd);
    // The same two period parameters serve both variants, since each half filters on @dela and @la
    // by name.
    return data::DbReader::Query(lease.Connection(), Sql(currency), &MapRow, TradeLineColumns::Period(from, to), stop);
}

// TradeLineColumns supplies the fields taken from line; the rest come from columns 11 to 18,
// counted from 0 in the outer SELECT: 11 is tva_ded, 18 is valuta.
AprovizionareRow AprovizionariRepository::MapRow(const data::DbRow& row) {
    TradeLineColumns line = TradeLineColumns::Read(row);
    AprovizionareRow purchase;
    purchase.date = line.date;
    purchase.document_number = std::move(line.document_number);
    purchase.warehouse_code = std::move(line.warehouse_code);
    purchase.warehouse = std::move(line.warehouse);
    purchase.product_name = std::move(line.product_name);
    purchase.product_code = std::move(line.product_code);
    purchase.unit = std::move(line.unit);
    purchase.vat_rate = line.vat_rate;
    purchase.quantity = line.quantity;
    purchase.unit_price = line.unit_price;
    purchase.value = line.value;
    purchase.vat = DbReaderExtensions::GetDecimalLoose(row, 11);
    purchase.total = DbReaderExtensions::GetDecimalLoose(row, 12);
    purchase.supplier_name = DbReaderExtensions::GetStringTrimmedOrNull(row, 13);
    purchase.supplier_code = DbReaderExtensions::GetStringTrimmedOrNull(row, 14);
    purchase.line_note = DbReaderExtensions::GetStringTrimmedOrNull(row, 15);
    purchase.document_id = DbReaderExtensions::GetInt32Loose(row, 16);
    purchase.account = DbReaderExtensions::GetStringTrimmedOrNull(row, 17);
    purchase.in_currency = DbReaderExtensions::GetInt32Loose(row, 18) != 0;
    return purchase;
}

}  // namespace tallyvane::repositories
