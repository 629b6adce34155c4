/*
 * Turns the activity read for several firms into one workbook of six sheets and a CSV of the
 * operator, firm and month lines. Build orders the rows, lets AddFirm append each firm's days,
 * user months and firm months, and then derives the firm totals and the per-person unions from
 * those lists. The model's lines point into the caller's rows and into the model's own extra
 * labels, so both must outlive the writing. Sheet rows are produced while the workbook is saved,
 * which is why layouts, line lists and notes are passed by reference and kept until then.
 */
#include "core/reports/closing/firm_activity_dashboard.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "core/common/printed_order.h"
#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/models/firm_info.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/closing/activity_aggregates.h"
#include "core/reports/closing/activity_day_columns.h"
#include "core/reports/closing/activity_sessionizer.h"
#include "core/reports/closing/activity_texts.h"
#include "core/reports/closing/activity_user_labels.h"
#include "core/reports/closing/activity_xlsx.h"
#include "core/reports/closing/dashboard_sheet.h"
#include "core/reports/closing/firm_activity_model.h"
#include "core/reports/closing/note_count_generator.h"
#include "core/reports/framework/report_metadata.h"
#include "core/reports/framework/report_sheet.h"
#include "core/reports/synthesis/sinteza_identity.h"
#include "core/repositories/operations/activity_format.h"

namespace tallyvane::reports {

using repositories::ActivityUserDay;
using repositories::ActivityUserLabel;

namespace {

using Dashboard = FirmActivityDashboard;

// Title, period and gap take rows 1 to 3, so the headings sit on row 5 and the first line on row
// 6. The streaming, the filter and the freeze all count from this constant.
constexpr int kHeaderRow = 5;

std::int32_t YearOf(std::chrono::year_month_day date) { return int{date.year()}; }
std::int32_t MonthOf(std::chrono::year_month_day date) { return static_cast<std::int32_t>(unsigned{date.month()}); }

//! A firm's identity across the run's rows: its installation and its key.
std::pair<std::string, std::string> FirmIdentity(const FirmActivityDashboardRow& row) {
    // The root is normalised so that spellings which normalise alike give one firm, and it is
    // paired with the key so that equal keys under different roots stay two firms. FirmTotals
    // groups by this pair and UnionByPerson counts firms with it.
    return {models::FirmInfo::NormalizeRoot(row.install_root), row.firm_key};
}

// A tax id without a printable form becomes an empty text, so the cell stays blank and the line is
// still written.
std::string PrintableCif(const std::string& cif) {
    return SintezaIdentity::PrintableCif(std::string_view(cif)).value_or(std::string());
}

//! A sheet's tab, its title and its columns' headings and widths.
struct SheetLayout {
    std::string_view name;
    std::string_view title;
    // Headings and widths are matched by position alone, and the line writers use fixed column
    // numbers. A column added to one must be added to the other two at the same place.
    std::span<const std::string_view> headings;
    std::span<const double> widths;
};

//! One sheet's rows: how many, and how to write the one at an index into a sheet row.
struct SheetRows {
    const SheetLayout* layout = nullptr;
    std::size_t count = 0;
    // Gets the sheet row and the line's index separately, because the streaming decides the row
    // and the writer just looks up its line.
    std::function<void(const ReportSheet&, int row, std::size_t index)> write;
};

//! The layout every sheet shares: title, period and gap above the headings
//! on row 5, the rows made as the workbook is saved, then the notes. The
//! rows and the notes must last until the workbook is saved.
void Sheet(output::XlsxWorkbook& workbook, const SheetRows& rows, const Dashboard::Model& model,
           std::span<const std::string> notes) {
    const SheetLayout& layout = *rows.layout;
    const ReportSheet sheet = ReportSheet::Add(workbook, layout.name, ReportSheet::Orientation::kLandscape);
    // The heading count sets the width of the title, the period band, the gap row, the notes and
    // the filter, so a layout needs at least one heading for `width - 1` to be a column.
    const std::size_t width = layout.headings.size();
    sheet.AddTitleRow(layout.title, width);
    sheet.AddBand(ReportSheet::Cells(2, 0, width - 1), model.period,
                  {.horizontal = output::XlsxHorizontalAlignment::Center});
    ActivityXlsx::WriteGapRow(sheet, 3, width, model.gap);
    sheet.AddHeaderRow(kHeaderRow, layout.headings);
    sheet.Style(ReportSheet::Cells(kHeaderRow, 0, width - 1), {.wrap_text = true});

    // The rows, one empty row, the notes: made one at a time while the workbook is saved.
    const int count = static_cast<int>(rows.count);
    // The filler runs when the workbook is saved: `rows` and `notes` outlive it there.
    sheet.StreamRows(kHeaderRow + 1, count + 1 + static_cast<int>(notes.size()),
                     [sheet, &rows, notes, width, count](int index, int row) {
                         // With 3 lines and 2 notes, six rows are streamed from row 6: indexes 0
                         // to 2 are lines, index 3 matches neither branch and leaves row 9 empty,
                         // and indexes 4 and 5 are notes 0 and 1.
                         if (index < count) {
                             rows.write(sheet, row, static_cast<std::size_t>(index));
                         } else if (index > count) {
                             ActivityXlsx::WriteNote(sheet, row, width,
                                                     notes[static_cast<std::size_t>(index - count - 1)]);
                         }
                     });
    // The filter ends at the last line, so the notes below are not sorted or hidden with the data:
    // 3 lines give rows 5 to 8. Without lines there is nothing to filter.
    if (count > 0) sheet.SetAutoFilter(ReportSheet::Block(kHeaderRow, 0, kHeaderRow + count, width - 1));
    sheet.SetColumnWidths(layout.widths);
    sheet.FreezeHeader(kHeaderRow);
}

std::string MonthName(std::int32_t year, std::int32_t month) { return NoteCountGenerator::MonthName(year, month); }

//! Decimal hours with no more places than they need: 1, 1.5, 0.33.
common::Decimal ShortestHours(std::chrono::minutes worked) {
    // Tries 0 places, then 1, and takes the first rounding that loses nothing. For 90 minutes, 1.5
    // differs from its whole-number rounding but equals its one-place rounding, so 1.5 is
    // returned; 0.33 fails both and comes back unchanged.
    const common::Decimal hours = repositories::ActivityFormat::DecimalHours(worked);
    for (int places = 0; places < 2; ++places) {
        if (const common::Decimal shorter = hours.Round(places); shorter == hours) return shorter;
    }
    return hours;
}

//! The headings of the parts, one after the other.
template <std::size_t... N>
constexpr std::array<std::string_view, (N + ...)> Joined(const std::array<std::string_view, N>&... parts) {
    // The size is the sum of the parts' sizes, worked out at compile time, so at least one part is
    // needed. The fold below copies the parts from left to right, each starting where the previous
    // one ended.
    std::array<std::string_view, (N + ...)> headings{};
    auto at = headings.begin();
    ((at = std::ranges::copy(parts, at).out), ...);
    return headings;
}

//! The leading headings of a sheet, then the seven count headings.
template <std::size_t N>
constexpr auto WithCounts(const std::array<std::string_view, N>& leading) {
    // The count headings go last, so a sheet's counts start at the column equal to the number of
    // leading headings: 9 for the user and firm months, 10 for the days.
    return Joined(leading, ActivityDayColumns::kCountHeadings);
}

constexpr std::string_view kFirmTotalHeadings[] = {"Firmă",
                                                   "CIF",
                                                   "Ore-om (h:mm)",
                                                   "Ore-om (zecimal)",
                                                   "Note (documente)",
                                                   "Rânduri (documente)",
                                                   "Operații",
                                                   "Utilizatori distincți"};
constexpr double kFirmTotalWidths[] = {36, 14, 12, 12, 14, 14, 11, 12};

constexpr std::string_view kUserTotalHeadings[] = {
    "Utilizator",  "Cod",        "Instalare Saga", "Firme",
    "Zile active", "Ore (h:mm)", "Ore (zecimal)",  "Suma orelor pe firme (h:mm)",
    "Operații"};
constexpr double kUserTotalWidths[] = {40, 8, 30, 8, 10, 11, 11, 14, 11};

// The same columns as the run's totals with the month put in at column 3; WritePerson makes the
// same shift, so the two heading lists must change together.
constexpr std::string_view kUserMonthHeadings[] = {"Utilizator", "Cod",           "Instalare Saga",
                                                   "Luna",       "Firme",         "Zile active",
                                                   "Ore (h:mm)", "Ore (zecimal)", "Suma orelor pe firme (h:mm)",
                                                   "Operații"};
constexpr double kUserMonthWidths[] = {40, 8, 30, 18, 8, 10, 11, 11, 14, 11};

//! The firm and its tax id, a firm's month as its own report shows it, the operations.
constexpr auto kFirmMonthHeadings =
    Joined(std::to_array<std::string_view>({"Firmă", "CIF"}), ActivityDayColumns::kMonthHeadings,
           std::to_array<std::string_view>({"Operații"}));
constexpr double kFirmMonthWidths[] = {36, 14, 18, 14, 12, 14, 14, 11, 11};

//! The operator, firm and month lines: the fifth sheet and the CSV.
constexpr auto kUserFirmHeadings = WithCounts(std::to_array<std::string_view>(
    {"Firmă", "CIF", "Luna", "Utilizator", "Cod", "Zile active", "Sesiuni", "Ore (h:mm)", "Ore (zecimal)"}));
// Sixteen widths, for nine leading columns and seven counts. The CSV shares the headings but has
// no use for the widths.
constexpr double kUserFirmWidths[] = {32, 14, 18, 36, 8, 10, 9, 10, 10, 10, 10, 11, 10, 13, 11, 9};

constexpr auto kDayHeadings =
    WithCounts(std::to_array<std::string_view>({"Firmă", "CIF", "Data", "Utilizator", "Cod", "Prima scriere",
                                                "Ultima scriere", "Sesiuni", "Ore (h:mm)", "Ore (zecimal)"}));
constexpr double kDayWidths[] = {32, 14, 12, 36, 8, 10, 10, 9, 10, 10, 10, 10, 11, 10, 13, 11, 9};

constexpr SheetLayout kFirmTotalSheet{"Total pe firmă", "Activitate — total pe firmă (pentru preț)", kFirmTotalHeadings,
                                      kFirmTotalWidths};
constexpr SheetLayout kUserTotalSheet{"Total pe utilizator",
                                      "Activitate — total pe utilizator (firmele din această rulare)",
                                      kUserTotalHeadings, kUserTotalWidths};
constexpr SheetLayout kUserMonthSheet{"Pe utilizator × lună",
                                      "Activitate — pe utilizator și lună (firmele din această rulare)",
                                      kUserMonthHeadings, kUserMonthWidths};
constexpr SheetLayout kFirmMonthSheet{"Pe firmă × lună", "Activitate — pe firmă și lună", kFirmMonthHeadings,
                                      kFirmMonthWidths};
constexpr SheetLayout kUserFirmSheet{"Utilizator × firmă × lună", "Activitate — pe utilizator, firmă și lună",
                                     kUserFirmHeadings, kUserFirmWidths};
constexpr SheetLayout kDaySheet{"Pe zile", "Activitate — pe zile", kDayHeadings, kDayWidths};

//! A sheet of one line per element of `lines`, each written by `write`; the lines outlive the sheet's rows.
template <typename Line>
SheetRows Rows(const SheetLayout& layout, const std::vector<Line>& lines,
               void (*write)(const ReportSheet&, int row, const Line&)) {
    // Keeps the address of the layout and a reference to the vector, not copies. The layouts are
    // constants of the program, but the vector must neither be destroyed nor changed before the
    // save.
    return {.layout = &layout,
            .count = lines.size(),
            .write = [&lines, write](const ReportSheet& sheet, int row, std::size_t index) {
                write(sheet, row, lines[index]);
            }};
}

//! The hours twice, in the two columns "(h:mm)" and "(zecimal)" from `column` on.
void WriteHours(const ReportSheet& sheet, int row, std::size_t column, std::chrono::minutes duration) {
    // Takes two neighbouring columns, so callers place their next value at `column + 2`. Both
    // cells come from the same minutes and cannot drift apart.
    ActivityXlsx::Duration(sheet, row, column, duration);
    sheet.SetValue(row, column + 1, ActivityXlsx::DecimalHours(duration));
}

//! The firm's name and its printable tax id, the first two columns of every firm's line.
void WriteFirm(const ReportSheet& sheet, int row, const std::string& name, const std::string& cif) {
    sheet.SetText(row, 0, name);
    sheet.SetText(row, 1, PrintableCif(cif));
}

void WriteFirmTotal(const ReportSheet& sheet, int row, const Dashboard::FirmTotal& firm) {
    WriteFirm(sheet, row, firm.firm_name, firm.cif);
    WriteHours(sheet, row, 2, firm.person_hours);
    // The optional count is handed on as it is, so that a firm without notes is not turned into
    // one with 0 notes here.
    ActivityXlsx::SetCountCell(sheet, row, 4, firm.notes);
    ActivityXlsx::SetCountCell(sheet, row, 5, firm.lines);
    sheet.SetValue(row, 6, static_cast<double>(firm.operations));
    sheet.SetValue(row, 7, firm.distinct_users);
}

//! A person's line, over the run or (`with_month`) over one month.
void WritePerson(const ReportSheet& sheet, int row, const Dashboard::UserMonth& line, bool with_month) {
    sheet.SetText(row, 0, line.label);
    sheet.SetText(row, 1, line.code);
    sheet.SetText(row, 2, line.install_root);
    // From here on the two forms differ just by one column. Over the run, firms go to column 3 and
    // operations to column 8; with the month in column 3 they go to 4 and 9.
    const std::size_t next = with_month ? 4 : 3;
    if (with_month) sheet.SetText(row, 3, MonthName(line.year, line.month));
    sheet.SetValue(row, next, line.firms);
    sheet.SetValue(row, next + 1, line.active_days);
    WriteHours(sheet, row, next + 2, line.worked);
    // The hours before it count overlapping work in several firms once, while this is the plain
    // sum over the firms, so it can be the larger of the two.
    ActivityXlsx::Duration(sheet, row, next + 4, line.sum_over_firms);
    sheet.SetValue(row, next + 5, static_cast<double>(line.operations));
}

// Rows takes a plain function pointer with three parameters, so the month switch is fixed in two
// small functions instead of a capturing lambda.
void WriteUserTotal(const ReportSheet& sheet, int row, const Dashboard::UserMonth& line) {
    WritePerson(sheet, row, line, false);
}

void WriteUserMonth(const ReportSheet& sheet, int row, const Dashboard::UserMonth& line) {
    WritePerson(sheet, row, line, true);
}

void WriteFirmMonth(const ReportSheet& sheet, int row, const Dashboard::FirmMonth& month) {
    WriteFirm(sheet, row, month.firm->firm_name, month.firm->cif);
    sheet.SetText(row, 2, MonthName(month.year, month.month));
    WriteHours(sheet, row, 3, month.person_hours);
    ActivityXlsx::SetCountCell(sheet, row, 5, month.notes);
    // The column numbers follow kFirmMonthHeadings, whose middle part comes from
    // ActivityDayColumns. A change to the month headings there shifts the columns expected here.
    ActivityXlsx::SetCountCell(sheet, row, 6, month.lines);
    sheet.SetValue(row, 7, month.active_users);
    sheet.SetValue(row, 8, static_cast<double>(month.operations));
}

void WriteUserFirmMonth(const ReportSheet& sheet, int row, const Dashboard::UserFirmMonth& line) {
    WriteFirm(sheet, row, line.firm->firm_name, line.firm->cif);
    sheet.SetText(row, 2, MonthName(line.year, line.month));
    sheet.SetText(row, 3, line.user->label);
    sheet.SetText(row, 4, line.user->code);
    sheet.SetValue(row, 5, line.active_days);
    sheet.SetValue(row, 6, line.sessions);
    WriteHours(sheet, row, 7, line.worked);
    // Fills the seven count columns from 9 to 15, so it has to stay last in the line.
    ActivityXlsx::WriteCounts(sheet, row, 9, line.counts);
}

void WriteDay(const ReportSheet& sheet, int row, const Dashboard::DayLine& line) {
    const ActivityUserDay& day = *line.day;
    WriteFirm(sheet, row, line.firm->firm_name, line.firm->cif);
    // Written as a date value with a display format, not as text, so that the column can be sorted
    // and filtered by date.
    sheet.SetValue(row, 2, day.date);
    sheet.Style(ReportSheet::Cell(row, 2), {.number_format = "dd.mm.yyyy"});
    sheet.SetText(row, 3, line.user->label);
    sheet.SetText(row, 4, line.user->code);
    ActivityXlsx::Clock(sheet, row, 5, day.FirstWrite());
    ActivityXlsx::Clock(sheet, row, 6, day.LastWrite());
    sheet.SetValue(row, 7, static_cast<double>(day.sessions.size()));
    WriteHours(sheet, row, 8, day.Counted());
    ActivityXlsx::WriteCounts(sheet, row, 10, day.counts);
}

}  // namespace

std::array<DashboardFile, 2> FirmActivityDashboard::Write(const std::filesystem::path& run_root,
                                                          std::span<const FirmActivityDashboardRow> rows) {
    // Makes the missing parent folders too and accepts a folder that already exists. Another
    // failure throws here, before either file is attempted, and so is not part of the returned
    // outcomes.
    std::filesystem::create_directories(run_root);
    // Built once for both files, so the workbook and the CSV show the same figures. It points into
    // `rows`, which the caller keeps alive for the length of this call.
    const Model model = Build(rows);
    return DashboardSheet::WriteBoth(
        run_root / kWorkbookName, run_root / kCsvName, [&](const auto& path) { WriteXlsx(path, model); },
        [&](const auto& path) { WriteCsv(path, model); });
}

// Decides whose days are merged. Code 7 known across installation R gives "K|R|7" in each of its
// firms, so those days form one person. Otherwise firms F1 and F2 give "U|R|F1|7" and "U|R|F2|7",
// two people, since an equal code alone does not prove the same person. The leading letter keeps
// the two kinds of key apart.
std::string FirmActivityDashboard::PersonKey(const DayLine& line) {
    const std::string root = models::FirmInfo::NormalizeRoot(line.firm->install_root);
    if (line.user->KeyedByInstall()) return "K|" + root + "|" + line.user->code;
    return "U|" + root + "|" + line.firm->firm_key + "|" + line.user->code;
}

namespace {

//! The rows by firm name, then key, then the start of the activity read.
std::vector<const FirmActivityDashboardRow*> OrderedRows(std::span<const FirmActivityDashboardRow> rows) {
    std::vector<const FirmActivityDashboardRow*> ordered;
    ordered.reserve(rows.size());
    // The loop variable must be a reference: the stored address is that of the caller's row, which
    // the model's lines go on pointing at.
    for (const FirmActivityDashboardRow& row : rows) ordered.push_back(&row);
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) {
        // Names differing just by case count as equal and fall through to the key. Several reads
        // of one firm thus stand together, ordered by their start date.
        if (const int names = common::PrintedOrder::NamesIgnoringCase.Compare(a->firm_name, b->firm_name); names != 0) {
            return names < 0;
        }
        if (const int keys = a->firm_key.compare(b->firm_key); keys != 0) return keys < 0;
        return a->activity.from < b->activity.from;
    });
    return ordered;
}

//! One firm's users by code; a code the firm does not list gets an "unknown"
//! label, kept in the model so that its lines can point at it.
class FirmLabels {
public:
    FirmLabels(const repositories::FirmActivitySummary& activity, std::deque<ActivityUserLabel>& extra_labels)
        : extra_labels_(extra_labels) {
        // The map's keys are views of the labels' own codes, so the activity must outlive this
        // object. If a code is listed twice, the first label is kept.
        for (const ActivityUserLabel& label : activity.users) labels_.emplace(label.code, &label);
    }

    const ActivityUserLabel* Of(const std::string& code) {
        if (const auto found = labels_.find(code); found != labels_.end()) return found->second;
        // A deque keeps its elements in place when it grows at the end, so pointers given out for
        // earlier unknown codes stay valid; a vector could move them.
        const ActivityUserLabel& made =
            extra_labels_.emplace_back(ActivityUserLabel{.code = code, .label = ActivityUserLabels::Unknown(code)});
        // The key views the stored label's code, not the argument, which may be gone sooner. The
        // next line with the same code then finds this label instead of adding another.
        labels_.emplace(made.code, &made);
        return &made;
    }

private:
    std::map<std::string_view, const ActivityUserLabel*> labels_;
    std::deque<ActivityUserLabel>& extra_labels_;
};

void AddDays(Dashboard::Model& model, const FirmActivityDashboardRow& row, FirmLabels& labels) {
    for (const ActivityUserDay& day : row.activity.days) {
        model.days.push_back(Dashboard::DayLine{.firm = &row, .day = &day, .user = labels.Of(day.user_code)});
    }
}

//! The firm's users' months, added to the model; returns those lines.
std::span<const Dashboard::UserFirmMonth> AddUserMonths(Dashboard::Model& model, const FirmActivityDashboardRow& row,
                                                        FirmLabels& labels) {
    // Remembers where this firm's lines begin, since the vector already holds those of the firms
    // before it. With 5 lines present and 3 added, the returned span covers indexes 5 to 7.
    const std::size_t first_line = model.user_firms.size();
    for (const ActivityAggregates::UserMonth& line : ActivityAggregates::ByUserMonth(row.activity.days)) {
        model.user_firms.push_back(Dashboard::UserFirmMonth{.firm = &row,
                                                            .year = line.year,
                                                            .month = line.month,
                                                            .user = labels.Of(line.user_code),
                                                            .active_days = line.active_days,
                                                            .sessions = line.sessions,
                                                            .worked = line.worked,
                                                            .counts = line.counts});
    }
    // The span views the model's vector, so the next firm's additions may invalidate it. AddFirm
    // is done with it before that.
    return std::span<const Dashboard::UserFirmMonth>(model.user_firms).subspan(first_line);
}

const repositories::NoteCountMonth* NoteCountOf(const repositories::FirmActivitySummary& activity, std::int32_t year,
                                                std::int32_t month) {
    const auto& counts = activity.note_counts;
    // Null stands both for an activity without any note counts and, further down, for a month
    // missing from them. Otherwise the pointer leads into the activity itself.
    if (!counts) return nullptr;
    const auto found =
        std::find_if(counts->begin(), counts->end(), [&](const auto& m) { return m.year == year && m.month == month; });
    return found == counts->end() ? nullptr : &*found;
}

Dashboard::FirmMonth FirmMonthOf(const FirmActivityDashboardRow& row, std::chrono::year_month month,
                                 std::span<const Dashboard::UserFirmMonth> lines) {
    Dashboard::FirmMonth firm_month{
        .firm = &row, .year = int{month.year()}, .month = static_cast<std::int32_t>(unsigned{month.month()})};
    for (const Dashboard::UserFirmMonth& line : lines) {
        // The span holds all the firm's months, so lines of other months are passed over. A month
        // without lines keeps zero hours, users and operations.
        if (line.year != firm_month.year || line.month != firm_month.month) continue;
        firm_month.person_hours += line.worked;
        // Adds one user per line, which relies on ByUserMonth giving a single line for each code
        // and month.
        ++firm_month.active_users;
        firm_month.operations += line.counts.Total();
    }
    // A single-entry firm keeps no notes: its figures stay empty.
    if (!row.activity.is_partida_simpla) {
        const repositories::NoteCountMonth* count = NoteCountOf(row.activity, firm_month.year, firm_month.month);
        // A firm that keeps notes gets 0 where no count is found, so that an empty figure is left
        // to mean single entry.
        firm_month.notes = count ? count->notes : 0;
        firm_month.lines = count ? count->lines : 0;
    }
    return firm_month;
}

void AddFirm(Dashboard::Model& model, const FirmActivityDashboardRow& row) {
    FirmLabels labels(row.activity, model.extra_labels);
    AddDays(model, row, labels);
    // The user months have to exist before the firm months, because FirmMonthOf adds its hours and
    // operations up from them.
    const auto lines = AddUserMonths(model, row, labels);
    // Follows the months of the period read, not those with activity, so a quiet month still gets
    // its line of zeros.
    for (const std::chrono::year_month month : FirmActivityModel::MonthsWithin(row.activity.from, row.activity.to)) {
        model.firms.push_back(FirmMonthOf(row, month, lines));
    }
}

//! "Perioada: <first day> – <last day> · <n> firme în această rulare".
std::string PeriodText(std::span<const FirmActivityDashboardRow* const> ordered, std::size_t firms) {
    // Needs at least one row, which Build checks before calling. The range runs from the earliest
    // start to the latest end: January to March and February to May give January to May.
    auto earliest = ordered.front()->activity.from;
    auto latest = ordered.front()->activity.to;
    for (const auto* row : ordered) {
        earliest = std::min(earliest, row->activity.from);
        latest = std::max(latest, row->activity.to);
    }
    return "Perioada: " + common::RoCulture::Format(earliest, "dd.MM.yyyy") + " – " +
           common::RoCulture::Format(latest, "dd.MM.yyyy") + " · " + std::to_string(firms) + " " +
           (firms == 1 ? "firmă" : "firme") + " în această rulare";
}

std::vector<std::string> NotesOf(const Dashboard::Model& model,
                                 std::span<const FirmActivityDashboardRow* const> ordered) {
    std::vector<std::string> notes = {ActivityTexts::Gap(model.gap), std::string(ActivityTexts::kDuration),
                                      std::string(ActivityTexts::kWritesOnly),
                                      std::string(ActivityTexts::kMonthFigures), std::string(Dashboard::kUnionNote)};
    // From here on a note is added just when the run has a case it explains. One single-entry firm
    // is enough for this one.
    if (std::any_of(ordered.begin(), ordered.end(), [](const auto* row) { return row->activity.is_partida_simpla; })) {
        notes.emplace_back(ActivityTexts::kSingleEntry);
    }
    const auto any_day = [&](const auto& test) { return std::any_of(model.days.begin(), model.days.end(), test); };
    // Looks at the day lines, not at the firms' user lists, so a user without recorded days does
    // not bring the note in.
    if (any_day([](const Dashboard::DayLine& l) { return !l.user->KeyedByInstall(); })) {
        notes.emplace_back(ActivityTexts::kUnknownCode);
    }
    if (any_day([](const Dashboard::DayLine& l) { return l.user->name_unread; })) {
        notes.emplace_back(ActivityTexts::kUnreadNames);
    }
    return notes;
}

}  // namespace

FirmActivityDashboard::Model FirmActivityDashboard::Build(std::span<const FirmActivityDashboardRow> rows) {
    const auto ordered = OrderedRows(rows);
    Model model;
    // The totals and the unions below read the lists filled here, so every firm must be added
    // before they are worked out.
    for (const FirmActivityDashboardRow* row : ordered) AddFirm(model, *row);
    model.firm_totals = FirmTotals(model.firms, model.user_firms);
    model.users = UnionByPerson(model.days, true);
    // The same days are grouped again without the month, rather than adding up the monthly lines,
    // because the number of firms cannot be summed: one firm worked in for three months is still
    // one firm.
    model.user_totals = UnionByPerson(model.days, false);
    if (!ordered.empty()) {
        model.period = PeriodText(ordered, model.firm_totals.size());
        // One gap is printed for the whole run, taken from the first row in printed order, so the
        // rows are expected to share it. A run without rows keeps the model's initial period and
        // gap.
        model.gap = ordered.front()->activity.gap_minutes;
    }
    // Comes after the gap is set, since the first note states it, and after the days, which decide
    // the optional notes.
    model.notes = NotesOf(model, ordered);
    return model;
}

std::vector<FirmActivityDashboard::FirmTotal> FirmActivityDashboard::FirmTotals(
    std::span<const FirmMonth> firm_months, std::span<const UserFirmMonth> user_firm_months) {
    using Identity = std::pair<std::string, std::string>;
    std::map<Identity, std::set<std::string_view>> operators;
    // Collects codes in a set per firm, so an operator counts once however many months are worked.
    // Codes 1 and 2 in January and 2 in February give 2, where adding up the months' active users
    // would give 3.
    for (const UserFirmMonth& line : user_firm_months) operators[FirmIdentity(*line.firm)].insert(line.user->code);

    std::vector<FirmTotal> totals;
    std::map<Identity, std::size_t> index;
    for (const FirmMonth& month : firm_months) {
        const Identity identity = FirmIdentity(*month.firm);
        // The size is read before the new total is pushed, so it is that total's index. For a
        // known firm nothing is inserted and `at` leads to the existing one. Totals therefore keep
        // the order in which firms first appear.
        auto [at, added] = index.emplace(identity, totals.size());
        if (added) {
            const FirmActivityDashboardRow& row = *month.firm;
            const auto found = operators.find(identity);
            totals.push_back(FirmTotal{
                .install_root = row.install_root,
                .firm_key = row.firm_key,
                .firm_name = row.firm_name,
                .cif = row.cif,
                .distinct_users = found == operators.end() ? 0 : static_cast<std::int32_t>(found->second.size())});
        }
        FirmTotal& total = totals[at->second];
        // Once set it stays set, so a firm that is single-entry in one of its rows is treated so
        // as a whole.
        total.partida_simpla = total.partida_simpla || month.firm->activity.is_partida_simpla;
        total.person_hours += month.person_hours;
        // An empty month adds 0, which leaves a number in the total even for single-entry firms
        // until the loop below clears it.
        total.notes = total.notes.value_or(0) + month.notes.value_or(0);
        total.lines = total.lines.value_or(0) + month.lines.value_or(0);
        total.operations += month.operations;
    }
    // Clearing has to wait until all months are added, because a later month would turn an emptied
    // total back into a number.
    for (FirmTotal& total : totals) {
        if (!total.partida_simpla) continue;
        total.notes.reset();
        total.lines.reset();
    }
    return totals;
}

std::chrono::minutes FirmActivityDashboard::UnionDay(std::span<const DayLine* const> day_lines) {
    std::vector<ActivitySessionizer::Interval> intervals;
    std::chrono::minutes counted{0};
    for (const DayLine* line : day_lines) {
        // Sessions from all of the person's firms go into one list, so time that overlaps between
        // firms is counted once.
        for (const auto& session : line->day->sessions) intervals.emplace_back(session.start, session.end);
        counted += line->day->Counted();
    }
    const auto united = repositories::ActivityFormat::RoundToMinutes(ActivitySessionizer::UnionDuration(intervals));
    // Sessions from 9:00 to 10:00 in one firm and 9:30 to 10:30 in another unite to 90 minutes;
    // with 60 counted in each, the sum is 120 and 90 is returned. The limit matters when nothing
    // overlaps: rounding the union on its own could otherwise exceed the sum of the firms' counted
    // minutes.
    return std::min(united, counted);
}

std::vector<FirmActivityDashboard::UserMonth> FirmActivityDashboard::UnionByPerson(std::span<const DayLine> day_lines,
                                                                                   bool by_month) {
    using Key = std::tuple<std::string, std::int32_t, std::int32_t>;
    std::map<Key, std::vector<const DayLine*>> groups;
    for (const DayLine& line : day_lines) {
        // Without months, year and month are both 0, so all of a person's days fall into one
        // group; those zeros are also what the resulting line carries.
        groups[Key{PersonKey(line), by_month ? YearOf(line.day->date) : 0, by_month ? MonthOf(line.day->date) : 0}]
            .push_back(&line);
    }
    std::vector<UserMonth> people;
    people.reserve(groups.size());
    for (auto& [key, lines] : groups) {
        // A group is created by adding a line to it, so it has a first one. Key, code and
        // normalised root are the same throughout the group, and the first line speaks for it.
        const DayLine& first = *lines.front();
        // A user known in just one firm gets the firm's name after the label, as the same label
        // may appear on other people's lines.
        UserMonth person{.label = first.user->KeyedByInstall()
                                      ? first.user->label
                                      : first.user->label + " — " + common::Trim(first.firm->firm_name),
                         .code = first.user->code,
                         .install_root = first.firm->install_root,
                         .year = std::get<1>(key),
                         .month = std::get<2>(key)};
        std::set<std::pair<std::string, std::string>> firms;
        for (const DayLine* line : lines) {
            firms.insert(FirmIdentity(*line->firm));
            // Adds each firm's minutes in full, overlaps included, unlike `worked` below.
            person.sum_over_firms += line->day->Counted();
            person.operations += line->day->counts.Total();
        }
        // The day's lines of every firm together, date by date.
        std::stable_sort(lines.begin(), lines.end(),
                         [](const DayLine* a, const DayLine* b) { return a->day->date < b->day->date; });
        // Each pass takes one run of equal dates, which needs the sort above. Dates 3, 3 and 4 May
        // give the spans of indexes 0 to 1 and of 2 alone, hence two active days even if the first
        // was worked in two firms.
        for (std::size_t i = 0; i < lines.size();) {
            std::size_t j = i + 1;
            while (j < lines.size() && lines[j]->day->date == lines[i]->day->date) ++j;
            person.worked += UnionDay(std::span<const DayLine* const>(lines).subspan(i, j - i));
            ++person.active_days;
            i = j;
        }
        person.firms = static_cast<std::int32_t>(firms.size());
        people.push_back(std::move(person));
    }
    // The groups came out in key order, which begins with the kind of key, so they are sorted
    // again for reading: by label, then installation.
    std::stable_sort(people.begin(), people.end(), [](const UserMonth& a, const UserMonth& b) {
        if (const int labels = common::PrintedOrder::NamesIgnoringCase.Compare(a.label, b.label); labels != 0) {
            return labels < 0;
        }
        if (const int roots = common::CompareOrdinalIgnoreCase(a.install_root, b.install_root); roots != 0) {
            return roots < 0;
        }
        // Puts a person's months in calendar order. In the totals both numbers are 0, so this
        // decides nothing there.
        return std::tie(a.year, a.month) < std::tie(b.year, b.month);
    });
    return people;
}

void FirmActivityDashboard::WriteXlsx(const std::filesystem::path& path, const Model& model) {
    output::XlsxWorkbook workbook;
    ReportMetadata::Stamp(workbook);
    // Made once and shared by all six sheets. It is a local that must still exist at the save,
    // when the note rows are written.
    const std::vector<std::string> notes = ActivityTexts::NotesBelowGap(model.notes, model.gap);
    // The sheets' rows are made while the workbook is saved, so their writers stay until then.
    const std::array sheets = {Rows(kFirmTotalSheet, model.firm_totals, &WriteFirmTotal),
                               Rows(kUserTotalSheet, model.user_totals, &WriteUserTotal),
                               Rows(kUserMonthSheet, model.users, &WriteUserMonth),
                               Rows(kFirmMonthSheet, model.firms, &WriteFirmMonth),
                               Rows(kUserFirmSheet, model.user_firms, &WriteUserFirmMonth),
                               Rows(kDaySheet, model.days, &WriteDay)};
    // Bound by reference on purpose: the row filler keeps the address of `rows`, and a copy made
    // by the loop would be gone before the save.
    for (const SheetRows& rows : sheets) Sheet(workbook, rows, model, notes);
    // The lines and notes reach the sheets during this call, so it must come last, while `sheets`,
    // `notes` and the model are all alive.
    workbook.Save(path);
}

void FirmActivityDashboard::WriteCsv(const std::filesystem::path& path, const Model& model) {
    // One CSV line per user, firm and month, under the same headings as the fifth sheet.
    DashboardSheet::WriteCsv(path, kUserFirmHeadings, model.user_firms.size(), [&](std::size_t i) {
        const UserFirmMonth& line = model.user_firms[i];
        const auto& c = line.counts;
        // Sixteen cells in the order of kUserFirmHeadings: nine leading ones, then the total and
        // its six kinds. The hours appear as h:mm text and as a decimal without needless zeros, so
        // 90 minutes end in 1.5.
        return std::vector<ReportValue>{line.firm->firm_name,
                                        PrintableCif(line.firm->cif),
                                        MonthName(line.year, line.month),
                                        line.user->label,
                                        line.user->code,
                                        line.active_days,
                                        line.sessions,
                                        repositories::ActivityFormat::HoursMinutes(line.worked),
                                        ShortestHours(line.worked),
                                        c.Total(),
                                        c.adaugari,
                                        c.modificari,
                                        c.stergeri,
                                        c.validari,
                                        c.declaratii,
                                        c.altele};
    });
}

}  // namespace tallyvane::reports
