#include "core/reports/framework/pdf_report_writer.h"

#include "core/reports/framework/pdf_document.h"
#include "core/reports/framework/pdf_renderer.h"
#include "core/reports/framework/pdf_signer.h"
#include "core/reports/framework/report_metadata.h"
#include "core/reports/framework/report_pdf_content.h"

namespace tallyvane::reports {

PdfReportWriter::PdfReportWriter(std::shared_ptr<IPdfSigner> signer) : signer_(std::move(signer)) {}

std::optional<std::string> PdfReportWriter::Write(const std::filesystem::path& path, const ReportPdfContent& content,
                                                  std::stop_token stop) {
    std::string bytes = PdfRenderer::Render(Build(content), stop);
    std::optional<std::string> warning;
    if (signer_ && signer_->IsEnabled()) {
        PdfSignResult signed_result = signer_->Sign(bytes, stop);
        if (signed_result.HasWarning()) warning = signed_result.warning;
    }
    PdfRenderer::WriteFile(path, bytes);
    return warning;
}

PdfDocument PdfReportWriter::Build(const ReportPdfContent& content) {
    PdfDocument document;
    content.Fill(document);
    Stamp(document);
    return document;
}

void PdfReportWriter::Stamp(PdfDocument& document) { document.info.creator = ReportMetadata::ProgramTag(); }

}  // namespace tallyvane::reports
