#include "core/diagnostics/cnp_scrubber.h"

#include "core/common/regex.h"

namespace tallyvane::diagnostics {

namespace {

//! Group 1 is an IBAN, tried first at every position so that its digits are consumed and kept. The
//! letters are ASCII in both cases, written out rather than matched caselessly, which would also
//! take the Kelvin sign for a K; a digit is any Unicode decimal digit.
const common::Regex& CnpOrIbanRegex() {
    static const common::Regex pattern(
        R"(((?<![A-Za-z0-9])[Rr][Oo]\p{Nd}{2}[A-Za-z]{4}[A-Za-z0-9]{16}(?![A-Za-z0-9]))|(?<!\p{Nd})\p{Nd}{13}(?!\p{Nd}))");
    return pattern;
}

}  // namespace

std::string CnpScrubber::Scrub(std::string_view text) {
    if (text.empty()) return std::string();
    return CnpOrIbanRegex().ReplaceAll(text, [](const std::vector<std::string>& groups) {
        return groups.size() > 1 && !groups[1].empty() ? groups[0] : std::string(kReplacement);
    });
}

}  // namespace tallyvane::diagnostics
