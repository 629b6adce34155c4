/*
 * Turns a firm's ledger postings in a date span into treasury receipts, payments and take-over
 * balances. The SQL texts are assembled from prefix constants; one statement sums the postings per
 * day and account pair, the other lists the settlement accounts linked to cash or bank. `Get` runs
 * the first, runs the second if a settlement account appears in its rows, and hands both results
 * to `Classify`, which works in memory without the database. The linked set must be complete
 * before classification, since it decides which settlement accounts lie inside the treasury
 * perimeter.
 */
#include "core/repositories/ledger/flux_trezorerie_repository.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/text.h"
#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/repositories/ledger/treasury_perimeter.h"
#include "core/repositories/ledger/zero_on_failure.h"

namespace tallyvane::repositories {

using common::Decimal;
using data::DbReaderExtensions;
using data::DbRow;

namespace {

//! Bank loans, long and short term: money drawn from them is a receipt from credits.
constexpr std::array<std::string_view, 2> kCreditLines{"162", "519"};
//! Available funds: cash, then bank.
constexpr std::array<std::string_view, 4> kDisponibil{"5311", "5314", "5121", "5124"};

// The statements are built once from the prefix constants above and of the
// perimeter: no text from outside the program ever reaches them.

//! "(COALESCE(r.<column>, '') STARTING WITH '<prefix>' OR ...)" over the whole perimeter.
std::string Inside(std::string_view column) {
    // A null account is read as '', so it matches no non-empty prefix.
    std::string text = "(";
    for (const std::string_view prefix : TreasuryPerimeter::kAll) {
        // The opening bracket is one character, so the first prefix gets no OR before it.
        if (text.size() > 1) text += " OR ";
        text += "COALESCE(r." + std::string(column) + ", '') STARTING WITH '" + std::string(prefix) + "'";
    }
    return text + ")";
}

//! "(r.<column> STARTING WITH '<prefix>' OR ...)" over the given prefixes.
std::string Prefixed(std::string_view column, std::span<const std::string_view> prefixes) {
    std::string text = "(";
    for (const std::string_view prefix : prefixes) {
        if (text.size() > 1) text += " OR ";
        text += "r." + std::string(column) + " STARTING WITH '" + std::string(prefix) + "'";
    }
    return text + ")";
}

// Both dates are inclusive. The brackets around the two account tests keep the date range binding
// on both, as AND binds tighter than OR. Grouping must keep the day, because `Classify` nets 581
// transit day by day.
const std::string kPostingsSql =
    "SELECT r.data, r.id_cont_d, r.id_cont_c, SUM(r.suma)\n"
    "FROM registru r\n"
    "WHERE r.data >= @dela AND r.data <= @la\n"
    "AND (" +
    Inside("id_cont_d") + " OR " + Inside("id_cont_c") +
    ")\n"
    "GROUP BY r.data, r.id_cont_d, r.id_cont_c";

//! The settlement accounts that ever received money from cash or bank, or passed money to them.
const std::string kLinkedSettlementSql =
    "SELECT r.id_cont_d FROM registru r\n"
    "WHERE " +
    Prefixed("id_cont_d", TreasuryPerimeter::kDecontare) + " AND " + Prefixed("id_cont_c", kDisponibil) +
    "\n"
    "UNION\n"
    "SELECT r.id_cont_c FROM registru r\n"
    "WHERE " +
    Prefixed("id_cont_c", TreasuryPerimeter::kDecontare) + " AND " + Prefixed("id_cont_d", kDisponibil);

// Both statements read accounts through this, so a padded code still matches its prefix and its
// entry in the linked set.
std::string Account(const DbRow& row, int ordinal) {
    return common::Trim(DbReaderExtensions::GetStringTrimmed(row, ordinal));
}

// The ordinals follow the SELECT list of `kPostingsSql`; change the two together.
FluxTrezorerieRepository::Posting MapPosting(const DbRow& row) {
    return {row.GetDate(0), Account(row, 1), Account(row, 2), DbReaderExtensions::GetDecimalLoose(row, 3)};
}

bool IsDecember31(std::chrono::year_month_day date) {
    return date.month() == std::chrono::December && date.day() == std::chrono::day{31};
}

}  // namespace

FluxTrezorerieRepository::FluxTrezorerieRepository(connection::IConnectionProvider& provider, common::Logger logger)
    : provider_(provider),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.FluxTrezorerieRepository")) {}

FluxTrezorerie FluxTrezorerieRepository::Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                             std::chrono::year_month_day to, std::stop_token stop,
                                             connection::FirmConnectionScope* scope) const {
    // Acquiring the connection and both reads happen inside the callback, so a failure in any of
    // them falls under the same zero result.
    return ZeroOnFailure::Read(logger_, "Treasury flow", firm, stop, FluxTrezorerie::Empty(), [&] {
        const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
        const std::vector<Posting> postings =
            data::DbReader::Query(lease.Connection(), kPostingsSql, &MapPosting,
                                  {{"dela", data::Midnight(from)}, {"la", data::Midnight(to)}}, stop);
        AccountSet linked;
        const bool settles = std::any_of(postings.begin(), postings.end(), [](const Posting& posting) {
            return TreasuryPerimeter::IsDecontare(posting.debit) || TreasuryPerimeter::IsDecontare(posting.credit);
        });
        // The linking query has no date limit: a settlement account that touched cash or bank in
        // any period counts as linked for this span.
        if (settles) {
            for (std::string& account : data::DbReader::Query(
                     lease.Connection(), kLinkedSettlementSql, [](const DbRow& row) { return Account(row, 0); }, {},
                     stop)) {
                linked.insert(std::move(account));
            }
        }
        return Classify(postings, linked);
    });
}

FluxTrezorerie FluxTrezorerieRepository::Classify(std::span<const Posting> postings,
                                                  const AccountSet& linked_settlement) {
    const auto settlement = [&](std::string_view account) {
        return TreasuryPerimeter::IsDecontare(account) && linked_settlement.contains(account);
    };
    // A settlement account that is not linked counts as outside, like a supplier or an expense.
    const auto inside = [&](std::string_view account) {
        return TreasuryPerimeter::StartsWithAny(account, TreasuryPerimeter::kAll) &&
               (!TreasuryPerimeter::IsDecontare(account) || linked_settlement.contains(account));
    };
    FluxTrezorerie flow;
    Decimal receipts, payments, credit_receipts, settlement_receipts;
    struct Transit {
        Decimal in, out;
    };
    // Keyed by the full account text: 100 entering 581.01 and 100 leaving 581.02, or leaving the
    // next day, do not cancel.
    std::map<std::pair<std::string, std::chrono::year_month_day>, Transit> transit;  // per 581 account and day

    for (const Posting& posting : postings) {
        // Take-over postings feed the `preluare_` figures alone. A 500 debit on 5121 against 891
        // adds 500 to `preluare_disponibil`; the reverse posting subtracts it.
        if (posting.debit.starts_with("891") || posting.credit.starts_with("891")) {
            if (TreasuryPerimeter::IsDisponibil(posting.debit)) flow.preluare_disponibil += posting.suma;
            if (TreasuryPerimeter::IsDisponibil(posting.credit)) flow.preluare_disponibil -= posting.suma;
            if (settlement(posting.debit)) flow.preluare_decontare += posting.suma;
            if (settlement(posting.credit)) flow.preluare_decontare -= posting.suma;
            // A posting of 31 December still counts in the balances above; just its date is passed
            // over.
            if (!IsDecember31(posting.date) &&
                (!flow.preluare_rulaje_pana || *flow.preluare_rulaje_pana < posting.date)) {
                flow.preluare_rulaje_pana = posting.date;
            }
            continue;
        }
        const bool debit_inside = inside(posting.debit), credit_inside = inside(posting.credit);
        // Taken before the test below, so 300 moved from 5121 to a linked settlement account
        // raises the delta by 300 yet is neither receipt nor payment.
        if (debit_inside && TreasuryPerimeter::IsDecontare(posting.debit)) flow.decontare_delta += posting.suma;
        if (credit_inside && TreasuryPerimeter::IsDecontare(posting.credit)) flow.decontare_delta -= posting.suma;
        // Both sides inside is a move within the treasury; both outside does not touch it.
        if (debit_inside == credit_inside) continue;
        if (debit_inside) {
            receipts += posting.suma;
            if (TreasuryPerimeter::StartsWithAny(posting.credit, kCreditLines)) credit_receipts += posting.suma;
            if (TreasuryPerimeter::IsDecontare(posting.debit)) settlement_receipts += posting.suma;
            if (posting.debit.starts_with("581")) transit[{posting.debit, posting.date}].in += posting.suma;
        } else {
            payments += posting.suma;
            // Money leaving 581 for an account starting with 6 stays a full payment and is never
            // netted as transit.
            if (posting.credit.starts_with("581") && !posting.debit.starts_with("6")) {
                transit[{posting.credit, posting.date}].out += posting.suma;
            }
        }
    }
    Decimal passed_through;
    for (const auto& [key, day] : transit) {
        // Both sums must be positive, since a negative one would raise the totals when subtracted.
        // With 100 in and 70 out, 70 passed through: receipts drop to 30, payments to 0.
        if (day.in > 0 && day.out > 0) passed_through += std::min(day.in, day.out);
    }
    // The same amount comes off both sides, so `Flux()` is unchanged by the netting.
    flow.incasari = receipts - passed_through;
    flow.plati = payments - passed_through;
    // Netting can bring receipts below the loan money: 100 drawn into 581 with 70 passed on leaves
    // receipts of 30, and the loan part is cut to 30.
    flow.incasari_din_credite = std::min(credit_receipts, flow.incasari);
    // The transit of all the 581 accounts is taken off here, which can exceed the settlement
    // receipts: 50 less 70 gives 0.
    flow.incasari_prin_decontare = std::max(Decimal(0), settlement_receipts - passed_through);
    return flow;
}

}  // namespace tallyvane::repositories
