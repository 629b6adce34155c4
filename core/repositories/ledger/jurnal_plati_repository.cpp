#include "core/repositories/ledger/jurnal_plati_repository.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/common/record_codec.h"
#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/models/firm_info.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "core/repositories/ledger/span_records.h"
#include "core/repositories/operations/optional_tables.h"

namespace tallyvane::repositories {

using data::DbReaderExtensions;
using data::DbRow;

namespace {

// What counts as paid, and when: the settlements of every document table,
// lei and currency notes together. A settlement whose note is an instrument
// (the id_cec of a NOTE_CECURI row) counts at the latest posting of the note
// that cashed or paid it; when several notes did, the latest one alone, so
// that the settlement counts once. A note that draws up an instrument
// (debits 413, credits 403 or 405) and was never registered as one is no
// payment. Settlements and postings from 2013 on.
//
// Each of these is read by a statement of its own, in one pass over its
// table, and they are put together here: joined in one statement, Firebird
// computes the instruments' latest postings and the unregistered notes
// again for every settlement, which costs the firm's whole ledger many
// times over for one period.

//! The settlements of the invoices of one document table: {0} takes the
//! table's join, by which only its invoices are kept.
constexpr std::string_view kSettlementsTemplate =
    "SELECT n.id_nota, n.id_factura, n.data, n.suma FROM note_facturi n\n"
    "{0}n.id_factura\n"
    "WHERE n.data >= DATE '2013-01-01'\n"
    "UNION ALL\n"
    "SELECT v.id_nota, v.id_factura, v.data, v.suma FROM note_facturi_val v\n"
    "{0}v.id_factura\n"
    "WHERE v.data >= DATE '2013-01-01'";

//! Each note that cashed or paid an instrument, with the day of its latest posting.
constexpr const char* kInstrumentPaymentsSql =
    "SELECT c.id_cec, c.id_nota, MAX(r.data)\n"
    "FROM note_cecuri c JOIN registru r ON r.id_nota = c.id_nota\n"
    "WHERE r.data >= DATE '2013-01-01'\n"
    "GROUP BY c.id_cec, c.id_nota";

//! The notes registered as instruments.
constexpr const char* kInstrumentsSql = "SELECT DISTINCT c.id_cec FROM note_cecuri c";

//! The notes that draw up an instrument.
constexpr const char* kDrawingNotesSql =
    "SELECT DISTINCT r.id_nota FROM registru r\n"
    "WHERE r.data >= DATE '2013-01-01'\n"
    "  AND (r.id_cont_d STARTING WITH '413' OR r.id_cont_c STARTING WITH '403' OR r.id_cont_c STARTING WITH "
    "'405')";

//! The template with the join in place of its placeholders. Only the joins
//! below, program constants, ever reach it.
std::string WithJoin(std::string_view join) {
    std::string text(kSettlementsTemplate);
    for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + join.size()))
        text.replace(at, 3, join);
    return text;
}

const std::string& Sql(JurnalPlatiTable table) {
    static const std::string intrari = WithJoin("JOIN intrari h ON h.id_intrare = ");
    static const std::string iesiri = WithJoin("JOIN iesiri h ON h.id_iesire = ");
    static const std::string intrd = WithJoin("JOIN intrd h ON h.id_intrare = ");
    static const std::string intrari_asoc = WithJoin("JOIN intrari_asoc h ON h.id_intrare = ");
    switch (table) {
        case JurnalPlatiTable::Iesiri: return iesiri;
        case JurnalPlatiTable::Intrd: return intrd;
        case JurnalPlatiTable::IntrariAsoc: return intrari_asoc;
        case JurnalPlatiTable::Intrari: break;
    }
    return intrari;
}

std::optional<std::int32_t> Int32OrNull(const DbRow& row, int ordinal) {
    if (row.IsDBNull(ordinal)) return std::nullopt;
    return DbReaderExtensions::GetInt32Loose(row, ordinal);
}

//! A settlement as its note records it.
struct NoteSettlement {
    std::optional<std::int32_t> note;
    std::int32_t invoice = 0;
    std::optional<std::chrono::year_month_day> date;
    common::Decimal amount;
};

NoteSettlement MapNoteSettlement(const DbRow& row) {
    return {Int32OrNull(row, 0), DbReaderExtensions::GetInt32Loose(row, 1), DbReaderExtensions::GetDateOrNull(row, 2),
            DbReaderExtensions::GetDecimalLoose(row, 3)};
}

//! The note that paid an instrument last, and the day it counts at.
struct InstrumentPayment {
    std::chrono::year_month_day date;
    std::int32_t note = 0;
};

//! Every settlement with the day it counts at, those that are no payment left out.
std::vector<JurnalPlatiRepository::Settlement> Settlements(connection::FbConnection& connection, JurnalPlatiTable table,
                                                           std::stop_token stop) {
    const std::vector<NoteSettlement> notes =
        data::DbReader::Query(connection, Sql(table), &MapNoteSettlement, {}, stop);
    if (notes.empty()) return {};

    std::unordered_map<std::int32_t, InstrumentPayment> latest;  // by instrument
    data::DbReader::Query(
        connection, kInstrumentPaymentsSql,
        [&latest](const DbRow& row) {
            if (row.IsDBNull(0) || row.IsDBNull(2)) return 0;
            const InstrumentPayment payment{row.GetDate(2), DbReaderExtensions::GetInt32Loose(row, 1)};
            const auto [found, added] = latest.try_emplace(DbReaderExtensions::GetInt32Loose(row, 0), payment);
            if (!added && (std::chrono::sys_days(payment.date) > std::chrono::sys_days(found->second.date) ||
                           (payment.date == found->second.date && payment.note > found->second.note)))
                found->second = payment;
            return 0;
        },
        {}, stop);
    std::unordered_set<std::int32_t> instruments;
    data::DbReader::Query(
        connection, kInstrumentsSql,
        [&instruments](const DbRow& row) {
            if (!row.IsDBNull(0)) instruments.insert(DbReaderExtensions::GetInt32Loose(row, 0));
            return 0;
        },
        {}, stop);
    std::unordered_set<std::int32_t> unregistered;  // notes drawing up an instrument never registered as one
    data::DbReader::Query(
        connection, kDrawingNotesSql,
        [&](const DbRow& row) {
            if (row.IsDBNull(0)) return 0;
            const std::int32_t note = DbReaderExtensions::GetInt32Loose(row, 0);
            if (!instruments.contains(note)) unregistered.insert(note);
            return 0;
        },
        {}, stop);

    std::vector<JurnalPlatiRepository::Settlement> settlements;
    settlements.reserve(notes.size());
    for (const NoteSettlement& settlement : notes) {
        const auto paid = settlement.note ? latest.find(*settlement.note) : latest.end();
        const std::optional<std::int32_t> note = paid != latest.end() ? paid->second.note : settlement.note;
        const std::optional<std::chrono::year_month_day> date =
            paid != latest.end() ? std::optional(paid->second.date) : settlement.date;
        if ((note && unregistered.contains(*note)) || !date) continue;
        settlements.push_back({settlement.invoice, *date, settlement.amount});
    }
    return settlements;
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

//! The statement key of a table's settlements in the firm's cache.
const char* CacheKey(JurnalPlatiTable table) {
    switch (table) {
        case JurnalPlatiTable::Iesiri: return "plati iesiri";
        case JurnalPlatiTable::Intrd: return "plati intrd";
        case JurnalPlatiTable::IntrariAsoc: return "plati intrari_asoc";
        case JurnalPlatiTable::Intrari: break;
    }
    return "plati intrari";
}

//! The settlements filed by the day they count at: the day, the invoice and
//! the amount of each, in the order they were read within a day.
SpanRecords ByDay(std::vector<JurnalPlatiRepository::Settlement> settlements) {
    std::stable_sort(settlements.begin(), settlements.end(),
                     [](const auto& a, const auto& b) { return a.date < b.date; });
    SpanRecords records;
    for (const JurnalPlatiRepository::Settlement& settlement : settlements) {
        common::RecordWriter record;
        record.Int(std::chrono::sys_days(settlement.date).time_since_epoch().count())
            .Int(settlement.invoice)
            .Amount(settlement.amount);
        records.Append(std::chrono::sys_days(settlement.date), record.Record());
    }
    records.FinishAppending();
    return records;
}

}  // namespace

JurnalPlatiRepository::PaymentsByInvoice JurnalPlatiRepository::Load(const models::FirmInfo& firm,
                                                                     std::chrono::year_month_day from,
                                                                     std::chrono::year_month_day to,
                                                                     JurnalPlatiTable table, std::stop_token stop,
                                                                     connection::FirmConnectionScope* scope,
                                                                     BalanceAggregateCache* cache) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    const std::optional<OptionalTable> optional = OptionalTableOf(table);
    if (optional && !OptionalTables::Read(lease.Connection(), scope, stop).Has(*optional)) return {};
    PaymentsByInvoice payments;
    const auto add = [&payments, from](std::int32_t invoice, std::chrono::year_month_day date,
                                       const common::Decimal& amount) {
        Payments& paid = payments[invoice];
        (date < from ? paid.paid_before : paid.paid_in_period) += amount;
    };
    if (cache == nullptr || !cache->SlicesLines(from, to)) {
        for (const Settlement& settlement : Settlements(lease.Connection(), table, stop)) {
            if (!(to < settlement.date)) add(settlement.invoice, settlement.date, settlement.amount);
        }
        return payments;
    }
    // What counts is settled up to the period's end, whenever the run ends:
    // the read holds every settlement, and each period takes those up to its end.
    const std::shared_ptr<const SpanRecords> records = cache->GetOrLoadSpanLines(
        {.firm = firm.IdentityKey(), .statement = CacheKey(table)},
        [&] { return ByDay(Settlements(lease.Connection(), table, stop)); }, stop);
    records->ForEach(
        std::chrono::sys_days::min(), std::chrono::sys_days(to),
        [&](std::string_view record) {
            common::RecordReader fields(record);
            const std::chrono::sys_days day{std::chrono::days(fields.Int())};
            const auto invoice = static_cast<std::int32_t>(fields.Int());
            add(invoice, std::chrono::year_month_day(day), fields.Amount());
        },
        stop);
    return payments;
}

}  // namespace tallyvane::repositories
