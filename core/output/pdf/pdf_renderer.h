#pragma once

#include <filesystem>
#include <stop_token>
#include <string>

namespace tallyvane::output {

class PdfDocument;

//! Turns a PdfDocument into a PDF file: A4 or A5 pages drawn with cairo and
//! pango, Calibri set in Carlito, fonts embedded as subsets, the document
//! information (title, author, subject, creator) written as given.
//! Thread-safe: every call has its own fonts and surface, so any number of
//! documents render at once.
class PdfRenderer {
public:
    //! The bytes of the PDF file, held whole (see Save for a file of any length). Throws OperationCanceled when `stop`
    //! is requested (checked between pages and while measuring), invalid_argument for a document without pages or with
    //! an unknown paragraph style.
    static std::string Render(const PdfDocument& document, std::stop_token stop = {});

    //! Writes bytes to `path`, creating or replacing the file; a failure is a
    //! std::filesystem::filesystem_error naming the path. Nothing is written
    //! when rendering fails or is canceled, as the file is opened only once
    //! the bytes are complete.
    static void WriteFile(const std::filesystem::path& path, const std::string& bytes);

    //! Renders into the file at `path` page by page, without holding the
    //! file's bytes. A failed or canceled render removes the partial file.
    //! The report file writer hands it a new temporary file and renames that
    //! once complete, so it is the one place where a previous file is kept.
    //! Fails as Render and WriteFile do.
    static void Save(const PdfDocument& document, const std::filesystem::path& path, std::stop_token stop = {});
};

}  // namespace tallyvane::output
