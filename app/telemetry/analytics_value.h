#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tallyvane::app {

//! One property value of a usage event: a text (possibly absent), a whole number, a real number or
//! a flag. Texts come only from the program's own fixed tokens; never a firm, a path or an error.
class AnalyticsValue {
public:
    enum class Kind : std::uint8_t { Text = 0, Integer = 1, Real = 2, Boolean = 3 };

    AnalyticsValue(const char* text)
        : kind_(Kind::Text), text_(text == nullptr ? std::nullopt : std::optional<std::string>(text)) {}
    AnalyticsValue(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}
    AnalyticsValue(std::optional<std::string> text) : kind_(Kind::Text), text_(std::move(text)) {}
    AnalyticsValue(std::int64_t number) : kind_(Kind::Integer), integer_(number) {}
    AnalyticsValue(std::int32_t number) : kind_(Kind::Integer), integer_(number) {}
    AnalyticsValue(bool flag) : kind_(Kind::Boolean), boolean_(flag) {}
    //! No conversion makes a real number; this does.
    static AnalyticsValue Real(double number) {
        AnalyticsValue value(false);
        value.kind_ = Kind::Real;
        value.real_ = number;
        return value;
    }

    Kind GetKind() const { return kind_; }
    const std::optional<std::string>& Text() const { return text_; }
    std::int64_t Integer() const { return integer_; }
    double RealNumber() const { return real_; }
    bool Boolean() const { return boolean_; }

    bool operator==(const AnalyticsValue&) const = default;

private:
    Kind kind_;
    std::optional<std::string> text_;
    std::int64_t integer_ = 0;
    double real_ = 0;
    bool boolean_ = false;
};

//! An event's properties in the order they were added, which is their order in the event.
class AnalyticsProps {
public:
    using Property = std::pair<std::string, AnalyticsValue>;

    AnalyticsProps& Add(std::string name, AnalyticsValue value) {
        properties_.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    std::vector<Property>::const_iterator begin() const { return properties_.begin(); }
    std::vector<Property>::const_iterator end() const { return properties_.end(); }
    std::size_t size() const { return properties_.size(); }
    bool empty() const { return properties_.empty(); }
    //! The value of the first property of that name; none when there is none.
    const AnalyticsValue* Find(std::string_view name) const {
        for (const auto& [n, v] : properties_) {
            if (n == name) return &v;
        }
        return nullptr;
    }

    bool operator==(const AnalyticsProps&) const = default;

private:
    std::vector<Property> properties_;
};

}  // namespace tallyvane::app
