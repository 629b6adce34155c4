/*
 * Turns a code column into text by handling null first, then trying each numeric type the value
 * may hold, and leaving whatever remains to the row's own string getter.
 */
#include "core/repositories/operations/saga_text.h"

#include <cstdint>
#include <variant>

#include "core/data/db_row.h"

namespace tallyvane::repositories {

std::string SagaText(const data::DbRow& row, int ordinal) {
    if (row.IsDBNull(ordinal)) return {};
    const data::DbValue value = row.GetValue(ordinal);
    if (const auto* v = std::get_if<std::int16_t>(&value)) return std::to_string(*v);
    if (const auto* v = std::get_if<std::int32_t>(&value)) return std::to_string(*v);
    if (const auto* v = std::get_if<std::int64_t>(&value)) return std::to_string(*v);
    if (const auto* v = std::get_if<common::Decimal>(&value)) return v->ToString();
    return row.GetString(ordinal);
}

}  // namespace tallyvane::repositories
