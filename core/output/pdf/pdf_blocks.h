#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/output/pdf/pdf_paragraph.h"
#include "core/output/pdf/pdf_table.h"

namespace tallyvane::output {

//! Ends the page; what follows starts on a new one.
struct PdfPageBreak {};

using PdfBlock = std::variant<std::unique_ptr<PdfParagraph>, std::unique_ptr<PdfTable>, PdfPageBreak>;

//! An ordered list of paragraphs, tables and page breaks: the body of a
//! section or its footer. References returned by the Add operations stay
//! valid for the life of the list.
class PdfBlocks {
public:
    PdfBlocks() = default;
    PdfBlocks(PdfBlocks&&) noexcept = default;
    PdfBlocks& operator=(PdfBlocks&&) noexcept = default;

    PdfParagraph& AddParagraph(std::string text = {});
    PdfTable& AddTable();
    void AddPageBreak();

    const std::vector<PdfBlock>& Blocks() const noexcept { return blocks_; }
    bool Empty() const noexcept { return blocks_.empty(); }

private:
    std::vector<PdfBlock> blocks_;
};

}  // namespace tallyvane::output
