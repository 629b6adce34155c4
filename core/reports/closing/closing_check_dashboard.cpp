/*
 * Writes one run's closing checks as a workbook and a CSV file with the same rows. Write sorts the
 * rows once with Ordered and hands that one list to both writers, and each of them turns a row
 * into cells through CellsOf, so order and content agree between the files. DashboardSheet does
 * the actual writing and asks for the rows by index.
 */
#include "core/reports/closing/closing_check_dashboard.h"

#include <algorithm>

#include "core/common/printed_order.h"
#include "core/common/ro_culture.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/closing/dashboard_sheet.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/synthesis/sinteza_identity.h"

namespace tallyvane::reports {

using repositories::CloseReadiness;

namespace {

// Headers, the cells of CellsOf and the widths in WriteXlsx are matched by position only, so a new
// column has to go into all three at the same place.
constexpr std::array<std::string_view, 8> kHeaders = {"Firmă", "CIF",          "Perioadă", "Status",
                                                      "Erori", "Avertismente", "Info",     "Problema principală"};

//! A row's cells, the same in both files: texts, and the three counts as numbers.
std::vector<ReportValue> CellsOf(const ClosingCheckDashboardRow& row) {
    // A missing CIF or main problem becomes an empty text rather than being left out, which keeps
    // every row at eight cells.
    return {row.firm_name,
            SintezaIdentity::PrintableCif(row.cif).value_or(std::string()),
            ClosingCheckDashboard::Period(row.from, row.to),
            ClosingCheckDashboard::Status(row.summary.readiness),
            row.summary.errors,
            row.summary.warnings,
            row.summary.infos,
            row.summary.top_problem.value_or(std::string())};
}

}  // namespace

std::array<DashboardFile, 2> ClosingCheckDashboard::Write(const std::filesystem::path& run_root,
                                                          std::span<const ClosingCheckDashboardRow> rows) {
    // The folder has to exist before the files are written; one that is already there is no error.
    std::filesystem::create_directories(run_root);
    const std::vector<ClosingCheckDashboardRow> ordered = Ordered(rows);
    return DashboardSheet::WriteBoth(
        run_root / kWorkbookName, run_root / kCsvName, [&](const auto& path) { WriteXlsx(path, ordered); },
        [&](const auto& path) { WriteCsv(path, ordered); });
}

std::vector<ClosingCheckDashboardRow> ClosingCheckDashboard::Ordered(std::span<const ClosingCheckDashboardRow> rows) {
    std::vector<ClosingCheckDashboardRow> ordered(rows.begin(), rows.end());
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        // This relies on the enumerators' order, with NotReady lowest and Ready highest. The
        // numbers below compare the other way round, so larger counts come first: of two firms to
        // check, the one with 4 warnings precedes the one with 1.
        if (a.summary.readiness != b.summary.readiness) return a.summary.readiness < b.summary.readiness;
        if (a.summary.errors != b.summary.errors) return a.summary.errors > b.summary.errors;
        if (a.summary.warnings != b.summary.warnings) return a.summary.warnings > b.summary.warnings;
        return common::PrintedOrder::NamesIgnoringCase.Compare(a.firm_name, b.firm_name) < 0;
    });
    return ordered;
}

// Rows are written in the order given, here and in WriteCsv; a direct caller that wants the
// dashboard order must call Ordered first.
void ClosingCheckDashboard::WriteXlsx(const std::filesystem::path& path,
                                      std::span<const ClosingCheckDashboardRow> rows) {
    DashboardSheet::Layout layout{.sheet = "Sinteză",
                                  .title = "Verificare înainte de închidere — sinteză pe firme",
                                  .headers = kHeaders,
                                  .widths = {32, 12, 24, 16, 8, 14, 8, 50},
                                  .wrapped_column = kHeaders.size() - 1,  // the main problem
                                  .landscape = true};
    DashboardSheet::WriteXlsx(path, layout, rows.size(), [&](std::size_t i) { return CellsOf(rows[i]); });
}

void ClosingCheckDashboard::WriteCsv(const std::filesystem::path& path,
                                     std::span<const ClosingCheckDashboardRow> rows) {
    DashboardSheet::WriteCsv(path, kHeaders, rows.size(), [&](std::size_t i) { return CellsOf(rows[i]); });
}

std::string ClosingCheckDashboard::Period(std::chrono::year_month_day from, std::chrono::year_month_day to) {
    return common::RoCulture::ShortDate(from) + " - " + common::RoCulture::ShortDate(to);
}

std::string_view ClosingCheckDashboard::Status(CloseReadiness readiness) noexcept {
    switch (readiness) {
        case CloseReadiness::NotReady: return "🔴 NU ÎNCHIDE";
        case CloseReadiness::Check: return "🟡 VERIFICĂ";
        case CloseReadiness::Ready: return "🟢 GATA";
    }
    // Reached only by a value outside the three enumerators, which then reads as not ready and
    // cannot pass for a finished firm.
    return "🔴 NU ÎNCHIDE";
}

}  // namespace tallyvane::reports
