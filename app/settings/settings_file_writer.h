#pragma once

#include <string>
#include <string_view>

#include "app/settings/settings_file_content.h"

namespace tallyvane::app {

//! The bytes of the settings file: UTF-8 without a byte-order mark, two blanks of indent per level,
//! one member or item a line, CR LF line ends, "[]" for an empty list, no line end after the last
//! brace, strings escaped HTML-safely (every character outside printable ASCII, the quote, & ' + < >
//! and ` as \uXXXX). Sections and members always come in the same order, and most values that equal
//! their defaults are left out, so the file shows what the user changed.
class SettingsFileWriter {
public:
    static constexpr std::string_view kDefaultFileNameTemplate = "{firma}_{raport}_{perioada}";

    static std::string Serialize(const SettingsFileContent& content);
};

}  // namespace tallyvane::app
