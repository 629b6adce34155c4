#pragma once

// A report's columns, declared once. Every format is built from this one
// declaration: the CSV file (and the JSON rows) take each column's identifier
// as its name and its value as it is; the PDF and workbook tables take the
// Romanian heading, the widths, the alignment and the number format, and print
// the same values. Columns are counted from 0 everywhere in report code: a
// workbook's sheet is a ReportSheet, which alone turns an index into the
// workbook kit's sheet column.
//
// The template every report follows: its row type declares its columns.
//
//   struct JurnalRow {
//       std::chrono::year_month_day date;
//       std::optional<std::string> document;
//       common::Decimal amount;
//
//       static const ReportColumns<JurnalRow>& Columns() {
//           static const ReportColumns<JurnalRow> columns({
//               {.id = "Date", .heading = "Data", .width = {.pdf_cm = 2.0, .xlsx = 11},
//                .format = ColumnFormat::kDate, .value = [](const JurnalRow& r) -> ReportValue { return r.date; }},
//               {.id = "Document", .heading = "Document", .width = {.pdf_cm = 2.6, .xlsx = 14},
//                .value = [](const JurnalRow& r) -> ReportValue { return r.document; }},
//               {.id = "Amount", .heading = "Sumă", .width = {.pdf_cm = 2.3, .xlsx = 14},
//                .alignment = ColumnAlignment::kRight, .format = ColumnFormat::kMoney,
//                .value = [](const JurnalRow& r) -> ReportValue { return r.amount; }},
//           });
//           return columns;
//       }
//   };
//
// Then ReportFileWriter::WriteAll writes the CSV from it. The PDF layout calls
// PdfReport::AddTable(section, columns.Printed()) for the table and its heading
// and, per row, PdfReport::SetCells(row, columns.Printed(), columns.PrintedValues(line)).
// The workbook layout draws on a ReportSheet, whose columns are these printed
// indexes: ReportSheet::AddHeading, ReportSheet::SetCells and, at the end,
// ReportSheet::SetColumnWidths. A column only the files carry is
// ColumnUse::kFiles; one only the printed table shows is ColumnUse::kPrint.
// Special rows (class headings, subtotals, parent rows, totals) stay in the
// generator: a label over the first columns, then the same values from a
// printed index on (PrintedValues(line, first)).

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/reports/framework/report_value.h"

namespace tallyvane::reports {

enum class ColumnAlignment { kLeft, kCenter, kRight };

//! How a printed column shows its value. The files always carry the value
//! itself, in its invariant form.
enum class ColumnFormat {
    kText,   //!< the text; an empty value prints as nothing
    kMoney,  //!< a Decimal: "1.234,50" in the PDF, a number in the money format in the workbook
    kCount,  //!< a whole number: "1.234" in the PDF, a number with thousands in the workbook
    kRate,   //!< an exchange rate, a Decimal: "4,9750" in the PDF, a number with four places in the workbook
    kDate,   //!< a date: "dd.MM.yyyy" in the PDF, a date in the workbook
    kFlag,   //!< a bool: the column's mark when set, nothing otherwise
};

//! Where a column appears.
enum class ColumnUse {
    kEverywhere,  //!< in the files and in the printed table
    kFiles,       //!< in the CSV file and the JSON rows only
    kPrint,       //!< in the PDF and workbook tables only
};

//! A column's width in each printed format.
struct ColumnWidth {
    double pdf_cm = 0;
    //! Characters in the workbook; 0 keeps the spreadsheet's default width.
    double xlsx = 0;
    //! Above 0: the workbook column fits its content, no narrower than `xlsx` and no wider than this.
    double xlsx_fit_max = 0;
};

//! What the PDF and workbook kits need of one printed column.
struct PrintedColumn {
    std::string_view id;
    std::string_view heading;
    //! The heading over a run of columns in a second heading row; empty: the
    //! column's own heading spans both heading rows.
    std::string_view group;
    ColumnWidth width;
    ColumnAlignment alignment = ColumnAlignment::kLeft;
    ColumnFormat format = ColumnFormat::kText;
    //! For a flag: the text printed when it is set ("Blocat").
    std::string_view mark;
};

//! One column of a report whose rows are of type Row.
template <class Row>
struct ReportColumn {
    std::string_view id;       //!< the CSV column name and the JSON member name ("AccountCode")
    std::string_view heading;  //!< the Romanian heading of the printed table ("Cont")
    ColumnWidth width;
    ColumnAlignment alignment = ColumnAlignment::kLeft;
    ColumnFormat format = ColumnFormat::kText;
    ReportValue (*value)(const Row& row) = nullptr;
    ColumnUse use = ColumnUse::kEverywhere;
    std::string_view mark;  //!< for a flag: the text printed when it is set
};

//! Printed columns under one group heading, in order ("Rulaje perioadă" over
//! its Debit and Credit); an empty heading prints them without a group.
struct ColumnGroup {
    std::string_view heading;
    std::vector<std::string_view> ids;
};

//! Every column of a report, declared once; see the top of this file.
template <class Row>
class ReportColumns {
public:
    //! The printed table shows the printed columns in declaration order.
    explicit ReportColumns(std::vector<ReportColumn<Row>> columns) : columns_(std::move(columns)) {
        std::vector<ColumnGroup> order{{}};
        for (const ReportColumn<Row>& column : columns_) {
            if (column.use != ColumnUse::kFiles) order.front().ids.push_back(column.id);
        }
        Index(order);
    }
    //! The printed table shows the columns the groups name, in the groups'
    //! order (a report whose printed columns differ from its files' order or
    //! change with an option, as the trial balances' layouts do).
    ReportColumns(std::vector<ReportColumn<Row>> columns, const std::vector<ColumnGroup>& print_order)
        : columns_(std::move(columns)) {
        Index(print_order);
    }

    //! The names of the file columns, in declaration order.
    std::span<const std::string_view> FileNames() const { return file_names_; }
    //! One row's file values, in the order of FileNames.
    std::vector<ReportValue> FileValues(const Row& row) const {
        std::vector<ReportValue> values;
        values.reserve(file_columns_.size());
        for (const std::size_t i : file_columns_) values.push_back(columns_[i].value(row));
        return values;
    }

    //! The printed columns, in print order; the kits' index base.
    std::span<const PrintedColumn> Printed() const { return printed_; }
    //! One row's printed values, in the order of Printed. Columns before
    //! `first` are left empty and their values not taken (a special row's
    //! label covers them).
    std::vector<ReportValue> PrintedValues(const Row& row, std::size_t first = 0) const {
        std::vector<ReportValue> values(printed_columns_.size());
        for (std::size_t i = first; i < printed_columns_.size(); ++i)
            values[i] = columns_[printed_columns_[i]].value(row);
        return values;
    }
    //! The printed index of the column; std::out_of_range when it is not printed.
    std::size_t PrintedIndex(std::string_view id) const {
        for (std::size_t i = 0; i < printed_.size(); ++i) {
            if (printed_[i].id == id) return i;
        }
        throw std::out_of_range("Column '" + std::string(id) + "' is not printed.");
    }

private:
    //! Checks the declaration and indexes the file and printed columns; a
    //! fault in it is a programming error, reported as std::logic_error.
    void Index(const std::vector<ColumnGroup>& print_order) {
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const ReportColumn<Row>& column = columns_[i];
            if (column.id.empty() || column.value == nullptr)
                throw std::logic_error("A report column needs an id and a value.");
            for (std::size_t j = 0; j < i; ++j) {
                if (columns_[j].id == column.id)
                    throw std::logic_error("Report column '" + std::string(column.id) + "' is declared twice.");
            }
            if (column.use != ColumnUse::kPrint) {
                file_columns_.push_back(i);
                file_names_.push_back(column.id);
            }
        }
        for (const ColumnGroup& group : print_order) {
            for (const std::string_view id : group.ids) {
                const std::size_t i = Find(id);
                const ReportColumn<Row>& column = columns_[i];
                if (column.use == ColumnUse::kFiles) {
                    throw std::logic_error("Report column '" + std::string(id) + "' is for the files only.");
                }
                for (const std::size_t seen : printed_columns_) {
                    if (seen == i) throw std::logic_error("Report column '" + std::string(id) + "' is printed twice.");
                }
                printed_columns_.push_back(i);
                printed_.push_back(PrintedColumn{.id = column.id,
                                                 .heading = column.heading,
                                                 .group = group.heading,
                                                 .width = column.width,
                                                 .alignment = column.alignment,
                                                 .format = column.format,
                                                 .mark = column.mark});
            }
        }
    }

    std::size_t Find(std::string_view id) const {
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (columns_[i].id == id) return i;
        }
        throw std::logic_error("No report column '" + std::string(id) + "'.");
    }

    std::vector<ReportColumn<Row>> columns_;
    std::vector<std::size_t> file_columns_;
    std::vector<std::string_view> file_names_;
    std::vector<std::size_t> printed_columns_;
    std::vector<PrintedColumn> printed_;
};

//! A row type that declares its columns: `static const ReportColumns<T>& Columns()`.
template <class T>
concept ReportRow = requires {
    { T::Columns() } -> std::convertible_to<const ReportColumns<T>&>;
};

}  // namespace tallyvane::reports
