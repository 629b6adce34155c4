/*
 * Reads a firm's ledger and VAT answers up to a day over one connection and combines them into a
 * single result. Get runs the queries in a fixed order, because later steps depend on earlier
 * ones: the month-end answers set the VAT status, which decides whether the dated events are
 * believed and whether take-over entries are read. The event functions are static and work on a
 * plain list in any order, so they can be used without a database. Failures of the two stored
 * functions are absorbed; those of the other queries reach the caller.
 */
#include "core/repositories/tax/state_obligations_repository.h"

#include <algorithm>
#include <set>
#include <string_view>

#include <spdlog/spdlog.h>

#include "core/common/operation_canceled.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/data/db_row.h"
#include "core/models/firm_info.h"
#include "core/repositories/tax/read_or_default.h"
#include "core/repositories/tax/vat_registration_repository.h"

namespace tallyvane::repositories {

using data::DbReaderExtensions;
using std::chrono::year_month_day;

// The accounts of what is owed to the state: VAT payable, profit and micro
// tax, income tax, social contributions, the work-insurance contribution,
// other taxes, special funds and other debts to the state.
const char* const StateObligationsRepository::kPostingsSql =
    "SELECT TRIM(r.id_cont_d), TRIM(r.id_cont_c), EXTRACT(YEAR FROM r.data), EXTRACT(MONTH FROM r.data), "
    "SUM(r.suma)\n"
    "FROM registru r\n"
    "WHERE r.data <= @la AND r.id_cont_d <> '' AND r.id_cont_c <> ''\n"
    "AND (r.id_cont_d STARTING WITH '4423' OR r.id_cont_d STARTING WITH '441' OR r.id_cont_d STARTING WITH '444'\n"
    "OR r.id_cont_d STARTING WITH '4315' OR r.id_cont_d STARTING WITH '4316' OR r.id_cont_d STARTING WITH '436'\n"
    "OR r.id_cont_d STARTING WITH '446' OR r.id_cont_d STARTING WITH '447' OR r.id_cont_d STARTING WITH '4481'\n"
    "OR r.id_cont_c STARTING WITH '4423' OR r.id_cont_c STARTING WITH '441' OR r.id_cont_c STARTING WITH '444'\n"
    "OR r.id_cont_c STARTING WITH '4315' OR r.id_cont_c STARTING WITH '4316' OR r.id_cont_c STARTING WITH '436'\n"
    "OR r.id_cont_c STARTING WITH '446' OR r.id_cont_c STARTING WITH '447' OR r.id_cont_c STARTING WITH '4481')\n"
    "GROUP BY 1, 2, 3, 4";

// Five balances in one row, each debit less credit: 100 debited and 30 credited on 473 give 70.
// ReadBalances takes the columns by position, so the order here and there must change together.
// The filter '4428.T' is wider than the two sums it serves; an entry on another 4428.T account
// passes it but adds 0.
const char* const StateObligationsRepository::kBalancesSql =
    "SELECT\n"
    "SUM(CASE WHEN r.id_cont_d STARTING WITH '473' THEN r.suma ELSE 0 END)\n"
    "- SUM(CASE WHEN r.id_cont_c STARTING WITH '473' THEN r.suma ELSE 0 END),\n"
    "SUM(CASE WHEN r.id_cont_d STARTING WITH '4482' THEN r.suma ELSE 0 END)\n"
    "- SUM(CASE WHEN r.id_cont_c STARTING WITH '4482' THEN r.suma ELSE 0 END),\n"
    "SUM(CASE WHEN r.id_cont_d STARTING WITH '4424' THEN r.suma ELSE 0 END)\n"
    "- SUM(CASE WHEN r.id_cont_c STARTING WITH '4424' THEN r.suma ELSE 0 END),\n"
    "SUM(CASE WHEN r.id_cont_d STARTING WITH '4428.TI' THEN r.suma ELSE 0 END)\n"
    "- SUM(CASE WHEN r.id_cont_c STARTING WITH '4428.TI' THEN r.suma ELSE 0 END),\n"
    "SUM(CASE WHEN r.id_cont_d STARTING WITH '4428.TP' THEN r.suma ELSE 0 END)\n"
    "- SUM(CASE WHEN r.id_cont_c STARTING WITH '4428.TP' THEN r.suma ELSE 0 END)\n"
    "FROM registru r\n"
    "WHERE r.data <= @lab AND r.id_cont_d <> '' AND r.id_cont_c <> ''\n"
    "AND (r.id_cont_d STARTING WITH '473' OR r.id_cont_d STARTING WITH '4482' OR r.id_cont_d STARTING WITH '4424'\n"
    "OR r.id_cont_d STARTING WITH '4428.T' OR r.id_cont_c STARTING WITH '473' OR r.id_cont_c STARTING WITH '4482'\n"
    "OR r.id_cont_c STARTING WITH '4424' OR r.id_cont_c STARTING WITH '4428.T')";

namespace {

// These texts are compared whole and with their letter case, so they must stay exactly as the
// books store them. Only the fragment searches below ignore case.
constexpr std::string_view kLunara = "Inregistrare in scopuri de TVA lunara";
constexpr std::string_view kTrimestriala = "Inregistrare in scopuri de TVA trimestriala";
constexpr std::string_view kAnulare = "Anulare inregistrare in scopuri de TVA";
constexpr std::string_view kAplicaIncasare = "Aplica sistemul TVA la incasare";

// Ordinal, letter case ignored; the fragments looked for are plain ASCII.
bool ContainsIgnoringCase(std::string_view text, std::string_view fragment) {
    // Both sides are upper-cased, so callers may write a fragment in either case.
    return common::ToUpperInvariant(text).find(common::ToUpperInvariant(fragment)) != std::string::npos;
}

// Any registration or cancellation text, but none about VAT on receipt.
bool IsRegistrationEvent(std::string_view text) {
    // The fragment starts at the second letter, so it is found whatever the first one is, and it
    // also occurs inside the cancellation text. Callers that want registrations alone must exclude
    // "Anulare" themselves.
    return ContainsIgnoringCase(text, "nregistrare in") && !ContainsIgnoringCase(text, "incasare");
}

// What one event text says about the registration. The defaulted ordering is needed because
// VatSince collects meanings in a std::set.
struct Meaning {
    VatRegistration status;
    StateObligationsRepository::VatSinceKind kind;
    auto operator<=>(const Meaning&) const = default;
};

// Gives nothing for a text that IsRegistrationEvent accepts but that is none of the three known
// ones. VatSince relies on that to tell an unknown text from a known meaning.
std::optional<Meaning> MeaningOf(std::string_view text) {
    using Kind = StateObligationsRepository::VatSinceKind;
    const std::string trimmed = common::TrimEnd(text);
    if (trimmed == kTrimestriala) return Meaning{VatRegistration::Trimestrial, Kind::Registration};
    if (trimmed == kLunara) return Meaning{VatRegistration::Lunar, Kind::Registration};
    if (trimmed == kAnulare) return Meaning{VatRegistration::Neplatitor, Kind::Cancelled};
    return std::nullopt;
}

// Pads with zeros, so 5 March 2024 becomes 2024-03-05. Used for the descriptions passed to
// ReadOrDefault.
std::string IsoDay(year_month_day day) {
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                       static_cast<unsigned>(day.day()));
}

}  // namespace

// A default Data has null pointers; the static empty list lets callers loop without a check.
// Otherwise the reference points into the shared list and is valid only while some Data still
// holds it.
const std::vector<StateObligationsRepository::Posting>& StateObligationsRepository::Data::Postings() const {
    static const std::vector<Posting> none;
    return postings ? *postings : none;
}

// An empty map stands in for a null pointer, as in Postings.
const std::map<std::chrono::year_month, VatRegistration>& StateObligationsRepository::Data::VatAtMonthEnd() const {
    static const std::map<std::chrono::year_month, VatRegistration> none;
    return vat_at_month_end ? *vat_at_month_end : none;
}

// Null and "no entries" look the same here; Get itself always sets the pointer.
const std::vector<StateObligationsRepository::TakeOver>& StateObligationsRepository::Data::TakeOver4423() const {
    static const std::vector<TakeOver> none;
    return take_over_4423 ? *take_over_4423 : none;
}

StateObligationsRepository::StateObligationsRepository(connection::IConnectionProvider& provider, common::Logger logger)
    : provider_(provider),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Repositories.StateObligationsRepository")) {}

namespace {

using Repository = StateObligationsRepository;

//! A COUNT(*) query counts at least one row.
bool CountsAny(connection::FbConnection& connection, const char* sql, const data::DbParameters& parameters,
               std::stop_token stop) {
    const auto count = data::DbReader::Query(
        connection, sql, [](const data::DbRow& row) { return DbReaderExtensions::GetInt32Loose(row, 0); }, parameters,
        stop);
    // A result without rows is taken as a count of zero rather than read.
    return !count.empty() && count.front() >= 1;
}

// Fills the five balances of `result`, two of which belong to its cash_vat part.
void ReadBalances(connection::FbConnection& connection, const data::DbDateTime& day, Repository::Data& result,
                  std::stop_token stop) {
    struct Balances {
        common::Decimal b473, b4482, b4424, b4428ti, b4428tp;
    };
    const auto balances = data::DbReader::Query(
        connection, Repository::kBalancesSql,
        [](const data::DbRow& row) {
            return Balances{DbReaderExtensions::GetDecimalLoose(row, 0), DbReaderExtensions::GetDecimalLoose(row, 1),
                            DbReaderExtensions::GetDecimalLoose(row, 2), DbReaderExtensions::GetDecimalLoose(row, 3),
                            DbReaderExtensions::GetDecimalLoose(row, 4)};
        },
        {{"lab", day}}, stop);
    // front() on an empty vector is undefined, so a result without rows falls back to default
    // balances.
    const Balances balance = balances.empty() ? Balances{} : balances.front();
    result.balance_473 = balance.b473;
    result.balance_4482 = balance.b4482;
    result.balance_4424 = balance.b4424;
    result.cash_vat.balance_4428_ti = balance.b4428ti;
    result.cash_vat.balance_4428_tp = balance.b4428tp;
}

//! The registration at the day is that of its month's end.
void KeepMonthEnds(std::map<std::chrono::year_month, VatRegistration> month_ends, year_month_day as_of,
                   Repository::Data& result) {
    // The status must be taken before the map is moved into the shared pointer below. For 10 May
    // 2024 the key is May 2024, whose answer was asked for 31 May. A month left out after a failed
    // read gives Unknown, which then matches no event answer and reads no take-over entries.
    const auto own_month = month_ends.find(as_of.year() / as_of.month());
    result.vat.status = own_month == month_ends.end() ? VatRegistration::Unknown : own_month->second;
    result.vat_at_month_end =
        std::make_shared<const std::map<std::chrono::year_month, VatRegistration>>(std::move(month_ends));
}

//! The dated rows of O_TVA; none when the books have no such table.
std::optional<std::vector<Repository::VatEvent>> ReadVatEvents(connection::FbConnection& connection,
                                                               std::stop_token stop) {
    // Selecting from a table that does not exist would fail the whole read, so the catalogue is
    // asked first. No value means no table; an empty list means a table without dated rows.
    if (!CountsAny(connection, Repository::kEventsProbeSql, {}, stop)) return std::nullopt;
    struct Row {
        std::optional<year_month_day> date;
        std::string tip;
    };
    std::vector<Repository::VatEvent> events;
    for (auto& row : data::DbReader::Query(
             connection, Repository::kEventsSql,
             [](const data::DbRow& row) {
                 return Row{DbReaderExtensions::GetDateOrNull(row, 0),
                            common::Trim(DbReaderExtensions::GetStringTrimmed(row, 1))};
             },
             {}, stop)) {
        // A row without a date cannot be placed before or after the day asked for, so it is
        // dropped. The query sets no order, which is why the event functions search for the
        // earliest or latest date themselves.
        if (row.date) events.push_back({std::move(row.tip), *row.date});
    }
    return events;
}

//! Since when the events say the registration holds, when they agree with
//! Saga's answer, and since when VAT on receipt applies.
void ApplyVatEvents(connection::FbConnection& connection, std::span<const Repository::VatEvent> events,
                    year_month_day as_of, Repository::Data& result, std::stop_token stop) {
    const Repository::VatSinceAnswer since = Repository::VatSince(events, as_of);
    // An empty answer has no status and so never equals the one held. If the events say Lunar but
    // the month end says Trimestrial, the origin fields keep their defaults and the month-end
    // answer stands.
    if (since.status == result.vat.status) {
        result.vat.since = since.since;
        result.vat.since_kind = since.kind;
        if (since.kind == Repository::VatSinceKind::Registration) {
            // This can be earlier than `since`: a quarterly registration in 2019 changed to
            // monthly in 2022 gives since 2022 but registered_since 2019.
            result.vat.registered_since = Repository::VatRegisteredSince(events, as_of);
            if (result.vat.registered_since) {
                result.vat.take_over_on_registration =
                    CountsAny(connection, Repository::kTakeOverOnRegistrationSql,
                              {{"la_inreg", data::Midnight(*result.vat.registered_since)}}, stop);
            }
        }
    }
    // Needs cash_vat.applies to be set already, and does not depend on whether the registration
    // events agreed.
    if (result.cash_vat.applies) result.cash_vat.since = Repository::CashVatSince(events, as_of);
}

//! A non-payer's 891 = 4423 entries; none for a firm registered for VAT.
std::vector<Repository::TakeOver> ReadTakeOver4423(connection::FbConnection& connection, const data::DbDateTime& day,
                                                   const Repository::Data& result, std::stop_token stop) {
    // Unknown counts as "not a non-payer" here, so no entries are read when the status could not
    // be determined.
    if (result.vat.status != VatRegistration::Neplatitor) return {};
    return data::DbReader::Query(
        connection, Repository::kTakeOver4423Sql,
        [](const data::DbRow& row) {
            // A null date cannot satisfy the query's r.data <= @la_prel, so the fallback only
            // supplies a value for the type.
            return Repository::TakeOver{DbReaderExtensions::GetDateOrNull(row, 0).value_or(year_month_day{}),
                                        DbReaderExtensions::GetDecimalLoose(row, 1)};
        },
        {{"la_prel", day}}, stop);
}

}  // namespace

StateObligationsRepository::Data StateObligationsRepository::Get(const models::FirmInfo& firm, year_month_day as_of,
                                                                 std::stop_token stop,
                                                                 connection::FirmConnectionScope* scope) const {
    // The lease must live until the end of the function, because `connection` refers to what it
    // holds and every query below uses it.
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    auto& connection = lease.Connection();
    const auto day = data::Midnight(as_of);

    Data result;
    result.postings = std::make_shared<const std::vector<Posting>>(
        data::DbReader::Query(connection, kPostingsSql, &MapPosting, {{"la", day}}, stop));
    ReadBalances(connection, day, result, stop);
    // Sets vat.status, which both ApplyVatEvents and ReadTakeOver4423 read; it has to come before
    // them.
    KeepMonthEnds(ReadMonthEnds(connection, firm, as_of, stop), as_of, result);
    // Must precede the events, since ApplyVatEvents looks for a starting day only when this is
    // true.
    result.cash_vat.applies = ReadCashVatApplies(connection, firm, as_of, stop);
    if (const auto events = ReadVatEvents(connection, stop)) ApplyVatEvents(connection, *events, as_of, result, stop);
    // Set even when the list is empty, so the pointer in a result of Get is not null.
    result.take_over_4423 =
        std::make_shared<const std::vector<TakeOver>>(ReadTakeOver4423(connection, day, result, stop));
    return result;
}

std::map<std::chrono::year_month, VatRegistration> StateObligationsRepository::ReadMonthEnds(
    connection::FbConnection& connection, const models::FirmInfo& firm, year_month_day as_of,
    std::stop_token stop) const {
    std::map<std::chrono::year_month, VatRegistration> month_ends;
    const std::chrono::year_month first = as_of.year() / as_of.month();
    for (int i = 0; i < 4; ++i) {
        // Calendar arithmetic carries over the year: from February 2024 the months are February
        // and January 2024, then December and November 2023.
        const std::chrono::year_month month = first - std::chrono::months{i};
        // The last day follows the month's length, 29 February in 2024. For the first month it can
        // lie after as_of.
        const year_month_day end{month / std::chrono::last};
        // Each month has its own guarded call, so one failing answer does not cost the others.
        const auto answer = ReadOrDefault(
            logger_, firm, stop, fmt::format("The VAT registration on {}", IsoDay(end)),
            [&] {
                return data::DbReader::Query(connection, kVatStatusSql, &VatRegistrationRepository::ReadAnswer,
                                             {{"la_data", data::Midnight(end)}}, stop);
            },
            std::vector<VatRegistration>());
        // A failed read and a query without rows both give an empty list and leave no key, whereas
        // an answer that maps to Unknown is stored. The map can thus hold fewer than four months.
        if (!answer.empty()) month_ends[month] = answer.front();
    }
    return month_ends;
}

bool StateObligationsRepository::ReadCashVatApplies(connection::FbConnection& connection, const models::FirmInfo& firm,
                                                    year_month_day as_of, std::stop_token stop) const {
    return ReadOrDefault(
        logger_, firm, stop, fmt::format("VAT on receipt on {}", IsoDay(as_of)),
        [&] {
            const auto answers = data::DbReader::Query(
                connection, kCashVatSql,
                [](const data::DbRow& row) {
                    // Only the value 1 means that it applies; null and any other number count as
                    // no.
                    return !row.IsDBNull(0) && DbReaderExtensions::GetInt32Loose(row, 0) == 1;
                },
                {{"la_inc", data::Midnight(as_of)}}, stop);
            // No rows also means no, the same outcome as the default used on failure.
            return !answers.empty() && answers.front();
        },
        false);
}

// Reads the columns in the order kPostingsSql selects them: debit, credit, year, month, sum. The
// query groups by the first four, so each row is one account pair in one month.
StateObligationsRepository::Posting StateObligationsRepository::MapPosting(const data::DbRow& row) {
    return {common::Trim(DbReaderExtensions::GetStringTrimmed(row, 0)),
            common::Trim(DbReaderExtensions::GetStringTrimmed(row, 1)), DbReaderExtensions::GetInt32Loose(row, 2),
            DbReaderExtensions::GetInt32Loose(row, 3), DbReaderExtensions::GetDecimalLoose(row, 4)};
}

VatRegistration StateObligationsRepository::MapGetTva(std::int32_t code) {
    return VatRegistrationRepository::Map(code);
}

// Works in two stages. First it takes the latest registration or cancellation day up to as_of and
// returns what that day's texts agree on. If there is no such day, or its only meaning is unknown,
// it looks for the first registration after as_of: with nothing before 31 March 2024 and a
// registration on 1 May 2024, the answer is Neplatitor, LaterRegistration, 1 May.
StateObligationsRepository::VatSinceAnswer StateObligationsRepository::VatSince(std::span<const VatEvent> events,
                                                                                year_month_day as_of) {
    std::optional<year_month_day> latest;
    for (const VatEvent& event : events) {
        if (event.date <= as_of && IsRegistrationEvent(event.tip) && (!latest || event.date > *latest))
            latest = event.date;
    }
    if (latest) {
        // A text without a meaning counts as one more distinct value.
        std::set<std::optional<Meaning>> meanings;
        for (const VatEvent& event : events) {
            // Repeated rows with the same meaning collapse into one element, so a duplicate entry
            // is no conflict.
            if (event.date == *latest && IsRegistrationEvent(event.tip)) meanings.insert(MeaningOf(event.tip));
        }
        // A conflict ends the search at once with the empty answer; later registrations are not
        // consulted.
        if (meanings.size() > 1) return {};
        // The set has at least one element, since `latest` came from an event that passes the same
        // test. A single unknown meaning is an empty optional and falls through to the search
        // below.
        if (const auto& meaning = *meanings.begin()) return {meaning->kind, meaning->status, *latest};
    }
    std::optional<year_month_day> later;
    for (const VatEvent& event : events) {
        // Cancellations after the day are skipped, as they say nothing about a registration
        // starting. The text need not be one of the known registrations, because only its date is
        // used.
        if (event.date > as_of && IsRegistrationEvent(event.tip) && !ContainsIgnoringCase(event.tip, "Anulare") &&
            (!later || event.date < *later))
            later = event.date;
    }
    if (!later) return {};
    return {VatSinceKind::LaterRegistration, VatRegistration::Neplatitor, *later};
}

// Registered on 1 January 2018, cancelled on 30 June 2020, monthly from 1 February 2021 and
// quarterly from 1 January 2022 gives 1 February 2021: a change between monthly and quarterly does
// not restart the registration.
std::optional<year_month_day> StateObligationsRepository::VatRegisteredSince(std::span<const VatEvent> events,
                                                                             year_month_day as_of) {
    std::optional<year_month_day> cancelled;
    for (const VatEvent& event : events) {
        if (event.date <= as_of && common::Trim(event.tip) == kAnulare && (!cancelled || event.date > *cancelled))
            cancelled = event.date;
    }
    std::optional<year_month_day> since;
    for (const VatEvent& event : events) {
        // A registration dated on the day of the cancellation itself is skipped too; it must be
        // strictly later. Without any cancellation, all events up to as_of are considered.
        if (event.date > as_of || (cancelled && event.date <= *cancelled)) continue;
        const std::string text = common::Trim(event.tip);
        if ((text == kLunara || text == kTrimestriala) && (!since || event.date < *since)) since = event.date;
    }
    return since;
}

// If the firm applies the system from 1 January 2021 and another text about it follows on 1 May
// 2023, asking for 31 December 2022 gives 1 January 2021, and asking for the end of 2023 gives
// nothing.
std::optional<year_month_day> StateObligationsRepository::CashVatSince(std::span<const VatEvent> events,
                                                                       year_month_day as_of) {
    std::optional<year_month_day> latest;
    for (const VatEvent& event : events) {
        if (event.date <= as_of && ContainsIgnoringCase(event.tip, "incasare") && (!latest || event.date > *latest))
            latest = event.date;
    }
    if (!latest) return std::nullopt;
    // A later opt-out, or conflicting entries on the same day, give none.
    std::set<std::string> texts;
    // Texts are gathered in a set, so the same text entered twice on that day still counts as one.
    for (const VatEvent& event : events) {
        if (event.date == *latest && ContainsIgnoringCase(event.tip, "incasare"))
            texts.insert(common::TrimEnd(event.tip));
    }
    // The comparison is exact, unlike the search above: a text that merely mentions "incasare" can
    // be the latest event but does not confirm that the system applies.
    if (texts.size() == 1 && *texts.begin() == kAplicaIncasare) return latest;
    return std::nullopt;
}

}  // namespace tallyvane::repositories
