#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

struct ActivityUserDay;
struct ActivityUserLabel;

//! One exported line of the activity report: an operator's day. Members in
//! the order of its CSV and JSON forms.
struct ActivityDayRow {
    std::chrono::year_month_day data{};  //!< the day
    std::string utilizator;              //!< the operator's label
    std::string cod;                     //!< the operator's code
    std::string prima_scriere;           //!< first write, "HH:mm:ss"
    std::string ultima_scriere;          //!< last write, "HH:mm:ss"
    std::int32_t sesiuni = 0;            //!< number of sessions
    std::string ore;                     //!< counted time as "h:mm"
    common::Decimal ore_zecimal;         //!< counted time in hours, two places
    std::int32_t operatii = 0;           //!< all writes
    std::int32_t adaugari = 0;
    std::int32_t modificari = 0;
    std::int32_t stergeri = 0;
    std::int32_t validari_devalidari = 0;
    std::int32_t declaratii = 0;
    std::int32_t altele = 0;

    //! The line of one operator day, shown under its label. The day must have
    //! a session (std::out_of_range otherwise).
    static ActivityDayRow From(const ActivityUserDay& day, const ActivityUserLabel& label);

    bool operator==(const ActivityDayRow&) const = default;
};

}  // namespace tallyvane::repositories
