#pragma once

#include <string>
#include <vector>

#include "core/data/db_value.h"

namespace tallyvane::data {

//! One named statement parameter: the bare name ("dela"), written "@dela" in
//! the statement text. A std::monostate value is sent as database null.
struct DbParameter {
    std::string name;
    DbValue value;
};

//! The parameters of one statement, in order: {{"dela", first_day}, {"la", last_day}}.
using DbParameters = std::vector<DbParameter>;

}  // namespace tallyvane::data
