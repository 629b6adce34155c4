/*
 * Builds the payroll tables of one firm's test database from a seed. MakeCnp computes personal
 * codes, and SagaPayrollGenerator::Make hands each call to a fresh PayrollMaker. That class first
 * draws staff, medical leaves and withholdings, then walks the months in order, because each
 * salary line reads all three. A line goes from day kinds to hours, pay, contributions, tax and
 * withholdings, and CloseSheet totals the lines once they are stored. Everything draws from one
 * random_ member, so adding, removing or reordering a draw changes the values drawn after it.
 */
#include "testing/saga/saga_payroll_generator.h"

#include <algorithm>
#include <map>
#include <span>
#include <string_view>

#include "testing/saga/fixture_random.h"

namespace tallyvane::testing {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month;
using std::chrono::year_month_day;

// Pick deduces the length of these tables, so a name can be added without touching a count, though
// that changes which names a given seed yields.
constexpr std::string_view kFamilyNames[] = {
    "Marin",   "Dobre",  "Barbu", "Nedelcu", "Sandu",  "Toma",  "Iordache", "Lazăr",  "Preda",
    "Cristea", "Mocanu", "Oprea", "Voicu",   "Dinu",   "Surdu", "Tudose",   "Ghiță",  "Neagu",
    "Zamfir",  "Pârvu",  "Ursu",  "Căpraru", "Enache", "Husar", "Jitaru",   "Țiganu", "Șova",
};
constexpr std::string_view kMenNames[] = {"Adrian", "Marius", "Cosmin",   "Gabriel", "Lucian",
                                          "Petru",  "Sorin",  "Valentin", "Dănuț",   "Ștefan"};
constexpr std::string_view kWomenNames[] = {"Alina",  "Daniela", "Gabriela", "Laura",  "Monica",
                                            "Roxana", "Simona",  "Teodora",  "Ionela", "Mădălina"};
constexpr std::string_view kJobs[] = {
    "Contabil",         "Vânzător",  "Muncitor necalificat", "Șofer autocamion", "Inginer",     "Casier",
    "Agent de vânzări", "Gestionar", "Lucrător comercial",   "Programator",      "Electrician", "Secretară",
};

//! The minimum gross wage of a full-time employee, in lei, on a day.
int MinimumWage(year_month_day day) {
    using std::chrono::year;
    // Tested from the newest date back, and the first match wins, so a new wage belongs at the
    // top. For 1 March 2025 the first test fails and the second returns 4050.
    if (day >= year{2026} / 7 / 1) return 4325;
    if (day >= year{2025} / 1 / 1) return 4050;
    if (day >= year{2024} / 7 / 1) return 3700;
    if (day >= year{2023} / 10 / 1) return 3300;
    if (day >= year{2023} / 1 / 1) return 3000;
    return 2550;
}

//! Days off by law that fall on a fixed date; the movable feasts (Easter,
//! Pentecost) are left out.
bool PublicHoliday(year_month_day day) {
    const unsigned m = static_cast<unsigned>(day.month()), d = static_cast<unsigned>(day.day());
    const int y = static_cast<int>(day.year());
    // 6 and 7 January count only from 2024 on. Since WorkingDay rests on this function, an added
    // holiday changes the month's workable hours, the hourly pay and how leaves are split.
    return (m == 1 && (d == 1 || d == 2 || d == 24 || (y >= 2024 && (d == 6 || d == 7)))) || (m == 5 && d == 1) ||
           (m == 6 && d == 1) || (m == 8 && d == 15) || (m == 11 && d == 30) ||
           (m == 12 && (d == 1 || d == 25 || d == 26));
}

bool Weekend(year_month_day day) {
    const std::chrono::weekday weekday{sys_days{day}};
    return weekday == std::chrono::Saturday || weekday == std::chrono::Sunday;
}

bool WorkingDay(year_month_day day) { return !Weekend(day) && !PublicHoliday(day); }

// month / last resolves to the month's final day, so leap years need no special case.
int DaysIn(year_month month) { return static_cast<int>(static_cast<unsigned>((month / std::chrono::last).day())); }

// Does not check that the day exists in the month; callers keep within DaysIn or pass a day that
// every month has.
year_month_day DayOf(year_month month, int day) { return year_month_day{month / std::chrono::day(day)}; }

//! Full years from birth to `on`.
int Age(year_month_day birth, year_month_day on) {
    int years = static_cast<int>(on.year()) - static_cast<int>(birth.year());
    // Takes a year off while this year's birthday is still ahead; on the birthday itself the new
    // age already counts.
    if (std::chrono::month_day{on.month(), on.day()} < std::chrono::month_day{birth.month(), birth.day()}) --years;
    return years;
}

std::string Padded(int number, int width) {
    std::string text = std::to_string(number);
    // Pads only: a number longer than the width comes back whole, so callers that need a fixed
    // length must keep the number in range. Padded(7, 4) gives "0007".
    return std::string(static_cast<std::size_t>(std::max<int>(0, width - static_cast<int>(text.size()))), '0') + text;
}

//! `bani` × `per_ten_thousand` / 10000 in whole lei, rounded once, halves
//! up (the amounts here are never negative), as Saga rounds contributions.
std::int64_t LeiShare(std::int64_t bani, std::int64_t per_ten_thousand) {
    // Dividing by 10000 for the rate and by 100 for bani to lei is one division by 1000000, so
    // rounding happens once; the last factor turns lei back into bani. 405000 bani at 2500 is
    // 1012.5 lei, which becomes 1013 lei, or 101300.
    return (bani * per_ten_thousand + 500000) / 1000000 * 100;
}

template <class T, std::size_t N>
const T& Pick(FixtureRandom& random, const T (&items)[N]) {
    return random.Pick(std::span<const T>(items, N));
}

//! What an employee does on a day of the month.
enum class DayKind { Off, Work, Vacation, Sick, Unpaid, Absent };

//! An employee as the generator keeps them between months.
struct Person {
    // MakeStaff copies this record into the payroll, so a later change here would not reach the
    // stored employee.
    SagaEmployee record;
    year_month_day birth;
    year_month_day hired;
    bool female = false;
    std::int64_t salary = 0;  //!< the drawn monthly base salary in bani, before the minimum wage
    int bonus_percent = 0;    //!< the permanent bonus, as a percentage of the base salary
    bool takes_advance = false;
    //! The children at school: their birth days, and since when they count.
    std::vector<std::pair<year_month_day, year_month_day>> school_children;

    bool Permanent() const { return record.kind == "Permanent"; }
    int Norm() const { return record.hours_per_day.value_or(8); }
};

// Makes one firm's payroll and is good for a single Make call, which moves the result out. The
// staff's position in staff_ is the key that norm_stored_ and withholdings_ share.
class PayrollMaker {
public:
    PayrollMaker(const SagaFixtureOptions& options, std::uint64_t seed, const SagaFirm& firm)
        : options_(options), random_(seed), firm_(firm) {}

    SagaPayroll Make() {
        // A firm without posted months, or one drawn to have no payroll, gets empty tables. The
        // firm with id 1 skips the draw and so always goes on, since tests can then count on its
        // special cases.
        if (!firm_.posted_through || !(firm_.id == 1 || random_.Chance(85))) return payroll_;
        const year_month first = std::chrono::year{firm_.first_year.value_or(options_.year)} / std::chrono::January;
        const year_month last = *firm_.posted_through;
        if (last < first) return payroll_;

        // Older Saga versions lack the newest CALCULE columns.
        if (firm_.id != 1 && random_.Chance(25)) {
            // The columns go missing in nested steps: cumulated_overtime_column can be true only
            // where extra_unemployment_column is, and both can be false together, but
            // compensatory_column is absent in every such database.
            payroll_.compensatory_column = false;
            payroll_.extra_unemployment_column = random_.Chance(50);
            payroll_.cumulated_overtime_column = payroll_.extra_unemployment_column && random_.Chance(50);
        }
        // The condition covers the whole "or", so a firm either gets vouchers of 30 or 40 lei or
        // the value 0, which makes MakeLine skip them.
        meal_voucher_ = firm_.id == 1 || random_.Chance(60) ? (random_.Chance(50) ? 3000 : 4000) : 0;
        pays_on_ = firm_.id == 1 || random_.Chance(85);
        // These three must run before the month loop, and staff first: leaves and withholdings are
        // made per entry of staff_, and MakeLine then reads both.
        MakeStaff(first);
        MakeLeaves(first, last);
        MakeWithholdings(first, last);
        // The first firm's second sheet is in February of the books' year;
        // another firm's, now and then, in a month of its own.
        std::optional<year_month> second_sheet;
        const year_month february = std::chrono::year{options_.year} / std::chrono::February;
        if (firm_.id == 1) {
            // If the books do not include that February, the last month takes the second sheet, so
            // the first firm has one in any case.
            second_sheet = february <= last && february >= first ? february : last;
        } else if (random_.Chance(15)) {
            second_sheet = first + std::chrono::months{random_.Between(0, (last - first).count())};
        }
        for (year_month month = first; month <= last; month += std::chrono::months{1}) {
            MakeMonth(month);
            // An empty second_sheet equals no month. The bonus sheet has to follow MakeMonth
            // directly, as it copies its payment day and hours from the sheet stored last.
            if (month == second_sheet) MakeBonusSheet(month);
        }
        // A member is not moved by a plain return, so the move is spelled out; payroll_ must not
        // be used afterwards.
        return std::move(payroll_);
    }

private:
    // ---- staff ---------------------------------------------------------------

    void MakeStaff(year_month first) {
        const int permanent = firm_.id == 1 ? 4 : static_cast<int>(random_.Between(2, 5));
        const bool occasional = firm_.id == 1 || random_.Chance(30);
        const year_month_day books_start{first / 1};
        // The occasional employee, if there is one, comes last, at index `permanent`; the test on
        // i below relies on that.
        for (int i = 0; i < permanent + (occasional ? 1 : 0); ++i) {
            Person person;
            person.female = random_.Chance(50);
            SagaEmployee& record = person.record;
            record.code = Padded(i + 1, 4);
            record.family_name = std::string(Pick(random_, kFamilyNames));
            record.given_name = std::string(person.female ? Pick(random_, kWomenNames) : Pick(random_, kMenNames));
            const int age = static_cast<int>(random_.Between(21, 62));
            person.birth =
                year_month_day{std::chrono::year{options_.year - age} / static_cast<unsigned>(random_.Between(1, 12)) /
                               static_cast<unsigned>(random_.Between(1, 28))};
            // Everyone is hired at least 30 days before the books start, so the whole staff is
            // present from the first month.
            person.hired = year_month_day{sys_days{books_start} - days{random_.Between(30, 3650)}};
            record.contract_number = std::to_string(random_.Between(1, 250));
            record.contract_day = person.hired;
            record.job_title = std::string(Pick(random_, kJobs));
            person.salary = random_.Between(80, 180) * 5000;  // 4000 to 9000 lei
            person.bonus_percent = random_.Chance(20) ? 10 : 0;
            person.takes_advance = random_.Chance(40);
            std::vector<year_month_day> children;
            if (random_.Chance(25)) {
                children.push_back(year_month_day{
                    std::chrono::year{options_.year - static_cast<int>(random_.Between(7, 16))} /
                    static_cast<unsigned>(random_.Between(1, 12)) / static_cast<unsigned>(random_.Between(1, 28))});
            }
            // The occasional case comes first so that such an employee is not also drawn as
            // part-time. In the first firm the fourth employee (index 3) is part-time whatever the
            // draw says.
            if (i == permanent) {
                record.kind = "Ocazional";
                record.job_title = "Muncitor necalificat";
                person.salary = 400000;
            } else if (random_.Chance(15) || (firm_.id == 1 && i == 3)) {
                record.hours_per_day = 4;
                person.salary = random_.Between(40, 50) * 5000;  // 2000 to 2500 lei for half the hours
            }
            // Overrides what was drawn above, part-time hours included, and must stay ahead of the
            // code, dependants and monthly hours derived from these values below. Born on 20
            // November 25 years before, the employee is 24 and then 25 during the year. A salary
            // of 0 is lifted to the minimum wage by MakeLine.
            if (firm_.id == 1 && i == 1) {
                // Under 26 all through the books' year, with a child at school.
                person.birth = std::chrono::year{options_.year - 25} / 11 / 20;
                children = {std::chrono::year{options_.year - 8} / 9 / 5};
                record.hours_per_day = 8;
                person.salary = 0;  // paid the minimum wage
                person.hired = year_month_day{sys_days{books_start} - days{200}};
                record.contract_day = person.hired;
            }
            if (firm_.id != 1 && random_.Chance(10)) record.contract_day.reset();  // typed without its date
            if (random_.Chance(3)) record.no_contributions = 1;
            // Counts 21 working days a month: 168 hours at 8 a day, 84 at 4.
            record.hours_per_month = person.Norm() * 21;
            record.cnp = MakeCnp(person.birth, person.female, static_cast<int>(random_.Between(1, 40)),
                                 static_cast<int>(random_.Between(1, 999)));
            // Older Saga versions leave the line's norm empty; the sheet then
            // falls back on the employee's hours a day.
            norm_stored_.push_back(firm_.id == 1 || random_.Chance(85));
            // The child counts from the first of the month in which it turns six, or from the
            // hiring day if that is later. Born on 5 September 2017, it would count from 1
            // September 2023, or from 15 June 2024 for a parent hired then. The code is made for a
            // boy because the name comes from the men's list.
            for (const year_month_day born : children) {
                SagaDependant child;
                child.employee = record.code;
                child.name = record.family_name + " " + std::string(Pick(random_, kMenNames));
                child.cnp = MakeCnp(born, false, static_cast<int>(random_.Between(1, 40)),
                                    static_cast<int>(random_.Between(1, 999)));
                child.at_school = 1;
                child.from = std::max(person.hired, year_month_day{born.year() + std::chrono::years{6}, born.month(),
                                                                   std::chrono::day{1}});
                person.school_children.emplace_back(born, child.from);
                payroll_.dependants.push_back(std::move(child));
            }
            // record refers into person, so this copy has to be taken before person is moved into
            // staff_ on the next line.
            payroll_.employees.push_back(record);
            staff_.push_back(std::move(person));
        }
    }

    // ---- leaves and withholdings -------------------------------------------

    //! Medical leaves: now and then a few days, the first five borne by the
    //! employer and the rest by the health fund; one of the first firm's runs
    //! from January into February of the books' year.
    void MakeLeaves(year_month first, year_month last) {
        for (std::size_t p = 0; p < staff_.size(); ++p) {
            // The earliest day the employee's next leave may start. It keeps one person's leaves
            // apart, so MakeLine counts a sick day once, as borne by either the employer or the
            // fund.
            year_month_day free_from{first / 1};
            for (year_month month = first; month <= last; month += std::chrono::months{1}) {
                std::optional<year_month_day> start;
                int length = 0;
                const year_month january = std::chrono::year{options_.year} / std::chrono::January;
                // Nine days from 29 January end on 6 February, so the leave spans two sheets. It
                // needs a month after January in the books to show that.
                if (firm_.id == 1 && p == 0 && month == january && last > january) {
                    start = DayOf(month, 29);
                    length = 9;
                } else if (random_.Chance(10)) {
                    start = DayOf(month, static_cast<int>(random_.Between(1, DaysIn(month))));
                    length = static_cast<int>(random_.Between(2, 10));
                }
                if (!start || *start < free_from) continue;
                AddLeave(p, *start, year_month_day{sys_days{*start} + days{length - 1}});
                // The last day is start + length - 1, so this leaves one free day in between:
                // after a leave that ends on 6 February the next may start on the 8th.
                free_from = year_month_day{sys_days{*start} + days{length + 1}};
            }
        }
    }

    void AddLeave(std::size_t person, year_month_day first, year_month_day last) {
        const std::string& code = staff_[person].record.code;
        // The employer bears the first five working days.
        int working = 0;
        // Stays at the last day when the leave has fewer than five working days; the employer then
        // bears all of it and no second row is added.
        year_month_day split = last;
        for (sys_days day{first}; day <= sys_days{last}; day += days{1}) {
            // The counter moves only on working days, so it equals 5 just once before the next
            // working day. From Wednesday 29 January to 6 February 2025 the fifth working day is
            // Tuesday 4 February: the employer bears 5 days and the fund the 2 that follow.
            if (WorkingDay(year_month_day{day}) && ++working == 5) split = year_month_day{day};
        }
        const auto add = [&](year_month_day from, year_month_day to, std::string borne_by) {
            SagaLeave leave;
            leave.employee = code;
            leave.name = "Boala obisnuita";
            leave.code = "01";
            leave.first = from;
            leave.last = to;
            // Both ends are included, but weekends and holidays between them add nothing to the
            // count.
            for (sys_days day{from}; day <= sys_days{to}; day += days{1}) leave.days += WorkingDay(year_month_day{day});
            leave.borne_by = std::move(borne_by);
            payroll_.leaves.push_back(std::move(leave));
        };
        add(first, split, "FS");
        if (split < last) add(year_month_day{sys_days{split} + days{1}}, last, "FNUASS");
    }

    //! Union dues of a percentage of the base salary, a loan paid in fixed
    //! instalments up to its total, a garnishment of a share of the net pay
    //! up to the debt; all taken from the net pay. The third employee of the
    //! first firm pays a garnishment whose debt is settled within the books.
    void MakeWithholdings(year_month first, year_month last) {
        const auto span = (last - first).count();
        for (std::size_t p = 0; p < staff_.size(); ++p) {
            const bool capped = firm_.id == 1 && p == 2;
            // In the first firm only the third employee passes, and no draw is made; elsewhere
            // each employee is drawn.
            if (!capped && (firm_.id == 1 || !random_.Chance(20))) continue;
            SagaWithholding withholding;
            withholding.employee = staff_[p].record.code;
            withholding.account = "427";
            withholding.deducted_from = "Salariu net";
            withholding.applied_to = "Salariu baza";
            const year_month start = first + std::chrono::months{random_.Between(0, span)};
            withholding.start = year_month_day{start / 1};
            // An end must always be set here, because Withheld reads it without checking.
            withholding.end = year_month_day{(start + std::chrono::months{36}) / std::chrono::last};
            switch (capped ? 2 : random_.Between(0, 2)) {
                case 0:
                    withholding.name = "Cotizatie sindicat";
                    // No cap is set, and Withheld takes a cap of 0 as unlimited.
                    withholding.percent = 100;  // 1 %
                    break;
                case 1:
                    withholding.name = "Rata imprumut CAR";
                    withholding.fixed = random_.Between(2, 6) * 5000;
                    // A whole multiple of the instalment, so the loan ends with a full payment:
                    // 100 lei with a cap of 400 takes four months.
                    withholding.cap = withholding.fixed * random_.Between(4, 12);
                    break;
                default:
                    withholding.name = "Poprire";
                    withholding.applied_to = "Salariu net";
                    withholding.percent = capped ? 1000 : 2000;
                    withholding.cap = capped ? 80000 : random_.Between(20, 60) * 10000;
                    // The debt starts with the books instead of in the drawn month, so that it has
                    // the most months in which to reach its 800 lei. The end still follows from
                    // the drawn start.
                    if (capped) withholding.start = year_month_day{first / 1};
                    break;
            }
            // The copy under the employee's index serves the calculation; the original then moves
            // into the table, so this order matters.
            withholdings_[p].push_back(withholding);
            payroll_.withholdings.push_back(std::move(withholding));
        }
    }

    // ---- months --------------------------------------------------------------

    void MakeMonth(year_month month) {
        SagaPayrollSheet sheet;
        // Ids run from 1 in the order sheets are closed. The id stays free until CloseSheet stores
        // the sheet, so one sheet must be closed before the next is begun.
        sheet.id = static_cast<int>(payroll_.sheets.size()) + 1;
        sheet.year = static_cast<int>(month.year());
        sheet.month = static_cast<int>(static_cast<unsigned>(month.month()));
        if (pays_on_) sheet.payment_day = DayOf(month + std::chrono::months{1}, 10);
        int working_days = 0;
        for (int d = 1; d <= DaysIn(month); ++d) working_days += WorkingDay(DayOf(month, d));
        // Always at 8 hours a day, whatever the norms of the staff; MakeLine works with
        // working_days and the employee's own norm instead.
        sheet.workable_hours = working_days * 8;
        const year_month_day last_day{month / std::chrono::last};
        for (std::size_t p = 0; p < staff_.size(); ++p) {
            if (staff_[p].hired > last_day) continue;
            MakeLine(sheet, p, month, working_days);
        }
        // Must come after the loop: MakeLine adds the part-time differences to this sheet, and
        // CloseSheet stores a copy that later changes would not reach.
        CloseSheet(sheet);
    }

    // Makes one employee's salary line and timesheet for the month from a single list of day
    // kinds, so hours, pay and vouchers agree. It also adds to the sheet what the employer owes on
    // top for part-time staff.
    void MakeLine(SagaPayrollSheet& sheet, std::size_t p, year_month month, int working_days) {
        Person& person = staff_[p];
        const int norm = person.Norm();
        const year_month_day first_day{month / 1}, last_day{month / std::chrono::last};
        const int wage = MinimumWage(first_day);

        // The month day by day: weekends and holidays, medical leave, a few
        // days of vacation now and then, rarely unpaid leave or an absence.
        std::array<DayKind, 31> kinds{};
        int fs_days = 0, fund_days = 0;
        for (int d = 1; d <= DaysIn(month); ++d) {
            const year_month_day day = DayOf(month, d);
            kinds[d - 1] = WorkingDay(day) ? DayKind::Work : DayKind::Off;
            if (kinds[d - 1] == DayKind::Off) continue;
            for (const SagaLeave& leave : payroll_.leaves) {
                if (leave.employee == person.record.code && leave.first <= day && day <= leave.last) {
                    kinds[d - 1] = DayKind::Sick;
                    (leave.borne_by == "FS" ? fs_days : fund_days) += 1;
                }
            }
        }
        // Turns up to `count` working days, from from_day on, into another kind. Days already
        // taken are passed over, so sickness goes before vacation, vacation before unpaid leave
        // and that before absence; if the month runs out, fewer days are taken.
        const auto take = [&](DayKind kind, int count, int from_day) {
            for (int d = from_day; d <= DaysIn(month) && count > 0; ++d) {
                if (kinds[d - 1] == DayKind::Work) {
                    kinds[d - 1] = kind;
                    --count;
                }
            }
        };
        if (random_.Chance(25)) take(DayKind::Vacation, static_cast<int>(random_.Between(1, 5)), 10);
        if (random_.Chance(3)) take(DayKind::Unpaid, static_cast<int>(random_.Between(1, 2)), 3);
        if (random_.Chance(2)) take(DayKind::Absent, 1, 20);
        int worked_days = 0, vacation_days = 0, unpaid_days = 0, absent_days = 0;
        // Slots past the month's end are still Off, the enum's first value, which the empty braces
        // gave them. Off must therefore stay first.
        for (const DayKind kind : kinds) {
            worked_days += kind == DayKind::Work;
            vacation_days += kind == DayKind::Vacation;
            unpaid_days += kind == DayKind::Unpaid;
            absent_days += kind == DayKind::Absent;
        }

        SagaPayrollLine line;
        line.sheet = sheet.id;
        line.employee = person.record.code;
        line.family_name = person.record.family_name;
        line.given_name = person.record.given_name;
        // A norm that is not stored is written as 0, not as null.
        line.norm = norm_stored_[p] ? std::optional<int>(norm) : std::optional<int>(0);
        line.worked = worked_days * norm;
        line.vacation_hours = vacation_days * norm;
        line.unpaid_leave = unpaid_days * norm;
        line.absent = absent_days * norm;
        // Full-time staff earn at least the minimum wage; part-time staff
        // at least its share of their hours.
        line.base_salary = std::max<std::int64_t>(person.salary, std::int64_t{wage} * 100 * norm / 8);
        line.permanent_bonus = line.base_salary * person.bonus_percent / 100;
        const std::int64_t monthly = line.base_salary + line.permanent_bonus;
        const std::int64_t hours = std::int64_t{working_days} * norm;
        // Adding half the divisor rounds to the nearest ban. At 405000 a month and 168 hours, 160
        // hours worked give 385714 and 8 hours of vacation 19286, together the full 405000. Unpaid
        // and absent hours simply earn nothing.
        line.gross = (monthly * line.worked + hours / 2) / hours;
        line.vacation_pay = (monthly * line.vacation_hours + hours / 2) / hours;
        // Medical leave is paid at 75 % of the average daily pay.
        const std::int64_t sick_day = monthly * 75 / 100 / working_days;
        // sick_day was already cut to whole bani, so the pay is an exact multiple of it: 405000
        // over 21 days gives 14464 a day and 72320 for five.
        line.employer_sick_pay = sick_day * fs_days;
        line.medical_pay = sick_day * fund_days;
        if (person.Permanent() && random_.Chance(8)) {
            line.overtime_hours = static_cast<int>(random_.Between(2, 8));
            // Overtime pays 175 % of the hourly rate, on top of the normal hours. Four hours at
            // 405000 a month and 168 hours give 16875. The multiplication comes before the
            // divisions to keep the precision.
            line.overtime_pay = (monthly * 175 * line.overtime_hours / 100 + hours / 2) / hours;
        }
        const std::int64_t realized =
            line.gross + line.vacation_pay + line.employer_sick_pay + line.medical_pay + line.overtime_pay;
        line.realized_gross = realized;
        // CloseSheet takes this out of the base of the work-insurance contribution, so sick pay
        // borne by the fund does not raise it.
        line.exempt_income = line.medical_pay;
        if (meal_voucher_ > 0 && worked_days > 0) {
            // Vouchers stay out of `realized` and so are not charged here, but they must be set
            // before Settle, as Withheld subtracts them from the net pay.
            line.meal_vouchers = meal_voucher_ * worked_days;
            payroll_.vouchers.push_back({person.record.code, sheet.year, sheet.month, "Tichete de masa", worked_days,
                                         meal_voucher_, line.meal_vouchers});
        }
        if (month.month() == std::chrono::March && person.female && person.Permanent()) {
            line.benefit_vouchers = 15000;
            payroll_.vouchers.push_back(
                {person.record.code, sheet.year, sheet.month, "Tichete cadou", 1, 15000, line.benefit_vouchers});
        }
        const std::int64_t deduction = person.Permanent() ? PersonalDeduction(person, realized, last_day) : 0;
        Settle(line, realized, deduction, p, month);
        // 40 % of the net pay, cut down to whole hundreds of lei: 245000 gives 98000 and then
        // 90000. It needs the net that Settle has just worked out.
        if (person.takes_advance && line.net > 0) line.advance = line.net * 40 / 100 / 10000 * 10000;
        line.remaining = line.net - line.advance - line.net_withholdings;

        // Part-time staff owe contributions on at least the minimum wage; the
        // employer pays the difference.
        if (person.Permanent() && norm < 8 && realized < std::int64_t{wage} * 100) {
            // The difference goes to the sheet and leaves the employee's net pay alone. With a
            // wage of 4050 lei and 2050 earned, 2000 are missing, which adds 500 lei of CAS and
            // 200 of CASS.
            const std::int64_t missing = std::int64_t{wage} * 100 - realized;
            sheet.cas_difference += LeiShare(missing, 2500);
            sheet.cass_difference += LeiShare(missing, 1000);
        }
        payroll_.lines.push_back(line);
        MakeTimesheet(person, month, kinds, line);
    }

    //! Contributions, income tax, net pay and withholdings of a line whose
    //! realised gross and personal deduction are known.
    void Settle(SagaPayrollLine& line, std::int64_t realized, std::int64_t deduction, std::size_t p, year_month month) {
        // The order matters, as each figure builds on the rounded ones before it. From 405000 with
        // a deduction of 81000: pension 101300, health 40500, net income 263200, tax base 182200,
        // tax 18200, net 245000.
        line.taxable_gross = realized;
        line.pension = LeiShare(realized, 2500);
        line.health = LeiShare(realized, 1000);
        line.personal_deduction = deduction;
        line.net_income = realized - line.pension - line.health;
        // A deduction larger than the net income is cut off at zero, so the tax cannot turn
        // negative.
        line.tax_base = std::max<std::int64_t>(0, line.net_income - deduction);
        line.income_tax = LeiShare(line.tax_base, 1000);
        line.net = line.net_income - line.income_tax;
        // Comes after the net pay, which a withholding may use as its base. Each one is reckoned
        // from the same net, not from what an earlier one left.
        for (const SagaWithholding& withholding : withholdings_[p]) {
            line.net_withholdings += Withheld(withholding, line, month);
        }
    }

    //! What a withholding takes in a month, as Saga works it out: its
    //! percentage of its base plus its fixed amount in whole lei, less what
    //! would pass its cap counting every month since its start.
    static std::int64_t Withheld(const SagaWithholding& withholding, const SagaPayrollLine& line, year_month month) {
        // In force in any month that shares at least one day with the period; a start in mid-month
        // takes the full amount.
        if (!withholding.start || year_month_day{month / std::chrono::last} < *withholding.start ||
            year_month_day{month / 1} > *withholding.end)
            return 0;
        std::int64_t base = 0;
        // The base salary counts in full even when the employee worked only part of the month. Any
        // other applied_to leaves the base at 0 and only the fixed amount applies.
        if (withholding.applied_to == "Salariu baza") base = line.base_salary;
        if (withholding.applied_to == "Salariu net") base = line.net - line.meal_vouchers - line.food_allowance;
        // Rounded once, to whole lei: base × percent / 100 + fixed amount.
        std::int64_t amount = (base * withholding.percent + withholding.fixed * 10000 + 500000) / 1000000 * 100;
        if (withholding.cap > 0) {
            const year_month start{withholding.start->year(), withholding.start->month()};
            // Earlier months are not looked up: this month's amount is assumed for each month
            // since the start, this one included. With 24500 a month and a cap of 80000, the
            // fourth month reaches 98000, 18000 too much, so 6500 is taken; from the fifth on the
            // result is 0.
            const std::int64_t taken = ((month - start).count() + 1) * amount;
            if (withholding.cap < taken) amount = std::max<std::int64_t>(0, amount - (taken - withholding.cap));
        }
        return amount;
    }

    //! The personal deduction, in bani: up to 2000 lei over the minimum wage,
    //! 20 % of the wage less half a point for every 50 lei over it; 15 % of
    //! the wage more for an employee under 26 and 100 lei per child at school.
    std::int64_t PersonalDeduction(const Person& person, std::int64_t realized, year_month_day last_day) const {
        const std::int64_t wage = MinimumWage(year_month_day{last_day.year() / last_day.month() / 1});
        const std::int64_t gross = realized / 100;
        // Above this limit the additions for age and children are lost as well, while at the limit
        // itself they still apply although the basic share has dropped to 0.
        if (gross > wage + 2000) return 0;
        // A started step of 50 lei counts as a whole one: 450 lei over the wage make 9 steps, 451
        // make 10.
        const std::int64_t steps = gross > wage ? (gross - wage + 49) / 50 : 0;
        const std::int64_t share = std::max<std::int64_t>(0, 40 - steps);
        // The share is in half points, so 40 stands for 20 % and the divisor is 200. With a wage
        // of 4050 and 9 steps the share is 31, or 15.5 %, and 627.75 is rounded to 628 lei.
        std::int64_t lei = (wage * share + 100) / 200;
        if (Age(person.birth, last_day) < 26) lei += (wage * 15 + 50) / 100;
        const year_month_day first_day{last_day.year() / last_day.month() / 1};
        for (const auto& [born, since] : person.school_children) {
            // Age is taken on the first of the month, so a child still counts in the month it
            // turns 18. The employee's own age above is taken on the last day, so the month of the
            // 26th birthday no longer counts.
            if (since <= last_day && Age(born, first_day) < 18) lei += 100;
        }
        return lei * 100;
    }

    void MakeTimesheet(const Person& person, year_month month, const std::array<DayKind, 31>& kinds,
                       const SagaPayrollLine& line) {
        SagaTimesheet sheet;
        sheet.employee = person.record.code;
        sheet.family_name = person.record.family_name;
        sheet.given_name = person.record.given_name;
        sheet.job_title = person.record.job_title;
        sheet.location = firm_.company.locality;
        sheet.starts = "08:00";
        sheet.ends = person.Norm() < 8 ? "12:00" : "16:00";
        sheet.year = static_cast<int>(month.year());
        sheet.month = static_cast<int>(static_cast<unsigned>(month.month()));
        const int norm = person.Norm();
        for (int d = 0; d < 31; ++d) {
            // Every slot gets a number, and days off, days not worked and slots past the month's
            // end hold 0. Added up, the slots equal the line's worked hours.
            sheet.days[d] = kinds[d] == DayKind::Work ? norm : 0;
            // Sick hours are counted here because the salary line keeps only the pay for them.
            if (kinds[d] == DayKind::Sick) sheet.sick += norm;
        }
        sheet.worked = line.worked;
        sheet.overtime1 = line.overtime_hours;
        sheet.vacation = line.vacation_hours;
        sheet.unpaid = line.unpaid_leave;
        sheet.absent = line.absent;
        // Needs the four sums above; weekends and holidays are not part of it.
        sheet.not_worked = sheet.vacation + sheet.sick + sheet.unpaid + sheet.absent;
        payroll_.timesheets.push_back(std::move(sheet));
    }

    //! A second sheet of the month: a one-off bonus for one or two employees
    //! without withholdings, contributions and tax on it alone.
    void MakeBonusSheet(year_month month) {
        SagaPayrollSheet sheet;
        sheet.id = static_cast<int>(payroll_.sheets.size()) + 1;
        sheet.year = static_cast<int>(month.year());
        sheet.month = static_cast<int>(static_cast<unsigned>(month.month()));
        // The last stored sheet is the month's ordinary one, as Make calls this right after
        // MakeMonth; without a stored sheet, back() would be undefined.
        sheet.payment_day = payroll_.sheets.back().payment_day;
        sheet.workable_hours = payroll_.sheets.back().workable_hours;
        int bonuses = 0;
        for (std::size_t p = 0; p < staff_.size() && bonuses < 2; ++p) {
            const Person& person = staff_[p];
            // Settle would charge a withholding a second time in the same month, so employees who
            // have one are passed over.
            if (!person.Permanent() || !withholdings_[p].empty() || person.hired > year_month_day{month / 1}) continue;
            // The first eligible employee always gets a bonus; the draw decides only whether there
            // is a second.
            if (bonuses > 0 && random_.Chance(50)) break;
            SagaPayrollLine line;
            line.sheet = sheet.id;
            line.employee = person.record.code;
            line.family_name = person.record.family_name;
            line.given_name = person.record.given_name;
            line.norm = person.Norm();
            line.other_benefits = random_.Between(10, 40) * 5000;
            line.realized_gross = line.other_benefits;
            // The deduction is 0 because the month's ordinary line has already used it.
            // Contributions and tax are thus rounded on the bonus by itself.
            Settle(line, line.other_benefits, 0, p, month);
            line.remaining = line.net;
            payroll_.lines.push_back(line);
            ++bonuses;
        }
        CloseSheet(sheet);
    }

    //! The sheet's work-insurance contribution, 2.25 % of what its permanent
    //! staff earned with contributions, and its salary expense.
    void CloseSheet(SagaPayrollSheet& sheet) {
        std::int64_t base = 0, expense = 0;
        // Finds the sheet's lines by id among those of all sheets, so they must be stored before
        // this runs.
        for (const SagaPayrollLine& line : payroll_.lines) {
            if (line.sheet != sheet.id) continue;
            const std::int64_t realized = line.realized_gross.value_or(0);
            expense += realized;
            const auto employee = std::find_if(staff_.begin(), staff_.end(),
                                               [&](const Person& p) { return p.record.code == line.employee; });
            // The search always succeeds, since lines take their employee code from staff_; a line
            // from elsewhere would break this unchecked access.
            if (employee->Permanent() && employee->record.no_contributions != 1 && line.exempt_income <= realized)
                base += realized - line.exempt_income;
        }
        // A base of 405000 gives 91.125 lei, rounded to 9100 bani.
        sheet.cam = LeiShare(base, 225);
        // The expense takes in what everyone on the sheet earned, occasional staff included, but
        // not the CAS and CASS differences, which keep their own fields.
        sheet.salary_expense = expense + sheet.cam;
        payroll_.sheets.push_back(sheet);
    }

    // A reference, like firm_ below: both objects must outlive the maker, which
    // SagaPayrollGenerator::Make ensures by using it within one expression.
    const SagaFixtureOptions& options_;
    FixtureRandom random_;
    const SagaFirm& firm_;
    SagaPayroll payroll_;
    std::vector<Person> staff_;
    // Filled in step with staff_, one entry per employee, so both share an index.
    std::vector<bool> norm_stored_;                                     //!< per employee: CALCULE.NORMA filled in
    // Looking up an employee without withholdings adds an empty list, so Settle and MakeBonusSheet
    // cannot be const.
    std::map<std::size_t, std::vector<SagaWithholding>> withholdings_;  //!< by employee
    std::int64_t meal_voucher_ = 0;                                     //!< a meal voucher's value; 0: none
    bool pays_on_ = true;                                               //!< the sheets carry a payment day
};

}  // namespace

// Joins sex and century digit, birth date, county, serial and a control digit into 13 digits. The
// county must fit two digits and the serial three, since Padded does not shorten, and a longer
// text would shift the control digit out of place.
std::string MakeCnp(year_month_day birth, bool female, int county, int serial) {
    const int year = static_cast<int>(birth.year());
    // The odd digit is for a man, the even one after it for a woman: 1 or 2 for births from 1900,
    // 5 or 6 from 2000, 3 or 4 before 1900.
    const int sex = (year >= 2000 ? 5 : year >= 1900 ? 1 : 3) + (female ? 1 : 0);
    std::string cnp = std::to_string(sex) + Padded(year % 100, 2) +
                      Padded(static_cast<int>(static_cast<unsigned>(birth.month())), 2) +
                      Padded(static_cast<int>(static_cast<unsigned>(birth.day())), 2) + Padded(county, 2) +
                      Padded(serial, 3);
    constexpr std::string_view kKey = "279146358279";
    int sum = 0;
    // Multiplies each of the first twelve digits by the weight in the same place and adds up the
    // products.
    for (std::size_t i = 0; i < kKey.size(); ++i) sum += (cnp[i] - '0') * (kKey[i] - '0');
    const int control = sum % 11;
    // A sum of 46 leaves 2, which is the digit. A sum of 43 leaves 10, which does not fit one
    // digit and is written as 1.
    return cnp + static_cast<char>('0' + (control == 10 ? 1 : control));
}

SagaPayroll SagaPayrollGenerator::Make(const SagaFirm& firm) const {
    // Each call starts again from seed_, so the result for one firm does not depend on which firms
    // were made before it.
    return PayrollMaker(options_, seed_, firm).Make();
}

}  // namespace tallyvane::testing
