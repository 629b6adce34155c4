#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "core/reports/framework/report_file_writer.h"

namespace tallyvane::output {
class IPdfSigner;
class PdfDocument;
}  // namespace tallyvane::output
namespace tallyvane::reports {

//! The PDF half of ReportFileWriter: builds the report's document from its
//! content, stamps it with the program's name and version, renders it,
//! signs it when a signer is present and enabled, and writes the file. The
//! file is written only once the bytes are complete, so a canceled or
//! failed render leaves no half-written PDF behind. Shared by every firm of
//! a run; a call takes no lock.
class PdfReportWriter : public ReportPdfWriter {
public:
    explicit PdfReportWriter(std::shared_ptr<output::IPdfSigner> signer = nullptr);

    //! Returns the signer's warning when a signature failed (the file is then
    //! saved unsigned and the report still counts as written).
    std::optional<std::string> Write(const std::filesystem::path& path, const ReportPdfContent& content,
                                     std::stop_token stop) override;

    //! The report's document, filled by its content and stamped.
    static output::PdfDocument Build(const ReportPdfContent& content);
    //! Creator "Tallyvane v<version>".
    static void Stamp(output::PdfDocument& document);

private:
    std::shared_ptr<output::IPdfSigner> signer_;
};

}  // namespace tallyvane::reports
