/*
 * Checks the rules that turn manifest entries into cell states and sheet names, then writes real
 * workbooks and reads them back. Each workbook test builds entries with the Line helper, takes
 * firms and reports from Axes, calls Write on the run root and opens the saved package to compare
 * texts, fills and sheet order. The expectations lean on fixed positions: title in row 1, legend
 * in row 2, headers in row 3, firms from row 4, reports from column C. A change to Axes or to an
 * entry's place in a list therefore moves expected cells or expected positions.
 */
#include "core/run/run_status_matrix.h"

#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "testing/files/temp_folder_test.h"

#include "core/run/run_manifest.h"
#include "platform/file_lock_probe.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/memory/peak_allocation.h"

namespace tallyvane::run {
namespace {

using namespace std::chrono;

// The default of one row makes a plain "ok" line count as a success with data; pass 0 to get the
// no-data state. The install root has the same spelling in every line, while Axes spells it in two
// ways.
RunManifestEntry Line(std::string code, std::string period, std::string key, std::string status, int rows = 1,
                      std::optional<std::string> skip = std::nullopt, std::optional<std::string> text = std::nullopt) {
    RunManifestEntry e{.firm_code = std::move(code),
                       .period = std::move(period),
                       .report_key = std::move(key),
                       .status = std::move(status),
                       .row_count = rows,
                       .install_root = std::string("C:\\SAGA")};
    e.skip_reason = std::move(skip);
    // The text lands in the field the entry's kind uses: the error for a failure, the note for
    // anything else. The comparison is exact, so only lower-case "fail" fills the error.
    if (e.status == "fail")
        e.error = text;
    else
        e.note = text;
    return e;
}

// The run root is a subfolder that the fixture names but does not create, which lets a test tell
// whether Write touched the disk at all.
class RunStatusMatrixTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        root_ = dir_ / "run";
    }

    // The firms stand out of name order on purpose of the row checks, and firm 2 has its root in
    // another case with a trailing backslash. Its entries reach its row only if roots are compared
    // in normalised form.
    RunStatusAxes Axes() const {
        return RunStatusAxes{.firms = {{std::string("c:\\saga\\"), "2", "Șerban SRL", std::nullopt},
                                       {std::string("C:\\SAGA"), "1", "sigma srl", std::nullopt},
                                       {std::string("C:\\SAGA"), "3", "Alfa SA", std::nullopt}},
                             .reports = {{"jc", "Jurnal cumpărări"}, {"jv", "Jurnal vânzări"}, {"cpp", "Cont profit"}}};
    }

    std::filesystem::path root_;
};

TEST(RunStatusMatrixRules, ClassifyLabelsFillsAndSheetNames) {
    struct Case {
        RunManifestEntry entry;
        RunCellStatus status;
    };
    // For "ok" the row count decides, and zero or less means no data. The status is matched in any
    // letter case but the skip reason is not: "Partida_Simpla" stays an ordinary skip. An unknown
    // or empty status counts as an error, so it cannot pass for a success.
    const Case cases[] = {
        {Line("1", "p", "k", "ok", 5), RunCellStatus::Ok},
        {Line("1", "p", "k", "OK", 0), RunCellStatus::NoData},
        {Line("1", "p", "k", "ok", -1), RunCellStatus::NoData},
        {Line("1", "p", "k", "Skip", 0, "partida_simpla"), RunCellStatus::NotApplicable},
        {Line("1", "p", "k", "skip", 0, "not_applicable"), RunCellStatus::NotApplicable},
        {Line("1", "p", "k", "skip", 0, "no_payroll_in_period"), RunCellStatus::Skipped},
        {Line("1", "p", "k", "skip", 0), RunCellStatus::Skipped},
        {Line("1", "p", "k", "skip", 0, "Partida_Simpla"), RunCellStatus::Skipped},
        {Line("1", "p", "k", "fail"), RunCellStatus::Error},
        {Line("1", "p", "k", "done"), RunCellStatus::Error},
        {RunManifestEntry{}, RunCellStatus::Error},
    };
    for (const Case& c : cases) EXPECT_EQ(RunStatusMatrix::Classify(c.entry), c.status) << c.entry.ToString();
    // A value outside the enum must still give a label, the one for a cell that was not run.
    EXPECT_EQ(RunStatusMatrix::Label(static_cast<RunCellStatus>(42)), "NEEXECUTAT");
    // The colour is plain RGB here; read back from a workbook it carries a leading FF, as in
    // FFFFEB9C.
    EXPECT_EQ(RunStatusMatrix::Fill(RunCellStatus::NoData), 0xFFEB9Cu);
    EXPECT_EQ(RunStatusMatrix::SheetName("2024-03"), "2024-03");
    EXPECT_EQ(RunStatusMatrix::SheetName("a:b\\c/d?e*f[g]"), "a-b-c-d-e-f-g-");
    EXPECT_EQ(RunStatusMatrix::SheetName(""), "Perioadă");
    EXPECT_EQ(RunStatusMatrix::SheetName(std::string(40, 'x')), std::string(31, 'x'));
    // The input is 20 x, one two-byte "ă" and 14 x, 35 characters in all. The cut keeps 20 + 1 +
    // 10 = 31 characters, which is 32 bytes; a cut at 31 bytes would lose one more x.
    EXPECT_EQ(RunStatusMatrix::SheetName(std::string(20, 'x') + std::string(15, 'x').replace(0, 1, "ă")),
              std::string(20, 'x') + "ă" + std::string(10, 'x'));
}

TEST_F(RunStatusMatrixTest, EmptyManifestWritesNothing) {
    // The element type is spelled out because Write also has an overload that takes a manifest.
    const auto outcome = RunStatusMatrix::Write(root_, Axes(), std::vector<RunManifestEntry>{});
    EXPECT_FALSE(outcome.notice.has_value());
    EXPECT_FALSE(std::filesystem::exists(root_));
}

TEST_F(RunStatusMatrixTest, MixedManifestShowsEveryStatusAndTheListSheets) {
    // Order matters twice here: a later line for the same cell replaces the earlier one, and the
    // entry without a period must stay twelfth for the position checked below.
    const std::vector<RunManifestEntry> entries = {
        Line("1", "2024-01", "jc", "fail", 0, std::nullopt, std::string("prima eroare")),
        Line("1", "2024-01", "jc", "ok", 10),  // a later run fixed it
        Line("1", "2024-01", "jv", "ok", 0),
        Line("2", "2024-01", "jc", "ok", 3),
        Line("2", "2024-01", "jc", "fail", 0, std::nullopt, std::string("Tabela lipsă")),  // a later run broke it
        Line("2", "2024-01", "cpp", "skip", 0, std::string("partida_simpla"), std::string("Nu se aplică PFA.")),
        Line("3", "2024-01", "jv", "skip", 0, std::string("no_payroll_in_period"), std::string("Fără salarii.")),
        Line("9", "2024-01", "d112", "ok", 4),  // a firm and a report known only from the manifest
        Line("1", "2024-AN", "cpp", "ok", 1),
        Line("1", "2024-T1", "jc", "ok", 1),
        Line("1", "2024-12", "jc", "ok", 1),
        RunManifestEntry{.firm_code = "1", .report_key = "jc", .status = "ok"},  // no period: left out
    };
    const auto outcome = RunStatusMatrix::Write(root_, Axes(), entries);
    ASSERT_TRUE(outcome.notice.has_value());
    EXPECT_FALSE(outcome.notice->IsProblem());
    ASSERT_EQ(outcome.unplaced.size(), 1u);
    EXPECT_EQ(outcome.unplaced[0].position, 12u);

    const testing::XlsxPackage package(root_ / "_Stare-generare.xlsx");
    // Periods are sorted as text, not by appearance: "12" comes before "AN" and "AN" before "T1",
    // though the entries list them last. The two list sheets follow the periods.
    EXPECT_EQ(package.SheetNames(),
              (std::vector<std::string>{"2024-01", "2024-12", "2024-AN", "2024-T1", "Erori", "Omise"}));
    const std::string s = "2024-01";
    EXPECT_EQ(package.Text(s, "A1"), "Stare generare — 2024-01");
    // Two firm columns, the three reports of Axes and d112 make six columns, so the merged title
    // ends at F.
    EXPECT_EQ(package.Text(s, "F1"), "Stare generare — 2024-01");
    EXPECT_EQ(package.CellStyle(s, "A1").fill, "FF0B5394");
    const char* legend[] = {"OK", "FĂRĂ DATE", "EROARE", "OMIS", "NU SE APLICĂ", "NEEXECUTAT"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(package.Text(s, std::string(1, char('A' + i)) + "2"), legend[i]);
    EXPECT_EQ(package.Text(s, "A3"), "Firmă");
    EXPECT_EQ(package.Text(s, "C3"), "Jurnal cumpărări");
    EXPECT_EQ(package.Text(s, "F3"), "d112");  // the manifest-only report keeps its key as label
    EXPECT_TRUE(package.CellStyle(s, "C3").wrap);
    // Rows in Romanian order ignoring case: Alfa SA, sigma srl, Șerban SRL, then the code-named firm 9.
    EXPECT_EQ(package.Text(s, "A4"), "9");
    // Firm 9 is not in Axes, so its code stands in for the name and the digit sorts ahead of the
    // letters; the named firms start at row 5.
    EXPECT_EQ(package.Text(s, "A5"), "Alfa SA");
    EXPECT_EQ(package.Text(s, "A6"), "sigma srl");
    EXPECT_EQ(package.Text(s, "A7"), "Șerban SRL");
    // 9: only d112.
    EXPECT_EQ(package.Text(s, "C4"), "NEEXECUTAT");
    EXPECT_EQ(package.Text(s, "F4"), "OK");
    // Alfa (3): jv skipped for a plain reason.
    EXPECT_EQ(package.Text(s, "D5"), "OMIS");
    EXPECT_EQ(package.CellStyle(s, "D5").fill, "FFDDEBF7");
    EXPECT_EQ(package.CellStyle(s, "D5").font_size, 8);
    // sigma (1): jc fixed later, jv without rows.
    EXPECT_EQ(package.Text(s, "C6"), "OK");
    EXPECT_EQ(package.CellStyle(s, "C6").fill, "FFC6EFCE");
    EXPECT_EQ(package.Text(s, "D6"), "FĂRĂ DATE");
    EXPECT_EQ(package.CellStyle(s, "D6").fill, "FFFFEB9C");
    // Șerban (2, root written in lower case with a backslash): jc broken later, cpp not applicable.
    EXPECT_EQ(package.Text(s, "C7"), "EROARE");
    EXPECT_EQ(package.Text(s, "E7"), "NU SE APLICĂ");
    EXPECT_EQ(package.CellStyle(s, "E7").fill, "FFE4DFEC");

    const std::string xml = package.SheetXml(s);
    // The filter begins at the header row and ends at the last of the four firms, rows 4 to 7.
    EXPECT_NE(xml.find(R"(<autoFilter ref="A3:F7"/>)"), std::string::npos);
    // The frozen part is the two firm columns and the title, legend and header rows.
    EXPECT_NE(xml.find(R"(xSplit="2" ySplit="3")"), std::string::npos);
    EXPECT_NE(xml.find(R"(<mergeCell ref="A1:F1"/>)"), std::string::npos);
    EXPECT_NE(xml.find(R"(paperSize="9" orientation="landscape")"), std::string::npos);
    // No firm in Axes has a snapshot time, so the provenance column must be absent.
    EXPECT_EQ(xml.find("Sursa datelor"), std::string::npos);

    EXPECT_EQ(package.Text("Erori", "A1"), "Firmă");
    EXPECT_EQ(package.Text("Erori", "E1"), "Eroare");
    EXPECT_EQ(package.Text("Erori", "A2"), "Șerban SRL");
    // The list shows the report's key, while the period sheet's header shows its label.
    EXPECT_EQ(package.Text("Erori", "D2"), "jc");
    EXPECT_EQ(package.Text("Erori", "E2"), "Tabela lipsă");
    EXPECT_FALSE(package.Cell("Erori", "A3").has_value());  // the fixed failure is not listed
    EXPECT_EQ(package.Text("Omise", "F1"), "Motiv");
    EXPECT_EQ(package.Text("Omise", "B2"), "2");
    EXPECT_EQ(package.Text("Omise", "E2"), "NU SE APLICĂ");
    // The reason column takes the entry's note, not the code "partida_simpla" that chose the
    // status.
    EXPECT_EQ(package.Text("Omise", "F2"), "Nu se aplică PFA.");
    EXPECT_EQ(package.Text("Omise", "A3"), "Alfa SA");
    EXPECT_EQ(package.Text("Omise", "E3"), "OMIS");
    EXPECT_EQ(package.CellStyle("Omise", "E3").fill, "FFDDEBF7");
}

TEST_F(RunStatusMatrixTest, OnlySuccessesGiveNoListSheetsAndSnapshotFirmsGetProvenance) {
    RunStatusAxes axes = Axes();
    // Only Alfa SA gets a snapshot time, and one such firm is enough to add the column to the
    // sheet.
    axes.firms[2].snapshot_taken_at = local_days(year{2024} / 2 / 10) + 9h + 30min;
    // The manifest given to Write is a different object from the one that appends, so the lines
    // can reach the matrix only through the file.
    const RunManifest manifest(root_, false);
    RunManifest writer(root_, false);
    writer.Append(Line("3", "2024-01", "jc", "ok", 2));
    writer.Append(Line("1", "2024-02", "jc", "ok", 2));
    const auto outcome = RunStatusMatrix::Write(root_, axes, manifest);
    ASSERT_TRUE(outcome.notice.has_value());
    const testing::XlsxPackage package(root_ / "_Stare-generare.xlsx");
    EXPECT_EQ(package.SheetNames(), (std::vector<std::string>{"2024-01", "2024-02"}));
    EXPECT_EQ(package.Text("2024-01", "F3"), "Sursa datelor");
    EXPECT_EQ(package.Text("2024-01", "A4"), "Alfa SA");
    EXPECT_EQ(package.Text("2024-01", "F4"), "Sursa datelor: copie de siguranță Saga Web din 10.02.2024, 09:30");
    // Row 5 is sigma srl, which has no snapshot, so its provenance cell stays empty.
    EXPECT_FALSE(package.Cell("2024-01", "F5").has_value());
}

TEST_F(RunStatusMatrixTest, UnusableSheetNamesAreReportedNotFatal) {
    const std::vector<RunManifestEntry> entries = {
        Line("1", "2024:01", "jc", "ok"),  // sorts after 2024/01 and finds its sheet name taken
        Line("1", "2024/01", "jc", "fail"),
        Line("1", "erori", "jc", "ok"),  // would take the errors sheet's name
        Line("1", "2024-02", "jc", "ok"),
    };
    // Sheet names are claimed in period order, not entry order. "/" sorts before ":", so the
    // second entry's period takes "2024-01" and the first entry is left out. "erori" clashes with
    // "Erori" because names are compared without case.
    const auto outcome = RunStatusMatrix::Write(root_, Axes(), entries);
    ASSERT_TRUE(outcome.notice.has_value());
    ASSERT_EQ(outcome.unplaced.size(), 2u);
    EXPECT_EQ(outcome.unplaced[0].position, 1u);
    EXPECT_EQ(outcome.unplaced[1].position, 3u);
    const testing::XlsxPackage package(root_ / "_Stare-generare.xlsx");
    // "2024-02" leads because "-" sorts before the "/" of the raw period "2024/01"; the order
    // follows the period, not the cleaned sheet name.
    EXPECT_EQ(package.SheetNames(), (std::vector<std::string>{"2024-02", "2024-01", "Erori"}));
    EXPECT_EQ(package.Text("2024-01", "A1"), "Stare generare — 2024/01");
}

//! An office's year: 200 firms, 38 reports, 12 months, a cell each, five
//! reports skipped for a reason as a firm without payroll skips them. The
//! matrix and its lists are made at the run's end, when the run holds the
//! most, so what they hold while they are made stays some tens of bytes a
//! cell, however many rows the lists have; and every cell still reaches its
//! sheet.
TEST_F(RunStatusMatrixTest, AnOfficesYearTakesTensOfBytesACell) {
    constexpr int kFirms = 200, kReports = 38, kMonths = 12, kSkipped = 5;
    RunStatusAxes axes;
    for (int f = 1; f <= kFirms; ++f)
        axes.firms.push_back({std::string("C:\\SAGA"), std::to_string(f), fmt::format("Firma {}", f), std::nullopt});
    for (int r = 0; r < kReports; ++r) axes.reports.emplace_back(fmt::format("r{}", r), fmt::format("Raport {}", r));
    std::vector<RunManifestEntry> entries;
    // The list holds 200 × 38 × 12 = 91,200 entries.
    entries.reserve(kFirms * kReports * kMonths);
    for (int f = 1; f <= kFirms; ++f) {
        for (int m = 1; m <= kMonths; ++m) {
            const std::string period = fmt::format("2024-{:02}", m);
            for (int r = 0; r < kReports; ++r) {
                const std::string key = fmt::format("r{}", r);
                if (f == kFirms && m == kMonths && r == 0) {
                    entries.push_back(Line(std::to_string(f), period, key, "fail", 0, std::nullopt, "Eroare"));
                } else if (r > kReports - 1 - kSkipped) {
                    // The condition is r > 32, which picks r33 to r37, the five skipped reports.
                    entries.push_back(Line(std::to_string(f), period, key, "skip", 0, "no_payroll_in_period",
                                           "Firma nu are state de plată în perioadă: raportul nu are ce cuprinde."));
                } else {
                    entries.push_back(Line(std::to_string(f), period, key, "ok"));
                }
            }
        }
    }
    // Created only after the entries are built, so that the peak reflects the writing and not the
    // input.
    const testing::PeakAllocation allocation;
    const auto outcome = RunStatusMatrix::Write(root_, axes, entries);
    ASSERT_TRUE(outcome.notice.has_value());
    EXPECT_TRUE(outcome.unplaced.empty());
    // The division drops the remainder, so the largest peak that passes is 61 × 91,200 - 1 =
    // 5,563,199 bytes.
    EXPECT_LE(allocation.Peak() / entries.size(), 60u) << allocation.Peak() << " bytes for " << entries.size();
    const testing::XlsxPackage package(root_ / "_Stare-generare.xlsx");
    EXPECT_EQ(package.SheetNames().size(), kMonths + 2u) << "a sheet a month, the errors and the skipped";
    EXPECT_EQ(package.Text("Erori", "B2"), "200");
    // One header row plus 200 × 12 × 5 = 12,000 skips puts the last one in row 12001.
    const std::string last_skipped = fmt::format("A{}", 1 + kFirms * kMonths * kSkipped);
    // Codes compare as text, so "99" comes after "200".
    EXPECT_EQ(package.Text("Omise", last_skipped), "Firma 99") << "ordered by code: 99 is the last";
    EXPECT_TRUE(package.CellStyle("Omise", fmt::format("F{}", 1 + kFirms * kMonths * kSkipped)).wrap);
}

TEST_F(RunStatusMatrixTest, MatrixHeldOpenGoesToTheFallbackName) {
    std::filesystem::create_directories(root_);
    const auto target = root_ / "_Stare-generare.xlsx";
    const std::vector<RunManifestEntry> entries = {Line("1", "2024-01", "jc", "ok")};
    // The first write must succeed, so that a finished workbook already stands at the target when
    // it is locked.
    ASSERT_FALSE(RunStatusMatrix::Write(root_, Axes(), entries).notice->IsProblem());
    // The hold has to outlive the second Write, so the variable must stay in scope although
    // nothing reads it.
    auto excel = platform::FileLockProbe::TryHold(target);
    const auto outcome = RunStatusMatrix::Write(root_, Axes(), entries);
    ASSERT_TRUE(outcome.notice.has_value());
    EXPECT_TRUE(outcome.notice->IsProblem());
    EXPECT_TRUE(outcome.notice->stale_file_remains);
    // The fallback file is opened through the path in the notice and must hold the whole matrix.
    EXPECT_EQ(testing::XlsxPackage(*outcome.notice->written_path).SheetNames(), std::vector<std::string>{"2024-01"});
}

}  // namespace
}  // namespace tallyvane::run
