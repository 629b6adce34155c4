/*
 * Lists a firm's client invoices that are issued, due and not yet settled at a day. Settlements
 * are summed first, so that each invoice can be reduced by its own sum while the query streams;
 * the domestic invoices come first, then the export ones where that table exists. What remains is
 * checked against the ledger balances of the clients' accounts, which drops further rows, and
 * sorted by due date. The balances come from a query bounded by the day or, at a month's end
 * within a scope, from monthly sums that the scope remembers.
 */
#include "core/repositories/ledger/open_items_repository.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/common/whole_months.h"
#include "core/connection/firm_connection_lease.h"
#include "core/connection/firm_connection_scope.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/repositories/operations/one_partner_per_code.h"
#include "core/repositories/operations/optional_tables.h"

namespace tallyvane::repositories {

using common::Decimal;
using data::DbReaderExtensions;
using data::DbRow;

namespace {

// The queries append WHERE straight after this text, so it has to end in white space.
std::string OneClientPerCode(const char* document) { return OnePartnerPerCode("LEFT JOIN", "clienti", "c", document); }

// An invoice is open once issued and due: a missing due date makes it due
// on its own date. Type "A" marks Saga's cancelled documents; a type "T"
// invoice is owed on its VAT base alone (the VAT is settled elsewhere).

const std::string kDomesticSql =
    "SELECT i.id_iesire, i.nr_iesire, i.data, i.scadent, i.cod, c.analitic, c.denumire, c.cod_fiscal,\n"
    "       IIF(i.tip = 'T', i.baza_tva, i.total) AS datorat\n"
    "FROM iesiri i\n" +
    OneClientPerCode("i") +
    "WHERE i.data <= @la_emis AND COALESCE(i.scadent, i.data) <= @la_scadent AND i.validat = 'V'\n"
    "  AND (i.tip IS NULL OR i.tip <> 'A')";

// Export invoices are settled in their currency only; "T" and "E" invoices
// carry no VAT to collect.
const std::string kExportSql =
    "SELECT e.id_iesire, e.nr_iesire, e.data, e.scadent, e.cod, c.analitic, c.denumire, c.cod_fiscal,\n"
    "       IIF(e.tip IN ('T', 'E'), e.val_val, e.val_val + e.tva_val) AS datorat_val,\n"
    "       e.curs, e.cod_valuta\n"
    "FROM export e\n" +
    OneClientPerCode("e") +
    "WHERE e.data <= @la_emis AND COALESCE(e.scadent, e.data) <= @la_scadent AND e.validat = 'V'\n"
    "  AND (e.tip IS NULL OR e.tip <> 'A')";

// The settlements of each invoice up to the day; a settlement that names no
// invoice settles none.
constexpr const char* kSettledLeiSql =
    "SELECT n.id_factura, SUM(n.suma) FROM note_facturi n\n"
    "WHERE n.data <= @la_plati AND n.id_factura IS NOT NULL GROUP BY n.id_factura";
// Has the same two columns as the lei query, invoice then sum, so Settlements::Read maps either
// with one function.
constexpr const char* kSettledCurrencySql =
    "SELECT n.id_factura, SUM(n.suma) FROM note_facturi_val n\n"
    "WHERE n.data <= @la_plati AND n.id_factura IS NOT NULL GROUP BY n.id_factura";

//! The partner side's analytic accounts summed from the firm's side: the
//! `plus` legs less the other legs of the accounts some record of `partners`
//! (alias `p`) names. Up to @la_debit and @la_credit, or, `by_month`, over
//! the whole ledger by year and month. A blank account is an
//! off-balance-sheet line's empty side, never a partner's.
std::string PartnerBalancesSql(PartnerSide side, bool by_month) {
    // The side picks both the partner table and which ledger column counts as plus: debits for
    // clients, credits for suppliers.
    const bool client = side == PartnerSide::Client;
    const char* partners = client ? "clienti" : "furnizori";
    // One half of the union: the entries that name a partner's account in one column, with their
    // sign. The IN test, unlike a join, counts an entry once even when two partner records share
    // the account. `bound` is ignored by month.
    const auto leg = [&](const char* account, const char* sign, const char* bound) {
        return fmt::format(
            "SELECT r.{0} AS cont, {1}r.suma AS suma{2} FROM registru r\n"
            "      WHERE {3}r.{0} <> ''\n"
            "        AND r.{0} IN (SELECT p.analitic FROM {4} p)",
            account, sign, by_month ? ", EXTRACT(YEAR FROM r.data) AS an, EXTRACT(MONTH FROM r.data) AS luna" : "",
            by_month ? "" : fmt::format("r.data <= @{} AND ", bound), partners);
    };
    // The date bound follows the column and not the sign: debits go with @la_debit and credits
    // with @la_credit on either side.
    const char* plus = client ? "id_cont_d" : "id_cont_c";
    const char* minus = client ? "id_cont_c" : "id_cont_d";
    // UNION ALL is needed because a plain UNION would merge equal entries and lose their amounts.
    // A client account debited 500 and credited 200 gives 500 + (-200) = 300. The sum is column 1
    // in the plain form and column 3 by month, after the year and month; the readers in
    // ReadBalances depend on these positions.
    return fmt::format("SELECT b.cont, {0}SUM(b.suma)\nFROM ({1}\n      UNION ALL\n      {2}) b\nGROUP BY b.cont{3}",
                       by_month ? "b.an, b.luna, " : "", leg(plus, "", client ? "la_debit" : "la_credit"),
                       leg(minus, "-", client ? "la_credit" : "la_debit"), by_month ? ", b.an, b.luna" : "");
}

//! One account's sum over one month.
struct PartnerMonth {
    std::string account;
    std::chrono::year_month month;
    // The month's movement alone, not a running balance; negative when the minus legs are larger.
    Decimal sum;
};

}  // namespace

std::vector<OpenItemRow> OpenItemsRepository::GetOpenItems(const models::FirmInfo& firm,
                                                           std::chrono::year_month_day as_of, std::stop_token stop,
                                                           connection::FirmConnectionScope* scope) const {
    // Held to the end of the method, since all the reads below go through its connection.
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    connection::FbConnection& connection = lease.Connection();
    // Both limits are the same day, so an invoice issued on 10 March and due on 10 April is not
    // listed as of 31 March.
    const data::DbParameters parameters = {{"la_emis", data::Midnight(as_of)}, {"la_scadent", data::Midnight(as_of)}};
    std::vector<OpenItemRow> rows;
    const auto keep = [&rows](std::optional<OpenItemRow> row) {
        if (row) rows.push_back(std::move(*row));
    };
    {
        // Lei settlements are matched to domestic invoice ids and currency settlements to export
        // ids, so each pass has its own set. The block frees this one before the export pass.
        const Settlements settled = Settlements::Read(connection, Settlements::Table::Lei, as_of, stop);
        // Every invoice of the books is read, and most are settled: only the open ones are kept.
        data::DbReader::ForEach(
            connection, kDomesticSql, [&](const DbRow& row) { keep(MapDomestic(row, settled)); }, parameters, stop);
    }
    // Not all firms' databases have the export table, and a query naming a missing table would
    // fail.
    if (OptionalTables::Read(connection, stop).Has(OptionalTable::Export)) {
        const Settlements settled = Settlements::Read(connection, Settlements::Table::Currency, as_of, stop);
        data::DbReader::ForEach(
            connection, kExportSql, [&](const DbRow& row) { keep(MapExport(row, settled)); }, parameters, stop);
    }
    const AccountBalances balances = ReadBalances(connection, PartnerSide::Client, as_of, stop, scope);
    return CrossCheck(std::move(rows), balances);
}

// Falls back to the invoice date as the COALESCE in both queries does, so the due date shown is
// the one the invoice was selected by.
OpenItemsRepository::InvoiceDates OpenItemsRepository::Dates(const DbRow& row) {
    const std::chrono::year_month_day date = row.GetDate(2);
    if (row.IsDBNull(3)) return {true, date, date};
    return {false, date, row.GetDate(3)};
}

// Reads columns 0 to 7, which both invoice queries select in the same order. From column 8 on they
// differ, and MapDomestic and MapExport read those themselves.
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

// Payments after `as_of` are left out, so an invoice paid later still counts as open on that day.
OpenItemsRepository::Settlements OpenItemsRepository::Settlements::Read(connection::FbConnection& connection,
                                                                        Table table, std::chrono::year_month_day as_of,
                                                                        std::stop_token stop) {
    Settlements settlements;
    const auto rows = data::DbReader::Query(
        connection, table == Table::Lei ? kSettledLeiSql : kSettledCurrencySql,
        [](const DbRow& row) {
            return std::pair(DbReaderExtensions::GetInt32Loose(row, 0), DbReaderExtensions::GetDecimalOrNull(row, 1));
        },
        {{"la_plati", data::Midnight(as_of)}}, stop);
    for (const auto& [invoice, sum] : rows) {
        // SQL's SUM is null when all the amounts of a group are null; such an invoice is left out
        // and counts as unsettled.
        if (sum) settlements.sums_.insert_or_assign(invoice, *sum);
    }
    return settlements;
}

// An invoice without settlements yields 0.00, so the whole amount owed remains.
Decimal OpenItemsRepository::Settlements::Of(std::int32_t invoice) const {
    const auto found = sums_.find(invoice);
    return found == sums_.end() ? Decimal::FromScaled(0, 2) : found->second;
}

std::optional<OpenItemRow> OpenItemsRepository::MapDomestic(const DbRow& row, const Settlements& settled) {
    const std::optional<Decimal> owed = DbReaderExtensions::GetDecimalOrNull(row, 8);
    if (!owed) return std::nullopt;
    OpenItemRow item = MapInvoice(row);
    item.amount = *owed - settled.Of(item.id);
    // Remainders under one leu count as settled, and so do overpaid invoices, whose remainder is
    // negative. Of 100.00 owed, 99.50 paid leaves 0.50 and the row is dropped; 99.00 paid leaves
    // 1.00 and it is kept.
    if (item.amount < Decimal(1)) return std::nullopt;
    item.currency = "RON";
    return item;
}

std::optional<OpenItemRow> OpenItemsRepository::MapExport(const DbRow& row, const Settlements& settled) {
    const std::optional<Decimal> owed = DbReaderExtensions::GetDecimalOrNull(row, 8);
    const std::optional<Decimal> rate = DbReaderExtensions::GetDecimalOrNull(row, 9);
    // Without a rate the remainder cannot be put in lei, so the invoice is skipped, as it is
    // without an amount.
    if (!owed || !rate) return std::nullopt;
    OpenItemRow item = MapInvoice(row);
    const Decimal remainder = *owed - settled.Of(item.id);
    // The remainder is taken in the currency and converted afterwards, and the one-leu limit
    // applies to the rounded result: 0.20 at a rate of 4.975 is 0.995, rounds to 1.00 and is kept.
    item.amount = (remainder * *rate).Round(2, common::RoundingMode::AwayFromZero);
    if (item.amount < Decimal(1)) return std::nullopt;
    item.currency = DbReaderExtensions::GetStringTrimmed(row, 10);
    item.currency_amount = remainder;
    item.rate = *rate;
    return item;
}

OpenItemsRepository::AccountBalances OpenItemsRepository::ReadBalances(connection::FbConnection& connection,
                                                                       PartnerSide side,
                                                                       std::chrono::year_month_day as_of,
                                                                       std::stop_token stop,
                                                                       connection::FirmConnectionScope* scope) {
    const std::chrono::year_month month = as_of.year() / as_of.month();
    // Monthly sums can answer for whole months only, and without a scope there is nowhere to
    // remember them. In either case the database sums up to the exact day.
    if (scope == nullptr || !common::IsMonthEnd(as_of)) {
        const auto rows = data::DbReader::Query(
            connection, PartnerBalancesSql(side, false),
            [](const DbRow& row) {
                return std::pair(DbReaderExtensions::GetStringTrimmed(row, 0),
                                 DbReaderExtensions::GetDecimalLoose(row, 1));
            },
            {{"la_debit", data::Midnight(as_of)}, {"la_credit", data::Midnight(as_of)}}, stop);
        return AccountBalances(rows.begin(), rows.end());
    }
    // Every month's end of a firm's run would sum the partners' history again: one read by month serves them all.
    const auto months = connection::FirmConnectionScope::Remembered<std::vector<PartnerMonth>>(
        scope,
        side == PartnerSide::Client ? "partner balances by month: clients" : "partner balances by month: suppliers",
        [&] {
            // Takes no date limit, because the remembered result also serves other month ends. The
            // key names the side, which keeps clients' sums apart from suppliers'.
            return data::DbReader::Query(
                connection, PartnerBalancesSql(side, true),
                [](const DbRow& row) {
                    // The year and month take columns 1 and 2, which puts the sum at 3.
                    return PartnerMonth{.account = DbReaderExtensions::GetStringTrimmed(row, 0),
                                        .month = DbReaderExtensions::GetYearMonthLoose(row, 1),
                                        .sum = DbReaderExtensions::GetDecimalLoose(row, 3)};
                },
                {}, stop);
        },
        stop);
    AccountBalances balances;
    for (const PartnerMonth& row : months) {
        // Months after the one asked for are skipped and the rest added up. For 31 March, sums of
        // 500 in January, -200 in March and 900 in April give 300.
        if (row.month > month) continue;
        // An account's first month creates its balance and later ones add to it, so the order of
        // the rows does not matter.
        const auto [found, added] = balances.try_emplace(row.account, row.sum);
        if (!added) found->second = found->second + row.sum;
    }
    return balances;
}

// Sets each row's account balance and drops the rows whose account is at zero. Rows without an
// account cannot be checked and are kept with no balance.
std::vector<OpenItemRow> OpenItemsRepository::CrossCheck(std::vector<OpenItemRow> rows,
                                                         const AccountBalances& balances) {
    std::vector<OpenItemRow> kept;
    kept.reserve(rows.size());
    for (OpenItemRow& row : rows) {
        if (row.account) {
            // Both the row's account and the balance keys were trimmed when read, so they compare
            // equal despite padding.
            const auto found = balances.find(*row.account);
            // An account with no ledger entries is missing from the map; it counts as zero, and
            // its invoices are dropped below.
            row.account_balance = found == balances.end() ? Decimal(0) : found->second;
            // A zero balance overrides the settlements: an invoice with 300 still due is left out
            // when its client's account is at 0.
            if (row.account_balance->IsZero()) continue;
        }
        kept.push_back(std::move(row));
    }
    // Ids come from two tables and may coincide; the stable sort then keeps the order of reading,
    // domestic before export.
    std::stable_sort(kept.begin(), kept.end(), [](const OpenItemRow& a, const OpenItemRow& b) {
        if (a.due_date != b.due_date) return a.due_date < b.due_date;
        if (a.date != b.date) return a.date < b.date;
        return a.id < b.id;
    });
    return kept;
}

}  // namespace tallyvane::repositories
