/*
 * Runs the three ledger statements, for journal lines, account pairs and monthly note counts, over
 * a span of days and maps their rows by column position. Each public read takes a connection lease
 * first and binds the span through the same helper. Read differs in handing rows to a sink: either
 * straight from the statement or, when a cache covers the period, sliced out of lines loaded once
 * for the cache's wider span.
 */
#include "core/repositories/ledger/registru_jurnal_repository.h"

#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/models/firm_info.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "core/repositories/ledger/span_lines_query.h"

namespace tallyvane::repositories {

using data::DbReaderExtensions;

namespace {

//! Null stays none; anything else exactly as stored.
std::optional<std::string> StoredText(const data::DbRow& row, int ordinal) {
    // No trimming here, so a fixed-width account keeps its padding and a blank one stays distinct
    // from null.
    if (row.IsDBNull(ordinal)) return std::nullopt;
    return row.GetString(ordinal);
}

// The statements compare with >= and <=, so equal bounds select that one day. Both bounds are
// midnights, which suits ledger dates that carry no time of day. The names d1 and d2 are shared by
// the three statements.
data::DbParameters Span(std::chrono::year_month_day from, std::chrono::year_month_day to) {
    return {{"d1", data::Midnight(from)}, {"d2", data::Midnight(to)}};
}

}  // namespace

std::vector<RegistruJurnalRow> RegistruJurnalRepository::Get(const models::FirmInfo& firm,
                                                             std::chrono::year_month_day from,
                                                             std::chrono::year_month_day to, std::stop_token stop,
                                                             connection::FirmConnectionScope* scope) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    return data::DbReader::Query(lease.Connection(), kJurnalSql, &MapJurnal, Span(from, to), stop);
}

void RegistruJurnalRepository::Read(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                    std::chrono::year_month_day to,
                                    const std::function<void(RegistruJurnalRow&&)>& sink, std::stop_token stop,
                                    connection::FirmConnectionScope* scope, BalanceAggregateCache* cache) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    // Without a cache, or when it does not slice this period, the statement below runs for the
    // period alone.
    if (cache != nullptr && cache->SlicesLines(from, to)) {
        // The key holds the firm and a statement name but no dates, because what is stored is the
        // cache's whole span. Another statement or row type needs a name of its own, or it would
        // meet these records.
        const auto lines = cache->GetOrLoadSpanLines(
            {.firm = firm.IdentityKey(), .statement = "registru jurnal"},
            [&] {
                // Binds the cache's span, not from and to. In a run over January to March, a call
                // for February loads the three months, and February is cut out below. Span() is
                // dereferenced on the strength of the SlicesLines check above.
                return ReadSpanRecords<RegistruJurnalRow>(lease.Connection(), kJurnalSql, &MapJurnal,
                                                          Span(cache->Span()->from, cache->Span()->to), stop);
            },
            stop);
        SpanRows<RegistruJurnalRow>::ForEach(*lines, std::chrono::sys_days(from), std::chrono::sys_days(to), sink,
                                             stop);
        // Going on would run the statement as well and hand the sink the same lines twice.
        return;
    }
    // The lambda captures nothing, so the sink reaches it through the context pointer. Each row is
    // mapped and passed on as a temporary, which the sink may move from.
    const auto take = [](void* context, const data::DbRow& row) {
        (*static_cast<const std::function<void(RegistruJurnalRow &&)>*>(context))(MapJurnal(row));
    };
    // The const_cast is there because the context is a plain void pointer; the lambda casts it
    // back to const, so the sink is not modified through it. The sink is the caller's and has to
    // live until Execute returns.
    data::DbReader::Execute(lease.Connection(), kJurnalSql, Span(from, to), stop, take,
                            const_cast<std::function<void(RegistruJurnalRow &&)>*>(&sink), false);
}

std::vector<AccountPairTurnover> RegistruJurnalRepository::GetSintetic(const models::FirmInfo& firm,
                                                                       std::chrono::year_month_day from,
                                                                       std::chrono::year_month_day to,
                                                                       std::stop_token stop,
                                                                       connection::FirmConnectionScope* scope) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    return data::DbReader::Query(lease.Connection(), kSinteticSql, &MapPair, Span(from, to), stop);
}

std::vector<NoteCountMonth> RegistruJurnalRepository::GetNoteCounts(const models::FirmInfo& firm,
                                                                    std::chrono::year_month_day from,
                                                                    std::chrono::year_month_day to,
                                                                    std::stop_token stop,
                                                                    connection::FirmConnectionScope* scope) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    return data::DbReader::Query(lease.Connection(), kNoteCountSql, &MapNoteCount, Span(from, to), stop);
}

// Debit and credit are computed by the statement, so a side with a short account is already 0
// here. The ordinals follow the column order of kJurnalSql.
RegistruJurnalRow RegistruJurnalRepository::MapJurnal(const data::DbRow& row) {
    return RegistruJurnalRow{.document_number = StoredText(row, 0),
                             .date = row.GetDateTime(1),
                             .description = StoredText(row, 2),
                             .debit_account = StoredText(row, 3),
                             .credit_account = StoredText(row, 4),
                             .debit = DbReaderExtensions::GetDecimalLoose(row, 5),
                             .credit = DbReaderExtensions::GetDecimalLoose(row, 6),
                             .entry_type = StoredText(row, 7)};
}

// Accounts lose their padding here, unlike in MapJurnal. The statement has already left out null
// and blank accounts, so neither side needs an optional.
AccountPairTurnover RegistruJurnalRepository::MapPair(const data::DbRow& row) {
    return AccountPairTurnover{.debit_account = DbReaderExtensions::GetStringTrimmed(row, 0),
                               .credit_account = DbReaderExtensions::GetStringTrimmed(row, 1),
                               .amount = DbReaderExtensions::GetDecimalLoose(row, 2)};
}

// Firebird gives EXTRACT as a small integer and COUNT as a wider one; the loose reader brings the
// four columns to one type.
NoteCountMonth RegistruJurnalRepository::MapNoteCount(const data::DbRow& row) {
    return NoteCountMonth{.year = DbReaderExtensions::GetInt32Loose(row, 0),
                          .month = DbReaderExtensions::GetInt32Loose(row, 1),
                          .notes = DbReaderExtensions::GetInt32Loose(row, 2),
                          .lines = DbReaderExtensions::GetInt32Loose(row, 3)};
}

}  // namespace tallyvane::repositories
