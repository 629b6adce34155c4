#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/output/xlsx/xlsx_style.h"
#include "core/run/run_artifact_notice.h"
#include "core/run/run_cell_status.h"
#include "core/run/run_manifest_entry.h"
#include "core/run/run_status_axes.h"

namespace tallyvane::run {

class RunManifest;

//! A manifest entry the matrix could not place, and why (English, for the log).
struct UnplacedManifestEntry {
    std::size_t position = 0;  //!< 1-based, among the manifest's entries in file order
    std::string reason;

    bool operator==(const UnplacedManifestEntry&) const = default;
};

//! What Write did: the notice of the workbook (none when the manifest is
//! empty) and the entries left out of it.
struct RunStatusMatrixOutcome {
    std::optional<RunArtifactNotice> notice;
    std::vector<UnplacedManifestEntry> unplaced;
};

//! `_Stare-generare.xlsx` in the run root: per period a sheet with a row per
//! firm and a column per report, each cell the coloured status of the LAST
//! manifest line for that cell over every run into the root; then "Erori"
//! (every failure with its message) and "Omise" (every skip with its reason).
//! Rebuilt from the whole manifest each time, in one pass over it; only the
//! latest outcome of each cell is kept in memory.
class RunStatusMatrix {
public:
    static constexpr std::string_view kFileName = "_Stare-generare.xlsx";

    //! Writes the matrix of the entries (the whole manifest, in file order).
    //! An empty list writes nothing. Entries the matrix cannot place (no
    //! period, firm code or report key, or a period whose sheet name is
    //! unusable or taken) are left out and listed in the outcome instead of
    //! failing the matrix. Saving failures become the notice; other failures throw.
    static RunStatusMatrixOutcome Write(const std::filesystem::path& run_root, const RunStatusAxes& axes,
                                        const std::vector<RunManifestEntry>& entries);
    //! The same, reading the manifest's file entry by entry.
    static RunStatusMatrixOutcome Write(const std::filesystem::path& run_root, const RunStatusAxes& axes,
                                        const RunManifest& manifest);

    static RunCellStatus Classify(const RunManifestEntry& entry);
    static std::string_view Label(RunCellStatus status);
    static output::XlsxColor Fill(RunCellStatus status);
    //! The period with : \ / ? * [ ] as "-", cut to 31 characters; "Perioadă" when empty.
    static std::string SheetName(std::string_view period);

private:
    using EntrySource = std::function<void(const std::function<void(RunManifestEntry&&)>& sink)>;
    static RunStatusMatrixOutcome WriteFrom(const std::filesystem::path& run_root, const RunStatusAxes& axes,
                                            const EntrySource& entries);
};

}  // namespace tallyvane::run
