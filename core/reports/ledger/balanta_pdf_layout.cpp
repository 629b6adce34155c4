#include "core/reports/ledger/balanta_pdf_layout.h"

#include <string>
#include <vector>

#include "core/models/firm_info.h"
#include "core/models/report_signatures.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_branding.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/ledger/balanta_columns.h"
#include "core/reports/ledger/balanta_table.h"
#include "core/repositories/ledger/account_selection.h"
#include "core/repositories/ledger/balanta_row.h"

namespace tallyvane::reports {

namespace {

constexpr double kCodeWidthCm = 1.7;
//! Width left for the name and the amounts inside 27.3 cm.
constexpr double kNameAndAmountsCm = 25.6;
constexpr output::PdfColor kSubtotalShading = output::PdfColor::FromHex("#F7F7F7");
constexpr output::PdfColor kSubtotalTopBorder = output::PdfColor::FromHex("#C8C8C8");

output::PdfRow& HeadingRow(output::PdfTable& table, double height_cm) {
    output::PdfRow& row = table.AddRow();
    row.heading_format = true;
    row.height_cm = height_cm;
    row.vertical_alignment = output::PdfVerticalAlignment::kCenter;
    row.Format().font.bold = true;
    row.Format().font.size_pt = 10;
    row.Format().font.color = PdfReport::kHeaderText;
    row.shading = PdfReport::kHeaderShading;
    return row;
}

void Heading(output::PdfRow& row, int column, std::string_view text, int merge_right = 0, int merge_down = 0) {
    PdfReport::SetCell(row, column, std::string(text), output::PdfAlignment::kCenter);
    if (merge_right > 0) row.Cell(column).SetMergeRight(merge_right);
    if (merge_down > 0) row.Cell(column).SetMergeDown(merge_down);
}

void Amounts(output::PdfRow& row, const std::vector<common::Decimal>& amounts) {
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        PdfReport::SetCell(row, static_cast<int>(i) + 2, PdfReport::Money(amounts[i]), output::PdfAlignment::kRight);
    }
}

}  // namespace

output::PdfSection& BalantaPdfLayout::Render(output::PdfDocument& document, std::string_view title,
                                             const ReportRequest& request,
                                             std::span<const repositories::BalantaRow> display_rows,
                                             const models::ReportSignatures& signatures,
                                             std::optional<std::span<const repositories::BalantaRow>> totals_rows) {
    const BalantaTable table_lines(display_rows, totals_rows, request.balanta_layout);

    output::PdfSection& section = PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kLandscape, false);
    PdfReport::AddTitleBand(section, title, *request.firm, request.from, request.to,
                            request.staleness_warning.value_or(""));
    if (!request.accounts.empty()) {
        output::PdfParagraph& label =
            section.AddParagraph(repositories::AccountSelection::ScopeLabel(request.accounts));
        label.Format().font.size_pt = 9;
        label.Format().font.bold = true;
        label.Format().space_after_cm = 0.05;
        output::PdfParagraph& note = section.AddParagraph(std::string(BalantaTable::kPartialBalanceNote));
        note.Format().font.size_pt = 8;
        note.Format().font.color = PdfReport::kSecondaryText;
        note.Format().space_after_cm = 0.2;
    }

    const int groups = table_lines.GroupCount();
    const int amount_columns = table_lines.AmountColumnCount();
    const double name_width = groups == 5 ? 4.6 : 5.6;
    std::vector<double> widths{kCodeWidthCm, name_width};
    widths.resize(2 + amount_columns, (kNameAndAmountsCm - name_width) / amount_columns);
    output::PdfTable& table = PdfReport::AddTable(section, widths);
    if (groups == 5) table.format.font.size_pt = 8;

    output::PdfRow& top = HeadingRow(table, 0.55);
    output::PdfRow& bottom = HeadingRow(table, 0.5);
    Heading(top, 0, BalantaTable::kCodeHeading, 0, 1);
    Heading(top, 1, BalantaTable::kNameHeading, 0, 1);
    const auto labels = BalantaColumns::GroupLabels(request.balanta_layout);
    for (int group = 0; group < groups; ++group) {
        Heading(top, 2 + 2 * group, labels[static_cast<std::size_t>(group)], 1);
        Heading(bottom, 2 + 2 * group, BalantaTable::kDebitHeading);
        Heading(bottom, 3 + 2 * group, BalantaTable::kCreditHeading);
    }

    for (const BalantaTableLine& line : table_lines.Lines()) {
        output::PdfRow& row = table.AddRow();
        if (line.IsSubtotal()) {
            row.Format().font.bold = true;
            row.shading = kSubtotalShading;
            row.top_border = output::PdfBorder{0.5, kSubtotalTopBorder};
            row.Cell(0).SetMergeRight(1);
            PdfReport::SetCell(row, 0, BalantaTable::SubtotalLabel(line.account_class), output::PdfAlignment::kRight);
        } else {
            if (line.row->is_synthetic_parent) row.Format().font.bold = true;
            PdfReport::SetCell(row, 0, line.row->account_code, output::PdfAlignment::kLeft);
            PdfReport::SetCell(row, 1, line.row->account_name.value_or(""), output::PdfAlignment::kLeft);
        }
        Amounts(row, line.amounts);
    }

    std::vector<PdfTotalAmount> totals;
    for (std::size_t i = 0; i < table_lines.GrandTotal().size(); ++i) {
        totals.push_back(PdfTotalAmount{static_cast<int>(i) + 2, table_lines.GrandTotal()[i]});
    }
    PdfReport::AddTotalRow(table, 1, totals);

    const std::string administrator = request.firm->administrator_name.value_or("");
    const std::string accountant = ReportBranding::ResolveAccountant(signatures.line1).value_or("");
    PdfReport::AddSignatureBlock(section, {PdfSignatory{std::string(kManagerSignatory), administrator},
                                           PdfSignatory{std::string(kAccountantSignatory), accountant}});
    return section;
}

char32_t BalantaPdfLayout::ClassOf(std::string_view account_code) { return BalantaTable::ClassOf(account_code); }

}  // namespace tallyvane::reports
