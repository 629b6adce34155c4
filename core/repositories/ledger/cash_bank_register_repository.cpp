/*
 * Builds a treasury account's register by turning ledger postings into lines that carry a running
 * balance. Get takes one of two paths: direct queries for the opening balance and the period's
 * postings, or, with a cache that slices the period, a replay of records loaded for the whole run.
 * Both paths feed RegisterLines one posting at a time, and it splits each amount through
 * ClassifyMovement. Postings have to arrive in date order, because a line's number and balances
 * depend on the line before it.
 */
#include "core/repositories/ledger/cash_bank_register_repository.h"

#include "core/common/record_codec.h"
#include "core/common/text.h"
#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/models/firm_info.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "core/repositories/ledger/span_lines_query.h"

namespace tallyvane::repositories {

using common::Decimal;
using data::DbReaderExtensions;

namespace {

std::optional<std::string> TextOrNull(const data::DbRow& row, int ordinal) {
    if (row.IsDBNull(ordinal)) return std::nullopt;
    return row.GetString(ordinal);
}

// Null stays null, so a posting with a missing side cannot match an account by accident.
std::optional<std::string> Trimmed(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return common::Trim(*text);
}

}  // namespace

CashBankRegisterRepository::RegisterResult CashBankRegisterRepository::Get(
    const models::FirmInfo& firm, std::string_view account, std::chrono::year_month_day from,
    std::chrono::year_month_day to, std::stop_token stop, connection::FirmConnectionScope* scope,
    BalanceAggregateCache* cache) const {
    const std::string code = common::Trim(account);
    const data::DbDateTime first = data::Midnight(from);
    const data::DbDateTime last = data::Midnight(to);
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    if (cache != nullptr && cache->SlicesLines(from, to)) {
        // The key holds both the firm and the trimmed account, which keeps the records of
        // different registers in one cache apart.
        const auto lines = cache->GetOrLoadSpanLines(
            {.firm = firm.IdentityKey(), .statement = "registru " + code},
            [&] {
                const data::DbDateTime run_first = data::Midnight(cache->Span()->from);
                // The statement covers the run's full span and not just this period, so the same
                // records can serve the run's other periods.
                SpanRecords records = ReadSpanRecords<RawRow>(
                    lease.Connection(), kSpanJournalSql, &MapSpanRaw,
                    {{"cont", code}, {"dela", run_first}, {"la", data::Midnight(cache->Span()->to)}}, stop);
                // The balance before the run travels with the records as their preface; a later
                // period reads it back from there instead of summing the ledger again.
                common::RecordWriter before;
                before.Amount(GetOpeningBalance(lease.Connection(), code, run_first, stop));
                records.SetPreface(before.Record());
                return records;
            },
            stop);
        // The balance before the period is the one before the run moved by
        // the run's postings before the period.
        Decimal opening = common::RecordReader(lines->Preface()).Amount();
        // The days come in order, so the period's first posting comes after
        // every one before the period and the opening balance is whole by then.
        std::optional<RegisterLines> period;
        // Reading starts at the run's first day, not the period's, because the earlier postings
        // are needed to carry the opening balance forward.
        SpanRows<RawRow>::ForEach(
            *lines, std::chrono::sys_days(cache->Span()->from), std::chrono::sys_days(to),
            [&](RawRow&& posting) {
                if (posting.date >= first) {
                    if (!period) {
                        // The lines copy the opening balance at this point, so creating them any
                        // earlier would start the running balance too low or too high.
                        period.emplace(code, opening,
                                       lines->CountOf(std::chrono::sys_days(from), std::chrono::sys_days(to)));
                    }
                    period->Add(posting);
                    return;
                }
                // These flags come from the database's own comparison, the same one the opening
                // balance sums use, and not from ClassifyMovement. With 1000 before the run, 300
                // debited and 100 credited in January, February opens at 1200. A posting with the
                // account on both sides changes nothing.
                if (posting.debits_account) opening += posting.amount;
                if (posting.credits_account) opening -= posting.amount;
            },
            stop);
        // A period without postings never creates the lines; its opening balance is still
        // complete, since the replay has passed every earlier posting.
        return RegisterResult{.opening_balance = opening,
                              .rows = period ? std::move(*period).Take() : CashBankRowList()};
    }
    const Decimal opening = GetOpeningBalance(lease.Connection(), code, first, stop);
    const std::vector<RawRow> postings = GetJournal(lease.Connection(), code, first, last, stop);
    RegisterLines period(code, opening, postings.size());
    for (const RawRow& posting : postings) period.Add(posting);
    return RegisterResult{.opening_balance = opening, .rows = std::move(period).Take()};
}

// A posting with the account on both sides is counted in both sums and cancels out. An account
// without earlier postings gets 0, because the statements coalesce an empty sum.
Decimal CashBankRegisterRepository::GetOpeningBalance(connection::FbConnection& connection, const std::string& account,
                                                      const data::DbDateTime& from, std::stop_token stop) {
    const data::DbParameters parameters = {{"cont", account}, {"dela", from}};
    const Decimal debits = data::DbReader::QueryScalar<Decimal>(connection, kDebitsBeforeSql, parameters, stop);
    const Decimal credits = data::DbReader::QueryScalar<Decimal>(connection, kCreditsBeforeSql, parameters, stop);
    return debits - credits;
}

std::vector<CashBankRegisterRepository::RawRow> CashBankRegisterRepository::GetJournal(
    connection::FbConnection& connection, const std::string& account, const data::DbDateTime& from,
    const data::DbDateTime& to, std::stop_token stop) {
    return data::DbReader::Query(connection, kJournalSql, &MapRaw, {{"cont", account}, {"dela", from}, {"la", to}},
                                 stop);
}

CashBankRegisterRepository::Movement CashBankRegisterRepository::ClassifyMovement(
    const std::optional<std::string>& debit_account, const std::optional<std::string>& credit_account,
    const Decimal& amount, std::string_view register_account) {
    const std::string account = common::Trim(register_account);
    const std::optional<std::string> debit = Trimmed(debit_account);
    const std::optional<std::string> credit = Trimmed(credit_account);
    // The whole code has to match: 5311.01 is not 5311, and a null side equals no account.
    const bool debited = debit == account;
    const bool credited = credit == account;
    if (debited && credited) return Movement{.counterpart = account, .inflow = amount, .outflow = amount};
    if (debited) return Movement{.counterpart = credit, .inflow = amount, .outflow = Decimal()};
    if (credited) return Movement{.counterpart = debit, .inflow = Decimal(), .outflow = amount};
    return Movement{};
}

// Ordinals follow the column order shared by kJournalSql and the first nine columns of
// kSpanJournalSql; a column moved in either statement has to move here too.
CashBankRegisterRepository::RawRow CashBankRegisterRepository::MapRaw(const data::DbRow& row) {
    RawRow raw;
    raw.document_number = TextOrNull(row, 0);
    raw.date = row.GetDateTime(1);
    raw.description = TextOrNull(row, 2);
    raw.debit_account = TextOrNull(row, 3);
    raw.credit_account = TextOrNull(row, 4);
    raw.amount = DbReaderExtensions::GetDecimalLoose(row, 5);
    raw.currency_amount = DbReaderExtensions::GetDecimalOrNull(row, 6);
    raw.exchange_rate = DbReaderExtensions::GetDecimalOrNull(row, 7);
    if (!row.IsDBNull(8)) raw.currency = DbReaderExtensions::GetStringTrimmed(row, 8);
    return raw;
}

// Needs the two extra side columns that only kSpanJournalSql selects, so it cannot map rows of
// kJournalSql.
CashBankRegisterRepository::RawRow CashBankRegisterRepository::MapSpanRaw(const data::DbRow& row) {
    RawRow raw = MapRaw(row);
    raw.debits_account = DbReaderExtensions::GetInt32Loose(row, 9) != 0;
    raw.credits_account = DbReaderExtensions::GetInt32Loose(row, 10) != 0;
    return raw;
}

// Fields carry no names, so Decode has to read them in exactly this order and with matching types.
// The last integer packs the two sides as bits: 1 for debit, 2 for credit, 3 for both.
std::string CashBankRegisterRepository::RawRow::Encode(const RawRow& row) {
    common::RecordWriter record;
    record.Text(row.document_number)
        .Int(row.date.time_since_epoch().count())
        .Text(row.description)
        .Text(row.debit_account)
        .Text(row.credit_account)
        .Amount(row.amount)
        .Amount(row.currency_amount)
        .Amount(row.exchange_rate)
        .Text(row.currency)
        .Int((row.debits_account ? 1 : 0) | (row.credits_account ? 2 : 0));
    return record.Record();
}

CashBankRegisterRepository::RawRow CashBankRegisterRepository::RawRow::Decode(std::string_view record) {
    common::RecordReader fields(record);
    RawRow row;
    row.document_number = fields.Text();
    // The stored count is taken as microseconds, so it has to match the tick of DbDateTime that
    // Encode writes.
    row.date = data::DbDateTime(std::chrono::microseconds(fields.Int()));
    row.description = fields.Text();
    row.debit_account = fields.Text();
    row.credit_account = fields.Text();
    row.amount = fields.Amount();
    row.currency_amount = fields.OptionalAmount();
    row.exchange_rate = fields.OptionalAmount();
    row.currency = fields.Text();
    const std::int64_t sides = fields.Int();
    row.debits_account = (sides & 1) != 0;
    row.credits_account = (sides & 2) != 0;
    return row;
}

CashBankRegisterRepository::RegisterLines::RegisterLines(std::string_view account, const Decimal& opening_balance,
                                                         std::size_t postings)
    : account_(account), running_(opening_balance) {
    rows_.Reserve(postings);
}

// Every posting handed in becomes a line, even one that ClassifyMovement finds on neither side;
// such a line has zero inflow and outflow and leaves the balance unchanged.
void CashBankRegisterRepository::RegisterLines::Add(const RawRow& posting) {
    const Movement movement = ClassifyMovement(posting.debit_account, posting.credit_account, posting.amount, account_);
    CashBankRow row;
    const auto day = std::chrono::floor<std::chrono::days>(posting.date);
    // Only the previous line's day is remembered, so numbering relies on date order: days 1, 1, 5
    // give numbers 1, 2, 1.
    row.line_number = !rows_.empty() && last_day_ == day ? last_line_ + 1 : 1;
    last_day_ = day;
    last_line_ = row.line_number;
    row.document_number = posting.document_number;
    row.date = posting.date;
    row.description = posting.description;
    row.counterpart_account = movement.counterpart;
    row.inflow = movement.inflow;
    row.outflow = movement.outflow;
    // The old balance has to be stored before running_ moves on. From 1200, an inflow of 300 gives
    // a line opening at 1200 and closing at 1500, where the next line opens.
    row.opening_balance = running_;
    row.closing_balance = running_ + movement.inflow - movement.outflow;
    running_ = row.closing_balance;
    if (CashBankRow::IsCurrencyLeg(posting.currency_amount, posting.exchange_rate)) {
        row.currency_amount = posting.currency_amount;
        row.exchange_rate = posting.exchange_rate;
        // A blank code leaves the currency unset while the amount and rate are kept.
        const std::string currency = common::Trim(posting.currency.value_or(""));
        if (!currency.empty()) row.currency = currency;
    }
    rows_.Add(row);
}

}  // namespace tallyvane::repositories
