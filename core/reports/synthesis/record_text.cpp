/*
 * Builds a record's one-line text by appending: the constructor opens the brace, the Add overloads
 * all end in the one below, and Str closes the brace on a copy, so members can still be added
 * after a call.
 */
#include "core/reports/synthesis/record_text.h"

#include "core/common/ro_culture.h"

namespace tallyvane::reports {

RecordText::RecordText(std::string_view type_name) : text_(type_name) { text_ += " {"; }

RecordText& RecordText::Add(std::string_view name, std::string_view text) {
    text_ += first_ ? " " : ", ";
    first_ = false;
    text_.append(name);
    text_ += " = ";
    text_.append(text);
    return *this;
}

std::string RecordText::Str() const { return text_ + " }"; }

std::string RecordText::Of(const common::Decimal& amount) {
    std::string text = amount.ToString();
    for (char& c : text) {
        // The places stay as ToString gave them: 1250.40 turns into 1250,40.
        if (c == '.') c = ',';
    }
    return text;
}

std::string RecordText::Of(bool flag) { return flag ? "True" : "False"; }

std::string RecordText::Of(std::chrono::year_month_day date) { return common::RoCulture::ShortDate(date); }

std::string RecordText::Of(std::chrono::local_seconds time) {
    return common::RoCulture::Format(time, "dd.MM.yyyy HH:mm:ss");
}

}  // namespace tallyvane::reports
