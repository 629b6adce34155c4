#include "core/repositories/ledger/jurnal_plati_repository.h"

#include <optional>
#include <string>
#include <string_view>

#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/repositories/operations/optional_tables.h"

namespace tallyvane::repositories {

using data::DbReaderExtensions;
using data::DbRow;

namespace {

// The settlements of every document table, lei and currency notes together
// (C_NF). A settlement whose note is an instrument (the id_cec of a
// NOTE_CECURI row) counts at the latest posting of the note that cashed or
// paid it (C_NC); when several notes did, the latest one alone, so that the
// settlement counts once. A note that draws up an instrument (debits 413,
// credits 403 or 405) and was never registered as one is no payment
// (C_PICEC). {0} takes the document table's join, which keeps only that
// table's invoices.
constexpr std::string_view kQueryTemplate =
    "WITH C_NF AS (\n"
    "    SELECT n.id_nota, n.id_factura, n.data, n.suma FROM note_facturi n WHERE n.data >= DATE '2013-01-01'\n"
    "    UNION ALL\n"
    "    SELECT v.id_nota, v.id_factura, v.data, v.suma FROM note_facturi_val v WHERE v.data >= DATE '2013-01-01'\n"
    "), C_NC_ALL AS (\n"
    "    SELECT c.id_cec, c.id_nota, MAX(r.data) AS data\n"
    "    FROM note_cecuri c JOIN registru r ON r.id_nota = c.id_nota\n"
    "    WHERE r.data >= DATE '2013-01-01'\n"
    "    GROUP BY c.id_cec, c.id_nota\n"
    "), C_NC AS (\n"
    "    SELECT a.id_cec, a.id_nota, a.data\n"
    "    FROM C_NC_ALL a\n"
    "    WHERE NOT EXISTS (SELECT 1 FROM C_NC_ALL b WHERE b.id_cec = a.id_cec\n"
    "                        AND (b.data > a.data OR (b.data = a.data AND b.id_nota > a.id_nota)))\n"
    "), C_PICEC AS (\n"
    "    SELECT DISTINCT r.id_nota FROM registru r\n"
    "    WHERE r.data >= DATE '2013-01-01'\n"
    "      AND (r.id_cont_d STARTING WITH '413' OR r.id_cont_c STARTING WITH '403' OR r.id_cont_c STARTING WITH "
    "'405')\n"
    "      AND NOT EXISTS (SELECT 1 FROM note_cecuri c WHERE c.id_cec = r.id_nota)\n"
    ")\n"
    "SELECT C_NF.id_factura, COALESCE(C_NC.data, C_NF.data) AS data, C_NF.suma\n"
    "FROM C_NF\n"
    "LEFT JOIN C_NC ON C_NC.id_cec = C_NF.id_nota\n"
    "LEFT JOIN C_PICEC ON C_PICEC.id_nota = COALESCE(C_NC.id_nota, C_NF.id_nota)\n"
    "{0}\n"
    "WHERE C_PICEC.id_nota IS NULL AND COALESCE(C_NC.data, C_NF.data) <= @la\n"
    "ORDER BY 1, 2";

//! The template with the join in place of its placeholder. Only the joins
//! below, program constants, ever reach it.
std::string WithJoin(std::string_view join) {
    std::string text(kQueryTemplate);
    text.replace(text.find("{0}"), 3, join);
    return text;
}

const std::string& Sql(JurnalPlatiTable table) {
    static const std::string intrari = WithJoin("JOIN intrari h ON h.id_intrare = C_NF.id_factura");
    static const std::string iesiri = WithJoin("JOIN iesiri h ON h.id_iesire = C_NF.id_factura");
    static const std::string intrd = WithJoin("JOIN intrd h ON h.id_intrare = C_NF.id_factura");
    static const std::string intrari_asoc = WithJoin("JOIN intrari_asoc h ON h.id_intrare = C_NF.id_factura");
    switch (table) {
        case JurnalPlatiTable::Iesiri: return iesiri;
        case JurnalPlatiTable::Intrd: return intrd;
        case JurnalPlatiTable::IntrariAsoc: return intrari_asoc;
        case JurnalPlatiTable::Intrari: break;
    }
    return intrari;
}

//! The optional table a document table is, if it is one.
std::optional<OptionalTable> OptionalTableOf(JurnalPlatiTable table) {
    switch (table) {
        case JurnalPlatiTable::Intrd: return OptionalTable::Intrd;
        case JurnalPlatiTable::IntrariAsoc: return OptionalTable::IntrariAsoc;
        case JurnalPlatiTable::Intrari:
        case JurnalPlatiTable::Iesiri: break;
    }
    return std::nullopt;
}

}  // namespace

JurnalPlatiRepository::PaymentsByInvoice JurnalPlatiRepository::Load(const models::FirmInfo& firm,
                                                                     std::chrono::year_month_day from,
                                                                     std::chrono::year_month_day to,
                                                                     JurnalPlatiTable table, std::stop_token stop,
                                                                     connection::FirmConnectionScope* scope) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    const std::optional<OptionalTable> optional = OptionalTableOf(table);
    if (optional && !OptionalTables::Read(lease.Connection(), stop).Has(*optional)) return {};
    PaymentsByInvoice payments;
    for (const Settlement& settlement :
         data::DbReader::Query(lease.Connection(), Sql(table), &MapRow, {{"la", data::Midnight(to)}}, stop)) {
        Payments& invoice = payments[settlement.invoice];
        if (settlement.date < from) {
            invoice.paid_before += settlement.amount;
        } else if (settlement.date <= to) {
            invoice.paid_in_period += settlement.amount;
        }
    }
    return payments;
}

JurnalPlatiRepository::Settlement JurnalPlatiRepository::MapRow(const DbRow& row) {
    return {DbReaderExtensions::GetInt32Loose(row, 0), row.GetDate(1), DbReaderExtensions::GetDecimalLoose(row, 2)};
}

}  // namespace tallyvane::repositories
