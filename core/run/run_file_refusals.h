#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/firm_info.h"

namespace tallyvane::run {

class FirmFolderNames;
struct RunOptions;

//! Why a run does not start when its folders and file names would give two
//! of its jobs one file: refused before anything is read or written, in
//! Romanian, with what to change, rather than failing job after job once the
//! run is under way (the file claims stay the last guard).
class RunFileRefusals {
public:
    //! None unless the file-name template leaves out {raport} while the run
    //! makes several reports of each firm: they would all get one name.
    static std::optional<std::string> ReportsApart(const RunOptions& options);
    //! None unless two of the run's firms (`firms`, the folder names the run
    //! gives them) write into one folder under the same file names: the
    //! first such folder, its firms and how to tell them apart.
    static std::optional<std::string> SharedFolders(const RunOptions& options,
                                                    const std::vector<models::FirmInfoPtr>& firms,
                                                    const FirmFolderNames& names);
};

}  // namespace tallyvane::run
