#include "core/reports/framework/amount_column_fit.h"

#include <algorithm>
#include <utility>

#include "core/output/pdf/pdf_paragraph.h"
#include "core/output/pdf/pdf_table.h"
#include "core/reports/framework/pdf_report.h"

namespace tallyvane::reports {

namespace {

bool IsAmount(ColumnFormat format) {
    return format == ColumnFormat::kMoney || format == ColumnFormat::kCount || format == ColumnFormat::kRate;
}

//! Whether `text` prints wider than `than`: the longer one, or of two as long
//! the one with more digits (a digit is wider than a dot, a comma or a sign).
bool Wider(const std::string& text, const std::string& than) {
    if (text.size() != than.size()) return text.size() > than.size();
    const auto digits = [](const std::string& s) {
        return std::count_if(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return digits(text) > digits(than);
}

}  // namespace

void AmountColumnFit::Add(std::span<const PrintedColumn> columns, std::span<const ReportValue> values, bool bold,
                          std::size_t first) {
    for (std::size_t i = first; i < columns.size() && i < values.size() && i < widest_.size(); ++i) {
        if (IsAmount(columns[i].format)) AddText(i, PdfReport::CellText(columns[i], values[i]), bold);
    }
}

void AmountColumnFit::AddText(std::size_t column, std::string text, bool bold) {
    if (column >= widest_.size()) return;
    std::string& widest = widest_[column][bold ? 1 : 0];
    if (Wider(text, widest)) widest = std::move(text);
}

void AmountColumnFit::AddCells(const output::PdfTable& table, std::span<const std::size_t> columns) {
    for (int r = 0; r < table.RowCount(); ++r) {
        const output::PdfRow& row = table.Row(r);
        if (row.heading_format) continue;
        const output::PdfParagraphFormat* format = row.FormatOrNull();
        const bool bold = format != nullptr && format->font.bold.value_or(false);
        for (const std::size_t column : columns) {
            if (static_cast<int>(column) >= row.CellCount()) continue;
            const output::PdfCell& cell = row.Cell(static_cast<int>(column));
            // A label merged over the columns to its right is no amount of this one.
            if (cell.MergeRight() > 0) continue;
            for (const auto& paragraph : cell.Paragraphs()) {
                AddText(column, paragraph->PlainText(), bold);
            }
        }
    }
}

void AmountColumnFit::Fit(output::PdfTable& table, int donor, double donor_min_cm) const {
    for (std::size_t i = 0; i < widest_.size(); ++i) {
        const auto& [regular, bold] = widest_[i];
        if (regular.empty() && bold.empty()) continue;
        const PdfReport::UnbrokenText texts[] = {{regular, false}, {bold, true}};
        PdfReport::FitColumnToTexts(table, static_cast<int>(i), donor, donor_min_cm, texts);
    }
}

void AmountColumnFit::FitTable(output::PdfTable& table, std::span<const PrintedColumn> columns, int donor,
                               double donor_min_cm) {
    std::vector<std::size_t> amounts;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (IsAmount(columns[i].format)) amounts.push_back(i);
    }
    AmountColumnFit fit(columns.size());
    fit.AddCells(table, amounts);
    fit.Fit(table, donor, donor_min_cm);
}

}  // namespace tallyvane::reports
