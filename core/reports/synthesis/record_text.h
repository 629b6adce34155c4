#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/decimal.h"

namespace tallyvane::reports {

//! The text form of the synthesis records, for logs and test failures: the
//! type's name, then each printed member as "Name = value" in declaration
//! order ("Kpi { Label = Vânzări, Value = 1250,40, DeltaPct = , … }").
//! Amounts keep their places with a decimal comma, dates print as
//! dd.MM.yyyy, flags as True and False, and an absent value as nothing.
class RecordText {
public:
    explicit RecordText(std::string_view type_name);

    RecordText& Add(std::string_view name, std::string_view text);
    RecordText& Add(std::string_view name, const char* text) { return Add(name, std::string_view(text)); }
    RecordText& Add(std::string_view name, const std::string& text) { return Add(name, std::string_view(text)); }
    RecordText& Add(std::string_view name, const common::Decimal& amount) { return Add(name, Of(amount)); }
    RecordText& Add(std::string_view name, bool flag) { return Add(name, Of(flag)); }
    RecordText& Add(std::string_view name, int number) { return Add(name, std::to_string(number)); }
    RecordText& Add(std::string_view name, std::chrono::year_month_day date) { return Add(name, Of(date)); }
    template <class T>
    RecordText& Add(std::string_view name, const std::optional<T>& value) {
        return value ? Add(name, *value) : Add(name, std::string_view());
    }

    //! "[ a, b ]", each item by `text_of`; "[ ]" for none.
    template <class Items, class TextOf>
    static std::string List(const Items& items, TextOf text_of) {
        std::string text = "[";
        bool first = true;
        for (const auto& item : items) {
            text += first ? " " : ", ";
            first = false;
            text += text_of(item);
        }
        return text + " ]";
    }

    //! "Type { A = 1, B = x }", or "Type { }" without members.
    std::string Str() const;

    static std::string Of(const common::Decimal& amount);
    static std::string Of(bool flag);
    static std::string Of(std::chrono::year_month_day date);
    static std::string Of(std::chrono::local_seconds time);

private:
    std::string text_;
    bool first_ = true;
};

}  // namespace tallyvane::reports
