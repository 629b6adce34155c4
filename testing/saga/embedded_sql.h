#pragma once

#include <string_view>

namespace tallyvane::testing {

//! The text of one of the fixture's SQL scripts (testing/saga/sql/NAME.sql),
//! compiled into the library. Throws std::invalid_argument for an unknown name.
std::string_view EmbeddedSql(std::string_view name);

}  // namespace tallyvane::testing
