#pragma once

#include <string>

namespace tallyvane::repositories {

//! The join of a document (alias `document`) to one partner record per code,
//! the first stored, under the alias `alias`: Saga lets several records share
//! a code, and a document must still be read once. `join` is "JOIN" or
//! "LEFT JOIN"; `table` is "clienti" or "furnizori". The statement reads the
//! record's columns as "<alias>.<column>". Written without window functions,
//! which the Firebird 2.5 servers of older Saga installations lack. Every
//! argument is a program constant: nothing read from outside ever reaches the
//! text.
std::string OnePartnerPerCode(const char* join, const char* table, const char* alias, const char* document);

}  // namespace tallyvane::repositories
