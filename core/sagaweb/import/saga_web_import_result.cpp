/*
 * Names the outcomes of an import for the log and words the caution shown for a copy without
 * accounting entries.
 */
#include "core/sagaweb/import/saga_web_import_result.h"

namespace tallyvane::sagaweb {

std::string_view ToString(SagaWebImportOutcome outcome) noexcept {
    switch (outcome) {
        case SagaWebImportOutcome::Added: return "Added";
        case SagaWebImportOutcome::Replaced: return "Replaced";
        case SagaWebImportOutcome::AlreadyImported: return "AlreadyImported";
    }
    // Reached only by a value outside the enumeration; the switch covers every named one.
    return "Added";
}

std::optional<std::string> SagaWebImportResult::Warning() const {
    // An already imported copy changed nothing, so its caution is not repeated.
    if (outcome == SagaWebImportOutcome::AlreadyImported || record.registru_rows != 0) return std::nullopt;
    return "Atenție: copia firmei „" + record.name +
           "” nu conține nicio înregistrare contabilă (REGISTRU este gol), deci rapoartele ei vor ieși goale. "
           "Verificați că ați descărcat copia firmei potrivite și cea mai recentă.";
}

}  // namespace tallyvane::sagaweb
