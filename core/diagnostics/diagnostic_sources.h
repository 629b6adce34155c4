#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tallyvane::diagnostics {

//! Where a bundle looks for what it reports.
class DiagnosticSources {
public:
    //! The run root to search for the manifest: the last run's root when there is one, else the run
    //! root of the output folder template, else none.
    static std::optional<std::filesystem::path> OutputRootFor(const std::optional<std::string>& run_root,
                                                              const std::optional<std::string>& output_folder);
};

}  // namespace tallyvane::diagnostics
