#include "core/reports/framework/report_file_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <future>
#include <system_error>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "core/common/operation_canceled.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/output/files/lock_aware_file.h"
#include "core/output/files/output_folder.h"
#include "core/output/files/output_formats.h"
#include "core/output/files/replaceable_file.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/report_file_claims.h"
#include "core/reports/framework/report_metadata.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/framework/report_sheet.h"

namespace tallyvane::reports {

namespace {

using namespace std::chrono;

//! Excel's widest column.
constexpr double kMaxColumnWidth = 255;

//! A file opened for the CSV stream, closed (and flushed) however the write ends.
class CsvFile {
public:
    explicit CsvFile(const std::filesystem::path& path) : path_(path), file_(std::fopen(path.c_str(), "wb")) {
        if (file_ == nullptr) Fail(errno);
        std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
    }
    ~CsvFile() {
        if (file_ != nullptr) std::fclose(file_);
    }
    void Write(std::string_view text) {
        if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) Fail(errno);
    }
    void Close() {
        const int result = std::fclose(file_);
        file_ = nullptr;
        if (result != 0) Fail(errno);
    }

private:
    [[noreturn]] void Fail(int error) {
        throw std::filesystem::filesystem_error("cannot write the CSV file", path_,
                                                std::error_code(error, std::generic_category()));
    }
    std::filesystem::path path_;
    std::FILE* file_;
};

//! The files of one report: each is written to its temporary file and
//! flushed to disk in the background while the next one is made, so a report
//! waits for about one flush rather than one per format; they take their
//! names in the order they came, each once its flush is done.
class StagedFiles {
public:
    StagedFiles() = default;
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;
    ~StagedFiles() { Discard(0); }

    void Add(const std::string& target, const output::LockAwareFile::WriteProcedure& write) {
        const std::filesystem::path temporary = output::ReplaceableFile::WriteUnflushed(target, write);
        std::future<void> flushed;
        try {
            // Deferred (flushed when placed) where no thread can be had.
            flushed = std::async(std::launch::async | std::launch::deferred,
                                 [temporary, target] { output::ReplaceableFile::Flush(temporary, target); });
        } catch (...) {
            output::ReplaceableFile::TryDelete(temporary);
            throw;
        }
        files_.push_back(File{.target = target, .temporary = temporary, .flushed = std::move(flushed)});
    }

    //! Names the files in order, adding where each went to `paths`, up to the
    //! first that fails; that one and every one after it are removed, and its
    //! failure returned. Nothing is left staged.
    std::exception_ptr Place(std::vector<std::string>& paths) noexcept {
        for (std::size_t i = 0; i < files_.size(); ++i) {
            try {
                files_[i].flushed.get();
                paths.push_back(output::LockAwareFile::Place(files_[i].temporary, files_[i].target).string());
            } catch (...) {
                // A failed flush or naming removed its own temporary file.
                std::exception_ptr failure = std::current_exception();
                Discard(i + 1);
                return failure;
            }
        }
        files_.clear();
        return nullptr;
    }

private:
    struct File {
        std::string target;
        std::filesystem::path temporary;
        std::future<void> flushed;
    };

    //! Waits for the flushes from `first` on and removes their temporaries.
    void Discard(std::size_t first) noexcept {
        for (std::size_t i = first; i < files_.size(); ++i) {
            try {
                if (files_[i].flushed.valid()) files_[i].flushed.get();
            } catch (...) {
            }
            output::ReplaceableFile::TryDelete(files_[i].temporary);
        }
        files_.clear();
    }

    std::vector<File> files_;
};

bool IsCancellation(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const common::OperationCanceled&) {
        return true;
    } catch (...) {
        return false;
    }
}

void AppendLine(std::string& line, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ';';
        line += ReportFileWriter::EscapeCsvField(fields[i]);
    }
    line += "\r\n";
}

}  // namespace

// ----- formats ------------------------------------------------------------------------------------------------

bool ReportFileWriter::FormatSet::Has(std::string_view id) const {
    return std::any_of(ids.begin(), ids.end(),
                       [&](const std::string& x) { return common::EqualsOrdinalIgnoreCase(x, id); });
}

std::shared_ptr<const ReportFileWriter::FormatSet> ReportFileWriter::BuildSet(
    const std::optional<std::vector<std::string>>& file_formats) {
    auto set = std::make_shared<FormatSet>();
    if (file_formats) {
        for (const std::string& id : *file_formats) {
            if (!set->Has(id)) set->ids.push_back(id);
        }
    }
    if (set->ids.empty()) set->ids.emplace_back("Pdf");
    return set;
}

ReportFileWriter::ReportFileWriter(const std::vector<std::string>& file_formats,
                                   std::shared_ptr<ReportPdfWriter> pdf_writer)
    : formats_(BuildSet(file_formats)), pdf_writer_(std::move(pdf_writer)) {}

void ReportFileWriter::SetFormats(const std::optional<std::vector<std::string>>& file_formats) {
    auto set = BuildSet(file_formats);
    const std::lock_guard lock(formats_mutex_);
    formats_ = std::move(set);
}

std::shared_ptr<const ReportFileWriter::FormatSet> ReportFileWriter::Formats() const {
    const std::lock_guard lock(formats_mutex_);
    return formats_;
}

std::vector<std::string> ReportFileWriter::EnabledFormats() const {
    const auto set = Formats();
    std::vector<std::string> listed;
    const auto& known_ids = output::OutputFormats::All();
    for (const std::string& known : known_ids) {
        if (set->Has(known)) listed.push_back(known);
    }
    for (const std::string& id : set->ids) {
        const bool known = std::any_of(known_ids.begin(), known_ids.end(),
                                       [&](const std::string& k) { return common::EqualsOrdinalIgnoreCase(k, id); });
        if (!known) listed.push_back(id);
    }
    return listed;
}

// ----- the whole report -----------------------------------------------------------------------------------------

void ReportFiles::Add(ReportFiles more) {
    std::optional<std::string> written_over;
    for (std::string& path : more.paths) {
        if (std::find(paths.begin(), paths.end(), path) != paths.end()) {
            if (!written_over) written_over = std::filesystem::path(path).filename().string();
            continue;
        }
        paths.push_back(std::move(path));
    }
    warnings.insert(warnings.end(), std::make_move_iterator(more.warnings.begin()),
                    std::make_move_iterator(more.warnings.end()));
    if (written_over) {
        throw std::runtime_error("Fișierul „" + *written_over +
                                 "” a fost scris de două ori în același raport; conținutul scris întâi s-a pierdut.");
    }
}

ReportFiles ReportFileWriter::WriteAllRows(std::string_view base_path, const RowsView& rows,
                                           const JsonPayloadWriter& json, const WorkbookLayout& workbook_layout,
                                           const ReportPdfContent* pdf, std::stop_token stop) const {
    const auto formats = Formats();
    // A format the report cannot write fails the job before any file is
    // written, rather than leaving the user without the file they asked for.
    std::vector<std::string_view> unavailable;
    if (formats->Has("Json") && !json) unavailable.push_back("JSON");
    if (formats->Has("Pdf") && (pdf == nullptr || pdf->Empty())) unavailable.push_back("PDF");
    if (!unavailable.empty()) {
        throw std::runtime_error(fmt::format("Raportul nu se poate scrie în format {}; alegeți alt format din setări.",
                                             fmt::join(unavailable, " și nici în format ")));
    }
    const std::string base(base_path);
    // Every file this call writes is claimed first, so a file another report
    // of the same firm and period already wrote fails this one untouched.
    std::vector<std::filesystem::path> targets;
    for (const auto& [id, extension] :
         {std::pair{"Csv", ".csv"}, std::pair{"Json", ".json"}, std::pair{"Xlsx", ".xlsx"}, std::pair{"Pdf", ".pdf"}}) {
        if (formats->Has(id)) targets.emplace_back(base + extension);
    }
    ReportFileClaims::ClaimForCurrentJob(targets);
    // The report's folder is made with its first file, so a report that fails before has none.
    if (const auto folder = std::filesystem::path(base).parent_path(); !folder.empty()) {
        output::OutputFolder::Create(folder);
    }
    ReportFiles written;
    StagedFiles staged;
    std::optional<std::string> warning;
    std::exception_ptr failure;
    try {
        if (formats->Has("Csv")) staged.Add(base + ".csv", [&](const auto& p) { WriteCsv(p, rows, stop); });
        if (formats->Has("Json")) {
            staged.Add(base + ".json", [&](const std::filesystem::path& p) {
                std::ofstream out(p, std::ios::binary | std::ios::trunc);
                if (!out)
                    throw std::filesystem::filesystem_error("cannot create the JSON file", p,
                                                            std::make_error_code(std::errc::io_error));
                json(out, stop);
                out.close();
                if (!out)
                    throw std::filesystem::filesystem_error("cannot write the JSON file", p,
                                                            std::make_error_code(std::errc::io_error));
            });
        }
        if (formats->Has("Xlsx")) {
            staged.Add(base + ".xlsx", [&](const std::filesystem::path& p) {
                if (workbook_layout) {
                    WriteXlsxWithLayout(p, workbook_layout);
                } else {
                    WriteXlsx(p, rows);
                }
            });
        }
        if (formats->Has("Pdf")) {
            if (!pdf_writer_) throw std::logic_error("PDF output is enabled but no PDF writer is configured");
            staged.Add(base + ".pdf",
                       [&](const std::filesystem::path& p) { warning = pdf_writer_->Write(p, *pdf, stop); });
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The formats made before a failure keep their files, as when each was
    // named as soon as it was made; a failure of an earlier file comes first.
    // A cancelled report places none: no result will name them.
    if (failure && IsCancellation(failure)) std::rethrow_exception(failure);
    if (std::exception_ptr placing = staged.Place(written.paths)) failure = placing;
    if (!failure) {
        if (warning && !warning->empty()) written.warnings.push_back(*warning);
        return written;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const common::OperationCanceled&) {
        throw;
    } catch (const std::exception& e) {
        if (written.paths.empty()) throw;
        std::throw_with_nested(ReportFilesWriteError(e.what(), written.paths));
    }
}

// ----- CSV ----------------------------------------------------------------------------------------------------

void ReportFileWriter::WriteCsv(const std::filesystem::path& path, const RowsView& rows, std::stop_token stop) {
    CsvFile file(path);
    std::string line = "\xEF\xBB\xBF";
    std::vector<std::string> fields(rows.columns.begin(), rows.columns.end());
    AppendLine(line, fields);
    file.Write(line);
    for (std::size_t i = 0; i < rows.count; ++i) {
        common::ThrowIfStopRequested(stop);
        const std::vector<ReportValue> values = rows.values(i);
        fields.clear();
        for (const ReportValue& value : values) fields.push_back(CsvFieldText(value));
        line.clear();
        AppendLine(line, fields);
        file.Write(line);
    }
    file.Close();
}

std::string ReportFileWriter::EscapeCsvField(std::string_view field) {
    if (field.empty()) return {};
    const bool edge_blank =
        common::TrimStart(field).size() != field.size() || common::TrimEnd(field).size() != field.size();
    if (!edge_blank && field.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(field);
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string ReportFileWriter::FormatCsvValue(const ReportValue& value) { return value.InvariantText(); }

namespace {

//! Whether the field's first character comes from a text: a text, or a list
//! whose first element is one. A list of numbers ("-4|0|8") stays as it is.
bool StartsWithText(const ReportValue& value) {
    if (std::holds_alternative<std::string>(value.value)) return true;
    const auto* list = std::get_if<ReportValueList>(&value.value);
    return list != nullptr && !list->empty() && StartsWithText(list->front());
}

}  // namespace

std::string ReportFileWriter::CsvFieldText(const ReportValue& value) {
    std::string text = FormatCsvValue(value);
    const bool is_text = StartsWithText(value);
    constexpr std::string_view kFormulaStarts = "=+-@\t\r";
    if (is_text && !text.empty() && kFormulaStarts.find(text.front()) != std::string_view::npos) {
        text.insert(text.begin(), '\'');
    }
    return text;
}

// ----- workbooks ----------------------------------------------------------------------------------------------

void ReportFileWriter::WriteXlsx(const std::filesystem::path& path, const RowsView& rows) {
    output::XlsxWorkbook workbook;
    ReportMetadata::Stamp(workbook);
    const ReportSheet sheet(workbook.AddSheet("Report"));
    const std::size_t columns = rows.columns.size();
    for (std::size_t c = 0; c < columns; ++c) sheet.SetText(1, c, rows.columns[c]);
    if (columns > 0) sheet.Style(ReportSheet::Cells(1, 0, columns - 1), {.bold = true});
    // The rows are made as the workbook is saved, so a sheet of any length
    // takes the memory of one row; the widths are fitted to them as they are made.
    const int count = static_cast<int>(rows.count);
    sheet.StreamRows(2, count, [sheet, &rows](int index, int row) {
        const std::vector<ReportValue> values = rows.values(static_cast<std::size_t>(index));
        for (std::size_t c = 0; c < values.size(); ++c) sheet.SetValue(row, c, values[c]);
    });
    for (std::size_t c = 0; c < columns; ++c) sheet.FitColumnWidth(c, 1, count + 1, 0, kMaxColumnWidth);
    workbook.Save(path);
}

void ReportFileWriter::WriteXlsxWithLayout(const std::filesystem::path& path, const WorkbookLayout& layout) {
    output::XlsxWorkbook workbook;
    ReportMetadata::Stamp(workbook);
    layout(workbook);
    workbook.Save(path);
}

}  // namespace tallyvane::reports
