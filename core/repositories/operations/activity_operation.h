#pragma once

#include <string>

#include "core/data/db_value.h"

namespace tallyvane::repositories {

//! One row of a firm's modification log (Saga's MMOD): who wrote what, when.
struct ActivityOperation {
    std::string user;           //!< operator code that wrote, trimmed; empty when absent
    std::string table;          //!< Saga table written, trimmed; empty when absent
    char32_t operation = U' ';  //!< first character of the operation code; a blank when it has none
    data::DbDateTime at{};      //!< moment of the write, as Saga stored it

    bool operator==(const ActivityOperation&) const = default;
};

}  // namespace tallyvane::repositories
