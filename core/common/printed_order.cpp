#include "core/common/printed_order.h"

#include <memory>
#include <stdexcept>

#include <fmt/format.h>
#include <unicode/coll.h>
#include <unicode/locid.h>

namespace tallyvane::common {
namespace {

// Tertiary strength tells letter case apart, secondary strength does not;
// both keep accents significant.
std::unique_ptr<icu::Collator> CreateCollator(NameCollation::LetterCase letter_case) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale("ro", "RO"), status));
    if (U_FAILURE(status) || !collator) {
        throw std::runtime_error(fmt::format("The ro-RO collation is not available: {}", u_errorName(status)));
    }
    collator->setStrength(letter_case == NameCollation::LetterCase::Significant ? icu::Collator::TERTIARY
                                                                                : icu::Collator::SECONDARY);
    return collator;
}

// An ICU collator must not be used by two threads at once, and building one
// from the locale data is slow; each thread therefore clones a prototype once.
const icu::Collator& ThreadCollator(NameCollation::LetterCase letter_case) {
    static const std::unique_ptr<icu::Collator> prototypes[2] = {CreateCollator(NameCollation::LetterCase::Significant),
                                                                 CreateCollator(NameCollation::LetterCase::Ignored)};
    thread_local std::unique_ptr<icu::Collator> clones[2];

    const auto index = static_cast<size_t>(letter_case);
    if (!clones[index]) {
        clones[index].reset(prototypes[index]->clone());
        if (!clones[index]) throw std::runtime_error("Could not copy the ro-RO collation");
    }
    return *clones[index];
}

}  // namespace

int NameCollation::Compare(std::string_view a, std::string_view b) const {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        ThreadCollator(letter_case_)
            .compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                         icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_FAILURE(status)) throw std::runtime_error(fmt::format("Collation failed: {}", u_errorName(status)));
    return static_cast<int>(result);
}

}  // namespace tallyvane::common
