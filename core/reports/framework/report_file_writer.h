#pragma once

#include <concepts>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/output/files/output_options.h"
#include "core/reports/framework/report_columns.h"
#include "core/reports/framework/report_value.h"

namespace tallyvane::output {
class XlsxWorkbook;
}
namespace tallyvane::reports {

//! A report's PDF pages as its generator describes them (a flow layout or a
//! direct drawing); defined by the PDF kit, only handed on by the file writer.
class ReportPdfContent;

//! The PDF half of the file writer, implemented by the PDF kit.
class ReportPdfWriter {
public:
    virtual ~ReportPdfWriter() = default;
    //! Renders the content, stamps it, signs it when signing is on (saving it
    //! unsigned when the signature fails) and writes the whole file at
    //! `path`. Returns the warning to show with the report, if any.
    virtual std::optional<std::string> Write(const std::filesystem::path& path, const ReportPdfContent& content,
                                             std::stop_token stop) = 0;
};

//! Writes a report's JSON payload into the open file.
using JsonPayloadWriter = std::function<void(std::ostream& out, std::stop_token stop)>;
//! Fills a new workbook with a report's own sheets.
using WorkbookLayout = std::function<void(output::XlsxWorkbook& workbook)>;

//! What a generator hands the writer besides its rows; each may be empty.
template <class T>
struct ReportProducers {
    JsonPayloadWriter json;
    //! The report's workbook layout; without one the generic sheet is written.
    std::function<void(output::XlsxWorkbook&, std::span<const T>)> workbook;
    //! The report's PDF pages; without them no PDF is written.
    const ReportPdfContent* pdf = nullptr;
};

//! The files one report job wrote, in write order, and the warnings to show with it.
struct ReportFiles {
    std::vector<std::string> paths;
    std::vector<std::string> warnings;

    //! Adds a later write's files and warnings of the same job. A path already
    //! listed was written over, its first content lost: the new paths are
    //! listed once and a runtime_error with the Romanian message names the file.
    void Add(ReportFiles more);
};

//! A format failed after earlier formats of the same report were written:
//! the message is the failure's own (nested inside), and Files() lists what
//! is on disk so the failed result can say so.
class ReportFilesWriteError : public std::runtime_error {
public:
    ReportFilesWriteError(const std::string& message, std::vector<std::string> files)
        : std::runtime_error(message), files_(std::move(files)) {}
    const std::vector<std::string>& Files() const noexcept { return files_; }

private:
    std::vector<std::string> files_;
};

//! The one service through which report generators turn rows into files: it
//! writes every enabled format in the order CSV, JSON, workbook, PDF, each
//! through LockAwareFile, and returns the paths written. Shared by every
//! firm of a run; a call takes no lock, since each writes its own files.
class ReportFileWriter {
public:
    //! The rows of one call without their type: column names, count and a
    //! way to get one row's values.
    struct RowsView {
        std::span<const std::string_view> columns;
        std::size_t count = 0;
        std::function<std::vector<ReportValue>(std::size_t index)> values;
    };

    //! The enabled formats from the configured ids (none or empty: "Pdf").
    explicit ReportFileWriter(const std::vector<std::string>& file_formats,
                              std::shared_ptr<ReportPdfWriter> pdf_writer = nullptr);
    //! The enabled formats from the output options' FileFormats.
    explicit ReportFileWriter(const output::OutputOptions& options,
                              std::shared_ptr<ReportPdfWriter> pdf_writer = nullptr)
        : ReportFileWriter(options.file_formats, std::move(pdf_writer)) {}

    //! Replaces the enabled formats as a whole (none: "Pdf"); applies to the next call.
    void SetFormats(const std::optional<std::vector<std::string>>& file_formats);
    //! The known ids that are enabled, in the known order and exact form, then
    //! the unknown ids as configured (they never produce a file).
    std::vector<std::string> EnabledFormats() const;

    //! Writes base + ".csv", ".json", ".xlsx", ".pdf" for the enabled formats.
    //! JSON needs a payload writer and PDF needs PDF content: an enabled
    //! format the report cannot write fails the call before any file is
    //! written, with a message for the user. A failure
    //! stops the later formats: with nothing written yet it propagates as it
    //! is, otherwise as a ReportFilesWriteError listing the files on disk. A
    //! cancellation always propagates as it is, and none of the call's files
    //! is left on disk. The folder of `base_path` is made with the first file.
    template <ReportRow T>
    ReportFiles WriteAll(std::string_view base_path, std::span<const T> rows, const ReportProducers<T>& producers,
                         std::stop_token stop) const {
        return WriteAll(base_path, T::Columns(), rows, producers, stop);
    }
    //! The same with the columns given: for rows whose columns depend on the
    //! request (the trial balances' layouts).
    template <class T>
    ReportFiles WriteAll(std::string_view base_path, const ReportColumns<T>& columns, std::span<const T> rows,
                         const ReportProducers<T>& producers, std::stop_token stop) const {
        WorkbookLayout layout;
        if (producers.workbook) layout = [&](output::XlsxWorkbook& workbook) { producers.workbook(workbook, rows); };
        return WriteAllRows(base_path, ViewOf(columns, rows), producers.json, layout, producers.pdf, stop);
    }

    ReportFiles WriteAllRows(std::string_view base_path, const RowsView& rows, const JsonPayloadWriter& json,
                             const WorkbookLayout& workbook_layout, const ReportPdfContent* pdf,
                             std::stop_token stop) const;

    //! The rows' file columns: the declared names and each row's file values.
    template <class T>
    static RowsView ViewOf(const ReportColumns<T>& columns, std::span<const T> rows) {
        return RowsView{columns.FileNames(), rows.size(),
                        [&columns, rows](std::size_t i) { return columns.FileValues(rows[i]); }};
    }
    //! The same of a list that makes its rows again by number, as a packed list does.
    template <class T, class List>
    requires requires(const List& list, std::size_t i) {
        { list.At(i) } -> std::convertible_to<T>;
    }
    static RowsView ViewOf(const ReportColumns<T>& columns, const List& rows) {
        return RowsView{columns.FileNames(), rows.size(),
                        [&columns, &rows](std::size_t i) { return columns.FileValues(rows.At(i)); }};
    }
    template <ReportRow T>
    static RowsView ViewOf(std::span<const T> rows) {
        return ViewOf(T::Columns(), rows);
    }

    //! UTF-8 with a byte-order mark, ';' between fields, CR LF after every
    //! line: the column names, then one line per row, streamed to disk.
    static void WriteCsv(const std::filesystem::path& path, const RowsView& rows, std::stop_token stop);
    //! The generic workbook: sheet "Report", bold column names, the rows, fitted widths.
    static void WriteXlsx(const std::filesystem::path& path, const RowsView& rows);
    static void WriteXlsxWithLayout(const std::filesystem::path& path, const WorkbookLayout& layout);

    //! A value as a CSV field before quoting (invariant forms: "2024-03-05", "1234.50", "True").
    static std::string FormatCsvValue(const ReportValue& value);
    //! A value as the CSV file holds it before quoting: its invariant form, and
    //! for text that starts with '=', '+', '-', '@', a tab or a carriage return
    //! a leading apostrophe, so a spreadsheet opening the file shows a firm's or
    //! partner's name as text instead of running it as a formula. Numbers,
    //! dates and flags are never touched, so "-0.10" stays a number.
    static std::string CsvFieldText(const ReportValue& value);
    //! Quotes a field that holds ';', '"', CR or LF or starts or ends with white space.
    static std::string EscapeCsvField(std::string_view field);

private:
    struct FormatSet {
        std::vector<std::string> ids;  //!< first form of each, in configured order
        bool Has(std::string_view id) const;
    };
    static std::shared_ptr<const FormatSet> BuildSet(const std::optional<std::vector<std::string>>& file_formats);
    std::shared_ptr<const FormatSet> Formats() const;

    mutable std::mutex formats_mutex_;  //!< guards the swap of formats_ only
    std::shared_ptr<const FormatSet> formats_;
    std::shared_ptr<ReportPdfWriter> pdf_writer_;
};

}  // namespace tallyvane::reports
