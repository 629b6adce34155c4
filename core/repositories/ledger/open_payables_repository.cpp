/*
 * Lists a firm's validated supplier invoices that are due by a day and still unpaid, and sums the
 * purchases its ledger shows for a period. For the list, the supplier account prefixes and the
 * settlement sums are read first; then each invoice row passes through a mapping function that
 * returns nothing when the invoice is not owed. The lei and currency rows end in one vector, which
 * OpenItemsRepository::CrossCheck filters by the suppliers' balances and sorts. The mapping
 * functions read columns by position, so a change to a select list must be matched there.
 */
#include "core/repositories/ledger/open_payables_repository.h"

#include <algorithm>
#include <utility>

#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/repositories/ledger/open_items_repository.h"
#include "core/repositories/ledger/partida_simpla_sources.h"
#include "core/repositories/ledger/ps_accounts.h"
#include "core/repositories/operations/one_partner_per_code.h"
#include "core/repositories/operations/optional_tables.h"

namespace tallyvane::repositories {

using common::Decimal;
using data::DbReaderExtensions;
using data::DbRow;

namespace {

// The alias f is what both select lists use for the supplier columns. A LEFT JOIN keeps an invoice
// whose code matches no supplier, with nulls in those columns. The text must end in whitespace,
// since WHERE is appended directly.
std::string OneSupplierPerCode(const char* document) {
    return OnePartnerPerCode("LEFT JOIN", "furnizori", "f", document);
}

// A purchase invoice without a type never passes "tip <> 'A'": Saga's own
// statement of what it owes its suppliers leaves such documents out too.

const std::string kDomesticSql =
    "SELECT i.id_intrare, i.nr_intrare, i.data, i.scadent, i.cod, f.analitic, f.denumire, f.cod_fiscal,\n"
    "       i.tip, i.total, i.baza_tva, f.tip_imp, i.cont_fur\n"
    "FROM intrari i\n" +
    OneSupplierPerCode("i") +
    "WHERE i.data <= @la_emis AND COALESCE(i.scadent, i.data) <= @la_scadent AND i.validat = 'V'\n"
    "  AND i.tip <> 'A'";

// Settled in the currency and in lei: the settlements' sums come from OpenItemsRepository::Settlements.
const std::string kCurrencySql =
    "SELECT d.id_intrare, d.nr_intrare, d.data, d.scadent, d.cod, f.analitic, f.denumire, f.cod_fiscal,\n"
    "       d.tip, d.val_val, d.tva, d.curs, d.curs_tva, d.cod_valuta, f.tip_tert\n"
    "FROM intrd d\n" +
    OneSupplierPerCode("d") +
    "WHERE d.data <= @la_emis AND COALESCE(d.scadent, d.data) <= @la_scadent AND d.validat = 'V'\n"
    "  AND d.tip <> 'A'";

// Counts ledger lines by their pair of accounts, both end dates included: one debiting 601 and
// crediting 401.00001 is added, one debiting 401.00001 and crediting 5121 is not. COALESCE turns
// the null sum of a period without such lines into 0.
constexpr const char* kPurchasesSql =
    "SELECT COALESCE(SUM(r.suma), 0)\n"
    "FROM registru r\n"
    "WHERE r.data >= @la_de AND r.data <= @la_pana AND r.id_cont_c STARTING WITH '401'\n"
    "  AND (r.id_cont_d STARTING WITH '2' OR r.id_cont_d STARTING WITH '3' OR r.id_cont_d STARTING WITH '6'\n"
    "       OR r.id_cont_d STARTING WITH '4426' OR r.id_cont_d STARTING WITH '4428'\n"
    "       OR r.id_cont_d STARTING WITH '471')";

Decimal Amount(const DbRow& row, int ordinal) { return DbReaderExtensions::GetDecimalLoose(row, ordinal); }

//! The invoice's identifier, the statements' first column.
std::int32_t InvoiceOf(const DbRow& row) { return DbReaderExtensions::GetInt32Loose(row, 0); }

}  // namespace

std::vector<OpenItemRow> OpenPayablesRepository::GetOpenItems(const models::FirmInfo& firm,
                                                              std::chrono::year_month_day as_of, std::stop_token stop,
                                                              connection::FirmConnectionScope* scope) const {
    // The lease must live to the end of the method, as the connection used throughout is reached
    // through it.
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    connection::FbConnection& connection = lease.Connection();
    const std::vector<std::string> prefixes = SupplierPrefixes(PartidaSimplaSources::ReadAccountRows(connection, stop));

    std::vector<OpenItemRow> rows;
    const auto keep = [&rows](std::optional<OpenItemRow> row) {
        if (row) rows.push_back(std::move(*row));
    };
    const auto day = data::Midnight(as_of);
    using Settlements = OpenItemsRepository::Settlements;
    // Read once and used for both kinds of invoice, because a currency invoice may also have been
    // paid in lei.
    const Settlements settled_lei = Settlements::Read(connection, Settlements::Table::Lei, as_of, stop);
    // Every invoice of the books is read, and most are settled: only the open ones are kept.
    data::DbReader::ForEach(
        connection, kDomesticSql,
        [&](const DbRow& row) { keep(MapDomestic(row, prefixes, settled_lei.Of(InvoiceOf(row)))); },
        {{"la_emis", day}, {"la_scadent", day}}, stop);
    // The currency statement names a table that some firms lack and would fail there, so neither
    // it nor the currency settlements are read without this check.
    if (OptionalTables::Read(connection, stop).Has(OptionalTable::Intrd)) {
        const Settlements settled_currency = Settlements::Read(connection, Settlements::Table::Currency, as_of, stop);
        data::DbReader::ForEach(
            connection, kCurrencySql,
            [&](const DbRow& row) {
                const std::int32_t invoice = InvoiceOf(row);
                keep(MapCurrency(row, settled_currency.Of(invoice), settled_lei.Of(invoice)));
            },
            {{"la_emis", day}, {"la_scadent", day}}, stop);
    }
    // Lei rows were added before currency rows and the sort is stable, so they stay first where
    // due date, invoice date and identifier agree. Rows whose supplier account stands at zero are
    // dropped here.
    return OpenItemsRepository::CrossCheck(
        std::move(rows), OpenItemsRepository::ReadBalances(connection, PartnerSide::Supplier, as_of, stop, scope));
}

Decimal OpenPayablesRepository::GetPurchases(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                             std::chrono::year_month_day to, std::stop_token stop,
                                             connection::FirmConnectionScope* scope) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    const auto sums = data::DbReader::Query(
        lease.Connection(), kPurchasesSql, [](const DbRow& row) { return Amount(row, 0); },
        {{"la_de", data::Midnight(from)}, {"la_pana", data::Midnight(to)}}, stop);
    // A sum without GROUP BY gives one row even when nothing matches; the 0 for an empty result is
    // a fallback.
    return sums.empty() ? Decimal(0) : sums.front();
}

std::optional<OpenItemRow> OpenPayablesRepository::MapDomestic(const DbRow& row, std::span<const std::string> prefixes,
                                                               const Decimal& paid) {
    // Column 12 is the supplier account on the invoice itself, not the partner record's analytic
    // account. An invoice booked on an account outside the prefixes is skipped before anything
    // else is computed.
    if (!PsAccounts::StartsWithAny(DbReaderExtensions::GetStringTrimmed(row, 12), prefixes)) return std::nullopt;
    OpenItemRow item = OpenItemsRepository::MapInvoice(row);
    // Stays null when the supplier has no such code or no record was joined, so that
    // PurchaseAmount can tell that from a stored value.
    const std::optional<std::string> tax_code = DbReaderExtensions::GetStringTrimmedOrNull(row, 11);
    const Decimal gross = PartidaSimplaSources::PurchaseAmount(DbReaderExtensions::GetStringTrimmed(row, 8), item.date,
                                                               tax_code, Amount(row, 9), Amount(row, 10));
    // Tested before the payments are taken off: a gross of -50.00 with settlements of -80.00 would
    // otherwise leave 30.00 that looks owed.
    if (gross < 0) return std::nullopt;
    const Decimal remainder = gross - paid;
    // Any positive remainder counts, even 0.01; the client side's limit of one leu does not apply
    // here.
    if (remainder <= 0) return std::nullopt;
    item.amount = remainder;
    item.currency = "RON";
    return item;
}

std::optional<OpenItemRow> OpenPayablesRepository::MapCurrency(const DbRow& row, const Decimal& paid,
                                                               const Decimal& paid_lei) {
    const std::string type = DbReaderExtensions::GetStringTrimmed(row, 8);
    const std::string partner_kind = DbReaderExtensions::GetStringTrimmed(row, 14);
    const Decimal value = Amount(row, 9), vat_lei = Amount(row, 10), rate = Amount(row, 11), vat_rate = Amount(row, 12);
    // A foreign partner's, a "T" or an "E" invoice owes no VAT to the
    // supplier; otherwise the VAT kept in lei goes back at the rate it was
    // computed at.
    const bool without_vat = partner_kind == "E" || type == "T" || type == "E" || vat_rate.IsZero();
    // With a value of 100.00, VAT of 95.00 lei and a VAT rate of 5.00, the VAT is 19.00 and the
    // total 119.00 in the currency. A zero VAT rate has already chosen the other branch, so the
    // division is defined.
    const Decimal total = without_vat ? value : value + vat_lei / vat_rate;
    if (total < 0) return std::nullopt;
    // Lei payments are converted at the invoice's rate: from 119.00, 50.00 paid in the currency
    // and 100.00 lei at 5.00 leave 49.00, or 245.00 lei.
    const Decimal remainder = total - paid - (rate.IsZero() ? Decimal(0) : paid_lei / rate);
    const Decimal lei = (remainder * rate).Round(2, common::RoundingMode::AwayFromZero);
    // Also drops an invoice without a rate, whose lei amount is 0, and a currency remainder so
    // small that it rounds to 0.00 lei.
    if (lei <= 0) return std::nullopt;
    OpenItemRow item = OpenItemsRepository::MapInvoice(row);
    item.amount = lei;
    item.currency = DbReaderExtensions::GetStringTrimmed(row, 13);
    // Stored as computed; the divisions above can leave more than two decimals, and only the lei
    // amount is rounded.
    item.currency_amount = remainder;
    item.rate = rate;
    return item;
}

// Collects the accounts in the order of the settings rows, each once, for the prefix test in
// MapDomestic.
std::vector<std::string> OpenPayablesRepository::SupplierPrefixes(std::span<const PsAccounts> settings) {
    std::vector<std::string> prefixes;
    const auto add = [&prefixes](const std::string& prefix) {
        if (std::find(prefixes.begin(), prefixes.end(), prefix) == prefixes.end()) prefixes.push_back(prefix);
    };
    for (const PsAccounts& row : settings) {
        for (const std::string& account : row.SupplierAssociatedAccounts()) add(account);
    }
    // Added whatever the settings say, so the list is never empty, even for a firm without
    // settings rows.
    add("4511");
    add("4531");
    return prefixes;
}

}  // namespace tallyvane::repositories
