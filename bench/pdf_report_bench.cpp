// PDF output benchmark: a register of an 8-column table built through the
// PDF kit, its rows made on demand, rendered on one thread straight to its
// file; first 1,000 pages as the reference, then the pages asked for. Prints
// pages per second of both and the peak memory of the second: a register of
// any length should render as fast and in the memory of a few pages.
//
//   pdf_report_bench [pages] [output.pdf] [--alone]   (defaults 1000 and a temporary file)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <fmt/format.h>

#include "bench/bench_command_line.h"
#include "bench/bench_process.h"
#include "core/common/decimal.h"
#include "core/models/firm_info.h"
#include "core/output/pdf/pdf_renderer.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_request.h"
#include "platform/allocator_tuning.h"

namespace {

using namespace tallyvane;
using namespace tallyvane::output;
using namespace tallyvane::reports;
using namespace std::chrono;
using Clock = steady_clock;
using bench::Seconds;

constexpr const char* kUsage =
    "usage: pdf_report_bench [pages] [output.pdf] [--alone]\n"
    "  pages       pages of the 8-column register to render after the 1,000-page reference (1000)\n"
    "  output.pdf  where the rendered file goes (a file in the temporary folder)\n"
    "  --alone     renders only the pages asked for, without the reference (for a profiler)\n"
    "Prints the render time on one thread, pages per second against the reference and the peak memory.\n";

//! Rows of 9 pt text that fit a portrait A4 page inside the kit's margins.
constexpr int kRowsPerPage = 68;

const char* const kPartners[] = {"Distribuție Mărfuri Ștefănești SRL", "Transporturi Rapide SA",
                                 "Cabinet Medical Dr. Popescu",        "Construcții și Instalații Țiglina SRL",
                                 "Furnizor Energie Electrică SA",      "Papetărie Birotică SRL"};

//! One register line, made when the renderer asks for it.
void FillLine(int index, PdfRow& row) {
    const int i = index + 1;
    const common::Decimal amount = common::Decimal::FromScaled((i * 7919L) % 100000000L, 2);
    PdfReport::SetCell(row, 0, std::to_string(i), PdfAlignment::kRight);
    PdfReport::SetCell(row, 1, fmt::format("{:02}.{:02}.2024", i % 28 + 1, i % 12 + 1), PdfAlignment::kLeft);
    PdfReport::SetCell(row, 2, PdfReport::WrapDocNumber(fmt::format("FCT{:08}", i), 8, 4), PdfAlignment::kLeft);
    PdfReport::SetCell(row, 3, kPartners[i % 6], PdfAlignment::kLeft);
    PdfReport::SetCell(row, 4, i % 2 == 0 ? "4111" : "5121", PdfAlignment::kLeft);
    PdfReport::SetCell(row, 5, i % 3 == 0 ? "707" : "4427", PdfAlignment::kLeft);
    PdfReport::SetCell(row, 6, PdfReport::Money(amount), PdfAlignment::kRight);
    PdfReport::SetCell(row, 7, PdfReport::Money(amount), PdfAlignment::kRight);
    PdfReport::ApplyZebra(row, index);
}

PdfDocument BuildRegister(int rows) {
    PdfDocument document;
    models::FirmInfo firm;
    firm.name = "Exemplu Comerț SRL";
    firm.cif = "RO12345678";
    firm.registry_number = "J40/1234/2015";
    const ReportRequest request{.firm = std::make_shared<const models::FirmInfo>(std::move(firm)),
                                .from = 2024y / January / 1,
                                .to = 2024y / December / 31};
    PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, PdfOrientation::kPortrait, false, ReportHeading::Of(request));
    PdfReport::AddTitleBand(section, "Registru jurnal", ReportHeading::Of(request));
    PdfTable& table = PdfReport::AddTable(section, {1.5, 1.8, 2.6, 4.9, 1.6, 1.6, 2.3, 2.3});  // "Nr." holds 7 digits
    PdfReport::AddHeaderRow(table,
                            {"Nr.", "Data", "Document", "Explicație", "Debit", "Credit", "Sumă debit", "Sumă credit"});
    table.MakeRows(rows, FillLine);
    common::Decimal total = 0;
    for (int i = 1; i <= rows; ++i) total = total + common::Decimal::FromScaled((i * 7919L) % 100000000L, 2);
    PdfReport::AddTotalRow(table, 5, {{6, total}, {7, total}});
    PdfReport::AddSignatureBlock(section, {{"Întocmit", "Ion Popescu"}, {"Verificat", ""}});
    return document;
}

//! What rendering one register took.
struct Figures {
    int pages = 0;
    std::uintmax_t bytes = 0;
    double seconds = 0;
    double cpu_seconds = 0;
    double peak_mb = 0;
};

//! The page count of the file, read back from its page tree's /Count.
int CountPages(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = bytes.find("/Type /Pages");
    if (at == std::string::npos) return 0;
    const std::size_t count = bytes.find("/Count ", at);
    return count == std::string::npos ? 0 : std::atoi(bytes.c_str() + count + 7);
}

Figures RenderRegister(int pages, const std::filesystem::path& output) {
    bench::ResetPeakMemory();
    Figures figures;
    const auto started = Clock::now();
    const double cpu_before = bench::CpuSeconds();
    PdfRenderer::Save(BuildRegister(pages * kRowsPerPage), output);
    figures.seconds = Seconds(Clock::now() - started);
    figures.cpu_seconds = bench::CpuSeconds() - cpu_before;
    figures.peak_mb = bench::PeakMemoryMb();
    figures.bytes = std::filesystem::file_size(output);
    figures.pages = CountPages(output);
    return figures;
}

void Print(const char* what, const Figures& figures) {
    std::printf("%s: %d pages, %ju bytes, %.2f s = %.1f pages/s (%.1f pages per CPU second), peak memory %.1f MB\n",
                what, figures.pages, figures.bytes, figures.seconds, figures.pages / figures.seconds,
                figures.pages / figures.cpu_seconds, figures.peak_mb);
}

}  // namespace

int main(int argc, char** argv) {
    const bench::BenchCommandLine command_line(argc, argv, kUsage, 2, {}, {"--alone"});
    const int pages = command_line.Count(0, 1000);
    const std::filesystem::path output = command_line.Word(1) != nullptr
                                             ? std::filesystem::path(*command_line.Word(1))
                                             : std::filesystem::temp_directory_path() / "tallyvane-pdf-bench.pdf";
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    platform::KeepFreedMemoryForReuse();  // as the program's run services do

    if (command_line.Flag("--alone")) {
        Print("register", RenderRegister(pages, output));
        return 0;
    }
    const Figures reference = RenderRegister(1000, output);
    Print("reference register", reference);
    if (pages == 1000) return 0;
    const Figures register_figures = RenderRegister(pages, output);
    Print("register          ", register_figures);
    // On a machine other programs load, the wall time swings with them; the
    // processor time of the render does not.
    std::printf(
        "pages/s against the reference: %.2f by the clock, %.2f by processor time (target 1.00 or more); "
        "peak memory %.1f MB (target under 300)\n",
        (register_figures.pages / register_figures.seconds) / (reference.pages / reference.seconds),
        (register_figures.pages / register_figures.cpu_seconds) / (reference.pages / reference.cpu_seconds),
        register_figures.peak_mb);
    std::printf("file: %s\n", output.c_str());
    return 0;
}
