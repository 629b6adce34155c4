#include "core/repositories/tax/jurnal_cumparari_repository.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "core/common/text.h"
#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/repositories/operations/one_partner_per_code.h"
#include "core/repositories/operations/optional_tables.h"
#include "core/repositories/tax/cash_vat_payments.h"
#include "core/repositories/tax/saga_purchase_vat_code.h"
#include "core/repositories/tax/saga_standard_vat_rate.h"
#include "core/repositories/tax/vat_journal_rules.h"
#include "core/repositories/tax/vat_journal_span.h"
#include "core/repositories/tax/vat_registration_repository.h"

namespace tallyvane::repositories {

using common::Decimal;
using data::DbReaderExtensions;
using Row = JurnalCumparariRow;
using vat_journal::Or;
using vat_journal::ReadRate;
using vat_journal::ReadText;

namespace {

// Every text below is built once from program constants; nothing read from
// outside reaches a statement but through its named parameters.

//! A supplier record per code, so that a code several records share still
//! reads each document once.
std::string OneSupplierPerCode() { return OnePartnerPerCode("JOIN", "furnizori", "f", "i"); }

//! What the three statements over purchases in lei share: the documents,
//! their lines and their supplier, and which of them the journal keeps.
//! Documents of type "n"/"N" and "A" never; an invoice under VAT on receipt
//! up to the period's end whatever its date, any other from its first day.
const std::string kPurchaseFrom =
    "FROM intrari i\n"
    "JOIN intr_det d ON d.id_intrare = i.id_intrare\n" +
    OneSupplierPerCode() +
    "WHERE i.data <= @la AND (i.data >= @dela OR i.tvai = 1)\n"
    "  AND (i.d_lock IS NULL OR i.d_lock >= @dlock)\n"
    "  AND (i.tip IS NULL OR (UPPER(i.tip) <> 'N' AND i.tip <> 'A'))\n"
    "  AND i.validat = 'V'\n"
    "  AND (f.tip_imp IS NULL OR TRIM(f.tip_imp) = '')\n"
    "  AND (d.tva_art > 0 OR i.tvai = 1 OR d.cont IS NULL OR (d.cont <> '461.SGR' AND d.cont <> '2678'))\n"
    "  AND (d.cont IS NULL OR d.cont NOT STARTING WITH '8')\n";

//! Base, deductible and non-deductible VAT of one rate: "I" lines deduct
//! nothing, "N50" lines half.
std::string RateColumns(std::int32_t rate) {
    return fmt::format(
        "       SUM(CASE WHEN d.tva_art = {0} THEN d.valoare ELSE 0 END),\n"
        "       SUM(CASE WHEN d.tva_art = {0} AND d.tip_ded = 'I' THEN 0 "
        "WHEN d.tva_art = {0} AND d.tip_ded = 'N50' THEN d.tva_ded * 0.5 "
        "WHEN d.tva_art = {0} THEN d.tva_ded ELSE 0 END),\n"
        "       SUM(CASE WHEN d.tva_art = {0} AND d.tip_ded = 'I' THEN d.tva_ded "
        "WHEN d.tva_art = {0} AND d.tip_ded = 'N50' THEN d.tva_ded * 0.5 ELSE 0 END),\n",
        rate);
}

//! With `lock`, the document's lock date after the columns MapRow reads,
//! for a read over a run's days.
std::string MainSql(bool lock) {
    std::string sql =
        "SELECT i.tip, i.id_intrare, i.nr_intrare, i.data, i.data_doc, i.denumire, f.cod_fiscal,\n"
        "       COALESCE(SUM(d.valoare), 0), COALESCE(SUM(d.tva_ded), 0), COALESCE(SUM(d.valoare + d.tva_ded), 0),\n";
    for (const Row::RateMembers& members : Row::kRates) sql += RateColumns(members.rate);
    sql +=
        "       SUM(CASE WHEN d.tva_art = 0 THEN d.valoare ELSE 0 END),\n"
        "       i.tvai,\n"
        "       MAX(d.tip_ded),\n"
        "       SUM(CASE WHEN d.tip_ded = 'I' THEN d.valoare WHEN d.tip_ded = 'N50' THEN d.valoare * 0.5 ELSE 0 "
        "END),\n";
    for (const Row::RateMembers& members : Row::kRates)
        sql += fmt::format("       SUM(CASE WHEN d.tva_art = {} THEN 1 ELSE 0 END),\n", members.rate);
    sql +=
        "       SUM(CASE WHEN d.tva_art = 0 THEN 1 ELSE 0 END),\n"
        "       SUM(CASE WHEN d.tva_art = 0 THEN d.tva_ded ELSE 0 END)";
    sql += lock ? ",\n       i.d_lock\n" : "\n";
    sql += kPurchaseFrom +
           "GROUP BY i.tip, i.id_intrare, i.nr_intrare, i.data, i.data_doc, i.denumire, f.cod_fiscal, i.tvai" +
           (lock ? ", i.d_lock" : "") +
           "\n"
           "ORDER BY i.data, i.id_intrare";
    return sql;
}

const std::string kMainSql = MainSql(false);
const std::string kMainRunSql = MainSql(true);
//! Where the run's reads of purchases in lei, in a currency and associated
//! find the lock date.
constexpr int kMainLockOrdinal = 36;
constexpr int kIntraLockOrdinal = 14;
constexpr int kAsociereLockOrdinal = 13;

//! Groups of the lines of the invoices `which` picks among those the
//! journal keeps: `columns` and the base and VAT of each group by `group`,
//! by invoice and within one in the order `order` gives. With `by_day`, for
//! a read over a run's days, each group's invoice day after what its map
//! reads, and the groups by that day first: an invoice's keep their order.
std::string GroupSql(const std::string& columns, const std::string& which, const std::string& group,
                     const std::string& order, bool by_day) {
    const std::string day = by_day ? ", i.data" : "";
    return "SELECT " + columns + ",\n       COALESCE(SUM(d.valoare), 0) AS Baza, COALESCE(SUM(d.tva_ded), 0) AS Tva" +
           day + "\n" + kPurchaseFrom + which + "GROUP BY " + group + day + "\nORDER BY " + (by_day ? "i.data, " : "") +
           "i.id_intrare, " + order;
}

//! Invoices not under VAT on receipt of suppliers with a partner kind: the
//! ones Saga files under column codes.
std::string CodeSliceSql(bool by_day) {
    return GroupSql("i.id_intrare, f.tip_tert, i.tip, i.tvai, d.tva_art, d.cont",
                    "  AND (i.tvai IS NULL OR i.tvai <> 1) AND f.tip_tert IS NOT NULL AND TRIM(f.tip_tert) <> ''\n",
                    "i.id_intrare, f.tip_tert, i.tip, i.tvai, d.tva_art, d.cont", "d.tva_art DESC, d.cont", by_day);
}

//! Every other invoice: by rate and deductibility code.
std::string DeductibilitySliceSql(bool by_day) {
    return GroupSql("i.id_intrare, d.tva_art, d.tip_ded",
                    "  AND (i.tvai = 1 OR f.tip_tert IS NULL OR TRIM(f.tip_tert) = '')\n",
                    "i.id_intrare, d.tva_art, d.tip_ded", "d.tva_art DESC, d.tip_ded", by_day);
}

const std::string kCodeSliceSql = CodeSliceSql(false);
const std::string kCodeSliceRunSql = CodeSliceSql(true);
const std::string kDeductibilitySliceSql = DeductibilitySliceSql(false);
const std::string kDeductibilitySliceRunSql = DeductibilitySliceSql(true);
//! Where the run's reads of the groups find the invoice's day.
constexpr int kCodeSliceDayOrdinal = 8;
constexpr int kDeductibilitySliceDayOrdinal = 5;

//! A foreign-currency line's base in lei: worked back from its VAT for a
//! supplier from outside the EU, else its currency value at the VAT rate of
//! exchange plus the excise.
constexpr const char* kCurrencyLineBase =
    "IIF(f.tip_tert = 'E' AND d.tva_p <> 0, ROUND(d.tva * 100 / d.tva_p, 2), "
    "d.val_val * i.curs_tva + COALESCE(d.accize, 0))";

//! With `lock`, the document's lock date after the columns MapIntraSlice
//! reads, for a read over a run's days.
std::string IntraSql(bool lock) {
    return "SELECT i.id_intrare, i.nr_intrare, i.data, i.data_doc, i.denumire, f.cod_fiscal, f.tip_tert, i.tip, "
           "i.tvai,\n"
           "       d.tva_p, d.cont, SUM(" +
           std::string(kCurrencyLineBase) + "), SUM(d.tva), i.curs" + (lock ? ", i.d_lock" : "") +
           "\n"
           "FROM intrd i\n"
           "JOIN intrd_det d ON d.id_intrare = i.id_intrare\n" +
           OneSupplierPerCode() +
           "WHERE i.data <= @la AND (i.data >= @dela OR i.tvai = 1)\n"
           "  AND (i.d_lock IS NULL OR i.d_lock >= @dlock)\n"
           "  AND i.validat = 'V'\n"
           "  AND (i.tip IS NULL OR (i.tip <> 'A' AND i.tip <> 'n'))\n"
           "  AND (d.cont IS NULL OR d.cont NOT STARTING WITH '8')\n"
           "  AND (d.tva_p > 0 OR i.tvai = 1 OR d.cont IS NULL OR (d.cont <> '461.SGR' AND d.cont <> '2678'))\n"
           "GROUP BY i.id_intrare, i.nr_intrare, i.data, i.data_doc, i.denumire, f.cod_fiscal, f.tip_tert, i.tip, "
           "i.tvai,\n"
           "         d.tva_p, d.cont, i.curs" +
           (lock ? ", i.d_lock" : "") +
           "\n"
           "ORDER BY i.data, i.id_intrare, d.tva_p DESC, d.cont";
}

const std::string kIntraSql = IntraSql(false);
const std::string kIntraRunSql = IntraSql(true);

//! The associated invoices with the account of the invoice each goes with:
//! its first line's among the currency purchases (when the firm keeps them),
//! else among those in lei, else 623. With `lock`, the document's lock date
//! after the columns MapAsociereSlice reads, for a read over a run's days.
std::string AsociereSql(bool currency_purchases, bool lock) {
    const std::string currency_account =
        currency_purchases
            ? "(SELECT FIRST 1 x.cont FROM intrd_det x WHERE x.id_intrare = i.id_fact ORDER BY x.rdb$db_key),\n"
              "                "
            : "";
    return "SELECT i.id_intrare, i.nr_intrare, i.data, i.data_doc, f.denumire, f.cod_fiscal, f.tip_tert, i.tip,\n"
           "       i.tvai, i.total, i.tva, i.curs,\n"
           "       COALESCE(" +
           currency_account +
           "(SELECT FIRST 1 y.cont FROM intr_det y WHERE y.id_intrare = i.id_fact ORDER BY y.rdb$db_key), '623')" +
           (lock ? ", i.d_lock" : "") +
           "\n"
           "FROM intrari_asoc i\n" +
           OneSupplierPerCode() +
           "WHERE i.data <= @la AND (i.data >= @dela OR i.tvai = 1)\n"
           "  AND (i.d_lock IS NULL OR i.d_lock >= @dlock)\n"
           "  AND i.validat = 'V'\n"
           "  AND (i.tip IS NULL OR i.tip <> 'n')\n"
           "  AND (f.tip_tert IS NULL OR f.tip_tert <> 'E' OR i.tip = 'E' OR i.tip = 'T')\n"
           "ORDER BY i.data, i.id_intrare";
}

const std::string kAsociereSql = AsociereSql(true, false);
const std::string kAsociereWithoutIntrdSql = AsociereSql(false, false);
const std::string kAsociereRunSql = AsociereSql(true, true);
const std::string kAsociereWithoutIntrdRunSql = AsociereSql(false, true);

//! The three parameters every purchase statement takes.
data::DbParameters Parameters(std::chrono::year_month_day from, std::chrono::year_month_day to) {
    return {{"la", data::Midnight(to)}, {"dela", data::Midnight(from)}, {"dlock", data::Midnight(from)}};
}

using InvoiceStatement = vat_journal::DocumentStatement<Row>;
using CodeSliceStatement = vat_journal::DocumentStatement<JurnalCumparariRepository::SupplierCodeSlice>;
using DeductibilitySliceStatement =
    vat_journal::DocumentStatement<JurnalCumparariRepository::SupplierDeductibilitySlice>;
using IntraStatement = vat_journal::DocumentStatement<JurnalCumparariRepository::IntraSlice>;
using AsociereStatement = vat_journal::DocumentStatement<JurnalCumparariRepository::AsociereSlice>;

//! An invoice under VAT on receipt comes into the periods after its day;
//! none comes into one that starts after its lock date.
const InvoiceStatement kInvoices{"jc intrari",
                                 kMainSql,
                                 &JurnalCumparariRepository::MapRow,
                                 kMainRunSql,
                                 [](const data::DbRow& row) {
                                     Row invoice = JurnalCumparariRepository::MapRow(row);
                                     const bool cash_vat = invoice.is_tva_incasare;
                                     return vat_journal::Dated(
                                         std::move(invoice), cash_vat,
                                         DbReaderExtensions::GetDateOrNull(row, kMainLockOrdinal));
                                 },
                                 &Parameters};

const CodeSliceStatement kCodeSlices{"jc coduri",
                                     kCodeSliceSql,
                                     &JurnalCumparariRepository::MapCodeSlice,
                                     kCodeSliceRunSql,
                                     vat_journal::ByDay(&JurnalCumparariRepository::MapCodeSlice, kCodeSliceDayOrdinal),
                                     &Parameters};

const DeductibilitySliceStatement kDeductibilitySlices{
    "jc deductibilitate",
    kDeductibilitySliceSql,
    &JurnalCumparariRepository::MapDeductibilitySlice,
    kDeductibilitySliceRunSql,
    vat_journal::ByDay(&JurnalCumparariRepository::MapDeductibilitySlice, kDeductibilitySliceDayOrdinal),
    &Parameters};

//! A document in a currency or an associated one of a run's read: `map`
//! reads it, the statement its lock date at `lock_ordinal`. One under VAT
//! on receipt comes into the periods after its day.
template <class Slice, Slice (*map)(const data::DbRow&), int lock_ordinal>
vat_journal::SpanRow<Slice> DatedSlice(const data::DbRow& row) {
    Slice slice = map(row);
    const bool cash_vat = slice.tvai == 1;
    return vat_journal::Dated(std::move(slice), cash_vat, DbReaderExtensions::GetDateOrNull(row, lock_ordinal));
}

const IntraStatement kIntra{
    "jc intrd",
    kIntraSql,
    &JurnalCumparariRepository::MapIntraSlice,
    kIntraRunSql,
    &DatedSlice<JurnalCumparariRepository::IntraSlice, &JurnalCumparariRepository::MapIntraSlice, kIntraLockOrdinal>,
    &Parameters};

AsociereStatement AsociereOf(bool currency_purchases) {
    return {currency_purchases ? "jc asociere" : "jc asociere fara intrd",
            currency_purchases ? kAsociereSql : kAsociereWithoutIntrdSql,
            &JurnalCumparariRepository::MapAsociereSlice,
            currency_purchases ? kAsociereRunSql : kAsociereWithoutIntrdRunSql,
            &DatedSlice<JurnalCumparariRepository::AsociereSlice, &JurnalCumparariRepository::MapAsociereSlice,
                        kAsociereLockOrdinal>,
            &Parameters};
}

const AsociereStatement kAsociere = AsociereOf(true);
const AsociereStatement kAsociereWithoutIntrd = AsociereOf(false);

//! Splits each row under VAT on receipt by what was paid on it (times its
//! exchange rate) and keeps the rows that still show something: any row
//! issued in the period, and one issued earlier while a split remains.
template <class CursOf>
std::vector<Row> SplitAndKeep(std::vector<Row>& rows, const CashVatPayments& payments, std::chrono::year_month_day from,
                              std::chrono::year_month_day to, CursOf&& curs_of) {
    std::vector<Row> kept;
    kept.reserve(rows.size());
    for (Row& row : rows) {
        const bool in_period = vat_journal::IssuedIn(row.invoice_date, from, to);
        Row split =
            JurnalCumparariRepository::ApplyTvaIncasareSplit(row, payments.Of(row.invoice_id), in_period, curs_of(row));
        if (split.is_tva_incasare && !in_period && split.cash_vat_rate_splits.empty()) continue;
        kept.push_back(std::move(split));
    }
    return kept;
}

bool AnyUnderVatOnReceipt(const std::vector<Row>& rows) {
    return std::any_of(rows.begin(), rows.end(), [](const Row& row) { return row.is_tva_incasare; });
}

}  // namespace

// ---- reads ---------------------------------------------------------------

std::vector<Row> JurnalCumparariRepository::Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                                std::chrono::year_month_day to, std::stop_token stop,
                                                connection::FirmConnectionScope* scope,
                                                BalanceAggregateCache* cache) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    std::vector<Row> rows = vat_journal::PeriodRows(kInvoices, lease.Connection(), firm, from, to, cache, stop);
    if (!vat_journal::SlicesPeriod(cache, from, to)) {
        const data::DbParameters parameters = Parameters(from, to);
        AttachOperationCodes(rows,
                             data::DbReader::Query(lease.Connection(), kCodeSliceSql, &MapCodeSlice, parameters, stop));
        AttachDeductibilitySlices(rows, data::DbReader::Query(lease.Connection(), kDeductibilitySliceSql,
                                                              &MapDeductibilitySlice, parameters, stop));
    } else if (!rows.empty()) {
        // The groups attach to their invoice by id, and the rows come by
        // day: the groups from the first row's day on are all they can have.
        const std::chrono::year_month_day first = rows.front().invoice_date;
        AttachOperationCodes(rows,
                             vat_journal::RunGroups(kCodeSlices, lease.Connection(), firm, first, to, *cache, stop));
        AttachDeductibilitySlices(
            rows, vat_journal::RunGroups(kDeductibilitySlices, lease.Connection(), firm, first, to, *cache, stop));
    }
    // The payments are read on a connection of their own, from the provider
    // (and its pool) every read of the firm uses.
    const CashVatPayments payments =
        AnyUnderVatOnReceipt(rows)
            ? CashVatPayments::Load(provider_, firm, from, to, JurnalPlatiTable::Intrari, stop, nullptr, cache)
            : CashVatPayments();
    return SplitAndKeep(rows, payments, from, to, [](const Row&) { return Decimal(1); });
}

std::vector<Row> JurnalCumparariRepository::GetIntraCommunity(const models::FirmInfo& firm,
                                                              std::chrono::year_month_day from,
                                                              std::chrono::year_month_day to, std::stop_token stop,
                                                              connection::FirmConnectionScope* scope,
                                                              BalanceAggregateCache* cache) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    if (!OptionalTables::Read(lease.Connection(), scope, stop).Has(OptionalTable::Intrd)) return {};
    const std::vector<IntraSlice> slices =
        vat_journal::PeriodRows(kIntra, lease.Connection(), firm, from, to, cache, stop);
    std::vector<Row> rows = GroupIntraCommunity(slices);
    if (!AnyUnderVatOnReceipt(rows)) return rows;

    const CashVatPayments payments =
        CashVatPayments::Load(provider_, firm, from, to, JurnalPlatiTable::Intrd, stop, scope, cache);
    std::unordered_map<std::int32_t, Decimal> curs;
    for (const IntraSlice& slice : slices) curs.insert_or_assign(slice.invoice_id, slice.curs);
    return SplitAndKeep(rows, payments, from, to, [&curs](const Row& row) {
        const auto found = curs.find(row.invoice_id);
        return found == curs.end() ? Decimal() : found->second;
    });
}

std::vector<Row> JurnalCumparariRepository::GetAsociere(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                                        std::chrono::year_month_day to, std::stop_token stop,
                                                        connection::FirmConnectionScope* scope,
                                                        BalanceAggregateCache* cache) const {
    std::vector<AsociereSlice> slices;
    {
        const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
        const OptionalTables tables = OptionalTables::Read(lease.Connection(), scope, stop);
        if (!tables.Has(OptionalTable::IntrariAsoc)) return {};
        slices = vat_journal::PeriodRows(tables.Has(OptionalTable::Intrd) ? kAsociere : kAsociereWithoutIntrd,
                                         lease.Connection(), firm, from, to, cache, stop);
    }
    if (slices.empty()) return {};

    // The standard rate of each VAT day, asked once per day: none on a day
    // the firm was not registered for VAT.
    const VatRegistrationRepository registrations(provider_);
    std::map<std::chrono::year_month_day, std::int32_t> rate_on;
    std::vector<Row> rows;
    rows.reserve(slices.size());
    std::unordered_map<std::int32_t, Decimal> curs;
    for (const AsociereSlice& slice : slices) {
        const std::chrono::year_month_day day = slice.document_date.value_or(slice.invoice_date);
        auto found = rate_on.find(day);
        if (found == rate_on.end()) {
            const bool payer = VatRegistrationRepository::IsVatPayer(registrations.Get(firm, day, stop, scope));
            found = rate_on.emplace(day, payer ? SagaStandardVatRate::RateAt(day) : 0).first;
        }
        rows.push_back(BuildAsociereRow(slice, found->second));
        curs.insert_or_assign(slice.invoice_id, slice.curs);
    }
    if (!AnyUnderVatOnReceipt(rows)) return rows;

    const CashVatPayments payments =
        CashVatPayments::Load(provider_, firm, from, to, JurnalPlatiTable::IntrariAsoc, stop, scope, cache);
    return SplitAndKeep(rows, payments, from, to, [&curs](const Row& row) { return curs.at(row.invoice_id); });
}

// ---- mappers -------------------------------------------------------------

Row JurnalCumparariRepository::MapRow(const data::DbRow& row) {
    const auto money = [&row](int ordinal) { return DbReaderExtensions::GetDecimalLoose(row, ordinal); };
    const auto count = [&row](int ordinal) { return DbReaderExtensions::GetInt32Loose(row, ordinal); };
    Row mapped;
    mapped.invoice_type = ReadText(row, 0);
    mapped.invoice_id = count(1);
    mapped.invoice_number = ReadText(row, 2);
    mapped.invoice_date = row.GetDate(3);
    mapped.partner_document_date = DbReaderExtensions::GetDateOrNull(row, 4);
    mapped.partner_name = ReadText(row, 5);
    mapped.cif = ReadText(row, 6);
    mapped.net_base = money(7);
    mapped.vat_amount = money(8);
    mapped.total = money(9);
    int ordinal = 10;
    for (const Row::RateMembers& members : Row::kRates) {
        mapped.*members.net_base = money(ordinal++);
        mapped.*members.vat_deductible = money(ordinal++);
        mapped.*members.vat_non_deductible = money(ordinal++);
    }
    mapped.exempt_base = money(25);
    mapped.is_tva_incasare = count(26) == 1;
    mapped.tip_ded = row.IsDBNull(27) ? std::nullopt : std::optional(row.GetString(27));
    mapped.non_deductible_base = money(28);
    ordinal = 29;
    for (const Row::RateMembers& members : Row::kRates) mapped.*members.lines = count(ordinal++);
    mapped.lines0 = count(34);
    mapped.exempt_vat = money(35);
    return mapped;
}

JurnalCumparariRepository::SupplierCodeSlice JurnalCumparariRepository::MapCodeSlice(const data::DbRow& row) {
    return {DbReaderExtensions::GetInt32Loose(row, 0),
            ReadText(row, 1),
            ReadText(row, 2),
            DbReaderExtensions::GetInt32Loose(row, 3),
            ReadRate(row, 4),
            ReadText(row, 5),
            DbReaderExtensions::GetDecimalLoose(row, 6),
            DbReaderExtensions::GetDecimalLoose(row, 7)};
}

JurnalCumparariRepository::SupplierDeductibilitySlice JurnalCumparariRepository::MapDeductibilitySlice(
    const data::DbRow& row) {
    return {DbReaderExtensions::GetInt32Loose(row, 0), ReadRate(row, 1), ReadText(row, 2),
            DbReaderExtensions::GetDecimalLoose(row, 3), DbReaderExtensions::GetDecimalLoose(row, 4)};
}

JurnalCumparariRepository::IntraSlice JurnalCumparariRepository::MapIntraSlice(const data::DbRow& row) {
    return {DbReaderExtensions::GetInt32Loose(row, 0),
            ReadText(row, 1),
            row.GetDate(2),
            DbReaderExtensions::GetDateOrNull(row, 3),
            ReadText(row, 4),
            ReadText(row, 5),
            ReadText(row, 6),
            ReadText(row, 7),
            DbReaderExtensions::GetInt32Loose(row, 8),
            ReadRate(row, 9),
            ReadText(row, 10),
            DbReaderExtensions::GetDecimalLoose(row, 11),
            DbReaderExtensions::GetDecimalLoose(row, 12),
            NormaliseCurs(DbReaderExtensions::GetDecimalLoose(row, 13))};
}

JurnalCumparariRepository::AsociereSlice JurnalCumparariRepository::MapAsociereSlice(const data::DbRow& row) {
    return {DbReaderExtensions::GetInt32Loose(row, 0),
            ReadText(row, 1),
            row.GetDate(2),
            DbReaderExtensions::GetDateOrNull(row, 3),
            ReadText(row, 4),
            ReadText(row, 5),
            ReadText(row, 6),
            ReadText(row, 7),
            DbReaderExtensions::GetInt32Loose(row, 8),
            DbReaderExtensions::GetDecimalLoose(row, 9),
            DbReaderExtensions::GetDecimalLoose(row, 10),
            NormaliseCurs(DbReaderExtensions::GetDecimalLoose(row, 11)),
            ReadText(row, 12)};
}

// ---- records ---------------------------------------------------------------

namespace {

constexpr auto kCodeSliceFields = [](auto& slice, auto& field) {
    field(slice.invoice_id);
    field(slice.tip_tert);
    field(slice.tip);
    field(slice.tvai);
    field(slice.rate);
    field(slice.cont);
    field(slice.baza);
    field(slice.tva);
};

constexpr auto kDeductibilitySliceFields = [](auto& slice, auto& field) {
    field(slice.invoice_id);
    field(slice.rate);
    field(slice.tip_ded);
    field(slice.baza);
    field(slice.tva);
};

//! What an invoice in a currency and an associated one both hold, in order.
constexpr auto kDocumentFields = [](auto& slice, auto& field) {
    field(slice.invoice_id);
    field(slice.invoice_number);
    field(slice.invoice_date);
    field(slice.document_date);
    field(slice.partner_name);
    field(slice.cif);
    field(slice.tip_tert);
    field(slice.tip);
    field(slice.tvai);
};

constexpr auto kIntraSliceFields = [](auto& slice, auto& field) {
    kDocumentFields(slice, field);
    field(slice.rate);
    field(slice.cont);
    field(slice.baza);
    field(slice.tva);
    field(slice.curs);
};

constexpr auto kAsociereSliceFields = [](auto& slice, auto& field) {
    kDocumentFields(slice, field);
    field(slice.total);
    field(slice.tva);
    field(slice.curs);
    field(slice.cont);
};

}  // namespace

std::string JurnalCumparariRepository::SupplierCodeSlice::Encode(const SupplierCodeSlice& slice) {
    return vat_journal::EncodeFields(slice, kCodeSliceFields);
}

JurnalCumparariRepository::SupplierCodeSlice JurnalCumparariRepository::SupplierCodeSlice::Decode(
    std::string_view record) {
    return vat_journal::DecodeFields<SupplierCodeSlice>(record, kCodeSliceFields);
}

std::string JurnalCumparariRepository::SupplierDeductibilitySlice::Encode(const SupplierDeductibilitySlice& slice) {
    return vat_journal::EncodeFields(slice, kDeductibilitySliceFields);
}

JurnalCumparariRepository::SupplierDeductibilitySlice JurnalCumparariRepository::SupplierDeductibilitySlice::Decode(
    std::string_view record) {
    return vat_journal::DecodeFields<SupplierDeductibilitySlice>(record, kDeductibilitySliceFields);
}

std::string JurnalCumparariRepository::IntraSlice::Encode(const IntraSlice& slice) {
    return vat_journal::EncodeFields(slice, kIntraSliceFields);
}

JurnalCumparariRepository::IntraSlice JurnalCumparariRepository::IntraSlice::Decode(std::string_view record) {
    return vat_journal::DecodeFields<IntraSlice>(record, kIntraSliceFields);
}

std::string JurnalCumparariRepository::AsociereSlice::Encode(const AsociereSlice& slice) {
    return vat_journal::EncodeFields(slice, kAsociereSliceFields);
}

JurnalCumparariRepository::AsociereSlice JurnalCumparariRepository::AsociereSlice::Decode(std::string_view record) {
    return vat_journal::DecodeFields<AsociereSlice>(record, kAsociereSliceFields);
}

// ---- steps ---------------------------------------------------------------

Decimal JurnalCumparariRepository::NormaliseCurs(const Decimal& curs) { return curs.Sign() <= 0 ? Decimal(1) : curs; }

std::vector<Row>& JurnalCumparariRepository::AttachOperationCodes(std::vector<Row>& rows,
                                                                  std::span<const SupplierCodeSlice> slices) {
    if (slices.empty()) return rows;
    std::unordered_map<std::int32_t, std::vector<PurchaseCodeSlice>> by_invoice;
    for (const SupplierCodeSlice& slice : slices) {
        const std::string code(
            SagaPurchaseVatCode::PutCodJc(slice.tvai, slice.rate, Or(slice.tip_tert), Or(slice.tip), Or(slice.cont)));
        std::vector<PurchaseCodeSlice>& codes = by_invoice[slice.invoice_id];
        const auto same = std::find_if(codes.begin(), codes.end(),
                                       [&code](const PurchaseCodeSlice& seen) { return seen.code == code; });
        if (same == codes.end()) {
            codes.push_back({code, slice.rate, slice.baza, slice.tva});
        } else {
            same->baza += slice.baza;
            same->tva += slice.tva;
        }
    }
    for (Row& row : rows) {
        const auto found = by_invoice.find(row.invoice_id);
        if (found == by_invoice.end()) continue;
        row.operation_by_code = found->second;
        std::stable_sort(row.operation_by_code.begin(), row.operation_by_code.end(),
                         [](const PurchaseCodeSlice& a, const PurchaseCodeSlice& b) { return a.tva > b.tva; });
    }
    return rows;
}

std::vector<Row>& JurnalCumparariRepository::AttachDeductibilitySlices(
    std::vector<Row>& rows, std::span<const SupplierDeductibilitySlice> slices) {
    if (slices.empty()) return rows;
    std::unordered_map<std::int32_t, std::vector<PurchaseDeductibilitySlice>> by_invoice;
    for (const SupplierDeductibilitySlice& slice : slices) {
        by_invoice[slice.invoice_id].push_back(
            {slice.rate, slice.tip_ded ? common::Trim(*slice.tip_ded) : std::string(), slice.baza, slice.tva});
    }
    for (Row& row : rows) {
        const auto found = by_invoice.find(row.invoice_id);
        if (found != by_invoice.end()) row.deductibility_slices = found->second;
    }
    return rows;
}

JurnalCumparariRepository::IntraAggregate::IntraAggregate(const IntraSlice& first, std::string code) {
    header_.is_intra_community = true;
    header_.is_tva_incasare = first.tvai == 1;
    header_.operation_code = std::move(code);
    header_.invoice_id = first.invoice_id;
    header_.invoice_number = first.invoice_number;
    header_.invoice_date = first.invoice_date;
    header_.partner_document_date = first.document_date;
    header_.partner_name = first.partner_name;
    header_.cif = first.cif;
}

void JurnalCumparariRepository::IntraAggregate::Add(std::int32_t rate, const Decimal& baza, const Decimal& tva) {
    vat_ += tva;
    for (std::size_t i = 0; i < Row::kRates.size(); ++i) {
        if (Row::kRates[i].rate != rate) continue;
        base_by_rate_[i] += baza;
        vat_by_rate_[i] += tva;
        return;
    }
    (rate == 0 ? base0_ : base_other_) += baza;
}

Row JurnalCumparariRepository::IntraAggregate::Build() const {
    const auto round = [](const Decimal& amount) { return amount.Round(2, common::RoundingMode::AwayFromZero); };
    Row row = header_;
    Decimal net_base = round(base0_) + round(base_other_);
    for (std::size_t i = 0; i < Row::kRates.size(); ++i) {
        row.*Row::kRates[i].net_base = round(base_by_rate_[i]);
        row.*Row::kRates[i].vat_deductible = round(vat_by_rate_[i]);
        net_base += row.*Row::kRates[i].net_base;
    }
    row.exempt_base = round(base0_);
    row.net_base = net_base;
    row.vat_amount = round(vat_);
    row.total = row.net_base + row.vat_amount;
    return row;
}

std::vector<Row> JurnalCumparariRepository::GroupIntraCommunity(std::span<const IntraSlice> slices) {
    std::vector<IntraAggregate> groups;
    std::map<std::pair<std::string, std::int32_t>, std::size_t> index;
    for (const IntraSlice& slice : slices) {
        std::string code(
            SagaPurchaseVatCode::PutCodJc(slice.tvai, slice.rate, Or(slice.tip_tert), Or(slice.tip), Or(slice.cont)));
        auto [found, added] = index.try_emplace({code, slice.invoice_id}, groups.size());
        if (added) groups.emplace_back(slice, std::move(code));
        groups[found->second].Add(slice.rate, slice.baza, slice.tva);
    }
    std::vector<Row> rows;
    rows.reserve(groups.size());
    for (const IntraAggregate& group : groups) rows.push_back(group.Build());
    return rows;
}

Row JurnalCumparariRepository::BuildAsociereRow(const AsociereSlice& slice, std::int32_t rate) {
    const std::int32_t effective = slice.tva == 0 ? 0 : rate;
    const Decimal base = slice.total - slice.tva;
    Row row;
    row.invoice_type = slice.tip;
    row.is_tva_incasare = slice.tvai == 1;
    row.operation_code = std::string(
        SagaPurchaseVatCode::PutCodJc(slice.tvai, effective, Or(slice.tip_tert), Or(slice.tip), Or(slice.cont)));
    row.invoice_id = slice.invoice_id;
    row.invoice_number = slice.invoice_number;
    row.invoice_date = slice.invoice_date;
    row.partner_document_date = slice.document_date;
    row.partner_name = slice.partner_name;
    row.cif = slice.cif;
    row.net_base = base;
    row.vat_amount = slice.tva;
    row.total = slice.total;
    if (effective == 0) {
        row.exempt_base = base;
        row.exempt_vat = slice.tva;
    } else if (const Row::RateMembers* members = Row::MembersOf(effective)) {
        row.*members->net_base = base;
        row.*members->vat_deductible = slice.tva;
    }
    return row;
}

std::vector<TvaIncasareCalculator::RateBucket> JurnalCumparariRepository::BuildRateBuckets(const Row& row) {
    std::vector<TvaIncasareCalculator::RateBucket> buckets;
    buckets.reserve(5);
    if (row.deductibility_slices.empty()) {
        for (const Row::RateMembers& members : Row::kRates) {
            const Decimal& base = row.*members.net_base;
            const Decimal vat = row.*members.vat_deductible + row.*members.vat_non_deductible;
            if (base == 0 && vat == 0) continue;
            buckets.push_back({members.rate, base, vat, row.tip_ded});
        }
        return buckets;
    }
    std::vector<const PurchaseDeductibilitySlice*> slices;
    for (const PurchaseDeductibilitySlice& slice : row.deductibility_slices) {
        if (Row::MembersOf(slice.rate) && (slice.baza != 0 || slice.tva != 0)) slices.push_back(&slice);
    }
    std::stable_sort(slices.begin(), slices.end(), [](const auto* a, const auto* b) {
        return a->rate != b->rate ? a->rate > b->rate : a->tva > b->tva;
    });
    for (const PurchaseDeductibilitySlice* slice : slices)
        buckets.push_back({slice->rate, slice->baza, slice->tva, slice->tip_ded});
    return buckets;
}

Row JurnalCumparariRepository::ApplyTvaIncasareSplit(const Row& row, const CashVatGross& paid, bool issued_in_period,
                                                     const Decimal& curs) {
    if (!row.is_tva_incasare) {
        Row full = row;
        vat_journal::SetCashVatTotals(full, TvaIncasareCalculator::FullyExigibil());
        return full;
    }
    const std::vector<TvaIncasareCalculator::RateBucket> buckets = BuildRateBuckets(row);
    std::vector<CashVatRateSplit> splits = TvaIncasareCalculator::SplitByRate(
        buckets, row.exempt_base, paid.prior_gross * curs, paid.in_period_gross * curs, !issued_in_period,
        vat_journal::IsTypeUOrH(row.invoice_type), vat_journal::kSplitTolerance);

    Row result = row;
    if (!issued_in_period) {
        // The groups of an earlier invoice with nothing left to show go, and
        // so does its rate-0 group.
        std::vector<std::int32_t> suspended;
        for (const TvaIncasareCalculator::RateBucket& bucket : buckets) {
            const bool split = std::any_of(splits.begin(), splits.end(),
                                           [&bucket](const CashVatRateSplit& s) { return s.rate == bucket.rate; });
            if (!split && std::find(suspended.begin(), suspended.end(), bucket.rate) == suspended.end())
                suspended.push_back(bucket.rate);
        }
        if (!suspended.empty() || row.exempt_base != 0 || row.lines0 != 0)
            result = row.WithSuspendedRateGroupsRemoved(suspended);
    }
    vat_journal::SetCashVatTotals(result, TvaIncasareCalculator::Aggregate(splits));
    result.cash_vat_rate_splits = std::move(splits);
    return result;
}

}  // namespace tallyvane::repositories
