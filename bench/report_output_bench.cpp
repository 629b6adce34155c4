// Report output benchmark: the workbook kit against bare libxlsxwriter calls
// writing the same cells, and the peak memory of a large run manifest turned
// into the run status matrix.
//
//   report_output_bench [rows] [manifest_lines]   (defaults 100000 and 500000)

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "bench/bench_command_line.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/xlsx_report.h"
#include "core/run/run_manifest.h"
#include "core/run/run_status_matrix.h"

namespace {

using namespace tallyvane::output;
using namespace tallyvane::reports;
using namespace tallyvane::run;
using Clock = std::chrono::steady_clock;

// The defaults in brackets repeat by hand the values passed to the two Count calls in main, so the
// text and the calls have to change together.
constexpr const char* kUsage =
    "usage: report_output_bench [rows] [manifest_lines]\n"
    "  rows            rows of the 10-column workbook written through the kit and bare libxlsxwriter (100000)\n"
    "  manifest_lines  lines of the run manifest turned into the status matrix (500000)\n"
    "Prints both workbook times and their ratio, then the matrix's time and peak memory.\n";

constexpr int kColumns = 10;
// Counted from one, as the kit is addressed here; libxlsxwriter counts from zero. The bare writer
// therefore puts its headers in row 0 and uses kHeaderRow + r for data: with r = 0 the kit gets
// row 2 and the bare writer row 1, which are the same line of the sheet.
constexpr int kHeaderRow = 1;

// The cells both writers write: per row four texts, four amounts, two dates.
std::string TextAt(int row, int column) { return fmt::format("Partener {} / doc {}", row % 977 + column, row); }
// The remainder is taken in integers and only then divided, so amounts have two decimals and run
// from -2000.00 to 8000.02. Row 0, column 4 gives 404 / 100.0 - 2000 = -1995.96, so the negative
// section of the money format is exercised too.
double AmountAt(int row, int column) { return (row * 37 + column * 101) % 1000003 / 100.0 - 2000; }
// The remainder runs from 0 to 365 because 2024 is a leap year, so row 366 starts again at 45292.
int SerialAt(int row) { return 45292 + row % 366; }  // days of 2024
// The order is tied to the loops of both writers: columns 0 to 3 are written as text, 4 to 7 as
// amounts, 8 and 9 as dates. Moving a header means moving its cells in both.
const char* const kHeaders[kColumns] = {"Document", "Partener", "Explicație", "Cont", "Baza",
                                        "TVA",      "Total",    "Achitat",    "Data", "Scadența"};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double TimeBest(const std::function<void()>& run) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        run();
        best = std::min(best, Seconds(Clock::now() - start));
    }
    return best;
}

void WriteWithKit(const std::filesystem::path& path, int rows) {
    XlsxWorkbook workbook;
    XlsxSheet& sheet = workbook.AddSheet("Jurnal");
    XlsxReport::ApplyDefaultStyles(sheet);
    for (int c = 0; c < kColumns; ++c) sheet.SetText(kHeaderRow, c + 1, kHeaders[c]);
    XlsxReport::StyleHeaderRow(sheet, {kHeaderRow, 1, kHeaderRow, kColumns});
    for (int r = 0; r < rows; ++r) {
        const int row = kHeaderRow + 1 + r;
        for (int c = 0; c < 4; ++c) sheet.SetText(row, c + 1, TextAt(r, c));
        for (int c = 4; c < 8; ++c) sheet.SetNumber(row, c + 1, AmountAt(r, c));
        sheet.SetNumber(row, 9, SerialAt(r));
        sheet.SetNumber(row, 10, SerialAt(r) + 30);
    }
    // The header takes one row, so 100000 data rows end at row 100001; the format ranges and the
    // width fitting include this row.
    const int last = kHeaderRow + rows;
    XlsxReport::FormatMoneyRange(sheet, {kHeaderRow + 1, 5, last, 8});
    XlsxReport::FormatDateRange(sheet, {kHeaderRow + 1, 9, last, 10});
    XlsxReport::FreezeHeader(sheet, kHeaderRow);
    // This work is part of the kit's measured time, while the bare writer sets a fixed width of 14
    // without looking at the cells.
    for (int c = 1; c <= kColumns; ++c) sheet.FitColumnWidth(c, kHeaderRow, last, 8, 60);
    workbook.Save(path);
}

void WriteBare(const std::filesystem::path& path, int rows) {
    // Zero-initialised, so the constant-memory mode stays off and libxlsxwriter holds the cells
    // until the workbook is closed.
    lxw_workbook_options options{};
    options.use_zip64 = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Jurnal");
    // Gives each format the same font size and vertical centring, and returns the pointer so that
    // creation and setup fit in one expression. The workbook owns the formats, so nothing here
    // frees them.
    const auto base = [&](lxw_format* f) {
        format_set_font_size(f, 9);
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        return f;
    };
    lxw_format* text = base(workbook_add_format(workbook));
    lxw_format* header = base(workbook_add_format(workbook));
    format_set_bold(header);
    format_set_pattern(header, LXW_PATTERN_SOLID);
    format_set_bg_color(header, 0xD9D9D9);
    // Horizontal and vertical alignment are kept apart in a format, so this adds to the vertical
    // centring set by base and does not replace it.
    format_set_align(header, LXW_ALIGN_CENTER);
    format_set_border(header, LXW_BORDER_THIN);
    lxw_format* money = base(workbook_add_format(workbook));
    // The three sections are for positive, negative and zero values: -1995.96 shows as -1,995.96
    // and an exact zero as a dash.
    format_set_num_format(money, "#,##0.00;-#,##0.00;-");
    format_set_align(money, LXW_ALIGN_RIGHT);
    lxw_format* date = base(workbook_add_format(workbook));
    format_set_num_format(date, "dd.MM.yyyy");
    format_set_align(date, LXW_ALIGN_CENTER);
    for (int c = 0; c < kColumns; ++c) worksheet_write_string(sheet, 0, c, kHeaders[c], header);
    for (int r = 0; r < rows; ++r) {
        const lxw_row_t row = static_cast<lxw_row_t>(kHeaderRow + r);
        for (int c = 0; c < 4; ++c) worksheet_write_string(sheet, row, c, TextAt(r, c).c_str(), text);
        for (int c = 4; c < 8; ++c) worksheet_write_number(sheet, row, c, AmountAt(r, c), money);
        worksheet_write_number(sheet, row, 8, SerialAt(r), date);
        worksheet_write_number(sheet, row, 9, SerialAt(r) + 30, date);
    }
    for (int c = 0; c < kColumns; ++c) worksheet_set_column(sheet, c, c, 14, nullptr);
    worksheet_freeze_panes(sheet, 1, 0);
    worksheet_repeat_rows(sheet, 0, 0);
    // Closing is what assembles and compresses the file, then frees the workbook with its sheet
    // and formats. It has to stay inside the timed function, or the bare figure would leave out
    // most of the output work.
    workbook_close(workbook);
}

// Spreads the lines over 10 periods of 500 firms, with lines / 5000 reports for each pair and at
// least one. 500000 lines give 100 reports per firm and period; 1200 lines give one report, and
// the written counter ends all three loops 200 firms into the third period.
void WriteManifest(const std::filesystem::path& root, int lines) {
    RunManifest manifest(root, true);
    manifest.SetRunId("bench001");
    constexpr int kFirms = 500;
    constexpr int kPeriods = 10;
    const int reports = std::max(1, lines / (kFirms * kPeriods));
    int written = 0;
    for (int p = 0; p < kPeriods && written < lines; ++p) {
        for (int f = 0; f < kFirms && written < lines; ++f) {
            for (int k = 0; k < reports && written < lines; ++k, ++written) {
                RunManifestEntry e{.firm_code = fmt::format("{:04}", f),
                                   .period = fmt::format("2024-{:02}", p + 1),
                                   .report_key = fmt::format("r{:03}", k),
                                   .status = "ok",
                                   .row_count = (f + k) % 50,
                                   .elapsed_ms = 120,
                                   .install_root = std::string(R"(C:\SAGA C.3.0)"),
                                   .run_id = std::string("bench001")};
                const std::string base =
                    fmt::format(R"(D:\Rapoarte\Firma {:04} SRL\2024\{:02}\Firma {:04} SRL_r{:03})", f, p + 1, f, k);
                e.files = std::vector<std::optional<std::string>>{base + ".xlsx", base + ".pdf"};
                // The failure test comes first, so a sum divisible by both 97 and 13, such as 0,
                // counts as a failure; a sum of 13 gives a skip.
                if ((f + k) % 97 == 0) {
                    e.status = "fail";
                    // Clearing leaves an empty list in place, so the entry still has a files
                    // value, only with no paths in it.
                    e.files->clear();
                    e.error = "Conexiunea la serverul Saga a fost întreruptă în timpul citirii";
                } else if ((f + k) % 13 == 0) {
                    e.status = "skip";
                    e.files->clear();
                    e.skip_reason = "partida_simpla";
                    e.note = "Nu se aplică firmelor în partidă simplă.";
                }
                manifest.Append(e);
            }
        }
    }
    // Main measures the file's size and the child processes read it after this, so the entries
    // have to be written out by then.
    manifest.Flush();
}

struct ChildFigures {
    double seconds = 0;
    // Linux reports ru_maxrss in KiB, hence the division by 1024 where main prints MiB.
    long peak_kib = 0;
};

//! Runs the work in a child process so that its peak resident size is its own.
ChildFigures InChild(const std::function<void()>& work) {
    // The clock starts before the fork and stops after the wait, so the seconds include starting
    // and ending the child.
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        work();
        // Leaves without running exit handlers or flushing stdio. A normal exit would print again
        // whatever text the parent still had buffered at the fork.
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    // Returns the usage of this one child. A total over all children would keep the larger peak of
    // the two matrix runs and hide the smaller one.
    wait4(child, &status, 0, &usage);
    return {Seconds(Clock::now() - start), usage.ru_maxrss};
}

}  // namespace

int main(int argc, char** argv) {
    const tallyvane::bench::BenchCommandLine command_line(argc, argv, kUsage, 2);
    const int rows = command_line.Count(0, 100'000);
    const int lines = command_line.Count(1, 500'000);
    // The process id in the name keeps runs going on at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / fmt::format("tv-bench-{}", getpid());
    std::filesystem::create_directories(dir);

    const double kit = TimeBest([&] { WriteWithKit(dir / "kit.xlsx", rows); });
    const double bare = TimeBest([&] { WriteBare(dir / "bare.xlsx", rows); });
    fmt::print("workbook, {} rows x {} columns (best of 3)\n", rows, kColumns);
    fmt::print("  workbook kit         {:8.3f} s  ({} bytes)\n", kit, std::filesystem::file_size(dir / "kit.xlsx"));
    fmt::print("  bare libxlsxwriter   {:8.3f} s  ({} bytes)\n", bare, std::filesystem::file_size(dir / "bare.xlsx"));
    // The target is only printed; missing it does not change the exit code. 1.8 s against 1.2 s
    // would show 1.50x.
    fmt::print("  ratio kit / bare     {:8.2f}x  (target <= 1.50x)\n", kit / bare);

    const auto root = dir / "run";
    const auto start = Clock::now();
    WriteManifest(root, lines);
    const auto manifest_bytes = std::filesystem::file_size(root / RunManifest::kFileName);
    fmt::print("run manifest, {} lines, {} bytes, appended in {:.3f} s\n", lines, manifest_bytes,
               Seconds(Clock::now() - start));
    const RunStatusAxes axes;
    // The manifest is opened inside the lambda, so its memory is taken in the child and not
    // inherited from the parent.
    const ChildFigures streamed = InChild([&] { RunStatusMatrix::Write(root, axes, RunManifest(root, false)); });
    fmt::print("  status matrix, read entry by entry  {:7.3f} s, peak memory {:7.1f} MiB\n", streamed.seconds,
               streamed.peak_kib / 1024.0);
    // LoadAll also runs in the child, so the peak includes the whole list, and the difference from
    // the figure above shows what holding it costs.
    const ChildFigures loaded =
        InChild([&] { RunStatusMatrix::Write(root, axes, RunManifest(root, false).LoadAll()); });
    fmt::print("  status matrix, whole list loaded    {:7.3f} s, peak memory {:7.1f} MiB\n", loaded.seconds,
               loaded.peak_kib / 1024.0);
    std::filesystem::remove_all(dir);
    return 0;
}
