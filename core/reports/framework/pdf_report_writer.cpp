#include "core/reports/framework/pdf_report_writer.h"

#include "core/output/pdf/pdf_document.h"
#include "core/output/pdf/pdf_renderer.h"
#include "core/output/signing/pdf_signer.h"
#include "core/reports/framework/report_metadata.h"
#include "core/reports/framework/report_pdf_content.h"

namespace tallyvane::reports {

PdfReportWriter::PdfReportWriter(std::shared_ptr<output::IPdfSigner> signer) : signer_(std::move(signer)) {}

std::optional<std::string> PdfReportWriter::Write(const std::filesystem::path& path, const ReportPdfContent& content,
                                                  std::stop_token stop) {
    if (!signer_ || !signer_->IsEnabled()) {
        // Straight to the file, page by page: a register of any length takes the memory of a few pages.
        output::PdfRenderer::Save(Build(content), path, stop);
        return std::nullopt;
    }
    // The signature covers the whole file, which the signer takes in memory.
    std::string bytes = output::PdfRenderer::Render(Build(content), stop);
    std::optional<std::string> warning;
    output::PdfSignResult signed_result = signer_->Sign(bytes, stop);
    if (signed_result.HasWarning()) warning = signed_result.warning;
    output::PdfRenderer::WriteFile(path, bytes);
    return warning;
}

output::PdfDocument PdfReportWriter::Build(const ReportPdfContent& content) {
    output::PdfDocument document;
    content.Fill(document);
    Stamp(document);
    return document;
}

void PdfReportWriter::Stamp(output::PdfDocument& document) { document.info.creator = ReportMetadata::ProgramTag(); }

}  // namespace tallyvane::reports
