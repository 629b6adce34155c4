#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "core/common/decimal.h"
#include "core/data/db_value.h"

namespace tallyvane::data {

namespace detail {
struct ResultLayout;
}

//! The row a query's map function reads: valid only during that call.
//! Columns are read by ordinal (0-based). Typed getters throw
//! InvalidCastException for a database null or a column of another kind;
//! GetValue gives any column as the value it holds.
class DbRow {
public:
    DbRow(const detail::ResultLayout& layout, const unsigned char* buffer) noexcept
        : layout_(&layout), buffer_(buffer) {}

    int FieldCount() const noexcept;
    //! The column's name as the statement gives it (its alias).
    std::string GetName(int ordinal) const;
    bool IsDBNull(int ordinal) const;

    //! The column as stored: integers by width, NUMERIC/DECIMAL as Decimal,
    //! text as UTF-8, text blobs as text and other blobs as bytes, null as std::monostate.
    DbValue GetValue(int ordinal) const;

    //! Text columns (CHAR keeps its padding) and text blobs.
    std::string GetString(int ordinal) const;
    bool GetBoolean(int ordinal) const;
    //! Integer columns of scale 0, narrowed with an overflow check.
    std::int16_t GetInt16(int ordinal) const;
    std::int32_t GetInt32(int ordinal) const;
    std::int64_t GetInt64(int ordinal) const;
    //! NUMERIC/DECIMAL and integer columns, exactly.
    common::Decimal GetDecimal(int ordinal) const;
    //! Floating-point columns, and exact numbers converted.
    double GetDouble(int ordinal) const;
    //! DATE and TIMESTAMP columns (a timestamp gives its date).
    std::chrono::year_month_day GetDate(int ordinal) const;
    //! TIMESTAMP and DATE columns (a date gives its midnight).
    DbDateTime GetDateTime(int ordinal) const;

private:
    const detail::ResultLayout* layout_;
    const unsigned char* buffer_;
};

}  // namespace tallyvane::data
