#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! One fixed asset of Saga's register (PVR), as stored: texts lose their
//! trailing blanks, null numbers read as 0. A plain record.
struct ImobilizareRow {
    std::string numar_inventar;                               //!< nrinv; "" when null
    std::optional<std::string> denumire;                      //!< the asset's name
    std::string cont;                                         //!< the asset account; "" when null
    std::optional<std::string> cont_amortizare;               //!< the depreciation account
    std::optional<std::chrono::year_month_day> data_intrare;  //!< entered (acquired)
    common::Decimal valoare;                                  //!< val_zi
    common::Decimal amortizare;                               //!< amortpl: depreciation booked
    common::Decimal valoare_ramasa;                           //!< valram
    std::int32_t durata_ramasa = 0;                           //!< dur_ram: remaining useful life
    std::optional<std::string> tip_amortizare;                //!< tip_am: the depreciation method's code

    bool operator==(const ImobilizareRow&) const = default;
};

}  // namespace tallyvane::repositories
