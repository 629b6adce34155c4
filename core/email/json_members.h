#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/email/offset_date_time.h"

namespace tallyvane::email {

//! Reading the members of the e-mail files' JSON objects (nlohmann's json
//! or ordered_json) strictly: a member of the wrong kind throws WrongKind,
//! which makes the whole document or line unreadable, while a missing member
//! (and a null text, list or date) gives none, for the caller's default.
//! Names are matched exactly.
class JsonMembers {
public:
    //! A member of the wrong kind, a number out of range or a date that does not read.
    struct WrongKind {};

    //! Puts a member that was there into `target`; a missing one leaves the default there.
    template <typename T>
    static void Take(std::optional<T> value, T& target) {
        if (value) target = std::move(*value);
    }

    template <typename Json>
    static const Json* Find(const Json& object, const char* name) {
        const auto it = object.find(name);
        return it == object.end() ? nullptr : &*it;
    }

    //! A string.
    template <typename Json>
    static std::optional<std::string> Text(const Json& object, const char* name) {
        const Json* value = Find(object, name);
        if (value == nullptr || value->is_null()) return std::nullopt;
        if (!value->is_string()) throw WrongKind{};
        return value->template get<std::string>();
    }

    //! An array of strings; its null elements are left out.
    template <typename Json>
    static std::optional<std::vector<std::string>> Texts(const Json& value) {
        if (value.is_null()) return std::nullopt;
        if (!value.is_array()) throw WrongKind{};
        std::vector<std::string> texts;
        for (const Json& element : value) {
            if (element.is_null()) continue;
            if (!element.is_string()) throw WrongKind{};
            texts.push_back(element.template get<std::string>());
        }
        return texts;
    }
    template <typename Json>
    static std::optional<std::vector<std::string>> Texts(const Json& object, const char* name) {
        const Json* value = Find(object, name);
        return value == nullptr ? std::nullopt : Texts(*value);
    }

    //! A whole JSON number within the range of Int; null is refused.
    template <typename Int, typename Json>
    static std::optional<Int> Integer(const Json& object, const char* name) {
        const Json* value = Find(object, name);
        if (value == nullptr) return std::nullopt;
        if (value->is_number_unsigned()) {
            const auto number = value->template get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) throw WrongKind{};
            return static_cast<Int>(number);
        }
        if (!value->is_number_integer()) throw WrongKind{};
        const auto number = value->template get<std::int64_t>();
        if (number < std::numeric_limits<Int>::min() || number > std::numeric_limits<Int>::max()) throw WrongKind{};
        return static_cast<Int>(number);
    }

    //! true or false; null is refused.
    template <typename Json>
    static std::optional<bool> Flag(const Json& object, const char* name) {
        const Json* value = Find(object, name);
        if (value == nullptr) return std::nullopt;
        if (!value->is_boolean()) throw WrongKind{};
        return value->template get<bool>();
    }

    //! An ISO 8601 date and time text (OffsetDateTime::Parse).
    template <typename Json>
    static std::optional<OffsetDateTime> Moment(const Json& object, const char* name) {
        const std::optional<std::string> text = Text(object, name);
        if (!text) return std::nullopt;
        auto moment = OffsetDateTime::Parse(*text);
        if (!moment) throw WrongKind{};
        return moment;
    }
};

}  // namespace tallyvane::email
