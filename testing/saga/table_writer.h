#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::testing {

class FirebirdDatabase;

//! Inserts rows into one table through one prepared statement, reused for
//! every row, in the database's open transaction (FirebirdDatabase::Commit
//! ends it). Values are bound column by column, in the order the columns were
//! named, then Insert() writes the row:
//!
//!     TableWriter firme(db, "FIRME", {"COD", "NUME"});
//!     firme.Number(1).Text(name).Insert();
//!
//! Text is sent as UTF-8. A column in WIN1250 cannot hold every character, so
//! Text() first brings the value to what the column stores (FoldToWin1250) and
//! writes that back into the caller's string: the caller's data then says
//! exactly what the database holds. Columns in UTF8 keep the text as it is.
class TableWriter {
public:
    TableWriter(FirebirdDatabase& database, std::string_view table, std::vector<std::string> columns);
    TableWriter(TableWriter&&) noexcept;
    ~TableWriter();

    //! Binds a text to a CHAR or VARCHAR column, storing it as the column will.
    TableWriter& Text(std::string& value);
    //! The same; an absent value is bound as null.
    TableWriter& Text(std::optional<std::string>& value);
    //! Binds units × 10^scale to an integer or NUMERIC/DECIMAL column, exactly
    //! (Number(12345, -2) is 123.45); a value the column's scale cannot hold
    //! throws.
    TableWriter& Number(std::int64_t units, int scale = 0);
    //! The same; an absent value is bound as null.
    TableWriter& Number(std::optional<std::int64_t> units, int scale = 0);
    //! Binds a DATE column.
    TableWriter& Date(std::chrono::year_month_day value);
    //! Binds a TIMESTAMP column (to a ten-thousandth of a second, as it keeps them).
    TableWriter& Timestamp(std::chrono::local_time<std::chrono::microseconds> value);
    //! Binds null to any column.
    TableWriter& Null();

    //! Writes the row once every column is bound, and starts the next one.
    void Insert();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tallyvane::testing
