#pragma once

#include <string>

namespace tallyvane::data {
class DbRow;
}

namespace tallyvane::repositories {

//! A code column's text form as stored, whatever type Saga keeps it in
//! (partner and operator codes are text in some tables and integers in
//! others): text as read, CHAR padding included; numbers in plain digits; a
//! database null as the empty text. A column of any other kind fails as
//! DbRow::GetString does.
std::string SagaText(const data::DbRow& row, int ordinal);

}  // namespace tallyvane::repositories
