#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace tallyvane::repositories {

//! One medical leave of an employee (CONCEDII). Texts trimmed; a null stays absent.
struct ConcediuRow {
    std::optional<std::string> employee_code;  //!< cod_sal
    std::optional<std::string> name;           //!< denumire, Saga's text of the leave
    std::optional<std::string> leave_code;     //!< cod_con
    std::chrono::year_month_day start;         //!< data_i: the first day
    std::chrono::year_month_day end;           //!< data_s: the last day
    std::int32_t days = 0;                     //!< zile, as Saga stores it
    std::optional<std::string> borne_by;       //!< suportat: "FS" when the employer bears it

    bool operator==(const ConcediuRow&) const = default;
};

}  // namespace tallyvane::repositories
