// Stock documents benchmark: the consumption vouchers and the goods-received
// notes of a busy firm's year, built in memory (no database) and rendered
// through the reports' own PDF layouts into a file, at a few sizes. Prints
// per size the pages, the time and the peak memory of the process while it
// rendered, so that how the memory grows with the number of forms shows;
// asserts nothing.
//
//   stock_documents_bench [forms...]   (default 250 1000 4000)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "bench/bench_process.h"
#include "core/common/decimal.h"
#include "core/models/firm_info.h"
#include "core/models/report_signatures.h"
#include "core/output/pdf/pdf_document.h"
#include "core/output/pdf/pdf_renderer.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/stock/bon_consum_generator.h"
#include "core/reports/stock/nir_generator.h"
#include "core/repositories/operations/bon_consum_row.h"
#include "core/repositories/operations/nir_row.h"

namespace {

using namespace tallyvane;
using namespace std::chrono;
using common::Decimal;

// Sets the row count of both builders: 4000 forms make 24000 rows.
constexpr int kLinesPerForm = 6;

// Spreads the forms evenly over 2024 by integer division. With form below forms the offset stays
// within 0 to 364, so no date leaves the year: form 249 of 250 gives 363, which is 29 December.
// The max keeps the divisor from being zero.
data::DbDateTime DayOfYear(int form, int forms) {
    return data::DbDateTime{local_days{year{2024} / 1 / 1} + days{form * 365 / std::max(forms, 1)}};
}

// The six lines of a voucher stand next to each other and share number, date and voucher_id; only
// the product, quantity and value change.
std::vector<repositories::BonConsumRow> Vouchers(int forms) {
    std::vector<repositories::BonConsumRow> rows;
    for (int form = 0; form < forms; ++form) {
        for (int line = 0; line < kLinesPerForm; ++line) {
            // Designated fields must follow the order in which BonConsumRow declares them, or this
            // does not compile. The value is the price times the quantity: the third line has 3 x
            // 12.5 = 37.5.
            rows.push_back({.document_number = std::to_string(1000 + form),
                            .date = DayOfYear(form, forms),
                            .warehouse = "Depozit central",
                            .explanation = "Consum materiale pentru producție",
                            .product_name = fmt::format("Material consumabil {}", line),
                            .product_code = fmt::format("MAT{}", line),
                            .unit = "kg",
                            .type = "Materiale consumabile",
                            .quantity = Decimal(line + 1),
                            .unit_price = Decimal::Parse("12.5"),
                            .value = Decimal::Parse("12.5") * Decimal(line + 1),
                            .source = std::string(repositories::BonConsumRow::kVoucher),
                            .voucher_id = form + 1,
                            .keeper = "Ion Popescu"});
        }
    }
    return rows;
}

std::vector<repositories::NirRow> Receipts(int forms) {
    std::vector<repositories::NirRow> rows;
    for (int form = 0; form < forms; ++form) {
        for (int line = 0; line < kLinesPerForm; ++line) {
            // Base and VAT both grow with the quantity, so the amounts of a line agree with each
            // other: the third line has quantity 3, base 60 and VAT 11.4.
            rows.push_back({.date = DayOfYear(form, forms),
                            .document_id = form + 1,
                            .warehouse_name = "Depozit central",
                            .supplier_name = "Furnizor Mare SRL",
                            .supplier_code = "00017",
                            .document_number = fmt::format("FCT-2024-{}", form),
                            .receipt_number = std::to_string(form + 1),
                            .warehouse_code = "01",
                            .product_name = fmt::format("Marfă {}", line),
                            .unit = "buc",
                            .quantity = Decimal(line + 1),
                            .unit_price = Decimal(20),
                            .line_base = Decimal(20) * Decimal(line + 1),
                            .deductible_vat = Decimal::Parse("3.8") * Decimal(line + 1),
                            .stock_account = "371"});
        }
    }
    return rows;
}

// Times one document from its construction to the saved file. The fill callback only adds content;
// creating the document and saving it happen here, so both kinds of form are measured alike.
template <class Fill>
void Measure(const char* what, int forms, const std::filesystem::path& file, Fill fill) {
    // Has to come before the first reading: otherwise the peak of an earlier, larger measurement
    // would stand and hide this one's.
    bench::ResetPeakMemory();
    // The caller has already built its rows, so they belong to this baseline and not to the growth
    // in brackets: 120 MB before and a peak of 180 MB print as +60.0 MB.
    const double before = bench::PeakMemoryMb();
    const auto start = steady_clock::now();
    output::PdfDocument document;
    fill(document);
    output::PdfRenderer::Save(document, file);
    // Taken while the document still exists, so the time to free it is not counted.
    const double seconds = duration<double>(steady_clock::now() - start).count();
    const std::string pages = std::to_string(forms);
    std::printf("%-22s %6d forms  %8.2f s  peak %8.1f MB (%+.1f MB)  %s\n", what, forms, seconds, bench::PeakMemoryMb(),
                bench::PeakMemoryMb() - before, file.filename().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    // Sizes on the command line replace the whole default list and are measured in the order
    // given.
    if (sizes.empty()) sizes = {250, 1000, 4000};
    const auto firm = std::make_shared<const models::FirmInfo>(
        models::FirmInfo{.code = "0001", .name = "Firmă Ocupată SRL", .cif = "RO123456"});
    // Built once from a request for the full year and shared by both layouts at all sizes, so it
    // adds nothing to the timings.
    const reports::ReportHeading heading = reports::ReportHeading::Of(
        reports::ReportRequest{.firm = firm, .from = year{2024} / 1 / 1, .to = year{2024} / 12 / 31});
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tallyvane-stock-bench";
    std::filesystem::create_directories(folder);
    const models::ReportSignatures signatures{.line1 = "Ana Pop", .line2 = "Dan Ionescu"};
    for (const int forms : sizes) {
        // Stays in memory until the end of the round, so the baseline of the goods-received notes
        // below includes these rows as well.
        const auto vouchers = Vouchers(forms);
        Measure("consumption vouchers", forms, folder / fmt::format("bonuri-{}.pdf", forms),
                [&](output::PdfDocument& document) {
                    reports::BonConsumGenerator::BuildPdf(document, heading, vouchers, signatures);
                });
        const auto receipts = Receipts(forms);
        // Ordering the receipts is done before Measure is called, so the figures cover layout and
        // saving only.
        const auto notes = reports::NirGenerator::InPrintOrder(receipts);
        Measure("goods-received notes", forms, folder / fmt::format("nir-{}.pdf", forms),
                [&](output::PdfDocument& document) {
                    reports::NirGenerator::BuildPdf(document, std::nullopt, heading, notes, signatures, {});
                });
    }
    // Removes the PDFs of all sizes together, so they take up disk space until the last one has
    // been measured.
    std::filesystem::remove_all(folder);
    return 0;
}
