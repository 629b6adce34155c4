#include "core/reports/stock/stock_form.h"

#include "core/common/number_format.h"
#include "core/common/text.h"
#include "core/models/firm_info.h"
#include "core/output/pdf/pdf_section.h"
#include "core/output/pdf/pdf_table.h"
#include "core/reports/framework/pdf_report.h"

namespace tallyvane::reports {

std::string StockForm::Quantity(const std::optional<common::Decimal>& quantity) {
    return quantity ? common::FormatNumber(*quantity, 3) : std::string();
}

std::string StockForm::UnitPrice(const std::optional<common::Decimal>& price) {
    return price ? common::FormatNumber(*price, 4) : std::string();
}

std::string StockForm::Signatory(const std::optional<std::string>& name, std::string_view dots) {
    return name && !common::IsBlank(*name) ? common::Trim(*name) : std::string(dots);
}

void StockForm::AddFirmIdentity(output::PdfSection& section, const models::FirmInfo& firm, bool page_break) {
    output::PdfParagraph& name = section.AddParagraph(common::TrimEnd(firm.name));
    name.Format().font.bold = true;
    name.Format().font.size_pt = 10;
    name.Format().space_after_cm = 0.05;
    name.Format().keep_with_next = true;
    if (page_break) name.Format().page_break_before = true;
    std::string ids = "CIF " + firm.cif;
    if (firm.registry_number && !common::IsBlank(*firm.registry_number)) ids += " / " + *firm.registry_number;
    output::PdfParagraph& identity = section.AddParagraph(std::move(ids));
    identity.Format().font.size_pt = 8.5;
    identity.Format().font.color = PdfReport::kSecondaryText;
    identity.Format().space_after_cm = 0.2;
    identity.Format().keep_with_next = true;
}

void StockForm::AddSignatureTable(output::PdfSection& section, std::initializer_list<double> widths_cm,
                                  std::initializer_list<std::string_view> captions, std::vector<std::string> names,
                                  double names_height_cm) {
    output::PdfParagraph& gap = section.AddParagraph();
    gap.Format().space_after_cm = 0.15;
    gap.Format().keep_with_next = true;
    output::PdfTable& table = PdfReport::AddTable(section, widths_cm);
    table.borders = output::PdfBorder{0.25, PdfReport::kTableBorder};
    output::PdfRow& heading = table.AddRow();
    heading.Format().font.bold = true;
    heading.Format().font.size_pt = 9;
    heading.shading = PdfReport::kHeaderShading;
    heading.keep_with = 1;
    int column = 0;
    for (const std::string_view caption : captions) {
        PdfReport::SetCell(heading, column++, std::string(caption), output::PdfAlignment::kCenter);
    }
    output::PdfRow& signed_row = table.AddRow();
    signed_row.height_cm = names_height_cm;
    signed_row.vertical_alignment = output::PdfVerticalAlignment::kCenter;
    for (std::size_t i = 0; i < names.size(); ++i) {
        PdfReport::SetCell(signed_row, static_cast<int>(i), std::move(names[i]), output::PdfAlignment::kCenter);
    }
}

}  // namespace tallyvane::reports
