/*
 * Chooses the folder where a run's manifest is looked for; a blank string counts as absent, a run
 * root is used as it stands, and an output folder template goes through OutputDestination::RunRoot
 * first.
 */
#include "core/diagnostics/diagnostic_sources.h"

#include "core/common/text.h"
#include "core/output/files/output_destination.h"

namespace tallyvane::diagnostics {

std::optional<std::filesystem::path> DiagnosticSources::OutputRootFor(const std::optional<std::string>& run_root,
                                                                      const std::optional<std::string>& output_folder) {
    if (run_root && !common::IsBlank(*run_root)) return std::filesystem::path(*run_root);
    if (output_folder && !common::IsBlank(*output_folder))
        return std::filesystem::path(output::OutputDestination::RunRoot(output_folder));
    return std::nullopt;
}

}  // namespace tallyvane::diagnostics
