#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/reports/framework/report_columns.h"
#include "core/reports/framework/report_value.h"

namespace tallyvane::output {
class PdfTable;
}

namespace tallyvane::reports {

//! The widest text of each amount column of a printed table, gathered from
//! the rows before the table is drawn (its rows may be made only as the pages
//! are), so that no amount breaks across two lines: each column then widens
//! to hold its widest regular and bold text (PdfReport::FitColumnsToTexts),
//! taking the room from the table's text columns, whose longest words are
//! gathered beside, so that they wrap at their blanks without breaking a word.
class AmountColumnFit {
public:
    explicit AmountColumnFit(std::size_t columns) : widest_(columns), words_(columns) {}

    //! The values of a row as the columns print them, from column `first` on;
    //! only money, counts and rates are amounts, and the words of the texts
    //! are gathered for the text columns.
    void Add(std::span<const PrintedColumn> columns, std::span<const ReportValue> values, bool bold = false,
             std::size_t first = 0);
    //! A text printed in the column, as it prints.
    void AddText(std::size_t column, std::string text, bool bold = false);
    //! The words of a text printed in a text column.
    void AddWords(std::size_t column, std::string_view text, bool bold = false);
    //! The texts the table's body rows print in the columns, bold as their
    //! row is, but for a cell merged over the columns to its right; made rows
    //! are made for it. The words of `text_columns` are gathered the same way.
    void AddCells(const output::PdfTable& table, std::span<const std::size_t> columns,
                  std::span<const std::size_t> text_columns = {});
    //! Every column that was given a text holds its widest on one line, taking
    //! the room from column `donor` as long as it keeps `donor_min_cm`, then
    //! from every text column that was given words, down to its longest word
    //! and its heading's.
    void Fit(output::PdfTable& table, int donor, double donor_min_cm) const;

    //! Fits the amount columns of a table whose rows are all added (or made)
    //! to the texts its rows print in them, taking the room from its text columns.
    static void FitTable(output::PdfTable& table, std::span<const PrintedColumn> columns, int donor,
                         double donor_min_cm);

private:
    //! A word and whether it prints bold.
    using Word = std::pair<std::string, bool>;
    //! How many of a column's longest words are measured when it gives room.
    static constexpr std::size_t kWordsKept = 6;

    //! Per column, the widest regular and the widest bold text.
    std::vector<std::array<std::string, 2>> widest_;
    //! Per text column, its longest words, longest first.
    std::vector<std::vector<Word>> words_;
};

}  // namespace tallyvane::reports
