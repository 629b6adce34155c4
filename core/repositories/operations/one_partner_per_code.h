#pragma once

#include <string>

namespace tallyvane::repositories {

//! The join of a document (alias `document`) to one partner record per code,
//! the first stored, under the alias `alias`: Saga lets several records share
//! a code, and a document must still be read once. `join` is "JOIN" or
//! "LEFT JOIN"; `table` is "clienti" or "furnizori"; `columns` are the
//! record's columns the statement reads, named "p.<column>" ("p.analitic,
//! p.denumire"), the code always included. Every argument is a program
//! constant: nothing read from outside ever reaches the text.
std::string OnePartnerPerCode(const char* join, const char* table, const char* columns, const char* alias,
                              const char* document);

}  // namespace tallyvane::repositories
