// The period names of the synthesis, its identity lines and the open-period
// adjustment; the build itself is in sinteza_builder_build.cpp.

#include "core/reports/synthesis/sinteza_builder.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "core/common/period_granularity.h"
#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/reports/synthesis/sinteza_identity.h"

namespace tallyvane::reports {

using namespace std::chrono;

namespace {

int MonthNumber(year_month_day date) { return static_cast<int>(static_cast<unsigned>(date.month())); }
int YearNumber(year_month_day date) { return static_cast<int>(date.year()); }

// The table starts at 0 and months at 1, and the index is not checked: the date's month must be 1
// to 12.
std::string_view LongName(year_month_day date) {
    return SintezaBuilder::LongMonthNames()[static_cast<unsigned>(date.month()) - 1];
}

std::string MonthYear(year_month_day date) { return fmt::format("{} {}", LongName(date), YearNumber(date)); }

constexpr std::string_view kBankMissing = "lipsesc extrasele de bancă";

// Takes a copy and drops its comparison, the change and the prior figure together; label, value
// and sub-line stay as they were.
Kpi Withheld(Kpi tile) {
    tile.delta_pct.reset();
    tile.prior.reset();
    return tile;
}

}  // namespace

const std::array<std::string_view, 12>& SintezaBuilder::ShortMonthNames() {
    static constexpr std::array<std::string_view, 12> kNames = {"ian", "feb", "mar", "apr", "mai", "iun",
                                                                "iul", "aug", "sep", "oct", "nov", "dec"};
    return kNames;
}

const std::array<std::string_view, 12>& SintezaBuilder::LongMonthNames() {
    static constexpr std::array<std::string_view, 12> kNames = {"ianuarie",   "februarie", "martie",    "aprilie",
                                                                "mai",        "iunie",     "iulie",     "august",
                                                                "septembrie", "octombrie", "noiembrie", "decembrie"};
    return kNames;
}

std::string SintezaBuilder::ShortMonthLabel(year_month_day month) {
    return std::string(ShortMonthNames()[static_cast<unsigned>(month.month()) - 1]) + " " +
           common::RoCulture::Format(month, "yy");
}

SintezaBuilder::PeriodShape SintezaBuilder::ShapeOf(year_month_day from, year_month_day to) {
    // Part of a month at either end makes the span Other: 1 to 30 March fails because March ends
    // on the 31st. A span that runs backwards is Other too.
    if (from.day() != day{1} || to != EndOfMonth(to) || sys_days{to} < sys_days{from}) return PeriodShape::Other;
    const int span = MonthSpan(from, to);
    if (span == 1) return PeriodShape::Month;
    if (from.year() != to.year()) return PeriodShape::Other;
    // Counted from 0, so a quarter starts where the remainder by 3 is 0: April gives 3 and April
    // to June is a quarter, February gives 1 and February to April stays Other.
    const int first = MonthNumber(from) - 1;
    if (span == 3 && first % 3 == 0) return PeriodShape::Quarter;
    if (span == 6 && first % 6 == 0) return PeriodShape::HalfYear;
    if (span == 12 && first == 0) return PeriodShape::Year;
    return PeriodShape::Other;
}

std::string SintezaBuilder::Roman(int n) { return common::Roman(n); }

// The numeral comes from the month counted from 0: April gives 3 / 3 + 1 = 2 for the quarter, July
// 6 / 6 + 1 = 2 for the half-year.
std::string SintezaBuilder::PeriodLabel(year_month_day from, year_month_day to) {
    const int first = MonthNumber(from) - 1;
    switch (ShapeOf(from, to)) {
        case PeriodShape::Month: return MonthYear(from);
        case PeriodShape::Quarter: return fmt::format("trimestrul {} {}", Roman(first / 3 + 1), YearNumber(from));
        case PeriodShape::HalfYear: return fmt::format("semestrul {} {}", Roman(first / 6 + 1), YearNumber(from));
        case PeriodShape::Year: return fmt::format("anul {}", YearNumber(from));
        case PeriodShape::Other: break;
    }
    // Reached by spans of shape Other. The same-month test must come before the same-year one, or
    // 5 to 20 March would read "martie – martie".
    if (from.year() == to.year() && from.month() == to.month()) return MonthYear(from);
    if (from.year() == to.year()) return fmt::format("{} – {} {}", LongName(from), LongName(to), YearNumber(from));
    return fmt::format("{} – {}", MonthYear(from), MonthYear(to));
}

// A partial month gets the general wording here, although PeriodLabel names it like the whole
// month.
std::string SintezaBuilder::PriorPeriodLabel(year_month_day from, year_month_day to) {
    switch (ShapeOf(from, to)) {
        case PeriodShape::Month: return "luna trecută";
        case PeriodShape::Quarter: return "trimestrul trecut";
        case PeriodShape::HalfYear: return "semestrul trecut";
        case PeriodShape::Year: return "anul trecut";
        case PeriodShape::Other: break;
    }
    return "perioada precedentă";
}

bool SintezaBuilder::SalesMissing(const SintezaModel& model) {
    if (!model.open) return false;
    const auto families = model.open->Families();
    return std::find(families.begin(), families.end(), RecurringFamily::Sales) != families.end() &&
           !Prints(model.vanzari.value);
}

SintezaModel SintezaBuilder::WithOpenPeriod(const SintezaModel& model,
                                            const std::optional<SintezaOpenPeriod::Result>& finding) {
    SintezaModel result = model;
    // Set before the questions below, since SalesMissing reads the finding from the model; a
    // closed period returns with this as its one change.
    result.open = finding;
    if (!result.PeriodOpen()) return result;

    // A set, because the finding and the posting gap can name the same month.
    std::set<year_month> open_months;
    if (finding) {
        for (const auto& month : finding->months) open_months.insert(month.month.year() / month.month.month());
    }
    if (result.DateShort()) {
        const year_month last = result.to.year() / result.to.month();
        // The month of the last posting counts as open too: a last posting on 12 February in a
        // period ending in April marks February, March and April.
        for (year_month m = result.last_posting->year() / result.last_posting->month(); m <= last;
             m += std::chrono::months{1}) {
            open_months.insert(m);
        }
    }
    const bool bank_missing = finding && finding->bank_missing;
    const bool sales_missing = SalesMissing(result);

    result.vanzari = Withheld(result.vanzari);
    // The note appears only when the sales figure prints as 0; partly booked sales keep their
    // figure and just lose the comparison.
    if (sales_missing) result.vanzari.missing = "nu sunt încă înregistrate";
    for (Kpi* tile : {&result.incasari, &result.plati, &result.flux_numerar}) {
        *tile = Withheld(*tile);
        if (bank_missing) tile->missing = std::string(kBankMissing);
    }
    result.disponibil_casa = Withheld(result.disponibil_casa);
    result.disponibil_banca = Withheld(result.disponibil_banca);
    // The bank balance carries the note in its sub-line, in place of the balance date; cash in
    // hand gets no note.
    if (bank_missing) result.disponibil_banca.sub = std::string(kBankMissing);

    // The marks go on a copy that then replaces the list, so the points of the model passed in
    // stay unmarked. An open month outside the chart has no point and is skipped.
    std::vector<MonthPoint> points(result.months.begin(), result.months.end());
    for (MonthPoint& point : points) {
        const year_month m = year{point.year} / month{static_cast<unsigned>(point.month)};
        if (open_months.contains(m)) point.unclosed = true;
    }
    result.months = SharedList<MonthPoint>(std::move(points));
    return result;
}

std::string SintezaBuilder::Join(std::span<const std::optional<std::string>> parts) {
    std::string joined;
    for (const auto& part : parts) {
        // The separator is added only once something stands before it: absent, "A", blank, "B"
        // gives "A · B".
        if (!part || common::IsBlank(*part)) continue;
        if (!joined.empty()) joined += " · ";
        joined += *part;
    }
    return joined;
}

std::string SintezaBuilder::CabinetSubLine(const std::optional<std::string>& cif,
                                           const std::optional<std::string>& registry,
                                           const std::optional<std::string>& phone,
                                           const std::optional<std::string>& email) {
    std::array<std::optional<std::string>, 4> parts;
    if (const auto printable = SintezaIdentity::PrintableCif(cif)) parts[0] = "CUI " + *printable;
    if (registry) parts[1] = common::Trim(*registry);
    // Blank is tested here because the prefix would make an empty phone look like a filled part to
    // Join.
    if (phone && !common::IsBlank(*phone)) parts[2] = "tel. " + common::Trim(*phone);
    if (email) parts[3] = common::Trim(*email);
    return Join(parts);
}

std::string SintezaBuilder::ClientIdLine(const std::optional<std::string>& cif,
                                         const std::optional<std::string>& registry,
                                         const std::optional<std::string>& capital_text) {
    std::array<std::optional<std::string>, 3> parts;
    if (const auto printable = SintezaIdentity::PrintableCif(cif)) parts[0] = "CIF " + *printable;
    if (registry) parts[1] = common::Trim(*registry);
    if (capital_text && !capital_text->empty()) parts[2] = *capital_text;
    return Join(parts);
}

}  // namespace tallyvane::reports
