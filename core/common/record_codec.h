#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/decimal.h"

namespace tallyvane::common {

//! Builds one record of a RecordSpool field by field, in a fixed order the
//! reader repeats: whole numbers in their eight bytes, texts and amounts
//! with their length, a null text or amount as one byte. An amount keeps its
//! places ("5.00" comes back as "5.00"), so a row read back prints as the
//! row that was spooled.
class RecordWriter {
public:
    RecordWriter& Int(std::int64_t value);
    RecordWriter& Text(const std::optional<std::string>& text);
    RecordWriter& Amount(const Decimal& amount);
    RecordWriter& Amount(const std::optional<Decimal>& amount);

    const std::string& Record() const noexcept { return record_; }

private:
    void Size(std::uint32_t size);

    std::string record_;
};

//! Reads the fields of one record in the order they were written. A record
//! cut short is a fault of the spool: std::runtime_error.
class RecordReader {
public:
    explicit RecordReader(std::string_view record) : rest_(record) {}

    std::int64_t Int();
    std::optional<std::string> Text();
    Decimal Amount();
    std::optional<Decimal> OptionalAmount();

private:
    std::string_view Take(std::size_t size);

    std::string_view rest_;
};

}  // namespace tallyvane::common
