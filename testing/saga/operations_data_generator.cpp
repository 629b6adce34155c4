/*
 * Fills a generated firm's activity log, then adds invoices whose partner codes are not
 * registered. Both steps share one FixtureRandom, so their order matters: the log looks for the
 * months that have documents before the extra invoices exist, and the invoices draw from where the
 * log stopped. One more draw anywhere shifts the values drawn after it. GiveLogin stands apart and
 * derives its values from the person's names alone.
 */
#include "testing/saga/operations_data_generator.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "testing/saga/fixture_random.h"

namespace tallyvane::testing {
namespace {

using namespace std::chrono;

constexpr std::string_view kTables[] = {"INTRARI", "IESIRI",   "REGISTRU",     "CLIENTI",  "FURNIZORI",
                                        "CONTURI", "ARTICOLE", "NOTE_FACTURI", "INTR_DET", "IES_DET"};
//! Operation codes weighted as they come: mostly additions and modifications.
constexpr std::string_view kOperations[] = {"A", "A", "A", "A", "M", "M", "M", "M", "M", "S",
                                            "V", "V", "D", "P", "X", "m", "a", "v", ""};
//! The code of an operator who has since been removed from the installation.
constexpr std::string_view kRemovedOperator = "7";

// Lets T and N be deduced from a built-in array; deduction would not see through the conversion to
// std::span.
template <class T, std::size_t N>
const T& Pick(FixtureRandom& random, const T (&items)[N]) {
    return random.Pick(std::span<const T>(items, N));
}

// Brings a day past the month's end back to its last day: day 30 of February 2023 gives the 28th.
// A day of 0 is not raised, so callers pass 1 or more.
year_month_day Day(year_month month, int day) {
    const auto final_day = static_cast<unsigned>(year_month_day{month / std::chrono::last}.day());
    return year_month_day{month / std::chrono::day{std::min(static_cast<unsigned>(day), final_day)}};
}

//! Months from January of the books' year that have a document or a ledger line.
std::set<year_month> BusyMonths(const SagaFirm& firm) {
    // Dropping the day keeps each month once, and the set's ascending order fixes the order in
    // which MakeActivityLog draws. Months outside the books' year come through too and are
    // filtered there.
    std::set<year_month> months;
    const auto add = [&months](year_month_day date) { months.insert(date.year() / date.month()); };
    for (const SagaDocument& document : firm.purchases) add(document.date);
    for (const SagaDocument& document : firm.sales) add(document.date);
    for (const SagaLedgerLine& line : firm.ledger) add(line.date);
    return months;
}

// Goes down from month to day, operator, session and write. Ids follow that order and not the
// clock: the second operator of a day starts again in the morning with higher ids than the first
// one's last write.
void MakeActivityLog(SagaFirm& firm, const std::vector<SagaPerson>& people, const SagaFixtureOptions& options,
                     FixtureRandom& random) {
    // Firm 1 short-circuits the draw, so it has a log whatever the seed.
    firm.tables.activity_log = firm.id == 1 || !random.Chance(10);
    if (!firm.tables.activity_log || people.empty()) return;
    const year_month first = year{options.year} / January;
    // With 12 months the last is January plus 11, December; 0 or a negative number still leaves
    // January.
    const year_month last = first + months{std::max(0, options.months - 1)};
    for (const year_month month : BusyMonths(firm)) {
        if (month < first || month > last) continue;
        std::set<int> days;
        // The loop's start value is drawn once and counted down, as in the loops below.
        for (int i = static_cast<int>(random.Between(2, 5)); i > 0; --i) {
            const year_month_day day = Day(month, static_cast<int>(random.Between(1, 28)));
            // Saturdays and Sundays are dropped and repeated days merge, so the two to five draws
            // can leave fewer days, or none for the month.
            if (weekday{sys_days{day}}.iso_encoding() <= 5) days.insert(static_cast<int>(unsigned{day.day()}));
        }
        for (const int d : days) {
            const local_days day{Day(month, d)};
            std::vector<std::string> users;
            for (int i = static_cast<int>(random.Between(1, 3)); i > 0; --i) {
                const std::string user = random.Chance(8)
                                             ? std::string(kRemovedOperator)
                                             : std::to_string(random.Pick(std::span<const SagaPerson>(people)).code);
                // An operator drawn twice is kept once, so three draws may leave a single user,
                // and nobody gets two overlapping runs of sessions on one day.
                if (std::find(users.begin(), users.end(), user) == users.end()) users.push_back(user);
            }
            for (const std::string& user : users) {
                // Sessions from the morning on, each a run of writes a few
                // minutes apart, then a pause of 20 minutes to two hours.
                local_seconds at = day + hours{8} + minutes{random.Between(0, 90)};
                for (int session = static_cast<int>(random.Between(1, 3)); session > 0; --session) {
                    for (int write = static_cast<int>(random.Between(1, 12)); write > 0; --write) {
                        SagaActivityWrite row;
                        // Numbers rows from 1 by the log's present size, so it has to be read
                        // before the row is pushed.
                        row.id = static_cast<int>(firm.activity.size()) + 1;
                        row.user = user;
                        row.table = std::string(Pick(random, kTables));
                        const std::string_view operation = Pick(random, kOperations);
                        // The empty entry of kOperations leaves the field as SagaActivityWrite
                        // sets it, instead of storing an empty text.
                        if (!operation.empty()) row.operation = std::string(operation);
                        row.at = local_time<microseconds>{at};
                        firm.activity.push_back(std::move(row));
                        at += seconds{random.Between(20, 8 * 60)};
                    }
                    // Comes on top of the step after the session's last write: a write at
                    // 09:00:00, a step of 300 seconds and a pause of 20 minutes put the next
                    // session at 09:25:00.
                    at += minutes{random.Between(20, 120)};
                    // Tested between sessions only, so it never cuts one short. With the ranges
                    // above, a third session starts at the latest at 09:30 plus twice 96 + 120
                    // minutes, 16:42.
                    if (at >= day + hours{20}) break;
                }
            }
        }
    }
}

//! An unvalidated document of `partner_code`, which the firm's partner list
//! of that side lacks, in the last posted month.
SagaDocument OrphanDocument(const SagaFirm& firm, int id, std::string partner_code, FixtureRandom& random) {
    // Needs posted_through to be set; MakeOrphanPartners checks it first.
    SagaDocument document;
    document.id = id;
    document.date = Day(*firm.posted_through, static_cast<int>(random.Between(1, 28)));
    document.due = year_month_day{sys_days{document.date} + days{30}};
    document.partner_code = std::move(partner_code);
    document.base = random.Between(100, 5000) * 100;
    // Rounds halves up in whole bani: a base of 12300 gives 2337 VAT and a total of 14637.
    document.vat = (document.base * 19 + 50) / 100;
    document.total = document.base + document.vat;
    document.validated = false;
    return document;
}

// The two cases are independent: firm 2 gets only the purchase, from F207, firm 3 only the sale,
// to C309, and firm 6 both, with F607 and C609.
void MakeOrphanPartners(SagaFirm& firm, FixtureRandom& random) {
    if (!firm.posted_through) return;
    if (firm.id % 2 == 0) {
        SagaDocument purchase =
            OrphanDocument(firm, firm.NextDocumentId(), "F" + std::to_string(firm.id * 100 + 7), random);
        purchase.number = std::to_string(random.Between(1000, 99999));
        purchase.partner_name = "Furnizor neînregistrat " + std::to_string(random.Between(1, 99)) + " SRL";
        purchase.account = "401";
        // One line carries the whole base and VAT, so the lines add up to the document's totals.
        purchase.lines.push_back({"Marfă", "371", purchase.base, 19, purchase.vat, std::nullopt, 0});
        firm.purchases.push_back(std::move(purchase));
    }
    if (firm.id % 3 == 0) {
        SagaDocument sale =
            OrphanDocument(firm, firm.NextDocumentId(), "C" + std::to_string(firm.id * 100 + 9), random);
        sale.number = "NV" + std::to_string(random.Between(100, 999));
        sale.account = "4111";
        sale.lines.push_back({"Servicii", "704", sale.base, 19, sale.vat, std::nullopt, 0});
        // Sales stay in date order, as Saga numbers them.
        const auto at =
            std::upper_bound(firm.sales.begin(), firm.sales.end(), sale.date,
                             [](const year_month_day& date, const SagaDocument& d) { return date < d.date; });
        // The new sale lands after those of the same date, or at the end when none is later. The
        // search relies on the sales being sorted by date already.
        firm.sales.insert(at, std::move(sale));
    }
}

}  // namespace

void AddOperationsData(SagaFirm& firm, const std::vector<SagaPerson>& people, const SagaFixtureOptions& options,
                       std::uint64_t seed) {
    FixtureRandom random(seed);
    MakeActivityLog(firm, people, options, random);
    MakeOrphanPartners(firm, random);
}

void GiveLogin(SagaPerson& person) {
    if (person.family_name.empty()) {
        person.login = common::ToLowerInvariant(common::RemoveDiacritics(person.given_name));
    } else {
        // Diacritics go before the cut because substr counts bytes: the first letter of "Ștefan"
        // takes two in UTF-8, and one of them alone is no letter.
        const std::string given = common::RemoveDiacritics(person.given_name);
        person.login = common::ToLowerInvariant(given.substr(0, 1) + common::RemoveDiacritics(person.family_name));
    }
    // Reads the login, so it must follow both branches above.
    person.password = "taina-" + *person.login;
}

}  // namespace tallyvane::testing
