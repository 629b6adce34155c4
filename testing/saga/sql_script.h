#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::testing {

//! Cuts an SQL script into statements the way isql reads it, so that the
//! fixture's DDL files can be run statement by statement through the API.
//! Statements end at the current terminator (";" at first); "SET TERM x ;"
//! changes it for procedure and trigger bodies. Comments ("--" to the end of
//! the line and "/* */") are dropped; terminators inside quoted strings and
//! quoted names are text. Each statement comes back trimmed, without its
//! terminator; empty statements are skipped.
std::vector<std::string> SplitSqlScript(std::string_view script);

}  // namespace tallyvane::testing
