#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tallyvane::repositories {

//! One employee's timesheet of a month (PONTAJ): the hours of each day and
//! the month's totals by kind of time. Codes and names lose the blanks
//! around them; the working day's start and end stay as stored.
struct PontajRow {
    std::optional<std::string> cod;              //!< the employee's code
    std::optional<std::string> last_name;        //!< nume
    std::optional<std::string> first_name;       //!< prenume
    std::optional<std::string> job_title;        //!< functie
    std::optional<std::string> location;         //!< locatie: the place of work
    std::optional<std::string> start_time;       //!< ora_inc, as stored
    std::optional<std::string> end_time;         //!< ora_sf, as stored
    std::array<std::int32_t, 31> daily_hours{};  //!< z1 to z31: entry i is day i + 1
    std::int32_t worked_hours = 0;               //!< lucrat
    std::int32_t overtime1 = 0;                  //!< ore_sup_1
    std::int32_t overtime2 = 0;                  //!< ore_sup_2
    std::int32_t night_hours = 0;                //!< ore_noapte
    std::int32_t saturday_hours = 0;             //!< sambata
    std::int32_t sunday_hours = 0;               //!< duminica
    std::int32_t non_worked_hours = 0;           //!< nelucrat
    std::int32_t interruption_hours = 0;         //!< intrerup
    std::int32_t vacation_hours = 0;             //!< co: paid holiday
    std::int32_t sick_leave_hours = 0;           //!< bo: ordinary sick leave
    std::int32_t occupational_sick_hours = 0;    //!< bp: occupational disease
    std::int32_t work_accident_hours = 0;        //!< am
    std::int32_t maternity_hours = 0;            //!< maternit
    std::int32_t unpaid_leave_hours = 0;         //!< cfp
    std::int32_t absence_hours = 0;              //!< absente: unexcused
    std::int32_t prm = 0;                        //!< Saga's prm, carried as read
    std::int32_t prb = 0;                        //!< Saga's prb, carried as read

    //! The day entries other than 0, over all 31 of them whatever the month's
    //! length (negative corrections count too).
    std::int32_t WorkedDays() const;

    bool operator==(const PontajRow&) const = default;
};

}  // namespace tallyvane::repositories
