#pragma once

namespace tallyvane::run {

//! The state of one cell of the run status matrix (a firm, a period, a report).
enum class RunCellStatus {
    Ok = 0,             //!< "OK"
    NoData = 1,         //!< "FĂRĂ DATE": succeeded with no rows
    Error = 2,          //!< "EROARE"
    NotRun = 3,         //!< "NEEXECUTAT": no manifest line for the cell
    Skipped = 4,        //!< "OMIS"
    NotApplicable = 5,  //!< "NU SE APLICĂ": declined for the firm's kind of books
};

}  // namespace tallyvane::run
