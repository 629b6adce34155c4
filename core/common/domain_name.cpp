/*
 * Turns a domain name into its ASCII form through ICU's UTS #46 conversion, passing ASCII input
 * straight back and answering any failure with nullopt.
 */
#include "core/common/domain_name.h"

#include <unicode/uidna.h>

#include <memory>

#include "core/common/ascii.h"

namespace tallyvane::common {

std::optional<std::string> DomainToAscii(std::string_view domain) {
    if (domain.empty()) return std::nullopt;
    if (IsAscii(domain)) return std::string(domain);
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UIDNA, decltype(&uidna_close)> idna(
        uidna_openUTS46(UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_USE_STD3_RULES,
                        &status),
        &uidna_close);
    if (U_FAILURE(status)) return std::nullopt;
    // A result too long for this buffer sets a failure status and so ends as nullopt.
    std::string ascii(domain.size() * 4 + 64, '\0');
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    const int32_t length = uidna_nameToASCII_UTF8(idna.get(), domain.data(), static_cast<int32_t>(domain.size()),
                                                  ascii.data(), static_cast<int32_t>(ascii.size()), &info, &status);
    // ICU reports invalid labels in info.errors while status still reads success, so both are
    // checked.
    if (U_FAILURE(status) || info.errors != 0 || length <= 0 || length > 253) return std::nullopt;
    ascii.resize(static_cast<std::size_t>(length));
    return ascii;
}

}  // namespace tallyvane::common
