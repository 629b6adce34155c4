#pragma once

#include <filesystem>

#include "core/output/files/replaceable_file.h"

namespace tallyvane::reports {

//! One file of a cross-firm dashboard: where it was meant to go and what
//! became of the write, for the run to announce.
struct DashboardFile {
    std::filesystem::path target;
    output::ReplaceableFile::Outcome outcome;
};

}  // namespace tallyvane::reports
