#include "core/repositories/ledger/open_items_repository.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/repositories/operations/one_partner_per_code.h"
#include "core/repositories/operations/optional_tables.h"

namespace tallyvane::repositories {

using common::Decimal;
using data::DbReaderExtensions;
using data::DbRow;

namespace {

std::string OneClientPerCode(const char* document) { return OnePartnerPerCode("LEFT JOIN", "clienti", "c", document); }

// An invoice is open once issued and due: a missing due date makes it due
// on its own date. Type "A" marks Saga's cancelled documents; a type "T"
// invoice is owed on its VAT base alone (the VAT is settled elsewhere).

const std::string kDomesticSql =
    "SELECT i.id_iesire, i.nr_iesire, i.data, i.scadent, i.cod, c.analitic, c.denumire, c.cod_fiscal,\n"
    "       IIF(i.tip = 'T', i.baza_tva, i.total) - COALESCE(p.incasari, 0) AS rest\n"
    "FROM iesiri i\n"
    "LEFT JOIN (SELECT n.id_factura, SUM(n.suma) AS incasari FROM note_facturi n\n"
    "           WHERE n.data <= @la_plati GROUP BY n.id_factura) p ON p.id_factura = i.id_iesire\n" +
    OneClientPerCode("i") +
    "WHERE i.data <= @la_emis AND COALESCE(i.scadent, i.data) <= @la_scadent AND i.validat = 'V'\n"
    "  AND (i.tip IS NULL OR i.tip <> 'A')\n"
    "  AND IIF(i.tip = 'T', i.baza_tva, i.total) - COALESCE(p.incasari, 0) >= 1";

// Export invoices are settled in their currency only; "T" and "E" invoices
// carry no VAT to collect.
const std::string kExportSql =
    "SELECT e.id_iesire, e.nr_iesire, e.data, e.scadent, e.cod, c.analitic, c.denumire, c.cod_fiscal,\n"
    "       IIF(e.tip IN ('T', 'E'), e.val_val, e.val_val + e.tva_val) - COALESCE(p.incasari, 0) AS rest_val,\n"
    "       e.curs, e.cod_valuta\n"
    "FROM export e\n"
    "LEFT JOIN (SELECT n.id_factura, SUM(n.suma) AS incasari FROM note_facturi_val n\n"
    "           WHERE n.data <= @la_plati GROUP BY n.id_factura) p ON p.id_factura = e.id_iesire\n" +
    OneClientPerCode("e") +
    "WHERE e.data <= @la_emis AND COALESCE(e.scadent, e.data) <= @la_scadent AND e.validat = 'V'\n"
    "  AND (e.tip IS NULL OR e.tip <> 'A')\n"
    "  AND ROUND((IIF(e.tip IN ('T', 'E'), e.val_val, e.val_val + e.tva_val) - COALESCE(p.incasari, 0)) * e.curs, 2)"
    " >= 1";

// A blank account is an off-balance-sheet line's empty side, never a partner's.
constexpr const char* kClientBalancesSql =
    "SELECT b.cont, SUM(b.suma)\n"
    "FROM (SELECT r.id_cont_d AS cont, r.suma FROM registru r\n"
    "      WHERE r.data <= @la_debit AND r.id_cont_d <> ''\n"
    "        AND r.id_cont_d IN (SELECT c.analitic FROM clienti c)\n"
    "      UNION ALL\n"
    "      SELECT r.id_cont_c, -r.suma FROM registru r\n"
    "      WHERE r.data <= @la_credit AND r.id_cont_c <> ''\n"
    "        AND r.id_cont_c IN (SELECT c.analitic FROM clienti c)) b\n"
    "GROUP BY b.cont";

constexpr const char* kSupplierBalancesSql =
    "SELECT b.cont, SUM(b.suma)\n"
    "FROM (SELECT r.id_cont_c AS cont, r.suma FROM registru r\n"
    "      WHERE r.data <= @la_credit AND r.id_cont_c <> ''\n"
    "        AND r.id_cont_c IN (SELECT f.analitic FROM furnizori f)\n"
    "      UNION ALL\n"
    "      SELECT r.id_cont_d, -r.suma FROM registru r\n"
    "      WHERE r.data <= @la_debit AND r.id_cont_d <> ''\n"
    "        AND r.id_cont_d IN (SELECT f.analitic FROM furnizori f)) b\n"
    "GROUP BY b.cont";

}  // namespace

std::vector<OpenItemRow> OpenItemsRepository::GetOpenItems(const models::FirmInfo& firm,
                                                           std::chrono::year_month_day as_of, std::stop_token stop,
                                                           connection::FirmConnectionScope* scope) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    connection::FbConnection& connection = lease.Connection();
    const data::DbParameters parameters = {
        {"la_plati", data::Midnight(as_of)}, {"la_emis", data::Midnight(as_of)}, {"la_scadent", data::Midnight(as_of)}};
    std::vector<OpenItemRow> rows = data::DbReader::Query(connection, kDomesticSql, &MapDomestic, parameters, stop);
    if (OptionalTables::Read(connection, stop).Has(OptionalTable::Export)) {
        std::vector<OpenItemRow> exports = data::DbReader::Query(connection, kExportSql, &MapExport, parameters, stop);
        std::move(exports.begin(), exports.end(), std::back_inserter(rows));
    }
    const AccountBalances balances = ReadBalances(connection, PartnerSide::Client, as_of, stop);
    return CrossCheck(std::move(rows), balances);
}

OpenItemsRepository::InvoiceDates OpenItemsRepository::Dates(const DbRow& row) {
    const std::chrono::year_month_day date = row.GetDate(2);
    if (row.IsDBNull(3)) return {true, date, date};
    return {false, date, row.GetDate(3)};
}

OpenItemRow OpenItemsRepository::MapInvoice(const DbRow& row) {
    OpenItemRow item;
    item.id = DbReaderExtensions::GetInt32Loose(row, 0);
    item.number = DbReaderExtensions::GetStringTrimmed(row, 1);
    const InvoiceDates dates = Dates(row);
    item.due_date_missing = dates.due_date_missing;
    item.date = dates.date;
    item.due_date = dates.due_date;
    item.cod = DbReaderExtensions::GetStringTrimmed(row, 4);
    item.account = DbReaderExtensions::GetStringTrimmedOrNull(row, 5);
    item.name = DbReaderExtensions::GetStringTrimmedOrNull(row, 6);
    item.cif = DbReaderExtensions::GetStringTrimmedOrNull(row, 7);
    return item;
}

OpenItemRow OpenItemsRepository::MapDomestic(const DbRow& row) {
    OpenItemRow item = MapInvoice(row);
    item.amount = DbReaderExtensions::GetDecimalLoose(row, 8);
    item.currency = "RON";
    return item;
}

OpenItemRow OpenItemsRepository::MapExport(const DbRow& row) {
    OpenItemRow item = MapInvoice(row);
    const Decimal remainder = DbReaderExtensions::GetDecimalLoose(row, 8);
    const Decimal rate = DbReaderExtensions::GetDecimalLoose(row, 9);
    item.amount = (remainder * rate).Round(2, common::RoundingMode::AwayFromZero);
    item.currency = DbReaderExtensions::GetStringTrimmed(row, 10);
    item.currency_amount = remainder;
    item.rate = rate;
    return item;
}

OpenItemsRepository::AccountBalances OpenItemsRepository::ReadBalances(connection::FbConnection& connection,
                                                                       PartnerSide side,
                                                                       std::chrono::year_month_day as_of,
                                                                       std::stop_token stop) {
    const auto rows = data::DbReader::Query(
        connection, side == PartnerSide::Client ? kClientBalancesSql : kSupplierBalancesSql,
        [](const DbRow& row) {
            return std::pair(DbReaderExtensions::GetStringTrimmed(row, 0), DbReaderExtensions::GetDecimalLoose(row, 1));
        },
        {{"la_debit", data::Midnight(as_of)}, {"la_credit", data::Midnight(as_of)}}, stop);
    return AccountBalances(rows.begin(), rows.end());
}

std::vector<OpenItemRow> OpenItemsRepository::CrossCheck(std::vector<OpenItemRow> rows,
                                                         const AccountBalances& balances) {
    std::vector<OpenItemRow> kept;
    kept.reserve(rows.size());
    for (OpenItemRow& row : rows) {
        if (row.account) {
            const auto found = balances.find(*row.account);
            row.account_balance = found == balances.end() ? Decimal(0) : found->second;
            if (row.account_balance->IsZero()) continue;
        }
        kept.push_back(std::move(row));
    }
    std::stable_sort(kept.begin(), kept.end(), [](const OpenItemRow& a, const OpenItemRow& b) {
        if (a.due_date != b.due_date) return a.due_date < b.due_date;
        if (a.date != b.date) return a.date < b.date;
        return a.id < b.id;
    });
    return kept;
}

}  // namespace tallyvane::repositories
