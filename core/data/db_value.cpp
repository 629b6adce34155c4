/*
 * Names the type a DbValue holds, using the variant's index in a table that must follow the
 * variant's order.
 */
#include "core/data/db_value.h"

namespace tallyvane::data {

const char* TypeName(const DbValue& value) noexcept {
    static constexpr const char* kNames[] = {"DBNull",  "Boolean", "Int16", "Int32",    "Int64",    "Single", "Double",
                                             "Decimal", "String",  "Date",  "DateTime", "TimeSpan", "Byte[]"};
    // Catches a missing name, but not two swapped ones.
    static_assert(std::size(kNames) == std::variant_size_v<DbValue>);
    return kNames[value.index()];
}

}  // namespace tallyvane::data
