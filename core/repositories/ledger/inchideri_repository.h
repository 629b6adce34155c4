#pragma once

#include <chrono>
#include <optional>
#include <stop_token>

namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::connection {
class FirmConnectionScope;
class IConnectionProvider;
}  // namespace tallyvane::connection
namespace tallyvane::data {
class DbRow;
}

namespace tallyvane::repositories {

//! Up to which day a firm's fixed-asset module is closed: Saga's month
//! closings (INCHIDERI) mark with INCH_MF the months whose fixed-asset
//! closing (depreciation) ran; the answer is the last day of the latest
//! such month. Stateless: one repository serves every firm, concurrently.
//! Connection and query failures (a database without the table or the
//! column) propagate; the fixed-asset register decides what they mean.
class InchideriRepository {
public:
    //! The provider must outlive the repository.
    explicit InchideriRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! The last day of the latest month with a fixed-asset closing; none
    //! when no month has one. Rows without a year, with a month outside 1 to
    //! 12 or without the flag are not closings.
    std::optional<std::chrono::year_month_day> GetFixedAssetsClose(
        const models::FirmInfo& firm, std::stop_token stop, connection::FirmConnectionScope* scope = nullptr) const;

    //! The last day of the record's month (year, month). A year outside 1 to
    //! 9999 throws std::out_of_range.
    static std::chrono::year_month_day MapMonth(const data::DbRow& row);

    static const char* const kSql;

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
