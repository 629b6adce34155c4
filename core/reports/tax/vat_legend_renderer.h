#pragma once

#include <span>
#include <string_view>

#include "core/reports/framework/report_columns.h"
#include "core/reports/tax/vat_legend_line.h"

namespace tallyvane::output {
class PdfSection;
class PdfTable;
class XlsxWorkbook;
}  // namespace tallyvane::output

namespace tallyvane::reports {

struct ReportHeading;

struct ReportRequest;

//! Lays a finished VAT-code legend out as a table, in the journal's PDF or
//! as a worksheet of its own: the grouped layout (ten columns, with the paid
//! total and the exigible and non-exigible parts of VAT on receipt) or the
//! simple one (code, text, total, base, VAT). It prints the lines as given,
//! zeros included, and closes the table with their totals. Stateless.
class VatLegendRenderer {
public:
    //! The ten columns of the grouped layout, declared once for both media.
    static const ReportColumns<VatLegendLine>& GroupedColumns();
    //! The five columns of the simple layout.
    static const ReportColumns<VatLegendLine>& SimpleColumns();

    //! The title and the grouped table; nothing for an empty legend.
    static void AppendToPdf(output::PdfSection& section, std::string_view title, std::span<const VatLegendLine> lines);
    //! The title and the simple table; nothing for an empty legend.
    static void AppendSimpleToPdf(output::PdfSection& section, std::string_view title,
                                  std::span<const VatLegendLine> lines);
    //! A sheet `sheet_name` with the firm's header band, the grouped table and
    //! its total row; an empty legend still gets its headers and a zero total.
    static void WriteXlsxSheet(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                               std::string_view sheet_name, std::string_view title,
                               std::span<const VatLegendLine> lines);
    static void WriteSimpleXlsxSheet(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                     std::string_view sheet_name, std::string_view title,
                                     std::span<const VatLegendLine> lines);

    //! One line holding the sums of every amount of the lines.
    static VatLegendLine Sum(std::span<const VatLegendLine> lines);
};

}  // namespace tallyvane::reports
