#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/settings/settings_file_content.h"

namespace tallyvane::app {

//! The bytes of the settings file: UTF-8 without a byte-order mark, two blanks of indent per level,
//! one member or item a line, CR LF line ends, "[]" for an empty list, no line end after the last
//! brace, strings escaped HTML-safely (every character outside printable ASCII, the quote, & ' + < >
//! and ` as \uXXXX). Sections and members always come in the same order, and most values that equal
//! their defaults are left out, so the file shows what the user changed.
//!
//! A rewrite keeps what it does not manage: given the file it replaces, every member of that file
//! outside the writer's own keys (the connection keys of Saga, the other keys of a known section,
//! sections no window edits) is written back after the writer's members of its section, or after
//! the known sections, with its value byte for byte as the file had it.
class SettingsFileWriter {
public:
    static constexpr std::string_view kDefaultFileNameTemplate = "{firma}_{raport}_{perioada}";

    //! Where a rewrite takes one member of the writer's own sections from.
    enum class MemberSource {
        kContent,        //!< the content's value, left out where it equals its default
        kContentAlways,  //!< the content's value, written at its default too (when that has a form)
        kReplaced,       //!< the replaced file's member as it is there, or nothing when it has none
        kLeftOut,        //!< nothing: the member leaves the file (a lower layer gives its value)
    };
    //! The source of the member `member` of the section `section` (the names as the writer spells
    //! them, or as the replaced file does for a member only it holds).
    using MemberSources = std::function<MemberSource(std::string_view section, std::string_view member)>;

    //! The file of `content` alone.
    static std::string Serialize(const SettingsFileContent& content);
    //! The file of `content` with what `replaced` holds besides (section and member names matched
    //! without regard to letter case, as the layered settings read them; of a name given twice the
    //! last counts). `replaced` must be empty, blank or one strictly written JSON object; throws
    //! std::invalid_argument otherwise. `sources` none takes every member from the content.
    static std::string Serialize(const SettingsFileContent& content, std::string_view replaced,
                                 const MemberSources& sources = nullptr);
    //! The part of a settings file that a user may set for everyone (the keys the machine-wide file
    //! is read for), in the writer's layout with each kept value byte for byte; none when `text` is
    //! not one strictly written JSON object or holds nothing of that part.
    static std::optional<std::string> SharedPart(std::string_view text);
};

}  // namespace tallyvane::app
