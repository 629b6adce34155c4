#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/run/run_options.h"

namespace tallyvane::diagnostics {

//! A run's options as support reads them: in the run's "Run options" log line and among the current
//! settings of a diagnostic bundle. Only the choices that change the documents a run writes, and
//! never a path, a firm or a filter's contents: counts and names of choices only.
class RunOptionsLog {
public:
    using Setting = std::pair<std::string, std::string>;

    //! The same fifteen (name, value) pairs in the same order, whatever the options.
    static std::vector<Setting> Settings(const run::RunOptions& options);
    //! "From=2024-01-01; To=2024-03-31; Reports=balVerS,jc; FirmFilter=all; OpFirstNumber=implicit 1; ..."
    static std::string Describe(const run::RunOptions& options);
};

}  // namespace tallyvane::diagnostics
