// Golden files: every registered report, run over the hand-made test books,
// must give the same CSV and JSON bytes, the same PDF text (as pdftotext
// reads it, columns kept apart) and the same workbook cells as the files kept
// beside this test, in one folder per report key. After an intended change,
// `scripts/golden --update` rewrites them and the difference shows in review;
// a report added to the registry fails here until its files exist.
//
// Each file is named <books>-<firm code>-<case>.<kind>, with "-" and what
// tells its name apart before the kind when a report writes several files of
// one kind (a register per account: "-5311_Casa-în-lei"): kinds "csv" and
// "json" hold the bytes, "pdf.txt" the PDF's text, "xlsx.txt" the workbook
// read back cell by cell with its merges, widths, frozen panes and page setup.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "core/common/period_granularity.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/framework/product_brand.h"
#include "core/reports/framework/report_registry.h"
#include "core/reports/ledger/ledger_options.h"
#include "core/reports/payroll/payroll_options.h"
#include "core/reports/stock/stock_options.h"
#include "core/repositories/firms/firm_repository.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "core/run/saga_reporting_services.h"
#include "testing/connection/saga_test_server.h"
#include "testing/dbase/dbase_writer.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/alfa_comert_books.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/fiscal_closing_books.h"
#include "testing/ledger/income_tax_test_books.h"
#include "testing/ledger/journal_test_books.h"
#include "testing/ledger/micro_tax_test_books.h"
#include "testing/ledger/partner_test_books.h"
#include "testing/ledger/purchase_journal_books.h"
#include "testing/ledger/sales_journal_books.h"
#include "testing/ledger/stock_test_books.h"
#include "testing/ledger/treasury_test_books.h"
#include "testing/ledger/valuta_test_books.h"
#include "testing/payroll/payroll_test_books.h"
#include "testing/saga/saga_fixture.h"
#include "testing/saga/temp_folder.h"

#ifndef TALLYVANE_GOLDEN_DIR
#error "TALLYVANE_GOLDEN_DIR names the folder of the golden files"
#endif

namespace tallyvane::golden {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using reports::IReportGenerator;
using reports::ReportRequest;
using repositories::BalantaLayout;

//! One request shape every report is run with, unless `applies` leaves it out.
struct Case {
    std::string_view name;
    year_month_day from;
    year_month_day to;
    common::PeriodGranularity granularity = common::PeriodGranularity::Month;
    std::vector<std::string> accounts;
    //! The ledger registers' options of the case.
    reports::LedgerOptions ledger;
    //! The stock reports' options of the case.
    reports::StockOptions stock;
    //! The payroll reports' options of the case.
    reports::PayrollOptions payroll;
    //! Reports the case is for; none: every report.
    std::function<bool(const reports::IReportGenerator&)> applies;
    //! The only books the case runs over; empty: every book.
    std::string_view books;
};

//! Reports that print the request's trial-balance layout.
bool PrintsBalantaLayout(const reports::IReportGenerator& generator) {
    return generator.Key() == "balVerS" || generator.Key() == "balVerAnalit";
}

//! Reports that write one register per cash or bank account.
bool WritesTreasuryRegisters(const reports::IReportGenerator& generator) {
    return generator.Key() == "rcasa" || generator.Key() == "rbanca";
}

bool IsMicro(const reports::IReportGenerator& generator) { return generator.Key() == "micro"; }

//! The payroll reports.
bool IsPayroll(const reports::IReportGenerator& generator) {
    return generator.Key() == "statsal" || generator.Key() == "centsal" || generator.Key() == "fluturasi" ||
           generator.Key() == "pontaj";
}

//! The income-tax reports of single-entry firms.
bool IsIncomeTax(const reports::IReportGenerator& generator) {
    return generator.Key() == "impozit" || generator.Key() == "impozitDet" || generator.Key() == "regfiscps";
}

//! The cases: one month for every report; the whole first quarter in each
//! further trial-balance layout; one month limited to a few accounts for the
//! reports that take the account filter; one month with the registers of
//! empty accounts kept; four months across a year end for the
//! receipts-and-payments register; one month without the off-balance-sheet
//! lines for the journal register. A report whose output depends on another
//! request option adds its own case here.
std::vector<Case> Cases() {
    const auto quarter = [](std::string_view name, BalantaLayout layout) {
        return Case{.name = name,
                    .from = year{2024} / 1 / 1,
                    .to = year{2024} / 3 / 31,
                    .granularity = common::PeriodGranularity::Quarter,
                    .ledger = {.balanta_layout = layout},
                    .applies = PrintsBalantaLayout};
    };
    return {
        Case{.name = "2024-03", .from = year{2024} / 3 / 1, .to = year{2024} / 3 / 31},
        quarter("2024-T1-solduri-initiale", BalantaLayout::SolduriInitiale),
        quarter("2024-T1-solduri-initiale-an", BalantaLayout::SolduriInitialeAn),
        quarter("2024-T1-solduri-initiale-sume-totale", BalantaLayout::SolduriInitialeSumeTotale),
        Case{.name = "2024-03-conturi",
             .from = year{2024} / 3 / 1,
             .to = year{2024} / 3 / 31,
             .accounts = {"401", "4111", "5121"},
             .applies =
                 [](const reports::IReportGenerator& generator) { return generator.Descriptor().uses_account_filter; }},
        Case{.name = "2024-03-toate-registrele",
             .from = year{2024} / 3 / 1,
             .to = year{2024} / 3 / 31,
             .ledger = {.skip_empty_registers = false},
             .applies = WritesTreasuryRegisters},
        Case{.name = "2024-03-fara-afara-bilantului",
             .from = year{2024} / 3 / 1,
             .to = year{2024} / 3 / 31,
             .ledger = {.include_off_balance_sheet = false},
             .applies = [](const reports::IReportGenerator& generator) { return generator.Key() == "rj"; }},
        Case{.name = "2024-11-2025-02",
             .from = year{2024} / 11 / 1,
             .to = year{2025} / 2 / 28,
             .granularity = common::PeriodGranularity::Quarter,
             .applies = [](const reports::IReportGenerator& generator) { return generator.Key() == "rip"; }},
        // A half-year: the fiscal register shows the latest closing up to June.
        Case{.name = "2024-S1",
             .from = year{2024} / 1 / 1,
             .to = year{2024} / 6 / 30,
             .granularity = common::PeriodGranularity::Semester,
             .applies =
                 [](const reports::IReportGenerator& generator) {
                     return generator.Key() == "regfisc" || generator.Key() == "cpp" || IsIncomeTax(generator);
                 }},
        // A calendar year: the single-entry fiscal register is then the annual form, not an extract.
        Case{.name = "2024",
             .from = year{2024} / 1 / 1,
             .to = year{2024} / 12 / 31,
             .granularity = common::PeriodGranularity::Year,
             .applies = IsIncomeTax,
             .books = "impozit"},
        // The micro-enterprise estimate: a whole quarter, a month of one, a
        // year across regimes and a span across the change of year.
        Case{.name = "2025-T2",
             .from = year{2025} / 4 / 1,
             .to = year{2025} / 6 / 30,
             .granularity = common::PeriodGranularity::Quarter,
             .applies = IsMicro,
             .books = "micro"},
        Case{.name = "2025-04",
             .from = year{2025} / 4 / 1,
             .to = year{2025} / 4 / 30,
             .applies = IsMicro,
             .books = "micro"},
        Case{.name = "2025",
             .from = year{2025} / 1 / 1,
             .to = year{2025} / 12 / 31,
             .granularity = common::PeriodGranularity::Year,
             .applies = IsMicro,
             .books = "micro"},
        Case{.name = "2025-12-2026-01",
             .from = year{2025} / 12 / 1,
             .to = year{2026} / 1 / 31,
             .granularity = common::PeriodGranularity::Month,
             .applies = IsMicro,
             .books = "micro"},
        // The purchase journal's associated invoices, and a quarter with
        // invoices under VAT on receipt issued before it.
        Case{.name = "2025-08",
             .from = year{2025} / 8 / 1,
             .to = year{2025} / 8 / 31,
             .applies = [](const reports::IReportGenerator& generator) { return generator.Key() == "jc"; },
             .books = "cumparari"},
        Case{.name = "2024-T1",
             .from = year{2024} / 1 / 1,
             .to = year{2024} / 3 / 31,
             .granularity = common::PeriodGranularity::Quarter,
             .applies = [](const reports::IReportGenerator& generator) { return generator.Key() == "jc"; },
             .books = "cumparari"},
        // The stock report's daily layout, and the goods-received notes in one
        // file per warehouse only and in the combined file only.
        Case{.name = "2024-03-zilnic",
             .from = year{2024} / 3 / 1,
             .to = year{2024} / 3 / 31,
             .stock = {.gestiune_layout = models::RaportGestiuneLayout::Zilnic},
             .applies = [](const reports::IReportGenerator& generator) { return generator.Key() == "gestiune"; },
             .books = "stoc"},
        Case{.name = "2024-03-pe-gestiuni",
             .from = year{2024} / 3 / 1,
             .to = year{2024} / 3 / 31,
             .stock = {.nir_files = models::NirFileLayout::PerGestiune},
             .applies = [](const reports::IReportGenerator& generator) { return generator.Key() == "nir"; },
             .books = "stoc"},
        Case{.name = "2024-03-combinat",
             .from = year{2024} / 3 / 1,
             .to = year{2024} / 3 / 31,
             .stock = {.nir_files = models::NirFileLayout::Combined},
             .applies = [](const reports::IReportGenerator& generator) { return generator.Key() == "nir"; },
             .books = "stoc"},
        // The fixed-asset register in a month before the last fixed-asset closing.
        Case{.name = "2024-02",
             .from = year{2024} / 2 / 1,
             .to = year{2024} / 2 / 29,
             .applies = [](const reports::IReportGenerator& generator) { return generator.Key() == "imob"; },
             .books = "stoc"},
        // The payroll reports: a month of two payroll sheets, and a month
        // without payroll written all the same.
        Case{.name = "2025-03",
             .from = year{2025} / 3 / 1,
             .to = year{2025} / 3 / 31,
             .applies =
                 [](const reports::IReportGenerator& generator) {
                     return IsPayroll(generator) || generator.Key() == "opD112";
                 },
             .books = "salarii"},
        Case{.name = "2025-01-luna-goala",
             .from = year{2025} / 1 / 1,
             .to = year{2025} / 1 / 31,
             .payroll = {.skip_empty_payroll = false},
             .applies = IsPayroll,
             .books = "salarii"},
        // Several months: a table per month and a general total.
        Case{.name = "2024-T1",
             .from = year{2024} / 1 / 1,
             .to = year{2024} / 3 / 31,
             .granularity = common::PeriodGranularity::Quarter,
             .applies = [](const reports::IReportGenerator& generator) { return generator.Key() == "difcurs"; }},
        // The operator activity of a quarter: its months with their total.
        Case{.name = "2024-T1",
             .from = year{2024} / 1 / 1,
             .to = year{2024} / 3 / 31,
             .granularity = common::PeriodGranularity::Quarter,
             .applies = [](const reports::IReportGenerator& generator) { return generator.Key() == "activitate"; }},
    };
}

// ----- reading the files back ---------------------------------------------------------------------------------

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

//! The look of a cell in a few words, only what differs from a plain cell.
std::string Look(const testing::XlsxXfRead& xf) {
    std::string look;
    const auto add = [&look](std::string_view word) {
        look += look.empty() ? "" : " ";
        look += word;
    };
    if (xf.bold) add("bold");
    if (xf.italic) add("italic");
    if (xf.font_size != 11) add("size=" + fmt::format("{}", xf.font_size));
    if (!xf.font_color.empty()) add("color=" + xf.font_color);
    if (!xf.fill.empty()) add("fill=" + xf.fill);
    if (!xf.number_format.empty()) add("format=" + xf.number_format);
    if (!xf.horizontal.empty()) add("align=" + xf.horizontal);
    if (!xf.vertical.empty()) add("valign=" + xf.vertical);
    if (xf.wrap) add("wrap");
    if (xf.border_top) add("top");
    if (xf.border_bottom) add("bottom");
    return look;
}

//! A cell or a range of cells by its reference ("B3", "A4:A5"), counted from 1.
struct Area {
    int first_row = 0;
    int first_column = 0;
    int last_row = 0;
    int last_column = 0;

    static std::pair<int, int> ParseCell(std::string_view ref) {
        int column = 0;
        std::size_t i = 0;
        for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z'; ++i) column = column * 26 + (ref[i] - 'A' + 1);
        return {std::atoi(std::string(ref.substr(i)).c_str()), column};
    }
    static Area Parse(std::string_view ref) {
        const auto colon = ref.find(':');
        const auto [row, column] = ParseCell(ref.substr(0, colon));
        const auto [last_row, last_column] =
            colon == std::string_view::npos ? std::pair{row, column} : ParseCell(ref.substr(colon + 1));
        return {row, column, last_row, last_column};
    }
    //! A cell of this range other than its first.
    bool Covers(const Area& cell) const {
        const bool inside = cell.first_row >= first_row && cell.first_row <= last_row &&
                            cell.first_column >= first_column && cell.first_column <= last_column;
        return inside && !(cell.first_row == first_row && cell.first_column == first_column);
    }
};

//! Every sheet of the workbook as lines of text: page setup, frozen panes,
//! column widths, merged ranges, then each written cell with its kind, value
//! and look (a merged range by its first cell).
std::string WorkbookText(const fs::path& file) {
    using testing::Attribute;
    using testing::Elements;
    const testing::XlsxPackage package(file);
    std::string text;
    for (const std::string& name : package.SheetNames()) {
        const std::string xml = package.SheetXml(name);
        text += "sheet \"" + name + "\"\n";
        for (const auto setup : Elements(xml, "pageSetup")) {
            text += "  page orientation=" + Attribute(setup, 0, "orientation").value_or("") +
                    " paper=" + Attribute(setup, 0, "paperSize").value_or("") + "\n";
        }
        for (const auto pane : Elements(xml, "pane")) {
            text += "  frozen rows=" + Attribute(pane, 0, "ySplit").value_or("0") +
                    " columns=" + Attribute(pane, 0, "xSplit").value_or("0") + "\n";
        }
        for (const auto col : Elements(xml, "col")) {
            text += "  columns " + Attribute(col, 0, "min").value_or("") + "-" + Attribute(col, 0, "max").value_or("") +
                    " width=" + Attribute(col, 0, "width").value_or("") + "\n";
        }
        std::vector<Area> merged;
        for (const auto merge : Elements(xml, "mergeCell")) {
            const std::string ref = Attribute(merge, 0, "ref").value_or("");
            text += "  merge " + ref + "\n";
            merged.push_back(Area::Parse(ref));
        }
        for (const auto row : Elements(xml, "row")) {
            if (const auto height = Attribute(row, 0, "ht")) {
                text += "  row " + Attribute(row, 0, "r").value_or("") + " height=" + *height + "\n";
            }
            for (const auto cell : Elements(row, "c")) {
                const std::string ref = Attribute(cell, 0, "r").value_or("");
                // A merged range shows its first cell only; the others merely repeat its look.
                const Area at = Area::Parse(ref);
                if (std::any_of(merged.begin(), merged.end(), [&at](const Area& m) { return m.Covers(at); })) continue;
                const auto read = package.Cell(name, ref);
                const std::string kind = read->type.empty() ? (read->value.empty() ? "blank" : "n") : read->type;
                text += "  " + ref + " " + kind;
                if (kind != "blank") text += " \"" + read->value + "\"";
                const std::string look = Look(package.Style(read->style));
                if (!look.empty()) text += " [" + look + "]";
                text += "\n";
            }
        }
    }
    return text;
}

//! The golden name of each written file: the case's stem and the file's kind,
//! and, when the result wrote several files of one kind (a register per
//! account), what tells that file's name apart from the others after their
//! common start ("5311_Casa în lei").
std::vector<std::pair<fs::path, std::string>> GoldenNames(const std::vector<std::string>& files,
                                                          const std::string& stem) {
    std::map<std::string, std::vector<std::string>> by_kind;
    for (const std::string& file : files) by_kind[fs::path(file).extension().string()].push_back(file);
    std::vector<std::pair<fs::path, std::string>> names;
    for (const std::string& file : files) {
        const fs::path path(file);
        const std::string extension = path.extension().string();
        const std::string kind = extension == ".pdf" ? ".pdf.txt" : extension == ".xlsx" ? ".xlsx.txt" : extension;
        const auto& same = by_kind[extension];
        if (same.size() == 1) {
            names.emplace_back(path, stem + kind);
            continue;
        }
        std::string common = fs::path(same.front()).stem().string();
        for (const std::string& other : same) {
            const std::string name = fs::path(other).stem().string();
            std::size_t n = 0;
            while (n < common.size() && n < name.size() && common[n] == name[n]) ++n;
            common.resize(n);
        }
        common.resize(common.rfind('_') == std::string::npos ? 0 : common.rfind('_') + 1);
        std::string part = path.stem().string().substr(common.size());
        std::replace(part.begin(), part.end(), ' ', '-');
        names.emplace_back(path, stem + "-" + part + kind);
    }
    return names;
}

// ----- comparing ------------------------------------------------------------------------------------------------

//! The text with today's date, which the payment orders carry as their issue
//! date, in its written forms (and as the workbook's quoted day number)
//! replaced by "<azi>": the files stay the same from one day to the next.
std::string WithoutToday(std::string text) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const year_month_day today{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                               day{static_cast<unsigned>(local.tm_mday)}};
    const std::string iso = fmt::format("{:04}-{:02}-{:02}", static_cast<int>(today.year()),
                                        static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day()));
    const std::string slashed = fmt::format("{:02}/{:02}/{:04}", static_cast<unsigned>(today.day()),
                                            static_cast<unsigned>(today.month()), static_cast<int>(today.year()));
    const std::string serial = "\"" + std::to_string((sys_days{today} - sys_days{year{1899} / 12 / 30}).count()) + "\"";
    for (const std::string& form : {iso, slashed, serial}) {
        for (std::size_t at = text.find(form); at != std::string::npos; at = text.find(form, at)) {
            text.replace(at, form.size(), "<azi>");
        }
    }
    return text;
}

bool Updating() {
    const char* update = std::getenv("TALLYVANE_GOLDEN_UPDATE");
    return update != nullptr && std::string_view(update) == "1";
}

//! Where the files of this run are kept for a look when they differ.
fs::path ActualFolder() { return fs::current_path() / "golden-actual"; }

//! The first line where two texts differ, both sides shown.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream want(expected);
    std::istringstream got(actual);
    std::string a;
    std::string b;
    for (int line = 1;; ++line) {
        const bool more_a = static_cast<bool>(std::getline(want, a));
        const bool more_b = static_cast<bool>(std::getline(got, b));
        if (!more_a && !more_b) return "the line ends differ";
        if (!more_a || !more_b || a != b) {
            return fmt::format("line {}:\n  golden: {}\n  actual: {}", line, more_a ? a : "(end of file)",
                               more_b ? b : "(end of file)");
        }
    }
}

//! Holds the golden files of one report folder against what this run produced.
class GoldenFolder {
public:
    GoldenFolder(std::string key, std::string prefix)
        : key_(std::move(key)), prefix_(std::move(prefix)), folder_(fs::path(TALLYVANE_GOLDEN_DIR) / key_) {}

    void Check(const std::string& name, const std::string& actual) {
        produced_.insert(name);
        const fs::path golden = folder_ / name;
        if (Updating()) {
            fs::create_directories(folder_);
            if (!fs::exists(golden) || ReadFile(golden) != actual) std::ofstream(golden, std::ios::binary) << actual;
            return;
        }
        const fs::path kept = ActualFolder() / key_ / name;
        fs::create_directories(kept.parent_path());
        std::ofstream(kept, std::ios::binary) << actual;
        if (!fs::exists(golden)) {
            ADD_FAILURE() << key_ << "/" << name << " has no golden file; run scripts/golden --update";
            return;
        }
        const std::string expected = ReadFile(golden);
        if (expected != actual) {
            ADD_FAILURE() << key_ << "/" << name << " differs from its golden file at "
                          << FirstDifference(expected, actual) << "\n  this run's file: " << kept.string();
        }
    }

    //! Golden files of these books that the run no longer produces: removed
    //! when updating, a failure otherwise.
    void CheckNothingElse() {
        if (!fs::exists(folder_)) return;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix_, 0) != 0 || produced_.count(name) > 0) continue;
            if (Updating()) {
                fs::remove(entry.path());
            } else {
                ADD_FAILURE() << key_ << "/" << name << " is no longer produced; run scripts/golden --update";
            }
        }
    }

private:
    std::string key_;
    std::string prefix_;
    fs::path folder_;
    std::set<std::string> produced_;
};

//! The case's options of every family in one bag.
reports::ReportOptions OptionsOf(const Case& c) {
    reports::ReportOptions options = reports::ReportOptions::Of(c.ledger);
    c.stock.WriteTo(options);
    c.payroll.WriteTo(options);
    return options;
}

//! From the first day of any case to the last day of any case.
repositories::BalanceAggregateCache::RunSpan RunSpanOfCases() {
    repositories::BalanceAggregateCache::RunSpan span{
        .from = Cases().front().from, .to = Cases().front().to, .several_periods = true};
    for (const Case& c : Cases()) {
        span.from = std::min(span.from, c.from);
        span.to = std::max(span.to, c.to);
    }
    return span;
}

// ----- running the reports ------------------------------------------------------------------------------------

//! Runs every registered report over every firm of one hand-made installation
//! and every case that applies, and checks what each writes.
//! Only the reports `keys` names, when it names any.
//! The synthesis page as it stays from one day and one version to the next:
//! the report's date ("dd.MM.yyyy", today) and the program's version, which
//! the page's attribution carries, replaced by "<azi>" and "<versiune>".
std::string WithoutDayAndVersion(std::string text) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string today = fmt::format("{:02}.{:02}.{:04}", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    const std::string version = "Tallyvane v" + reports::ProductBrand::ResolveAppVersion();
    for (const auto& [form, mark] :
         {std::pair<std::string, std::string>{today, "<azi>"}, {version, "Tallyvane v<versiune>"}}) {
        for (std::size_t at = text.find(form); at != std::string::npos; at = text.find(form, at + mark.size())) {
            text.replace(at, form.size(), mark);
        }
    }
    return text;
}

void CheckBooks(std::string_view books, const testing::SagaInstallation& installation,
                const std::set<std::string>& keys = {}) {
    auto options = connection::TestServerOptions(installation.root.string());
    if (!options) GTEST_SKIP() << "no Firebird server in the environment";
    options->installs = std::make_shared<const connection::SagaInstallList>(connection::SagaInstallList{
        {installation.root.string(), static_cast<models::SagaProduct>(installation.data.product)}});
    run::SagaReportingSettings settings{.saga = *options};
    settings.output.file_formats = {"Csv", "Json", "Xlsx", "Pdf"};
    spdlog::set_level(spdlog::level::warn);  // the reports' one line each is no help here
    const run::SagaReportingServices services(settings);

    const testing::TempFolder scratch("tallyvane-golden");
    std::vector<models::FirmInfoPtr> firms;
    for (const auto& firm : services.Firms().ListFirms({}))
        firms.push_back(services.Firms().EnrichWithLetterhead(firm, {}));
    ASSERT_FALSE(firms.empty());

    for (const auto& generator : services.Registry().Generators()) {
        if (!keys.empty() && !keys.contains(generator->Key())) continue;
        GoldenFolder golden(generator->Key(), std::string(books) + "-");
        for (const auto& firm : firms) {
            // A run's cache over every case, as a run of several periods makes
            // it: the files come out the same whether a read is shared or not.
            const auto cache = std::make_shared<repositories::BalanceAggregateCache>(RunSpanOfCases());
            for (const Case& c : Cases()) {
                if (c.applies && !c.applies(*generator)) continue;
                if (!c.books.empty() && c.books != books) continue;
                const std::string stem = fmt::format("{}-{}-{}", books, firm->code, c.name);
                SCOPED_TRACE(generator->Key() + "/" + stem);
                const reports::ReportRequest request{.firm = firm,
                                                     .from = c.from,
                                                     .to = c.to,
                                                     .report_key = generator->Key(),
                                                     .accounts = c.accounts,
                                                     .options = OptionsOf(c),
                                                     .granularity = c.granularity,
                                                     .balance_cache = cache};
                const fs::path folder = scratch.Path() / generator->Key() / stem;
                fs::create_directories(folder);
                const reports::ReportResult result = generator->Generate(request, folder.string(), {});
                EXPECT_FALSE(result.status == reports::ReportStatus::Failed) << result.error.value_or("");
                // Only the payment orders carry the day they are made.
                const auto stable = [&generator](std::string text) {
                    if (generator->Key() == "sinteza" || generator->Key() == "sinteza-ext")
                        return WithoutDayAndVersion(std::move(text));
                    return generator->Key() == "opD112" ? WithoutToday(std::move(text)) : text;
                };
                for (const auto& [file, name] : GoldenNames(result.files, stem)) {
                    const std::string extension = file.extension().string();
                    if (extension == ".csv" || extension == ".json" || extension == ".html") {
                        golden.Check(name, stable(ReadFile(file)));
                    } else if (extension == ".pdf") {
                        EXPECT_EQ(testing::PdfStructureProblems(file), "") << name;
                        golden.Check(name, stable(testing::PdfText(file)));
                    } else if (extension == ".xlsx") {
                        golden.Check(name, stable(WorkbookText(file)));
                    } else {
                        ADD_FAILURE() << "a file of an unknown kind: " << file;
                    }
                }
            }
        }
        golden.CheckNothingElse();
    }
}

TEST(GoldenFiles, ReportsOverTheHandMadeBooks) {
    static const testing::SagaFixture saga(testing::HandMadeBooks());
    CheckBooks("alfa", saga.Installation());
}

TEST(GoldenFiles, TreasuryRegistersOverTheTreasuryBooks) {
    static const testing::SagaFixture saga(testing::TreasuryBooks());
    CheckBooks("trezorerie", saga.Installation(), {"rcasa", "rbanca", "rip"});
}

TEST(GoldenFiles, TreasuryRegistersOverTheSingleEntryBooks) {
    static const testing::SagaFixture saga(testing::PartidaSimplaBooks());
    CheckBooks("ps", saga.Installation(), {"rcasa", "rbanca", "rip"});
}

TEST(GoldenFiles, PartnerBalancesOverTheSingleEntryBooks) {
    static const testing::SagaFixture saga(repositories::test::PartidaSimplaBooks());
    CheckBooks("parteneri-ps", saga.Installation(), {"bcl", "bf"});
}

//! Books of firms that deal in euro, for the reports about currency.
TEST(GoldenFiles, CurrencyReportsOverTheCurrencyBooks) {
    static const testing::SagaFixture saga(testing::ValutaBooks());
    CheckBooks("valuta", saga.Installation(), {"difcurs"});
}

TEST(GoldenFiles, JournalRegistersOverTheJournalBooks) {
    static const testing::SagaFixture saga(testing::JournalBooks());
    CheckBooks("jurnal", saga.Installation(), {"rj", "rjs", "reginv"});
}

//! Books of profit-tax payers with Saga's fiscal closings, for the tax reports of double-entry firms.
TEST(GoldenFiles, TaxReportsOverTheFiscalClosingBooks) {
    static const testing::SagaFixture saga(repositories::test::FiscalClosingBooks());
    CheckBooks("fiscal", saga.Installation(), {"regfisc", "cpp"});
}

//! A single-entry firm with its operation types, percentages and partly
//! deductible purchases, and Saga's CAEN catalogue, for the income-tax reports.
TEST(GoldenFiles, IncomeTaxReportsOverTheIncomeTaxBooks) {
    static const testing::SagaFixture saga([] {
        testing::SagaInstallationData data = repositories::test::IncomeTaxBooks();
        data.firms.resize(1);  // the firm without settings fails, as its own tests show
        return data;
    }());
    testing::DbaseWriter({{"COD", 6}, {"DESCRIERE", 80}})
        .AddRow({"6201", "Activități de realizare a soft-ului la comandă"})
        .WriteTo(saga.Installation().root / "FreeTab" / "caen.dbf");
    CheckBooks("impozit", saga.Installation(), {"impozit", "impozitDet", "regfiscps"});
}

//! Micro-enterprises and profit-tax payers, for the micro-enterprise tax estimate.
TEST(GoldenFiles, MicroTaxOverTheMicroTaxBooks) {
    static const testing::SagaFixture saga(testing::MicroTaxBooks());
    CheckBooks("micro", saga.Installation(), {"micro"});
}

//! Sales in lei and in euro, under VAT on receipt, and the self-invoices of
//! reverse-charge purchases, for the sales journal.
TEST(GoldenFiles, SalesJournalOverTheSalesBooks) {
    static const testing::SagaFixture saga(repositories::test::SalesBooks());
    CheckBooks("vanzari", saga.Installation(), {"facturi"});
}

//! Purchases in lei, in euro and associated, for the purchase VAT journal.
TEST(GoldenFiles, PurchaseJournalOverThePurchaseBooks) {
    static const testing::SagaFixture saga(repositories::test::PurchaseBooks());
    CheckBooks("cumparari", saga.Installation(), {"jc"});
}

//! Warehouses kept by quantity and at global value, receipts and sales in
//! lei and in euro, consumption vouchers, goods postings and fixed assets,
//! for the stock reports, the listings by article and the fixed-asset register.
TEST(GoldenFiles, StockReportsOverTheStockBooks) {
    static const testing::SagaFixture saga([] {
        testing::SagaInstallationData data = repositories::test::StockInstallation();
        // The two stock firms, one without warehouses and the one with fixed assets.
        data.firms.erase(data.firms.begin() + 3, data.firms.end() - 1);
        return data;
    }());
    CheckBooks("stoc", saga.Installation(), {"gestiune", "nir", "bonconsum", "aprov", "vanzari", "imob"});
}

//! Two payroll sheets in a month, staff of every kind, withholdings, vouchers,
//! timesheets and medical leaves, for the payroll reports.
TEST(GoldenFiles, PayrollReportsOverThePayrollBooks) {
    CheckBooks("salarii", testing::payroll::PayrollInstallation(),
               {"statsal", "centsal", "fluturasi", "pontaj", "opD112"});
}

TEST(GoldenFiles, ReportsOverTheRepositoryBooks) {
    static const testing::SagaFixture saga(repositories::test::HandMadeInstallation());
    CheckBooks("contabil", saga.Installation());
}

}  // namespace
}  // namespace tallyvane::golden
