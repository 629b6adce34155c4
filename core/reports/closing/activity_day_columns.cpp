/*
 * Declares the report columns of an operator day as one constexpr table and hands them out as a
 * shared ReportColumns. Each entry pairs an id and a heading with a getter, made by binding a
 * member of ActivityDayRow at compile time, so a further column takes one more table line.
 */
#include "core/reports/closing/activity_day_columns.h"

#include <iterator>

namespace tallyvane::reports {

using repositories::ActivityDayRow;
using R = ActivityDayRow;

namespace {

// The member is a template argument and not a captured value, so the address of Value<Member> is a
// plain function pointer that fits a constexpr table.
template <auto Member>
ReportValue Value(const R& row) {
    return row.*Member;
}

constexpr ColumnAlignment kLeft = ColumnAlignment::kLeft;
constexpr ColumnAlignment kCenter = ColumnAlignment::kCenter;
constexpr ColumnAlignment kRight = ColumnAlignment::kRight;

//! A column of the files and the sheet, `width` characters wide in the workbook.
template <auto Member>
constexpr ReportColumn<R> Column(std::string_view id, std::string_view heading, double width,
                                 ColumnAlignment alignment = kLeft, ColumnFormat format = ColumnFormat::kText) {
    return {.id = id,
            .heading = heading,
            .width = {.xlsx = width},
            .alignment = alignment,
            .format = format,
            .value = &Value<Member>};
}

//! A number of sessions or of writes.
template <auto Member>
constexpr ReportColumn<R> Count(std::string_view id, std::string_view heading, double width) {
    return Column<Member>(id, heading, width, kRight, ColumnFormat::kCount);
}

// Index 0 is the total and 1 to 6 the kinds of write; the table picks headings by position, so
// reordering that array would relabel columns here.
constexpr const auto& kCounts = ActivityDayColumns::kCountHeadings;

constexpr ReportColumn<R> kColumns[] = {
    Column<&R::data>("Data", "Data", 12, kLeft, ColumnFormat::kDate),
    Column<&R::utilizator>("Utilizator", "Utilizator", 36),
    Column<&R::cod>("Cod", "Cod", 8),
    Column<&R::prima_scriere>("PrimaScriere", "Prima scriere", 10, kCenter),
    Column<&R::ultima_scriere>("UltimaScriere", "Ultima scriere", 10, kCenter),
    Count<&R::sesiuni>("Sesiuni", "Sesiuni", 9),
    Column<&R::ore>("Ore", "Ore (h:mm)", 10, kRight),
    Column<&R::ore_zecimal>("OreZecimal", "Ore (zecimal)", 10, kRight),
    Count<&R::operatii>("Operatii", kCounts[0], 10),
    Count<&R::adaugari>("Adaugari", kCounts[1], 10),
    Count<&R::modificari>("Modificari", kCounts[2], 11),
    Count<&R::stergeri>("Stergeri", kCounts[3], 10),
    Count<&R::validari_devalidari>("ValidariDevalidari", kCounts[4], 13),
    Count<&R::declaratii>("Declaratii", kCounts[5], 11),
    Count<&R::altele>("Altele", kCounts[6], 9),
};

}  // namespace

const ReportColumns<ActivityDayRow>& ActivityDayColumns::Columns() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const ReportColumns<ActivityDayRow> columns(
        std::vector<ReportColumn<ActivityDayRow>>(std::begin(kColumns), std::end(kColumns)));
    return columns;
}

}  // namespace tallyvane::reports
