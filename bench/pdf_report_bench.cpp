// PDF output benchmark: a register of an 8-column table built through the
// PDF kit and rendered on one thread; prints pages per second and the
// process's peak memory.
//
//   pdf_report_bench [pages] [output.pdf]   (defaults 1000 and a temporary file)

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "bench/bench_command_line.h"
#include "core/common/decimal.h"
#include "core/models/firm_info.h"
#include "core/output/pdf/pdf_renderer.h"
#include "core/reports/framework/pdf_report.h"

namespace {

using namespace tallyvane;
using namespace tallyvane::output;
using namespace tallyvane::reports;
using namespace std::chrono;
using Clock = steady_clock;

constexpr const char* kUsage =
    "usage: pdf_report_bench [pages] [output.pdf]\n"
    "  pages       pages of the 8-column register to render (1000)\n"
    "  output.pdf  where the rendered file goes (a file in the temporary folder)\n"
    "Prints the render time on one thread, pages per second and the peak memory.\n";

//! Rows of 9 pt text that fit a portrait A4 page inside the kit's margins.
constexpr int kRowsPerPage = 68;

const char* const kPartners[] = {"Distribuție Mărfuri Ștefănești SRL", "Transporturi Rapide SA",
                                 "Cabinet Medical Dr. Popescu",        "Construcții și Instalații Țiglina SRL",
                                 "Furnizor Energie Electrică SA",      "Papetărie Birotică SRL"};

PdfDocument BuildRegister(int rows) {
    PdfDocument document;
    PdfSection& section = PdfReport::ApplyDefaultStyles(document, PdfOrientation::kPortrait, false);
    models::FirmInfo firm;
    firm.name = "Exemplu Comerț SRL";
    firm.cif = "RO12345678";
    firm.registry_number = "J40/1234/2015";
    PdfReport::AddTitleBand(section, "Registru jurnal", firm, 2024y / January / 1, 2024y / December / 31);
    PdfTable& table = PdfReport::AddTable(section, {1.1, 1.8, 2.6, 5.3, 1.6, 1.6, 2.3, 2.3});
    PdfReport::AddHeaderRow(table,
                            {"Nr.", "Data", "Document", "Explicație", "Debit", "Credit", "Sumă debit", "Sumă credit"});
    common::Decimal total = 0;
    for (int i = 1; i <= rows; ++i) {
        PdfRow& row = table.AddRow();
        common::Decimal amount = common::Decimal::FromScaled((i * 7919L) % 100000000L, 2);
        total = total + amount;
        PdfReport::SetCell(row, 0, std::to_string(i), PdfAlignment::kRight);
        PdfReport::SetCell(row, 1, fmt::format("{:02}.{:02}.2024", i % 28 + 1, i % 12 + 1), PdfAlignment::kLeft);
        PdfReport::SetCell(row, 2, PdfReport::WrapDocNumber(fmt::format("FCT{:08}", i), 8, 4), PdfAlignment::kLeft);
        PdfReport::SetCell(row, 3, kPartners[i % 6], PdfAlignment::kLeft);
        PdfReport::SetCell(row, 4, i % 2 == 0 ? "4111" : "5121", PdfAlignment::kLeft);
        PdfReport::SetCell(row, 5, i % 3 == 0 ? "707" : "4427", PdfAlignment::kLeft);
        PdfReport::SetCell(row, 6, PdfReport::Money(amount), PdfAlignment::kRight);
        PdfReport::SetCell(row, 7, PdfReport::Money(amount), PdfAlignment::kRight);
    }
    PdfReport::ApplyZebra(table, 1, rows);
    PdfReport::AddTotalRow(table, 5, {{6, total}, {7, total}});
    PdfReport::AddSignatureBlock(section, {{"Întocmit", "Ion Popescu"}, {"Verificat", ""}});
    return document;
}

double Seconds(Clock::duration d) { return duration<double>(d).count(); }

//! Processor time of this process so far, seconds: on a busy machine it
//! shows what the render costs apart from waiting for a processor.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
    const bench::BenchCommandLine command_line(argc, argv, kUsage, 2);
    const int pages = command_line.Count(0, 1000);
    const std::filesystem::path output = command_line.Word(1) != nullptr
                                             ? std::filesystem::path(*command_line.Word(1))
                                             : std::filesystem::temp_directory_path() / "tallyvane-pdf-bench.pdf";

    auto start = Clock::now();
    PdfDocument document = BuildRegister(pages * kRowsPerPage);
    auto built = Clock::now();
    double cpu_before = CpuSeconds();
    std::string bytes = PdfRenderer::Render(document);
    auto rendered = Clock::now();
    double render_cpu = CpuSeconds() - cpu_before;
    PdfRenderer::WriteFile(output, bytes);

    // The rendered page count, read back from the page tree's /Count.
    int page_count = 0;
    std::size_t at = bytes.find("/Type /Pages");
    if (at != std::string::npos) {
        std::size_t count = bytes.find("/Count ", at);
        if (count != std::string::npos) page_count = std::atoi(bytes.c_str() + count + 7);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    double render_seconds = Seconds(rendered - built);
    std::printf("PDF register: %d pages, %zu bytes, %s\n", page_count, bytes.size(), output.c_str());
    std::printf("  build document   %7.2f s\n", Seconds(built - start));
    std::printf("  render (1 thread) %6.2f s  = %.1f pages/s\n", render_seconds, page_count / render_seconds);
    std::printf("  render CPU time  %7.2f s  = %.1f pages per CPU second\n", render_cpu, page_count / render_cpu);
    std::printf("  peak memory      %7.1f MB (ru_maxrss)\n", usage.ru_maxrss / 1024.0);
    return 0;
}
