/*
 * Classifies a withholding by matching the start of its deducted-from text against a small table,
 * and derives from the kind whether the pay is reduced. The kind is worked out anew on each call,
 * so it follows the text field.
 */
#include "core/repositories/payroll/retinere_line.h"

#include <array>
#include <utility>

namespace tallyvane::repositories {

namespace {

//! Tested in this order.
constexpr std::array<std::pair<std::string_view, RetinereKind>, 5> kKinds{{
    {"Venit baza calcul", RetinereKind::CalculationBase},
    {"Doar din baza impozabila", RetinereKind::TaxableBaseOnly},
    {"Salariu net", RetinereKind::NetSalary},
    {"Salariu af. timp lucrat", RetinereKind::Gross},
    {"Total salariu", RetinereKind::Gross},
}};

}  // namespace

bool RetinereLine::IsWithheld() const {
    const RetinereKind kind = KindOf(deducted_from);
    return kind == RetinereKind::NetSalary || kind == RetinereKind::CalculationBase;
}

RetinereKind RetinereLine::KindOf(const std::optional<std::string_view>& deducted_from) {
    if (!deducted_from) return RetinereKind::Other;
    for (const auto& [start, kind] : kKinds) {
        // "Salariu net (dupa avans)" is still NetSalary, while a leading blank gives Other.
        if (deducted_from->starts_with(start)) return kind;
    }
    return RetinereKind::Other;
}

}  // namespace tallyvane::repositories
