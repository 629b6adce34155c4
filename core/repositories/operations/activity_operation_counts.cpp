/*
 * Turns an operation code into a counter number and raises the counter of that number in a copy.
 * Classify and With share the numbering 0 to 5, so a change to one switch has to be matched in the
 * other.
 */
#include "core/repositories/operations/activity_operation_counts.h"

#include <string>

#include "core/common/text_case.h"
#include "core/common/utf8.h"

namespace tallyvane::repositories {

int ActivityOperationCounts::Classify(char32_t operation) {
    char32_t upper = operation;
    if (operation >= U'a' && operation <= U'z') {
        upper = operation - U'a' + U'A';
    } else if (operation > 0x7F) {
        // The invariant culture's simple mapping: a few letters beyond ASCII
        // (the long s, ſ) upper-case to an ASCII one.
        std::string text;
        common::AppendUtf8(text, operation);
        const std::string mapped = common::ToUpperInvariant(text);
        // Only a one-byte result is taken over. U+017F becomes S and gives 2, while a letter whose
        // upper case still takes several bytes keeps its own value and falls to 5.
        if (mapped.size() == 1) upper = static_cast<unsigned char>(mapped[0]);
    }
    switch (upper) {
        case U'A': return 0;
        case U'M': return 1;
        case U'S': return 2;
        case U'D':
        case U'V': return 3;
        case U'P': return 4;
        default: return 5;
    }
}

ActivityOperationCounts ActivityOperationCounts::With(int kind) const noexcept {
    ActivityOperationCounts counts = *this;
    switch (kind) {
        case 0: ++counts.adaugari; break;
        case 1: ++counts.modificari; break;
        case 2: ++counts.stergeri; break;
        case 3: ++counts.validari; break;
        case 4: ++counts.declaratii; break;
        default: ++counts.altele; break;
    }
    return counts;
}

}  // namespace tallyvane::repositories
