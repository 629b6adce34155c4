#include "core/repositories/tax/facturi_vanzare_repository.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/common/text.h"
#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/repositories/operations/one_partner_per_code.h"
#include "core/repositories/operations/optional_tables.h"
#include "core/repositories/tax/cash_vat_payments.h"
#include "core/repositories/tax/saga_sales_vat_code.h"
#include "core/repositories/tax/vat_journal_rules.h"
#include "core/repositories/tax/vat_journal_span.h"

namespace tallyvane::repositories {

using common::Decimal;
using data::DbReaderExtensions;
using Row = FacturaVanzareRow;
using vat_journal::Or;
using vat_journal::ReadText;

namespace {

// Every text below is built once from program constants; nothing read from
// outside reaches a statement but through its named parameters.

//! A client record per code, so that a code several records share still
//! reads each document once.
std::string OneClientPerCode() { return OnePartnerPerCode("JOIN", "clienti", "c", "i"); }

//! A supplier record per code, as the purchase journal reads them.
std::string OneSupplierPerCode() { return OnePartnerPerCode("JOIN", "furnizori", "f", "i"); }

//! The 24 columns MapInvoice reads, over the documents of `table` and the
//! lines of `lines`, ahead of the filter; with `lock`, the document's lock
//! date after them, for a read over a run's days.
std::string InvoiceSelect(const char* table, const char* lines, bool lock = false) {
    std::string sql =
        "SELECT i.id_iesire, i.nr_iesire, i.data, i.scadent, i.tip, c.denumire, c.cod_fiscal, c.judet, i.total,\n"
        "       COALESCE(SUM(d.valoare), 0), COALESCE(SUM(d.tva_ded), 0),\n";
    for (const Row::RateMembers& members : Row::kRates) {
        sql += fmt::format(
            "       COALESCE(SUM(CASE WHEN d.tva_art = {0} THEN d.valoare ELSE 0 END), 0),\n"
            "       COALESCE(SUM(CASE WHEN d.tva_art = {0} THEN d.tva_ded ELSE 0 END), 0),\n",
            members.rate);
    }
    sql +=
        "       COALESCE(SUM(CASE WHEN d.tva_art = 0 THEN d.valoare ELSE 0 END), 0),\n"
        "       i.tvai,\n"
        "       COALESCE(SUM(CASE WHEN d.cont STARTING WITH '667' OR d.cont STARTING WITH '709' THEN d.valoare "
        "ELSE 0 END), 0)" +
        std::string(lock ? ",\n       i.d_lock" : "") +
        "\n"
        "FROM " +
        std::string(table) + " i\nJOIN " + lines + " d ON d.id_iesire = i.id_iesire\n" + OneClientPerCode();
    return sql;
}

constexpr const char* kInvoiceGroupAndOrder =
    "GROUP BY i.id_iesire, i.nr_iesire, i.data, i.scadent, i.tip, c.denumire, c.cod_fiscal, c.judet, i.total, i.tvai\n"
    "ORDER BY i.data, i.id_iesire";
constexpr const char* kInvoiceWithLockGroupAndOrder =
    "GROUP BY i.id_iesire, i.nr_iesire, i.data, i.scadent, i.tip, c.denumire, c.cod_fiscal, c.judet, i.total, i.tvai,\n"
    "         i.d_lock\n"
    "ORDER BY i.data, i.id_iesire";

//! Which sales documents in lei and which of their lines the journal keeps:
//! those under VAT on receipt up to the period's end whatever their date,
//! the rest from its first day; never delivery notes ("A"), receipts ("R")
//! or non-taxable documents ("n"); a zero-rate deposit (461.SGR) or tip
//! ("bacsis") line only on a document under VAT on receipt.
constexpr const char* kDomesticJournalWhere =
    "WHERE i.data <= @la AND i.validat = 'V'\n"
    "  AND (i.tvai = 1 OR (i.data >= @dela AND (i.tvai IS NULL OR i.tvai = 0)))\n"
    "  AND (i.tip IS NULL OR i.tip NOT IN ('A', 'R', 'n'))\n"
    "  AND (i.tvai = 1 OR d.tva_art <> 0 OR d.cont IS NULL\n"
    "       OR (d.cont <> '461.SGR' AND (d.denumire IS NULL OR UPPER(d.denumire) NOT CONTAINING 'BACSIS')))\n";

//! The same of documents in a foreign currency: the period's, not locked
//! before it, none of the types "A", "X", "n", "W" (nor a missing type);
//! lines off class 8, and of class 5 only 5323 or with VAT.
constexpr const char* kExportJournalWhere =
    "WHERE i.data >= @dela AND i.data <= @la\n"
    "  AND (i.d_lock IS NULL OR i.d_lock >= @dela)\n"
    "  AND i.tip NOT IN ('A', 'X', 'n', 'W')\n"
    "  AND i.validat = 'V'\n"
    "  AND d.cont NOT STARTING WITH '8'\n"
    "  AND (d.cont STARTING WITH '5323' OR d.cont NOT STARTING WITH '5' OR d.tva_ded <> 0)\n";

//! Revenue lines only: 667, or class 7 outside 71x.
constexpr const char* kRevenueLines =
    "  AND (d.cont STARTING WITH '667' OR (d.cont STARTING WITH '7' AND d.cont NOT STARTING WITH '71'))\n";

//! The period's validated documents in lei with their revenue lines, less
//! those by which Saga brings in client balances taken over: a document
//! dated on a day with a posting to or from 891 and with no posting of its
//! client's account against anything but 891.
const std::string kIssuedWhere =
    "WHERE i.data <= @la AND i.data >= @dela AND i.validat = 'V'\n" + std::string(kRevenueLines) +
    "  AND NOT (EXISTS (SELECT 1 FROM registru r WHERE r.data = i.data\n"
    "                   AND (r.id_cont_d STARTING WITH '891' OR r.id_cont_c STARTING WITH '891'))\n"
    "           AND NOT EXISTS (SELECT 1 FROM registru r WHERE r.data = i.data\n"
    "                   AND ((r.id_cont_d = i.cont_cli AND r.id_cont_c NOT STARTING WITH '891')\n"
    "                     OR (r.id_cont_c = i.cont_cli AND r.id_cont_d NOT STARTING WITH '891'))))\n";

const std::string kExportIssuedWhere =
    "WHERE i.data >= @dela AND i.data <= @la AND i.validat = 'V'\n" + std::string(kRevenueLines);

const std::string kDomesticSelect = InvoiceSelect("iesiri", "ies_det");
const std::string kExportSelect = InvoiceSelect("export", "export_det");
const std::string kJournalSql = kDomesticSelect + kDomesticJournalWhere + kInvoiceGroupAndOrder;
const std::string kExportJournalSql = kExportSelect + kExportJournalWhere + kInvoiceGroupAndOrder;
const std::string kExportJournalRunSql =
    InvoiceSelect("export", "export_det", true) + kExportJournalWhere + kInvoiceWithLockGroupAndOrder;
//! Where the run's read of sales in a currency finds the lock date.
constexpr int kExportLockOrdinal = 24;
const std::string kIssuedSql = kDomesticSelect + kIssuedWhere + kInvoiceGroupAndOrder;
const std::string kExportIssuedSql = kExportSelect + kExportIssuedWhere + kInvoiceGroupAndOrder;

//! The zero-rate lines of the journal's documents, by document, partner
//! kind, type and account: what their exempt codes are decided from. With
//! `by_day`, the document's day after the columns MapExemptDetail reads,
//! the groups ordered by it first, for a read over a run's days.
std::string ExemptSql(const char* table, const char* lines, const char* where, bool by_day = false) {
    return "SELECT i.id_iesire, i.tvai, i.tip, c.tip_tert, d.cont,\n"
           "       COALESCE(SUM(d.valoare), 0) AS baza, COALESCE(SUM(d.tva_ded), 0) AS tva" +
           std::string(by_day ? ", i.data" : "") + "\nFROM " + table + " i\nJOIN " + lines +
           " d ON d.id_iesire = i.id_iesire\n" + OneClientPerCode() + where +
           "  AND d.tva_art = 0\n"
           "GROUP BY i.id_iesire, i.tvai, i.tip, c.tip_tert, d.cont" +
           (by_day ? ", i.data\nORDER BY i.data, " : "\nORDER BY ") + "i.id_iesire, d.cont";
}

const std::string kExemptSql = ExemptSql("iesiri", "ies_det", kDomesticJournalWhere);
const std::string kExportExemptSql = ExemptSql("export", "export_det", kExportJournalWhere);
const std::string kExemptRunSql = ExemptSql("iesiri", "ies_det", kDomesticJournalWhere, true);
const std::string kExportExemptRunSql = ExemptSql("export", "export_det", kExportJournalWhere, true);
//! Where the run's reads of exempt lines find the document's day.
constexpr int kExemptDayOrdinal = 7;

//! The period's purchases under domestic reverse charge (type "T"), but not
//! those owed to associates (457) or on joint ventures (463), nor from
//! individuals whose tax Saga withholds; lines of class 8 left out.
const std::string kReverseChargeSql =
    "SELECT i.id_intrare, i.nr_intrare, i.data, i.tip, f.denumire, f.cod_fiscal, f.judet,\n"
    "       COALESCE(SUM(d.valoare), 0) AS Baza, COALESCE(SUM(d.tva_ded), 0) AS Tva\n"
    "FROM intrari i\n"
    "JOIN intr_det d ON d.id_intrare = i.id_intrare\n" +
    OneSupplierPerCode() +
    "WHERE i.data >= @dela AND i.data <= @la\n"
    "  AND i.tip = 'T' AND i.validat = 'V'\n"
    "  AND i.cont_fur NOT STARTING WITH '457' AND i.cont_fur NOT STARTING WITH '463'\n"
    "  AND d.cont NOT STARTING WITH '8'\n"
    "  AND (f.tip_imp IS NULL OR TRIM(f.tip_imp) = '')\n"
    "GROUP BY i.id_intrare, i.nr_intrare, i.data, i.tip, f.denumire, f.cod_fiscal, f.judet\n"
    "ORDER BY i.data, i.id_intrare";

//! The same of purchases in a foreign currency (art. 307): the base of a
//! line from outside the EU worked back from its VAT, any other's its
//! currency value at the VAT rate of exchange plus the excise.
const std::string kArt307Sql =
    "SELECT i.id_intrare, i.nr_intrare, i.data, i.tip, f.denumire, f.cod_fiscal, f.judet,\n"
    "       COALESCE(SUM(IIF(f.tip_tert = 'E' AND d.tva_p <> 0, ROUND(d.tva * 100 / d.tva_p, 2),\n"
    "                        d.val_val * i.curs_tva + COALESCE(d.accize, 0))), 0) AS Baza,\n"
    "       COALESCE(SUM(d.tva), 0) AS Tva\n"
    "FROM intrd i\n"
    "JOIN intrd_det d ON d.id_intrare = i.id_intrare\n" +
    OneSupplierPerCode() +
    "WHERE i.data >= @dela AND i.data <= @la\n"
    "  AND i.tip = 'T' AND i.validat = 'V'\n"
    "  AND i.cont_fur NOT STARTING WITH '457' AND i.cont_fur NOT STARTING WITH '463'\n"
    "  AND (d.cont IS NULL OR d.cont NOT STARTING WITH '8')\n"
    "GROUP BY i.id_intrare, i.nr_intrare, i.data, i.tip, f.denumire, f.cod_fiscal, f.judet\n"
    "ORDER BY i.data, i.id_intrare";

//! One part of the ledger's side of the journal's reconciliation: the
//! sales lines of `table` and `lines` (the sales tables' clients joined as
//! the journal joins them) with `filter`, or with no `lines` the register's
//! postings with `filter`.
struct BridgePart {
    const char* table;
    const char* lines;
    const char* filter;

    //! The statement's FROM and WHERE over the days from @dela to @la.
    std::string Source() const {
        if (lines == nullptr) {
            return " FROM " + std::string(table) + " r\n WHERE r.data >= @dela AND r.data <= @la AND " + filter;
        }
        return " FROM " + std::string(table) + " i JOIN " + lines + " d ON d.id_iesire = i.id_iesire\n" +
               OneClientPerCode() + " WHERE i.data >= @dela AND i.data <= @la AND i.validat = 'V'\n   AND " + filter;
    }
    const char* Amount() const { return lines == nullptr ? "r.suma" : "d.valoare"; }
    const char* Day() const { return lines == nullptr ? "r.data" : "i.data"; }
    //! The part's sum over the period, 0 without lines.
    std::string PeriodSum() const { return "(SELECT COALESCE(SUM(" + std::string(Amount()) + "), 0)" + Source() + ")"; }
    //! The part's sums per day over the run's days, by day.
    std::string DailySums() const {
        return "SELECT " + std::string(Day()) + ", SUM(" + Amount() + ")" + Source() + "\nGROUP BY " + Day() +
               " ORDER BY " + Day();
    }
};

//! The parts in the order of the reconciliation's columns: the journal
//! lines in lei that credit no class-7 account, the class-7 lines of
//! documents in lei the journal leaves out, the same two in a foreign
//! currency (none for a firm without EXPORT), and the class-7 credit turnover.
constexpr std::array<BridgePart, 5> kBridgeParts = {{
    {"iesiri", "ies_det",
     "(i.tip IS NULL OR i.tip NOT IN ('A', 'R', 'n'))\n"
     "   AND (i.tvai = 1 OR d.tva_art <> 0 OR d.cont IS NULL\n"
     "        OR (d.cont <> '461.SGR' AND (d.denumire IS NULL OR UPPER(d.denumire) NOT CONTAINING 'BACSIS')))\n"
     "   AND d.cont NOT STARTING WITH '7'"},
    {"iesiri", "ies_det", "i.tip IN ('A', 'R', 'n') AND d.cont STARTING WITH '7'"},
    {"export", "export_det", "i.tip NOT IN ('A', 'X', 'n', 'W') AND d.cont NOT STARTING WITH '7'"},
    {"export", "export_det", "i.tip IN ('A', 'X', 'n', 'W') AND d.cont STARTING WITH '7'"},
    {"registru", nullptr, "r.id_cont_c STARTING WITH '7'\n   AND r.id_cont_d <> '' AND r.id_cont_c <> ''"},
}};

//! The parts of EXPORT and EXPORT_DET.
constexpr bool FromExport(std::size_t part) { return part == 2 || part == 3; }

//! The ledger's side of the journal's reconciliation over one period, in
//! the five columns of kBridgeParts (0 for the parts of EXPORT without it).
std::string LedgerBridgeSql(bool with_export) {
    std::string sql = "SELECT";
    for (std::size_t part = 0; part < kBridgeParts.size(); ++part) {
        sql += std::string(part == 0 ? "\n" : ",\n") +
               (FromExport(part) && !with_export ? std::string("0") : kBridgeParts[part].PeriodSum());
    }
    return sql + "\nFROM RDB$DATABASE";
}

const std::string kLedgerBridgeSql = LedgerBridgeSql(true);
const std::string kLedgerBridgeWithoutExportSql = LedgerBridgeSql(false);

data::DbParameters LaDela(std::chrono::year_month_day from, std::chrono::year_month_day to) {
    return {{"la", data::Midnight(to)}, {"dela", data::Midnight(from)}};
}

data::DbParameters DelaLa(std::chrono::year_month_day from, std::chrono::year_month_day to) {
    return {{"dela", data::Midnight(from)}, {"la", data::Midnight(to)}};
}

//! One part's sum of one day.
struct DaySum {
    common::Decimal amount;

    static std::string Encode(const DaySum& sum) {
        vat_journal::FieldWriter record;
        record(sum.amount);
        return record.Record();
    }
    static DaySum Decode(std::string_view record) {
        vat_journal::FieldReader fields(record);
        DaySum sum;
        fields(sum.amount);
        return sum;
    }
    static DaySum Map(const data::DbRow& row) { return {DbReaderExtensions::GetDecimalLoose(row, 1)}; }
};

const std::array<std::string, kBridgeParts.size()> kBridgeDailySql = [] {
    std::array<std::string, kBridgeParts.size()> sql;
    for (std::size_t part = 0; part < kBridgeParts.size(); ++part) sql[part] = kBridgeParts[part].DailySums();
    return sql;
}();

//! A run of several periods reads each part's daily sums over the run's
//! days once, and each period adds up its days: the same exact sums as the
//! period's own statement, which sums the same lines.
const std::array<vat_journal::DocumentStatement<DaySum>, kBridgeParts.size()> kBridgeDays = [] {
    constexpr std::array<const char*, kBridgeParts.size()> kKeys = {
        "jv punte linii", "jv punte avize", "jv punte linii export", "jv punte avize export", "jv punte clasa 7"};
    std::array<vat_journal::DocumentStatement<DaySum>, kBridgeParts.size()> statements;
    for (std::size_t part = 0; part < kBridgeParts.size(); ++part) {
        statements[part] = {.key = kKeys[part],
                            .period_sql = kBridgeDailySql[part],
                            .map = &DaySum::Map,
                            .run_sql = kBridgeDailySql[part],
                            .span_map = vat_journal::ByDay(&DaySum::Map, 0),
                            .parameters = &DelaLa};
    }
    return statements;
}();

using InvoiceStatement = vat_journal::DocumentStatement<Row>;
using ExemptStatement = vat_journal::DocumentStatement<FacturiVanzareRepository::ExemptDetail>;

//! Those under VAT on receipt come from before the period, the rest from its days.
const InvoiceStatement kJournal{"jv iesiri",
                                kJournalSql,
                                &FacturiVanzareRepository::MapInvoice,
                                kJournalSql,
                                [](const data::DbRow& row) {
                                    Row invoice = FacturiVanzareRepository::MapInvoice(row);
                                    const bool carried = invoice.is_tva_incasare;
                                    return vat_journal::Dated(std::move(invoice), carried);
                                },
                                &LaDela};

//! Only the period's days, none locked before it, whatever the VAT on receipt.
const InvoiceStatement kExportJournal{"jv export",
                                      kExportJournalSql,
                                      &FacturiVanzareRepository::MapInvoice,
                                      kExportJournalRunSql,
                                      [](const data::DbRow& row) {
                                          return vat_journal::Dated(
                                              FacturiVanzareRepository::MapInvoice(row), false,
                                              DbReaderExtensions::GetDateOrNull(row, kExportLockOrdinal));
                                      },
                                      &DelaLa};

const InvoiceStatement kReverseCharge{
    "jv taxare inversa",
    kReverseChargeSql,
    &FacturiVanzareRepository::MapReverseCharge,
    kReverseChargeSql,
    [](const data::DbRow& row) { return vat_journal::Dated(FacturiVanzareRepository::MapReverseCharge(row), false); },
    &DelaLa};

const InvoiceStatement kArt307ReverseCharge{"jv taxare inversa intrd",
                                            kArt307Sql,
                                            &FacturiVanzareRepository::MapArt307ReverseCharge,
                                            kArt307Sql,
                                            [](const data::DbRow& row) {
                                                return vat_journal::Dated(
                                                    FacturiVanzareRepository::MapArt307ReverseCharge(row), false);
                                            },
                                            &DelaLa};

const ExemptStatement kExempt{"jv iesiri scutiri",
                              kExemptSql,
                              &FacturiVanzareRepository::MapExemptDetail,
                              kExemptRunSql,
                              vat_journal::ByDay(&FacturiVanzareRepository::MapExemptDetail, kExemptDayOrdinal),
                              &LaDela};

const ExemptStatement kExportExempt{"jv export scutiri",
                                    kExportExemptSql,
                                    &FacturiVanzareRepository::MapExemptDetail,
                                    kExportExemptRunSql,
                                    vat_journal::ByDay(&FacturiVanzareRepository::MapExemptDetail, kExemptDayOrdinal),
                                    &DelaLa};

//! The exempt groups filed under their sales-journal codes, summed per
//! document and code.
FacturiVanzareRepository::ExemptCodeMap CodesOf(const std::vector<FacturiVanzareRepository::ExemptDetail>& details) {
    // Per document, the running base and VAT of each code; std::map keeps
    // the codes in ordinal order.
    std::map<std::int32_t, std::map<std::string, std::pair<Decimal, Decimal>>> sums;
    for (const FacturiVanzareRepository::ExemptDetail& detail : details) {
        if (detail.baza == 0 && detail.tva == 0) continue;
        const std::string code(
            SagaSalesVatCode::PutCodJv(detail.tvai, 0, Or(detail.tip_tert), Or(detail.tip), Or(detail.cont)));
        if (code.empty()) continue;
        auto& [baza, tva] = sums[detail.id][code];
        baza += detail.baza;
        tva += detail.tva;
    }
    FacturiVanzareRepository::ExemptCodeMap codes;
    for (const auto& [id, by_code] : sums) {
        std::vector<ExemptCodeSlice>& slices = codes[id];
        for (const auto& [code, amounts] : by_code) slices.push_back({code, amounts.first, amounts.second});
    }
    return codes;
}

//! The exempt codes of the period's `rows`: from the run's read of the
//! exempt groups when the cache slices the period, else the period's own.
FacturiVanzareRepository::ExemptCodeMap ExemptCodesOf(const ExemptStatement& statement,
                                                      connection::FbConnection& connection,
                                                      const models::FirmInfo& firm, const std::vector<Row>& rows,
                                                      std::chrono::year_month_day from, std::chrono::year_month_day to,
                                                      BalanceAggregateCache* cache, std::stop_token stop) {
    if (!vat_journal::SlicesPeriod(cache, from, to))
        return FacturiVanzareRepository::GetExemptCodeMap(connection, statement.period_sql,
                                                          statement.parameters(from, to), stop);
    // The groups attach to their document by id, and the rows come by day:
    // the groups from the first row's day on are all they can have.
    if (rows.empty()) return {};
    return CodesOf(vat_journal::RunGroups(statement, connection, firm, rows.front().invoice_date, to, *cache, stop));
}

void AttachExemptCodes(std::vector<Row>& rows, FacturiVanzareRepository::ExemptCodeMap& codes) {
    for (Row& row : rows) {
        const auto found = codes.find(row.invoice_id);
        if (found != codes.end()) row.exempt_by_code = std::move(found->second);
    }
}

Row MapReverseChargeCore(const data::DbRow& row, std::int32_t offset, bool round) {
    Decimal base = DbReaderExtensions::GetDecimalLoose(row, 7);
    Decimal vat = DbReaderExtensions::GetDecimalLoose(row, 8);
    if (round) {
        base = base.Round(2, common::RoundingMode::AwayFromZero);
        vat = vat.Round(2, common::RoundingMode::AwayFromZero);
    }
    const std::int32_t id = DbReaderExtensions::GetInt32Loose(row, 0);
    Row mapped;
    mapped.invoice_id = -(offset + id);
    mapped.source_document_id = id;
    mapped.invoice_number = ReadText(row, 1);
    mapped.invoice_date = row.GetDate(2);
    const std::optional<std::string> type = ReadText(row, 3);
    mapped.invoice_type = type ? common::Trim(*type) : std::string("T");
    mapped.customer_name = ReadText(row, 4);
    mapped.customer_cif = ReadText(row, 5);
    mapped.customer_county = ReadText(row, 6);
    mapped.total = mapped.net_base = mapped.baza_taxare_inversa = base;
    mapped.tva_taxare_inversa = vat;
    mapped.is_reverse_charge = true;
    return mapped;
}

}  // namespace

// ---- reads ---------------------------------------------------------------

std::vector<Row> FacturiVanzareRepository::Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                               std::chrono::year_month_day to, std::stop_token stop,
                                               connection::FirmConnectionScope* scope,
                                               BalanceAggregateCache* cache) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    std::vector<Row> rows = vat_journal::PeriodRows(kJournal, lease.Connection(), firm, from, to, cache, stop);
    const bool any_cash_vat = std::any_of(rows.begin(), rows.end(), [](const Row& row) { return row.is_tva_incasare; });
    // The payments are read on a connection of their own, from the provider
    // (and its pool) every read of the firm uses.
    const CashVatPayments payments =
        any_cash_vat ? CashVatPayments::Load(provider_, firm, from, to, JurnalPlatiTable::Iesiri, stop, nullptr, cache)
                     : CashVatPayments();
    ExemptCodeMap codes = ExemptCodesOf(kExempt, lease.Connection(), firm, rows, from, to, cache, stop);
    AttachExemptCodes(rows, codes);

    std::vector<Row> kept;
    kept.reserve(rows.size());
    for (Row& row : rows) {
        const bool in_period = vat_journal::IssuedIn(row.invoice_date, from, to);
        if (row.is_tva_incasare) {
            const CashVatGross paid = payments.Of(row.invoice_id);
            row.cash_vat_rate_splits = TvaIncasareCalculator::SplitByRate(
                BuildRateBuckets(row), row.exempt_base, paid.prior_gross, paid.in_period_gross, !in_period,
                vat_journal::IsTypeUOrH(row.invoice_type), vat_journal::kSplitTolerance);
            vat_journal::SetCashVatTotals(row, TvaIncasareCalculator::Aggregate(row.cash_vat_rate_splits));
            if (!in_period && row.cash_vat_rate_splits.empty()) continue;
        }
        kept.push_back(std::move(row));
    }
    return kept;
}

std::vector<Row> FacturiVanzareRepository::GetExportInvoices(const models::FirmInfo& firm,
                                                             std::chrono::year_month_day from,
                                                             std::chrono::year_month_day to, std::stop_token stop,
                                                             connection::FirmConnectionScope* scope,
                                                             BalanceAggregateCache* cache) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    if (!OptionalTables::Read(lease.Connection(), scope, stop).Has(OptionalTable::Export)) return {};
    std::vector<Row> rows = vat_journal::PeriodRows(kExportJournal, lease.Connection(), firm, from, to, cache, stop);
    ExemptCodeMap codes = ExemptCodesOf(kExportExempt, lease.Connection(), firm, rows, from, to, cache, stop);
    AttachExemptCodes(rows, codes);
    return rows;
}

std::vector<Row> FacturiVanzareRepository::GetReverseChargeSelfInvoices(
    const models::FirmInfo& firm, std::chrono::year_month_day from, std::chrono::year_month_day to,
    std::stop_token stop, connection::FirmConnectionScope* scope, BalanceAggregateCache* cache) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    return vat_journal::PeriodRows(kReverseCharge, lease.Connection(), firm, from, to, cache, stop);
}

std::vector<Row> FacturiVanzareRepository::GetArt307ReverseChargeSelfInvoices(
    const models::FirmInfo& firm, std::chrono::year_month_day from, std::chrono::year_month_day to,
    std::stop_token stop, connection::FirmConnectionScope* scope, BalanceAggregateCache* cache) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    if (!OptionalTables::Read(lease.Connection(), scope, stop).Has(OptionalTable::Intrd)) return {};
    return vat_journal::PeriodRows(kArt307ReverseCharge, lease.Connection(), firm, from, to, cache, stop);
}

FacturiVanzareRepository::LedgerBridgeParts FacturiVanzareRepository::GetLedgerBridgeParts(
    const models::FirmInfo& firm, std::chrono::year_month_day from, std::chrono::year_month_day to,
    std::stop_token stop, connection::FirmConnectionScope* scope, BalanceAggregateCache* cache) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    const bool with_export = OptionalTables::Read(lease.Connection(), scope, stop).Has(OptionalTable::Export);
    if (vat_journal::SlicesPeriod(cache, from, to)) {
        std::array<common::Decimal, kBridgeParts.size()> sums{};
        for (std::size_t part = 0; part < kBridgeParts.size(); ++part) {
            if (FromExport(part) && !with_export) continue;
            for (const DaySum& day :
                 vat_journal::RunGroups(kBridgeDays[part], lease.Connection(), firm, from, to, *cache, stop)) {
                sums[part] = sums[part] + day.amount;
            }
        }
        return LedgerBridgeParts{sums[0] + sums[2], sums[1] + sums[3], sums[4]};
    }
    const std::vector<LedgerBridgeParts> parts = data::DbReader::Query(
        lease.Connection(), with_export ? kLedgerBridgeSql : kLedgerBridgeWithoutExportSql,
        [](const data::DbRow& row) {
            const auto column = [&row](int ordinal) { return DbReaderExtensions::GetDecimalLoose(row, ordinal); };
            return LedgerBridgeParts{column(0) + column(2), column(1) + column(3), column(4)};
        },
        DelaLa(from, to), stop);
    return parts.empty() ? LedgerBridgeParts{} : parts.front();
}

std::vector<Row> FacturiVanzareRepository::GetIssued(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                                     std::chrono::year_month_day to, std::stop_token stop,
                                                     connection::FirmConnectionScope* scope) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    return data::DbReader::Query(lease.Connection(), kIssuedSql, &MapInvoice, LaDela(from, to), stop);
}

std::vector<Row> FacturiVanzareRepository::GetExportIssued(const models::FirmInfo& firm,
                                                           std::chrono::year_month_day from,
                                                           std::chrono::year_month_day to, std::stop_token stop,
                                                           connection::FirmConnectionScope* scope) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    if (!OptionalTables::Read(lease.Connection(), scope, stop).Has(OptionalTable::Export)) return {};
    return data::DbReader::Query(lease.Connection(), kExportIssuedSql, &MapInvoice, DelaLa(from, to), stop);
}

// ---- steps ---------------------------------------------------------------

FacturiVanzareRepository::ExemptCodeMap FacturiVanzareRepository::GetExemptCodeMap(connection::FbConnection& connection,
                                                                                   std::string_view sql,
                                                                                   const data::DbParameters& parameters,
                                                                                   std::stop_token stop) {
    return CodesOf(data::DbReader::Query(connection, sql, &MapExemptDetail, parameters, stop));
}

// ---- mappers -------------------------------------------------------------

Row FacturiVanzareRepository::MapInvoice(const data::DbRow& row) {
    const auto money = [&row](int ordinal) { return DbReaderExtensions::GetDecimalLoose(row, ordinal); };
    Row mapped;
    mapped.invoice_id = mapped.source_document_id = DbReaderExtensions::GetInt32Loose(row, 0);
    mapped.invoice_number = ReadText(row, 1);
    mapped.invoice_date = row.GetDate(2);
    mapped.due_date = DbReaderExtensions::GetDateOrNull(row, 3);
    mapped.invoice_type = ReadText(row, 4);
    mapped.customer_name = ReadText(row, 5);
    mapped.customer_cif = ReadText(row, 6);
    mapped.customer_county = ReadText(row, 7);
    mapped.total = money(8);
    mapped.net_base = money(9);
    mapped.vat_amount = money(10);
    int ordinal = 11;
    for (const Row::RateMembers& members : Row::kRates) {
        mapped.*members.net_base = money(ordinal++);
        mapped.*members.vat = money(ordinal++);
    }
    mapped.exempt_base = money(21);
    mapped.is_tva_incasare = DbReaderExtensions::GetInt32Loose(row, 22) == 1;
    mapped.discount_base = money(23);
    return mapped;
}

Row FacturiVanzareRepository::MapReverseCharge(const data::DbRow& row) { return MapReverseChargeCore(row, 0, false); }

Row FacturiVanzareRepository::MapArt307ReverseCharge(const data::DbRow& row) {
    return MapReverseChargeCore(row, kArt307IdOffset, true);
}

FacturiVanzareRepository::ExemptDetail FacturiVanzareRepository::MapExemptDetail(const data::DbRow& row) {
    return {DbReaderExtensions::GetInt32Loose(row, 0),
            DbReaderExtensions::GetInt32Loose(row, 1),
            ReadText(row, 2),
            ReadText(row, 3),
            ReadText(row, 4),
            DbReaderExtensions::GetDecimalLoose(row, 5),
            DbReaderExtensions::GetDecimalLoose(row, 6)};
}

namespace {

constexpr auto kExemptDetailFields = [](auto& detail, auto& field) {
    field(detail.id);
    field(detail.tvai);
    field(detail.tip);
    field(detail.tip_tert);
    field(detail.cont);
    field(detail.baza);
    field(detail.tva);
};

}  // namespace

std::string FacturiVanzareRepository::ExemptDetail::Encode(const ExemptDetail& detail) {
    return vat_journal::EncodeFields(detail, kExemptDetailFields);
}

FacturiVanzareRepository::ExemptDetail FacturiVanzareRepository::ExemptDetail::Decode(std::string_view record) {
    return vat_journal::DecodeFields<ExemptDetail>(record, kExemptDetailFields);
}

std::vector<TvaIncasareCalculator::RateBucket> FacturiVanzareRepository::BuildRateBuckets(const Row& row) {
    std::vector<TvaIncasareCalculator::RateBucket> buckets;
    buckets.reserve(Row::kRates.size());
    for (const Row::RateMembers& members : Row::kRates) {
        const Decimal& base = row.*members.net_base;
        const Decimal& vat = row.*members.vat;
        if (base == 0 && vat == 0) continue;
        buckets.push_back({members.rate, base, vat, std::nullopt});
    }
    return buckets;
}

}  // namespace tallyvane::repositories
