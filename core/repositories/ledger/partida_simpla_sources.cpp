/*
 * Gathers what one side of a single-entry firm's partner balance is computed from: accounts,
 * partner records, charges and settlement postings dated up to a last day. Read runs the
 * statements one after another on one connection, and row mappers turn each result into charges or
 * settlements by column position. Document amounts come from the static amount functions, which
 * pick a formula by document type, currency and VAT rate. The configured accounts must be read
 * first, because most charges are kept or dropped by the account they were booked on. Nothing is
 * held between calls.
 */
#include "core/repositories/ledger/partida_simpla_sources.h"

#include <string>
#include <type_traits>
#include <utility>

#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/repositories/ledger/partner_balance_repository.h"
#include "core/repositories/ledger/withholding_tax.h"
#include "core/repositories/operations/one_partner_per_code.h"
#include "core/repositories/operations/optional_tables.h"

namespace tallyvane::repositories {

using common::Decimal;
using data::DbReaderExtensions;
using data::DbRow;
using std::chrono::year_month_day;

namespace {

// Null texts count as the empty text in the filters below: a posting or a
// document without a journal kind or a type is an ordinary one.

constexpr const char* kAccountsSql = "SELECT cli, cli_deb, fur, furimob, fur_cred FROM c_conf";

// Both partner statements select the same columns in the same order, because one mapper reads
// either result.
constexpr const char* kClientPartnersSql = "SELECT cod, denumire, cod_fiscal, judet, analitic FROM clienti";
constexpr const char* kSupplierPartnersSql = "SELECT cod, denumire, cod_fiscal, judet, analitic FROM furnizori";

// The parameter name must match the one Read passes with this statement. A row without a date
// fails the comparison and drops out, so the mapper can read the date directly.
constexpr const char* kSalesSql =
    "SELECT i.cod, i.data, i.tip, i.total, i.baza_tva, i.cont_cli\n"
    "FROM iesiri i\n"
    "WHERE i.data <= @la_iesiri AND i.validat = 'V' AND COALESCE(i.tip, '') <> 'A'";

constexpr const char* kExportSql =
    "SELECT e.cod, e.data, e.tip, e.val_val, e.tva_val, e.curs, e.cont_cli\n"
    "FROM export e\n"
    "WHERE e.data <= @la_export AND e.validat = 'V' AND COALESCE(e.tip, '') <> 'A'";

// Kinds Iesiri and Export are left out because those invoices are read from their own tables and
// would otherwise count twice. EXISTS instead of a join keeps a posting single when several client
// records share the account.
constexpr const char* kClientArticlesSql =
    "SELECT r.id_cont_d, r.data, r.suma\n"
    "FROM registru r\n"
    "WHERE r.data <= @la_articole AND COALESCE(r.tip, '') = ''\n"
    "  AND COALESCE(r.fel_d, '') NOT IN ('Inchidere', 'Iesiri', 'Export')\n"
    "  AND COALESCE(r.id_cont_c, '') NOT STARTING WITH '891' AND r.id_nota > 0\n"
    "  AND EXISTS (SELECT 1 FROM clienti c WHERE c.analitic = r.id_cont_d AND c.a_unic = 0)";

// The last condition drops a posting only when both halves hold: a debit on 6… or 709… and a kind
// starting with Iesiri or Export. A debit on 667 of kind Iesiri is dropped, while 5121 with that
// kind, or 667 with another kind, stays.
constexpr const char* kClientSettlementsSql =
    "SELECT r.id_nota, r.data, r.id_cont_c, r.id_cont_d, r.cod, r.suma\n"
    "FROM registru r\n"
    "WHERE r.data <= @la_incasari AND r.id_nota > 0\n"
    "  AND COALESCE(r.fel_d, '') NOT IN ('Transfer', 'Inchidere')\n"
    "  AND r.id_cont_c STARTING WITH '4'\n"
    "  AND (NOT (COALESCE(r.id_cont_d, '') STARTING WITH '6' OR COALESCE(r.id_cont_d, '') STARTING WITH '709')\n"
    "       OR NOT (COALESCE(r.fel_d, '') STARTING WITH 'Iesiri' OR COALESCE(r.fel_d, '') STARTING WITH 'Export'))";

//! A purchase document (alias `document`) joins one supplier record per code.
std::string OneSupplierPerCode(const char* document) { return OnePartnerPerCode("JOIN", "furnizori", "f", document); }

// Built at start-up rather than constexpr, since the join text comes from a function call. The
// supplier's tip_imp is selected last and reaches the withholding computation as the tax code.
const std::string kPurchasesSql =
    "SELECT i.cod, i.data, i.tip, i.total, i.baza_tva, i.cont_fur, f.tip_imp\n"
    "FROM intrari i\n" +
    OneSupplierPerCode("i") + "WHERE i.data <= @la_intrari AND i.validat = 'V' AND COALESCE(i.tip, '') <> 'A'";

// Type A is not filtered out here, unlike in the other document statements. The account is the
// last column, after the supplier's tip_tert.
const std::string kAssociatedPurchasesSql =
    "SELECT a.cod, a.data, a.tip, a.cod_valuta, a.val_lei, a.total, a.val_val, a.curs, a.tva, a.curs_tva,\n"
    "       f.tip_tert, a.cont_fur\n"
    "FROM intrari_asoc a\n" +
    OneSupplierPerCode("a") + "WHERE a.data <= @la_asoc AND a.validat = 'V'";

// GETTVA is evaluated for each document's own date, so one result can mix VAT regimes. No booking
// account is selected, which is why Read applies no account filter to these rows.
const std::string kCurrencyPurchasesSql =
    "SELECT d.cod, d.data, d.tip, d.val_val, d.tva, d.curs, d.curs_tva, f.tip_tert, GETTVA(d.data)\n"
    "FROM intrd d\n" +
    OneSupplierPerCode("d") + "WHERE d.data <= @la_intrd AND d.validat = 'V' AND COALESCE(d.tip, '') <> 'A'";

constexpr const char* kSupplierArticlesSql =
    "SELECT r.id_cont_c, r.data, r.suma\n"
    "FROM registru r\n"
    "WHERE r.data <= @la_articole\n"
    "  AND COALESCE(r.fel_d, '') NOT IN ('Inchidere', 'Intrari', 'Iesiri')\n"
    "  AND COALESCE(r.id_cont_d, '') NOT STARTING WITH '891' AND r.id_nota > 0\n"
    "  AND EXISTS (SELECT 1 FROM furnizori f WHERE f.analitic = r.id_cont_c AND f.a_unic = 0)";

// Mirrors the client statement with the accounts swapped: the debited account comes first as the
// partner side. A credit on 446 of kind Intrari is dropped, but 5121 of kind Intrari, or 446 of
// another kind, is kept. The kind is compared whole here, not by its beginning.
constexpr const char* kSupplierSettlementsSql =
    "SELECT r.id_nota, r.data, r.id_cont_d, r.id_cont_c, r.cod, r.suma\n"
    "FROM registru r\n"
    "WHERE r.data <= @la_plati AND r.id_nota > 0\n"
    "  AND COALESCE(r.fel_d, '') NOT IN ('Transfer', 'Inchidere')\n"
    "  AND r.id_cont_d STARTING WITH '4'\n"
    "  AND (NOT (COALESCE(r.id_cont_c, '') STARTING WITH '7' OR COALESCE(r.id_cont_c, '') STARTING WITH '609'\n"
    "            OR COALESCE(r.id_cont_c, '') STARTING WITH '446' OR COALESCE(r.id_cont_c, '') STARTING WITH '447'\n"
    "            OR COALESCE(r.id_cont_c, '') STARTING WITH '4314')\n"
    "       OR COALESCE(r.fel_d, '') <> 'Intrari')";

//! Trailing blanks removed; null stays absent.
std::optional<std::string> TextOrNone(const DbRow& row, int ordinal) {
    // Null is tested first so that a missing code stays distinct from a blank one.
    if (row.IsDBNull(ordinal)) return std::nullopt;
    return DbReaderExtensions::GetStringTrimmed(row, ordinal);
}

std::string Text(const DbRow& row, int ordinal) { return DbReaderExtensions::GetStringTrimmed(row, ordinal); }

Decimal Amount(const DbRow& row, int ordinal) { return DbReaderExtensions::GetDecimalLoose(row, ordinal); }

// Halves move away from zero on either sign: 0.125 becomes 0.13 and -0.125 becomes -0.13.
Decimal ToBani(const Decimal& lei) { return lei.Round(2, common::RoundingMode::AwayFromZero); }

//! A currency value with its VAT in lei converted back at the VAT's rate.
Decimal WithVatAtItsRate(const Decimal& value, const Decimal& vat_lei, const Decimal& vat_rate, const Decimal& rate) {
    // With 10 EUR, 9.95 lei of VAT at 4.9750 and a rate of 5.0000, the VAT is 2 EUR and the result
    // 12 * 5 = 60.00 lei. Rounding happens once, at the end. The VAT rate must not be zero; both
    // callers test it before coming here.
    return ToBani((value + vat_lei / vat_rate) * rate);
}

// The analytic account stays absent, since a document reaches its partner through the code. The
// booking account travels beside the charge only for the filter in ReadCharges.
PsDocument MapIesire(const DbRow& row) {
    return {{TextOrNone(row, 0), std::nullopt, row.GetDate(1),
             PartidaSimplaSources::SaleAmount(Text(row, 2), Amount(row, 3), Amount(row, 4))},
            Text(row, 5)};
}

PsDocument MapExport(const DbRow& row) {
    return {{TextOrNone(row, 0), std::nullopt, row.GetDate(1),
             PartidaSimplaSources::ExportAmount(Text(row, 2), Amount(row, 3), Amount(row, 4), Amount(row, 5))},
            Text(row, 6)};
}

// The document's date is used twice: as the charge's date and to determine the tax withheld. A
// null tax code is passed on as absent, not as blank text.
PsDocument MapIntrare(const DbRow& row) {
    const year_month_day date = row.GetDate(1);
    const std::optional<std::string> tax_code = TextOrNone(row, 6);
    return {{TextOrNone(row, 0), std::nullopt, date,
             PartidaSimplaSources::PurchaseAmount(Text(row, 2), date, tax_code, Amount(row, 3), Amount(row, 4))},
            Text(row, 5)};
}

// Fields are named because six of them are decimals: a swapped ordinal would still compile and
// silently change the amount. The ordinals follow the select list, not the order of the fields.
PsDocument MapIntrareAsoc(const DbRow& row) {
    const PartidaSimplaSources::AssociatedPurchase document{
        .tip = Text(row, 2),
        .cod_valuta = Text(row, 3),
        .tip_tert = Text(row, 10),
        .val_lei = Amount(row, 4),
        .total = Amount(row, 5),
        .val_val = Amount(row, 6),
        .curs = Amount(row, 7),
        .tva = Amount(row, 8),
        .curs_tva = Amount(row, 9),
    };
    return {
        {TextOrNone(row, 0), std::nullopt, row.GetDate(1), PartidaSimplaSources::AssociatedPurchaseAmount(document)},
        Text(row, 11)};
}

// Returns a bare charge instead of a PsDocument, as the statement supplies no account to filter
// on.
PsCharge MapIntrd(const DbRow& row) {
    const PartidaSimplaSources::CurrencyPurchase document{
        .date = row.GetDate(1),
        .tip = Text(row, 2),
        .tip_tert = Text(row, 7),
        .val_val = Amount(row, 3),
        .tva = Amount(row, 4),
        .curs = Amount(row, 5),
        .curs_tva = Amount(row, 6),
        .vat_regime = DbReaderExtensions::GetInt32Loose(row, 8),
    };
    return {TextOrNone(row, 0), std::nullopt, document.date, PartidaSimplaSources::CurrencyPurchaseAmount(document)};
}

// Carries the account in place of a code; ReadCharges filters on that same field.
PsCharge MapArticle(const DbRow& row) { return {std::nullopt, Text(row, 0), row.GetDate(1), Amount(row, 2)}; }

// Serves both sides, because each settlement statement puts the partner-side account in column 2
// and its counterpart in column 3.
PsSettlementRow MapSettlementRow(const DbRow& row) {
    return {DbReaderExtensions::GetInt32Loose(row, 0),
            row.GetDate(1),
            Text(row, 2),
            Text(row, 3),
            TextOrNone(row, 4),
            Amount(row, 5)};
}

// Filled by position, so the columns of kAccountsSql and the members of PsAccounts must keep the
// same order.
PsAccounts MapAccounts(const DbRow& row) {
    return {TextOrNone(row, 0), TextOrNone(row, 1), TextOrNone(row, 2), TextOrNone(row, 3), TextOrNone(row, 4)};
}

//! Reads one source and keeps the charges whose account belongs to `accounts`.
template <class Map>
void ReadCharges(connection::FbConnection& connection, std::string_view sql, const char* parameter,
                 year_month_day last_day, Map map, const std::vector<std::string>* accounts,
                 std::vector<PsCharge>& charges, std::stop_token stop) {
    // The upper bound is midnight of the last day and there is no lower one, so a document dated
    // that day is still included.
    const auto rows =
        data::DbReader::Query(connection, sql, std::move(map), {{parameter, data::Midnight(last_day)}}, stop);
    for (const auto& row : rows) {
        // Decided at compile time, as only a PsDocument has a separate account. A null `accounts`
        // keeps every row, and the account is discarded once the charge is kept.
        if constexpr (std::is_same_v<std::decay_t<decltype(row)>, PsDocument>) {
            if (accounts == nullptr || PsAccounts::StartsWithAny(row.account, *accounts)) charges.push_back(row.charge);
        } else {
            if (accounts == nullptr || PsAccounts::StartsWithAny(row.analitic.value_or(""), *accounts)) {
                charges.push_back(row);
            }
        }
    }
}

}  // namespace

PartidaSimplaSources::Sources PartidaSimplaSources::Read(connection::FbConnection& connection, PartnerSide side,
                                                         year_month_day last_day, std::stop_token stop) {
    Sources sources;
    sources.accounts = ReadAccounts(connection, stop);
    // Looked up before any charge is read: a statement naming a table the database lacks would
    // fail and end the whole read.
    const OptionalTables tables = OptionalTables::Read(connection, stop);
    const bool clients = side == PartnerSide::Client;
    sources.partners = data::DbReader::Query(connection, clients ? kClientPartnersSql : kSupplierPartnersSql,
                                             &PartnerBalanceRepository::MapPartner, {}, stop);
    const PsAccounts& accounts = sources.accounts;
    // Every ReadCharges call below appends to this one list, so the order of the calls is the
    // order of the charges: documents first, then articles.
    std::vector<PsCharge>& charges = sources.charges;
    if (clients) {
        // Documents and articles are matched against different account lists. Both are locals
        // passed by address, so they must live until the last call that uses them.
        const auto documents = accounts.ClientDocumentAccounts();
        const auto articles = accounts.ClientArticleAccounts();
        ReadCharges(connection, kSalesSql, "la_iesiri", last_day, &MapIesire, &documents, charges, stop);
        if (tables.Has(OptionalTable::Export)) {
            ReadCharges(connection, kExportSql, "la_export", last_day, &MapExport, &documents, charges, stop);
        }
        ReadCharges(connection, kClientArticlesSql, "la_articole", last_day, &MapArticle, &articles, charges, stop);
        // Settlements are not narrowed to the configured accounts here; the statement admits any
        // partner-side account beginning with 4.
        sources.settlements = data::DbReader::Query(connection, kClientSettlementsSql, &MapSettlementRow,
                                                    {{"la_incasari", data::Midnight(last_day)}}, stop);
    } else {
        const auto documents = accounts.SupplierDocumentAccounts();
        // Associated purchases have an account list of their own, apart from that of ordinary
        // purchases.
        const auto associated = accounts.SupplierAssociatedAccounts();
        const auto articles = accounts.SupplierArticleAccounts();
        ReadCharges(connection, kPurchasesSql, "la_intrari", last_day, &MapIntrare, &documents, charges, stop);
        if (tables.Has(OptionalTable::IntrariAsoc)) {
            ReadCharges(connection, kAssociatedPurchasesSql, "la_asoc", last_day, &MapIntrareAsoc, &associated, charges,
                        stop);
        }
        if (tables.Has(OptionalTable::Intrd)) {
            // The null list means that currency purchases count whatever account they were booked
            // on.
            ReadCharges(connection, kCurrencyPurchasesSql, "la_intrd", last_day, &MapIntrd, nullptr, charges, stop);
        }
        ReadCharges(connection, kSupplierArticlesSql, "la_articole", last_day, &MapArticle, &articles, charges, stop);
        sources.settlements = data::DbReader::Query(connection, kSupplierSettlementsSql, &MapSettlementRow,
                                                    {{"la_plati", data::Midnight(last_day)}}, stop);
    }
    return sources;
}

// Later rows are ignored here; a caller that needs the accounts of all rows uses ReadAccountRows.
PsAccounts PartidaSimplaSources::ReadAccounts(connection::FbConnection& connection, std::stop_token stop) {
    const auto rows = ReadAccountRows(connection, stop);
    return rows.empty() ? PsAccounts{} : rows.front();
}

std::vector<PsAccounts> PartidaSimplaSources::ReadAccountRows(connection::FbConnection& connection,
                                                              std::stop_token stop) {
    return data::DbReader::Query(connection, kAccountsSql, &MapAccounts, {}, stop);
}

Decimal PartidaSimplaSources::SaleAmount(std::string_view tip, const Decimal& total, const Decimal& base) {
    return tip == "T" ? base : total;
}

// For a value of 100, VAT of 19 and a rate of 5, the result is 595.00, or 500.00 for type T. The
// VAT is in the document's currency here, so it needs no conversion of its own.
Decimal PartidaSimplaSources::ExportAmount(std::string_view tip, const Decimal& value, const Decimal& vat,
                                           const Decimal& rate) {
    return tip == "T" ? ToBani(value * rate) : ToBani((value + vat) * rate);
}

// Type T returns before any withholding. Otherwise the tax is computed on the full total: 1000 lei
// from an individual in 2024, with 8 % withheld, gives 920.
Decimal PartidaSimplaSources::PurchaseAmount(std::string_view tip, year_month_day date,
                                             std::optional<std::string_view> tax_code, const Decimal& total,
                                             const Decimal& base) {
    if (tip == "T") return base;
    return total - WithholdingTax::Compute(date, tax_code, total);
}

// A RON document already has its amount in lei and is returned unrounded. In another currency VAT
// is added only if neither the document nor the supplier is of type E, the document is not T, and
// the VAT rate is non-zero, which also prevents a division by zero.
Decimal PartidaSimplaSources::AssociatedPurchaseAmount(const AssociatedPurchase& document) {
    if (document.cod_valuta == "RON") {
        return document.tip == "T" || document.tip == "E" ? document.val_lei : document.total;
    }
    if (document.tip_tert != "E" && document.tip != "E" && document.tip != "T" && document.curs_tva != 0) {
        return WithVatAtItsRate(document.val_val, document.tva, document.curs_tva, document.curs);
    }
    return ToBani(document.val_val * document.curs);
}

// Any one of these conditions leaves the VAT out. The cut-over day itself is included: a document
// of 31 December 2006 counts without VAT, one of 1 January 2007 can count with it. The zero test
// must stay ahead of the division by the VAT rate.
Decimal PartidaSimplaSources::CurrencyPurchaseAmount(const CurrencyPurchase& document) {
    if (document.vat_regime == 3 || document.tip_tert == "E" || document.tip == "E" || document.tip == "T" ||
        document.date <= kIntrdVatCutOver || document.curs_tva == 0) {
        return ToBani(document.val_val * document.curs);
    }
    return WithVatAtItsRate(document.val_val, document.tva, document.curs_tva, document.curs);
}

}  // namespace tallyvane::repositories
