/*
 * Turns the lines of a run manifest into a workbook with one status sheet per period and, where
 * needed, lists of errors and skips. MatrixBuilder takes the lines in order and keeps the latest
 * one per firm, period and report in LatestCells, with texts replaced by numbers. WriteFrom then
 * sorts the firms, adds the period sheets, drops the cells of periods that could not be drawn, and
 * adds the lists. The sheets' data rows are made only when the workbook is saved, so the builder
 * must stay alive and its cells unchanged between the making of the lists and the save.
 */
#include "core/run/run_status_matrix.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#include "core/common/blocks.h"
#include "core/common/numbered_slots.h"
#include "core/common/printed_order.h"
#include "core/common/text_case.h"
#include "core/common/text_table.h"
#include "core/output/files/file_name_text.h"
#include "core/output/files/replaceable_file.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/report_metadata.h"
#include "core/reports/framework/skip_reasons.h"
#include "core/reports/framework/xlsx_report.h"
#include "core/run/run_manifest.h"
#include "core/sagaweb/snapshot_freshness.h"

namespace tallyvane::run {

namespace {

// Excel allows at most 31 characters in a sheet name.
constexpr std::size_t kMaxSheetName = 31;
constexpr std::string_view kErrorSheet = "Erori";
constexpr std::string_view kSkipSheet = "Omise";
constexpr double kStatusFontSize = 8;

//! Texts numbered in order of first appearance: the few firms, periods and
//! reports of a manifest, and the notes its skips repeat, are stored once,
//! however many lines name them.
using TextIds = common::TextTable;

//! A cell of the run: firm, period and report, each compared ignoring letter case.
struct CellKey {
    std::uint32_t firm = 0;
    std::uint32_t period = 0;
    std::uint32_t report = 0;
    bool operator==(const CellKey&) const = default;
};

//! What the matrix keeps of the latest manifest line of one cell.
struct LatestCell {
    std::uint32_t firm = 0;    //!< folded identity key
    std::uint32_t code = 0;    //!< the line's firm code as written
    std::uint32_t period = 0;  //!< the line's period as written
    std::uint32_t report = 0;  //!< the line's report key as written
    RunCellStatus status = RunCellStatus::NotRun;
    std::optional<std::uint32_t> text;  //!< the error of a failure, the note of a skip
};

//! The latest line of every cell. A run's matrix has a cell for every result
//! (an office's year, some hundred thousand) and is made at the run's end,
//! when the run's own memory is at its largest: the cells lie in blocks that
//! never move, found through a table of their numbers, where a map's node
//! for each took half as much again.
class LatestCells {
public:
    //! The cell of the key, blank when it had none.
    LatestCell& operator[](const CellKey& key) {
        // Room is made before the slot is looked up, because growing the table may move numbers to
        // other slots and leave an earlier slot wrong. The table holds only numbers, so it needs
        // the entries to work out the hashes again.
        slots_.MakeRoom(entries_.Size(), [this](std::uint32_t number) { return HashOf(entries_[number].key); });
        const std::size_t slot = SlotOf(key);
        if (const auto held = slots_.NumberIn(slot)) return entries_[*held].cell;
        entries_.Add({key, {}});
        // The number placed is the entry's index, which is why entries are only ever appended.
        slots_.Place(slot, static_cast<std::uint32_t>(entries_.Size() - 1));
        return entries_[entries_.Size() - 1].cell;
    }
    const LatestCell* Find(const CellKey& key) const {
        if (slots_.Empty()) return nullptr;
        const auto held = slots_.NumberIn(SlotOf(key));
        return held ? &entries_[*held].cell : nullptr;
    }
    template <class Each>
    void ForEach(Each each) const {
        for (std::size_t i = 0; i < entries_.Size(); ++i) each(entries_[i].cell);
    }
    //! Keeps the cells that `drop` is false for.
    template <class Drop>
    void EraseIf(Drop drop) {
        // Taking an entry out would shift the numbers of those behind it, so the kept cells are
        // added to a fresh table in their old order. Pointers to cells taken before this call are
        // no longer valid after it.
        LatestCells kept;
        for (std::size_t i = 0; i < entries_.Size(); ++i) {
            if (!drop(entries_[i].cell)) kept[entries_[i].key] = entries_[i].cell;
        }
        *this = std::move(kept);
    }

private:
    struct Entry {
        CellKey key;
        LatestCell cell;
    };

    // Firm and period fill the two halves of one 64-bit value and the report is mixed in
    // afterwards. The shifts carry high bits down, so that small, consecutive ids still differ in
    // the low bits.
    static std::size_t HashOf(const CellKey& k) {
        std::uint64_t h = (static_cast<std::uint64_t>(k.firm) << 32 | k.period) * 0x9E3779B97F4A7C15ull;
        h ^= (h >> 29) + static_cast<std::uint64_t>(k.report) * 0xBF58476D1CE4E5B9ull;
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
    //! The slot that holds the key, or the empty one where it would go.
    std::size_t SlotOf(const CellKey& key) const {
        // Different keys can share a hash, so the walk compares the full key of each entry it
        // meets.
        return slots_.Walk(HashOf(key), [&](std::uint32_t number) { return entries_[number].key == key; });
    }

    common::Blocks<Entry> entries_;
    common::NumberedSlots slots_;
};

// The one form in which firms are compared: the axes, the manifest lines, the status lookup and
// the name list all go through it. A firm keyed any other way would not be matched with its cells.
std::string FoldedFirm(const std::optional<std::string>& root, const std::string& code) {
    return common::ToUpperInvariant(RunStatusFirm{root, code, {}, {}}.IdentityKey());
}

//! Every manifest entry in turn, kept down to what the sheets need.
class MatrixBuilder {
public:
    // The axes go in before any manifest line, so their firm names and column labels win over the
    // bare codes and keys that Add would supply.
    explicit MatrixBuilder(const RunStatusAxes& axes) {
        for (const RunStatusFirm& firm : axes.firms) {
            // One installation listed twice would show its firms twice: keep the first.
            if (AddFirmKey(FoldedFirm(firm.install_root, firm.code))) firms_.push_back(firm);
        }
        for (const auto& report : axes.reports) {
            if (AddReportKey(common::ToUpperInvariant(report.first))) reports_.push_back(report);
        }
    }

    // Lines must come in manifest order, since a later line overwrites the cell of an earlier one.
    void Add(RunManifestEntry&& entry) {
        // Counted before anything is checked, so positions start at 1 and include the lines that
        // cannot be placed.
        ++position_;
        if (!entry.period || !entry.firm_code || !entry.report_key) {
            // Only the first gap is named: a line with neither period nor report key is reported
            // as having no period.
            unplaced_.push_back({position_, std::string("the line has no ") + (!entry.period      ? "period"
                                                                               : !entry.firm_code ? "firm code"
                                                                                                  : "report key")});
            return;
        }
        const RunCellStatus status = RunStatusMatrix::Classify(entry);
        // Firms and reports of earlier runs join the axes in order of first appearance.
        const std::string firm_key = FoldedFirm(entry.install_root, *entry.firm_code);
        // The manifest line is used for its code alone, so a firm known only from here shows its
        // code as its name.
        if (AddFirmKey(firm_key))
            firms_.push_back({entry.install_root, *entry.firm_code, *entry.firm_code, std::nullopt});
        const std::string report_key = common::ToUpperInvariant(*entry.report_key);
        if (AddReportKey(report_key)) reports_.emplace_back(*entry.report_key, *entry.report_key);
        // Each line is noted here, also one whose cell a later line replaces, so that a period
        // that cannot be drawn has all its lines reported.
        period_positions_[*entry.period].push_back(static_cast<std::uint32_t>(position_));

        // The key is made of upper-cased texts, while the cell below keeps the spelling of its
        // line. Lines for reports "abc" and "ABC" thus share one cell, which shows the later
        // spelling.
        const CellKey key{folded_firms_.Intern(firm_key),
                          folded_periods_.Intern(common::ToUpperInvariant(*entry.period)),
                          folded_reports_.Intern(report_key)};
        // The cell may still hold an earlier line, so every field is set again. When an error is
        // followed by a success, the old error text must not remain.
        LatestCell& cell = latest_[key];
        cell.firm = key.firm;
        cell.code = texts_.Intern(*entry.firm_code);
        cell.period = texts_.Intern(*entry.period);
        cell.report = texts_.Intern(*entry.report_key);
        cell.status = status;
        const std::optional<std::string>& text = status == RunCellStatus::Error ? entry.error : entry.note;
        cell.text = text ? std::optional<std::uint32_t>(texts_.Intern(*text)) : std::nullopt;
    }

    // Lines that could not be placed count too, so a manifest made up of nothing else is not empty
    // and its lines still get reported.
    bool Empty() const { return position_ == 0; }

    //! The latest status of a firm's cell, NotRun when the manifest has none.
    RunCellStatus StatusOf(const RunStatusFirm& firm, const std::string& period, const std::string& report) const {
        // Find, unlike Intern, adds nothing: a text no line has used has no id, and so no cell can
        // exist for it.
        const auto f = folded_firms_.Find(FoldedFirm(firm.install_root, firm.code));
        const auto p = folded_periods_.Find(common::ToUpperInvariant(period));
        const auto r = folded_reports_.Find(common::ToUpperInvariant(report));
        if (!f || !p || !r) return RunCellStatus::NotRun;
        const LatestCell* cell = latest_.Find(CellKey{*f, *p, *r});
        return cell == nullptr ? RunCellStatus::NotRun : cell->status;
    }

    std::size_t position_ = 0;
    std::vector<RunStatusFirm> firms_;
    std::vector<std::pair<std::string, std::string>> reports_;
    std::map<std::string, std::vector<std::uint32_t>> period_positions_;  //!< exact text, ordinal order
    TextIds folded_firms_;
    TextIds folded_periods_;
    TextIds folded_reports_;
    TextIds texts_;  //!< codes, periods and report keys as the lines write them
    LatestCells latest_;
    std::vector<UnplacedManifestEntry> unplaced_;

private:
    // True only the first time a key is seen, which is the caller's sign to add the row.
    bool AddFirmKey(const std::string& folded) { return firm_keys_.insert(folded).second; }
    bool AddReportKey(const std::string& folded) { return report_keys_.insert(folded).second; }

    std::unordered_set<std::string> firm_keys_;
    std::unordered_set<std::string> report_keys_;
};

void StatusCell(output::XlsxSheet& sheet, int row, int column, RunCellStatus status) {
    sheet.SetText(row, column, RunStatusMatrix::Label(status));
    sheet.Style(output::XlsxRange::Cell(row, column), {.font_size = kStatusFontSize,
                                                       .fill_color = RunStatusMatrix::Fill(status),
                                                       .horizontal = output::XlsxHorizontalAlignment::Center});
}

void WritePeriodSheet(output::XlsxWorkbook& workbook, const std::string& sheet_name, const std::string& period,
                      const MatrixBuilder& matrix) {
    const auto& firms = matrix.firms_;
    const auto& reports = matrix.reports_;
    const int n = static_cast<int>(reports.size());
    // The source column appears once at least one firm has a snapshot time; the other firms leave
    // it blank.
    const bool provenance =
        std::any_of(firms.begin(), firms.end(), [](const RunStatusFirm& f) { return f.snapshot_taken_at.has_value(); });
    // Firm and code come first, then the reports: with 4 reports these take columns 3 to 6, and
    // the source column, if there is one, is column 7.
    const int last_column = 2 + n + (provenance ? 1 : 0);

    output::XlsxSheet& sheet = workbook.AddSheet(sheet_name);
    reports::XlsxReport::ApplyDefaultStyles(sheet);
    sheet.SetLandscape();
    sheet.SetPaperA4();

    const output::XlsxRange title{1, 1, 1, last_column};
    sheet.SetText(title, "Stare generare — " + period);
    sheet.Merge(title);
    sheet.Style(title, {.font_size = 13,
                        .bold = true,
                        .font_color = 0xFFFFFF,
                        .fill_color = reports::XlsxReport::kTitleFill,
                        .horizontal = output::XlsxHorizontalAlignment::Center});
    sheet.SetRowHeight(1, 22);

    const RunCellStatus legend[] = {RunCellStatus::Ok,      RunCellStatus::NoData,        RunCellStatus::Error,
                                    RunCellStatus::Skipped, RunCellStatus::NotApplicable, RunCellStatus::NotRun};
    // The legend fills columns 1 to 6 whatever the number of reports, so it can reach past the
    // last column of the table.
    for (int i = 0; i < 6; ++i) StatusCell(sheet, 2, i + 1, legend[i]);

    sheet.SetText(3, 1, "Firmă");
    sheet.SetText(3, 2, "Cod");
    for (int k = 0; k < n; ++k) sheet.SetText(3, 3 + k, reports[k].second);
    if (provenance) sheet.SetText(3, n + 3, "Sursa datelor");
    reports::XlsxReport::StyleHeaderRow(sheet, {3, 1, 3, last_column});
    if (last_column >= 3) sheet.Style({3, 3, 3, last_column}, {.wrap_text = true});
    sheet.SetRowHeight(3, 46);

    // The firms' rows are made one at a time as the workbook is saved: a large
    // office's matrix never holds all its cells twice (here and in the library).
    const int row = 4 + static_cast<int>(firms.size());
    // Runs during the save, after this function has returned: the period is therefore copied,
    // while the sheet and the matrix are held by reference and must outlive the save. Since a row
    // finds its firm by index, the firms must not be reordered in between.
    const auto firm_row = [&sheet, &matrix, period, n, provenance](int index, int at) {
        const RunStatusFirm& firm = matrix.firms_[static_cast<std::size_t>(index)];
        sheet.SetText(at, 1, firm.name);
        sheet.SetText(at, 2, firm.code);
        for (int k = 0; k < n; ++k) {
            StatusCell(sheet, at, 3 + k, matrix.StatusOf(firm, period, matrix.reports_[k].first));
        }
        if (provenance && firm.snapshot_taken_at) {
            sheet.SetText(at, n + 3, sagaweb::SnapshotFreshness::ProvenanceText(*firm.snapshot_taken_at));
            sheet.Style(output::XlsxRange::Cell(at, n + 3), {.font_size = kStatusFontSize, .wrap_text = true});
        }
    };
    if (!firms.empty()) sheet.StreamRows(4, static_cast<int>(firms.size()), firm_row);

    sheet.SetColumnWidth(1, 32);
    sheet.SetColumnWidth(2, 8);
    for (int k = 0; k < n; ++k) sheet.SetColumnWidth(3 + k, 13);
    if (provenance) sheet.SetColumnWidth(n + 3, 34);
    // With 10 firms `row` is 14 and the filter ends at row 13. With none `row` is 4, and the
    // filter covers the header row alone.
    sheet.SetAutoFilter({3, 1, std::max(3, row - 1), last_column});
    reports::XlsxReport::FreezeHeader(sheet, 3);
    // Set after FreezeHeader so that the firm and code columns stay in view along with the three
    // top rows.
    sheet.FreezePanes(3, 2);
}

//! "Erori" or "Omise": the latest cells of the given kinds, one row each.
void WriteListSheet(output::XlsxWorkbook& workbook, std::string_view name, const std::vector<std::string_view>& headers,
                    const std::vector<double>& widths, const MatrixBuilder& matrix,
                    const std::function<bool(RunCellStatus)>& selected, bool status_column) {
    // These point into the builder's own cells and are read again at save time, so the cells must
    // not be erased or rebuilt after this.
    std::vector<const LatestCell*> cells;
    matrix.latest_.ForEach([&](const LatestCell& cell) {
        if (selected(cell.status)) cells.push_back(&cell);
    });
    // No matching cells means no sheet, so the workbook may end up with neither list.
    if (cells.empty()) return;
    const auto text = [&texts = matrix.texts_](std::uint32_t id) { return texts.Text(id); };
    // By firm code, then period, then report. Code and report ignore letter case as their keys do;
    // the period is compared as written.
    std::sort(cells.begin(), cells.end(), [&](const LatestCell* a, const LatestCell* b) {
        if (const int c = common::CompareOrdinalIgnoreCase(text(a->code), text(b->code)); c != 0) return c < 0;
        if (text(a->period) != text(b->period)) return text(a->period) < text(b->period);
        return common::CompareOrdinalIgnoreCase(text(a->report), text(b->report)) < 0;
    });
    std::unordered_map<std::uint32_t, std::string> names;
    for (const RunStatusFirm& firm : matrix.firms_) {
        // A firm of the axes without any manifest line has no id here, and no cell would ask for
        // its name.
        if (const auto id = matrix.folded_firms_.Find(FoldedFirm(firm.install_root, firm.code))) {
            names.emplace(*id, firm.name);
        }
    }

    output::XlsxSheet& sheet = workbook.AddSheet(name);
    reports::XlsxReport::ApplyDefaultStyles(sheet);
    const int columns = static_cast<int>(headers.size());
    for (int c = 0; c < columns; ++c) sheet.SetText(1, c + 1, headers[c]);
    reports::XlsxReport::StyleHeaderRow(sheet, {1, 1, 1, columns});
    sheet.Style(output::XlsxRange::Cell(1, columns), {.wrap_text = true});
    // The rows are made one at a time as the workbook is saved: an office's
    // year skips reports by the ten thousand, each with its reason, and the
    // list is written when the run holds the most.
    const int count = static_cast<int>(cells.size());
    // The list and the names are moved into the function because it runs after this one has
    // returned. The row count had to be read first, as the move empties the list.
    const auto list_row = [&sheet, text, columns, status_column, cells = std::move(cells), names = std::move(names)](
                              int index, int row) {
        const LatestCell* cell = cells[static_cast<std::size_t>(index)];
        const auto name_it = names.find(cell->firm);
        sheet.SetText(row, 1, name_it != names.end() ? name_it->second : text(cell->code));
        sheet.SetText(row, 2, text(cell->code));
        sheet.SetText(row, 3, text(cell->period));
        sheet.SetText(row, 4, text(cell->report));
        if (status_column) {
            sheet.SetText(row, 5, RunStatusMatrix::Label(cell->status));
            sheet.Style(output::XlsxRange::Cell(row, 5), {.fill_color = RunStatusMatrix::Fill(cell->status)});
        }
        // The text goes into the last column, 5 in the error list and 6 in the skip list, so the
        // header list and status_column must agree. A cell without text gets an empty one.
        sheet.SetText(row, columns, cell->text ? text(*cell->text) : std::string_view());
        sheet.Style(output::XlsxRange::Cell(row, columns), {.wrap_text = true});
    };
    sheet.StreamRows(2, count, list_row);
    for (std::size_t c = 0; c < widths.size(); ++c) sheet.SetColumnWidth(static_cast<int>(c) + 1, widths[c]);
    // The header takes row 1, so 3 cells fill rows 2 to 4 and the filter ends at count + 1 = 4.
    sheet.SetAutoFilter({1, 1, count + 1, columns});
    reports::XlsxReport::FreezeHeader(sheet, 1);
}

}  // namespace

RunCellStatus RunStatusMatrix::Classify(const RunManifestEntry& entry) {
    const std::string_view status = entry.status ? std::string_view(*entry.status) : std::string_view();
    if (entry.status && common::EqualsOrdinalIgnoreCase(status, "skip")) {
        const reports::SkipReason reason = reports::SkipReasons::FromTelemetryToken(entry.skip_reason.value_or(""));
        // These two reasons mean the report does not concern the firm; any other reason, also one
        // left out, is shown as Skipped unless it is read as one of them.
        return reason == reports::SkipReason::PartidaSimpla || reason == reports::SkipReason::NotApplicable
                   ? RunCellStatus::NotApplicable
                   : RunCellStatus::Skipped;
    }
    if (entry.status && common::EqualsOrdinalIgnoreCase(status, "ok")) {
        // A successful line without rows is told apart from one with data.
        return entry.row_count <= 0 ? RunCellStatus::NoData : RunCellStatus::Ok;
    }
    // Whatever is neither "skip" nor "ok" counts as a failure, a line without a status included,
    // so an unknown word shows up as an error.
    return RunCellStatus::Error;
}

std::string_view RunStatusMatrix::Label(RunCellStatus status) {
    switch (status) {
        case RunCellStatus::Ok: return "OK";
        case RunCellStatus::NoData: return "FĂRĂ DATE";
        case RunCellStatus::Error: return "EROARE";
        case RunCellStatus::Skipped: return "OMIS";
        case RunCellStatus::NotApplicable: return "NU SE APLICĂ";
        default: return "NEEXECUTAT";
    }
}

output::XlsxColor RunStatusMatrix::Fill(RunCellStatus status) {
    switch (status) {
        case RunCellStatus::Ok: return 0xC6EFCE;
        case RunCellStatus::NoData: return 0xFFEB9C;
        case RunCellStatus::Error: return 0xFFC7CE;
        case RunCellStatus::Skipped: return 0xDDEBF7;
        case RunCellStatus::NotApplicable: return 0xE4DFEC;
        default: return 0xD9D9D9;
    }
}

std::string RunStatusMatrix::SheetName(std::string_view period) {
    std::string name(period);
    for (char& c : name) {
        // Excel refuses these seven characters in a sheet name. Replacing them can make two
        // periods equal: "2024/01" and "2024:01" both become "2024-01", and WriteFrom then draws
        // only the first.
        if (std::string_view(":\\/?*[]").find(c) != std::string_view::npos) c = '-';
    }
    name = output::FileNameText::Truncate(name, kMaxSheetName, std::string::npos);
    return name.empty() ? "Perioadă" : name;
}

RunStatusMatrixOutcome RunStatusMatrix::Write(const std::filesystem::path& run_root, const RunStatusAxes& axes,
                                              const std::vector<RunManifestEntry>& entries) {
    return WriteFrom(run_root, axes, [&](const auto& sink) {
        // The sink moves its entry away, so the caller's list, which is const, hands over a copy
        // of each.
        for (const RunManifestEntry& entry : entries) sink(RunManifestEntry(entry));
    });
}

RunStatusMatrixOutcome RunStatusMatrix::Write(const std::filesystem::path& run_root, const RunStatusAxes& axes,
                                              const RunManifest& manifest) {
    return WriteFrom(run_root, axes, [&](const auto& sink) { manifest.ForEachEntry(sink); });
}

RunStatusMatrixOutcome RunStatusMatrix::WriteFrom(const std::filesystem::path& run_root, const RunStatusAxes& axes,
                                                  const EntrySource& entries) {
    MatrixBuilder matrix(axes);
    entries([&](RunManifestEntry&& entry) { matrix.Add(std::move(entry)); });
    RunStatusMatrixOutcome outcome;
    // An empty manifest leaves before the folder is created, so nothing on disk is touched.
    if (matrix.Empty()) return outcome;

    // Done before the sheets are made, as their rows go by index. Firms with equal names keep the
    // order in which they joined.
    std::stable_sort(matrix.firms_.begin(), matrix.firms_.end(), [](const RunStatusFirm& a, const RunStatusFirm& b) {
        return common::PrintedOrder::NamesIgnoringCase(a.name, b.name);
    });

    output::XlsxWorkbook workbook;
    reports::ReportMetadata::Stamp(workbook);
    // A period whose sheet name is unusable or already taken (also by the
    // list sheets) cannot be drawn: its entries are reported, not fatal.
    output::XlsxWorkbook names_in_use;
    // This workbook is never saved; it only keeps track of names. The list names are taken here
    // because the real lists come last and may not be made at all, yet a period must not get their
    // name.
    names_in_use.AddSheet(kErrorSheet);
    names_in_use.AddSheet(kSkipSheet);
    std::vector<std::string> unusable;
    // The map runs in ordinal order of the text, which gives the sheets their order: "2024-09"
    // comes before "2024-10".
    for (const auto& [period, positions] : matrix.period_positions_) {
        const std::string name = SheetName(period);
        if (!names_in_use.IsUsableSheetName(name)) {
            for (const std::uint32_t position : positions) {
                outcome.unplaced.push_back(
                    {position,
                     fmt::format("the period \"{}\" gives the sheet name \"{}\", unusable or taken", period, name)});
            }
            unusable.push_back(period);
            continue;
        }
        names_in_use.AddSheet(name);
        WritePeriodSheet(workbook, name, period, matrix);
    }
    if (!unusable.empty()) {
        // Their lines are already reported as unplaced, so the lists must not show them as well.
        // This has to happen before WriteListSheet takes pointers to the cells.
        matrix.latest_.EraseIf([&](const LatestCell& cell) {
            return std::find(unusable.begin(), unusable.end(), matrix.texts_.Text(cell.period)) != unusable.end();
        });
    }
    WriteListSheet(
        workbook, kErrorSheet, {"Firmă", "Cod", "Perioadă", "Raport", "Eroare"}, {32, 8, 12, 16, 90}, matrix,
        [](RunCellStatus s) { return s == RunCellStatus::Error; }, false);
    WriteListSheet(
        workbook, kSkipSheet, {"Firmă", "Cod", "Perioadă", "Raport", "Stare", "Motiv"}, {32, 8, 12, 16, 14, 90}, matrix,
        [](RunCellStatus s) { return s == RunCellStatus::Skipped || s == RunCellStatus::NotApplicable; }, true);
    outcome.unplaced.insert(outcome.unplaced.begin(), matrix.unplaced_.begin(), matrix.unplaced_.end());
    // A line is unplaced either for a missing field or for its period, never both, so no position
    // occurs twice and the sort need not be stable.
    std::sort(outcome.unplaced.begin(), outcome.unplaced.end(),
              [](const auto& a, const auto& b) { return a.position < b.position; });

    std::filesystem::create_directories(run_root);
    // The outcome then carries the unplaced lines but no notice, since no file was attempted.
    if (workbook.SheetCount() == 0) return outcome;  // nothing could be placed
    const std::filesystem::path target = run_root / kFileName;
    // Saves to the path it is handed, which need not be the target itself. The streamed rows are
    // made inside this call, while the builder and the workbook are both still alive.
    outcome.notice = RunArtifactNotice::From(
        RunArtifactKind::StatusMatrix, target.string(),
        output::ReplaceableFile::Write(target, [&](const std::filesystem::path& path) { workbook.Save(path); }));
    return outcome;
}

}  // namespace tallyvane::run
