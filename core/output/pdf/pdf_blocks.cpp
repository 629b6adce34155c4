/*
 * Appends blocks in call order. Paragraphs and tables sit behind unique_ptr, so when the vector
 * grows only the pointers move and references already handed out stay valid.
 */
#include "core/output/pdf/pdf_blocks.h"

namespace tallyvane::output {

PdfParagraph& PdfBlocks::AddParagraph(std::string text) {
    auto& block = blocks_.emplace_back(std::make_unique<PdfParagraph>(std::move(text)));
    return *std::get<std::unique_ptr<PdfParagraph>>(block);
}

PdfTable& PdfBlocks::AddTable() {
    auto& block = blocks_.emplace_back(std::make_unique<PdfTable>());
    return *std::get<std::unique_ptr<PdfTable>>(block);
}

void PdfBlocks::AddPageBreak() { blocks_.emplace_back(PdfPageBreak{}); }

}  // namespace tallyvane::output
