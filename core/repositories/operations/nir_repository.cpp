/*
 * Holds two SQL statements and the mappers that turn their rows into warehouses and receipt lines.
 * Each read takes a connection through a lease on the provider, the firm and the caller's optional
 * scope, then passes a statement, its mapper and the stop token to DbReader::Query. The mappers
 * address columns by position, so a SELECT list and the ordinals of its mapper must change
 * together. Receipt lines come ordered from the database, while warehouses are filtered and sorted
 * in memory after the read.
 */
#include "core/repositories/operations/nir_repository.h"

#include <algorithm>
#include <string>

#include "core/common/printed_order.h"
#include "core/common/text.h"
#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/repositories/operations/one_partner_per_code.h"

namespace tallyvane::repositories {

using data::DbReaderExtensions;

namespace {

//! The column's text trimmed at both ends, none when null or blank.
std::optional<std::string> NonBlank(const data::DbRow& row, int ordinal) {
    // Stripping comes first, so a field of blanks is empty by the time it is tested: "   " gives
    // none and " 7 " gives "7".
    std::optional<std::string> text = DbReaderExtensions::GetStringStrippedOrNull(row, ordinal);
    if (text && text->empty()) return std::nullopt;
    return text;
}

//! The column's text without the blanks that pad Saga's CHAR columns; none for null.
std::optional<std::string> Text(const data::DbRow& row, int ordinal) {
    // A blank column reads as "" here and not as none, and leading blanks stay; use NonBlank where
    // blank means absent.
    return DbReaderExtensions::GetStringTrimmedOrNull(row, ordinal);
}

}  // namespace

// The constant is_gv is the only trace of the table a row came from. The global-value half stands
// first because GetGestiuni keeps the read order for equal names.
const char* const NirRepository::kGestiuniSql =
    "SELECT g.cod, g.denumire, g.glob_371, 1 AS is_gv, g.gestionar FROM gestiuni_gv g\n"
    "UNION ALL\n"
    "SELECT g.cod, g.denumire, g.glob_371, 0 AS is_gv, g.gestionar FROM gestiuni g";

// A receipt whose supplier code has no partner record is kept, under the
// name and code the receipt itself carries. The lines of one receipt come in
// the order they were entered, so that a note prints the same every time.
const std::string& NirRepository::LinesSql() {
    // Built on the first call and then shared; C++ makes the initialisation of a local static
    // thread-safe, so concurrent reads may race to it. The inner join drops a receipt without
    // lines, while the left joins keep a line whose supplier or article has no record.
    static const std::string sql =
        "SELECT h.data, d.den_gest, COALESCE(f.denumire, h.denumire), f.cod_fiscal, h.nr_intrare, h.nr_nir,\n"
        "       d.cod, d.denumire, d.um, d.cantitate, d.pret_unitar, d.valoare, d.total, d.adaos, d.pret_vanz,\n"
        "       d.tva_art, d.tva_ded, d.cont, a.cod_bare, a.cod_fe, a.cod_cpv, h.id_intrare, h.cod, d.text_supl,\n"
        "       h.inf_suplm, d.gestiune\n"
        "FROM intrari h\n"
        "JOIN intr_det d ON d.id_intrare = h.id_intrare\n" +
        OnePartnerPerCode("LEFT JOIN", "furnizori", "f", "h") +
        "LEFT JOIN articole a ON a.cod = d.cod\n"
        "WHERE h.data >= @d1 AND h.data <= @d2\n"
        "ORDER BY h.nr_nir, h.id_intrare, d.id_u";
    return sql;
}

std::vector<NirGestiune> NirRepository::GetGestiuni(const models::FirmInfo& firm, std::stop_token stop,
                                                    connection::FirmConnectionScope* scope) const {
    // Kept in a local because the query runs on the lease's connection, which must stay held until
    // the rows are read.
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    std::vector<NirGestiune> warehouses =
        data::DbReader::Query(lease.Connection(), kGestiuniSql, &MapGestiune, {}, stop);
    // MapGestiune has already trimmed the names, so one made of blanks is empty here and is
    // dropped too.
    std::erase_if(warehouses, [](const NirGestiune& warehouse) { return warehouse.denumire.empty(); });
    // The sort must be stable: the comparison sees names only, and an unstable one could put a
    // quantitative warehouse before the global-value one of the same name.
    std::stable_sort(warehouses.begin(), warehouses.end(), [](const NirGestiune& a, const NirGestiune& b) {
        return common::PrintedOrder::Names(a.denumire, b.denumire);
    });
    return warehouses;
}

std::vector<NirRow> NirRepository::Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                       std::chrono::year_month_day to, std::stop_token stop,
                                       connection::FirmConnectionScope* scope) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    // The parameters are bound by name to @d1 and @d2. A period that ends before it starts matches
    // no row and gives an empty list.
    return data::DbReader::Query(lease.Connection(), LinesSql(), &MapNir,
                                 {{"d1", data::Midnight(from)}, {"d2", data::Midnight(to)}}, stop);
}

NirGestiune NirRepository::MapGestiune(const data::DbRow& row) {
    // The values fill NirGestiune by position, so its member order matters as much as the column
    // order. GetStringTrimmed takes off the padding at the end, and Trim the blanks in front.
    return {common::Trim(DbReaderExtensions::GetStringTrimmed(row, 0)),
            common::Trim(DbReaderExtensions::GetStringTrimmed(row, 1)),
            DbReaderExtensions::GetStringStrippedOrNull(row, 2), DbReaderExtensions::GetInt32Loose(row, 3) == 1,
            DbReaderExtensions::GetStringStrippedOrNull(row, 4)};
}

NirRow NirRepository::MapNir(const data::DbRow& row) {
    NirRow line;
    line.date = row.GetDateTime(0);
    line.warehouse_name = Text(row, 1);
    line.supplier_name = Text(row, 2);
    line.supplier_cif = Text(row, 3);
    line.document_number = Text(row, 4);
    // NonBlank and not Text, so that a blank note number reads as no number at all.
    line.receipt_number = NonBlank(row, 5);
    line.product_code = Text(row, 6);
    line.product_name = Text(row, 7);
    line.unit = Text(row, 8);
    // The loose getters turn null into 0, so a line without a quantity looks the same as one with
    // quantity 0.
    line.quantity = DbReaderExtensions::GetDecimalLoose(row, 9);
    line.unit_price = DbReaderExtensions::GetDecimalLoose(row, 10);
    line.line_base = DbReaderExtensions::GetDecimalLoose(row, 11);
    line.line_total = DbReaderExtensions::GetDecimalLoose(row, 12);
    line.markup = DbReaderExtensions::GetDecimalLoose(row, 13);
    line.selling_price = DbReaderExtensions::GetDecimalLoose(row, 14);
    line.vat_rate = DbReaderExtensions::GetDecimalLoose(row, 15);
    line.deductible_vat = DbReaderExtensions::GetDecimalLoose(row, 16);
    line.stock_account = Text(row, 17);
    line.barcode = Text(row, 18);
    line.nomenclature_code = Text(row, 19);
    line.cpv_code = Text(row, 20);
    line.document_id = DbReaderExtensions::GetInt32Loose(row, 21);
    line.supplier_code = Text(row, 22);
    line.line_note = Text(row, 23);
    line.document_note = Text(row, 24);
    // Stripped at both ends like NirGestiune::cod, so that the two codes can be compared directly.
    line.warehouse_code = NonBlank(row, 25);
    return line;
}

}  // namespace tallyvane::repositories
