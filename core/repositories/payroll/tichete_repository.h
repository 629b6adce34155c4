#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string_view>
#include <vector>

#include "core/repositories/payroll/tichete_line.h"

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

//! The vouchers and benefits in kind Saga records per employee and month
//! (TICHETE): meal, holiday, culture, gift and crèche vouchers, benefits in
//! kind, household-services vouchers and the food allowance. The payslips
//! read it. Stateless; connection and query failures propagate.
class TicheteRepository {
public:
    //! The provider must outlive the repository.
    explicit TicheteRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! The month's lines merged per employee, kind and unit value (10 and
    //! 10.00 are one value), lines of total 0 left out; by employee code
    //! (ignoring case, a missing code first), then the kinds in their display
    //! order, then kind, then unit value. Throws the out-of-range argument
    //! error of "year" or "month" before any read.
    std::vector<TicheteLine> Get(const models::FirmInfo& firm, std::int32_t year, std::int32_t month,
                                 std::stop_token stop, connection::FirmConnectionScope* scope = nullptr) const;

    //! The place of a kind in the payslip's order: meal, holiday, culture,
    //! gift and crèche vouchers, benefits in kind, household services, food
    //! allowance (0 to 7, ignoring case and blanks around); 8 for any other.
    static std::int32_t DisplayRank(const std::optional<std::string_view>& kind);

    static TicheteLine MapRow(const data::DbRow& row);
    //! Merges, drops the lines of 0 and sorts, as Get returns them.
    static std::vector<TicheteLine> Lines(std::vector<TicheteLine> rows);

    static const char* const kSql;

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
