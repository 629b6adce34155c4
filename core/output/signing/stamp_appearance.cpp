#include "core/output/signing/stamp_appearance.h"

#include "core/output/signing/pdf_signature_text.h"

namespace tallyvane::output {
namespace {

// The layout of the stamp, in points from its upper left corner.
constexpr double kFrameWidth = 0.6;
constexpr double kTextLeft = 4;
constexpr double kNameBaseline = 12;
constexpr double kDateBaseline = 23;
constexpr double kReasonBaseline = 33;

std::string TextLine(const char* font, int size, double height, double baseline, const std::string& text) {
    return std::string("BT ") + font + " " + std::to_string(size) + " Tf " + PdfNumber(kTextLeft) + " " +
           PdfNumber(height - baseline) + " Td " + StampTextString(text) + " Tj ET\n";
}

}  // namespace

StampAppearance::StampAppearance(std::string signer_name, std::string reason)
    : signer_name_(std::move(signer_name)), reason_(std::move(reason)) {}

std::string StampAppearance::FormatLocalTime(std::chrono::system_clock::time_point when) {
    return LocalTimeText(when, "%Y.%m.%d %H:%M:%S ", UtcOffsetStyle::Colon);
}

std::string StampAppearance::Draw(double width, double height, std::chrono::system_clock::time_point when) const {
    std::string content = "q 0 0 0 RG 0 0 0 rg\n";
    content += PdfNumber(kFrameWidth) + " w 0 0 " + PdfNumber(width) + " " + PdfNumber(height) + " re S\n";
    content += TextLine("/F1", 8, height, kNameBaseline, "Semnat digital de " + signer_name_);
    content += TextLine("/F2", 7, height, kDateBaseline, "Data: " + FormatLocalTime(when));
    if (reason_.find_first_not_of(" \t") != std::string::npos) {
        content += TextLine("/F2", 7, height, kReasonBaseline, reason_);
    }
    return content + "Q";
}

}  // namespace tallyvane::output
