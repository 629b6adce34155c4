#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::data {

//! A statement whose @name placeholders have been turned into the "?"
//! markers the Firebird client binds by position.
struct NamedParameterSql {
    std::string positional_text;
    //! The name of each marker, in order; a name used several times appears
    //! once per use.
    std::vector<std::string> names;

    //! Rewrites every @name (letters, digits, "_" and "$" after the "@")
    //! outside string literals ('…' and q'…'), quoted identifiers ("…") and
    //! comments (-- and /* */), which pass unchanged.
    static NamedParameterSql Parse(std::string_view sql);
};

}  // namespace tallyvane::data
