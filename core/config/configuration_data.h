#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/common/text_case.h"

namespace tallyvane::config {

//! Flat settings: full key paths ("Saga:Installs:0:Path") to values, with
//! letter case ignored in the paths. A key present without a value (an empty
//! JSON object or array) maps to no value.
using ConfigurationData = std::map<std::string, std::optional<std::string>, common::OrdinalIgnoreCaseLess>;

//! The separator between a section and its key.
inline constexpr char kKeyDelimiter = ':';

}  // namespace tallyvane::config
