#pragma once

// The members of the VAT journals' rows as the fields of a spool record:
// one list of a row's members, walked by a FieldWriter to make the record
// and by a FieldReader, in the same order, to make the row again.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/decimal.h"
#include "core/common/record_codec.h"

namespace tallyvane::repositories::vat_journal {

//! Writes each member it is handed as the next field of one record.
class FieldWriter {
public:
    void operator()(const std::optional<std::string>& text) { record_.Text(text); }
    void operator()(std::int32_t number) { record_.Int(number); }
    void operator()(std::int64_t number) { record_.Int(number); }
    void operator()(bool flag) { record_.Int(flag ? 1 : 0); }
    void operator()(const common::Decimal& amount) { record_.Amount(amount); }
    //! A day, as the days since 1970.
    void operator()(std::chrono::year_month_day day) {
        record_.Int(std::chrono::sys_days(day).time_since_epoch().count());
    }
    //! A day that may be missing: a flag, then the day when there is one.
    void operator()(const std::optional<std::chrono::year_month_day>& day) {
        (*this)(day.has_value());
        if (day) (*this)(*day);
    }

    const std::string& Record() const noexcept { return record_.Record(); }

private:
    common::RecordWriter record_;
};

//! Reads the fields of one record into the members it is handed, in the
//! order a FieldWriter wrote them.
class FieldReader {
public:
    explicit FieldReader(std::string_view record) : fields_(record) {}

    void operator()(std::optional<std::string>& text) { text = fields_.Text(); }
    void operator()(std::int32_t& number) { number = static_cast<std::int32_t>(fields_.Int()); }
    void operator()(std::int64_t& number) { number = fields_.Int(); }
    void operator()(bool& flag) { flag = fields_.Int() != 0; }
    void operator()(common::Decimal& amount) { amount = fields_.Amount(); }
    void operator()(std::chrono::year_month_day& day) {
        day = std::chrono::year_month_day(std::chrono::sys_days(std::chrono::days(fields_.Int())));
    }
    void operator()(std::optional<std::chrono::year_month_day>& day) {
        bool present = false;
        (*this)(present);
        day.reset();
        if (present) (*this)(day.emplace());
    }

private:
    common::RecordReader fields_;
};

//! The record of `row`, whose members `each` hands to its visitor in order.
template <class Row, class Each>
std::string EncodeFields(const Row& row, Each each) {
    FieldWriter writer;
    each(row, writer);
    return writer.Record();
}

//! The row a record of EncodeFields holds.
template <class Row, class Each>
Row DecodeFields(std::string_view record, Each each) {
    FieldReader reader(record);
    Row row;
    each(row, reader);
    return row;
}

}  // namespace tallyvane::repositories::vat_journal
