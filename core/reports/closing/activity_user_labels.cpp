/*
 * Turns an operator code into the label the activity reports print. For separates three cases: the
 * list could not be read, the code is not in it, or the code was found. The label text differs in
 * each, and name_unread and is_known carry the same distinction as flags, so a caller need not
 * parse the text.
 */
#include "core/reports/closing/activity_user_labels.h"

#include <optional>

#include "core/common/text.h"

namespace tallyvane::reports {

namespace {

//! The trimmed text; empty for none and for white space.
std::string Trimmed(const std::optional<std::string>& text) { return text ? common::Trim(*text) : std::string(); }

}  // namespace

std::string ActivityUserLabels::Unknown(std::string_view code) {
    return "Utilizator " + std::string(code) + " (cod necunoscut în configurarea locală)";
}

std::string ActivityUserLabels::Unread(std::string_view code) {
    return "Utilizator " + std::string(code) + " (numele nu a putut fi citit)";
}

repositories::ActivityUserLabel ActivityUserLabels::For(std::string_view code,
                                                        const repositories::ActivityOperatorMap* operators) {
    repositories::ActivityUserLabel label{.code = std::string(code)};
    // An empty map is not null: it falls through to the lookup and gives the Unknown label.
    if (operators == nullptr) {
        label.label = Unread(code);
        label.name_unread = true;
        return label;
    }
    const auto found = operators->find(code);
    if (found == operators->end()) {
        label.label = Unknown(code);
        return label;
    }
    const repositories::ActivityOperator& person = found->second;
    std::string name = Trimmed(person.last_name);
    const std::string first = Trimmed(person.first_name);
    // The space goes in only after a family name: "Pop" and "Ana" give "Pop Ana", while "Ana"
    // alone gets no leading space.
    if (!first.empty()) name += (name.empty() ? "" : " ") + first;
    if (name.empty()) name = Trimmed(person.login);
    label.label = name.empty() ? "Utilizator " + std::string(code) : name + " (cod " + std::string(code) + ")";
    label.is_known = true;
    return label;
}

}  // namespace tallyvane::reports
