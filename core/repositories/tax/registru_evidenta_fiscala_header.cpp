/*
 * Builds the income source text from the CAEN fields, treating a blank value like a missing one;
 * values are joined in untrimmed.
 */
#include "core/repositories/tax/registru_evidenta_fiscala_header.h"

#include "core/common/text.h"

namespace tallyvane::repositories {

std::string RegistruEvidentaFiscalaHeader::SourceOfIncome() const {
    if (!caen_code || common::IsBlank(*caen_code)) return {};
    if (!caen_description || common::IsBlank(*caen_description)) return "cod caen " + *caen_code;
    return "cod caen " + *caen_code + " " + *caen_description;
}

}  // namespace tallyvane::repositories
