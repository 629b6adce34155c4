#pragma once

namespace tallyvane::repositories {

//! Where a quarter's income-tax regime comes from.
enum class MicroRegimeSource : int {
    Closing = 0,           //!< Saga's closing of the quarter
    Event = 1,             //!< the latest D700 change on or before the quarter's end
    BeforeFirstEvent = 2,  //!< every D700 change comes later: the regime it left
    Flag = 3,              //!< no change declared: the firm's micro box
    LeftMicroEarlier = 4,  //!< an earlier quarter of the year went to profit tax
};

}  // namespace tallyvane::repositories
