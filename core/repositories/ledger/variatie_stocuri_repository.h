#pragma once

#include <chrono>
#include <stop_token>

#include "core/common/log.h"
#include "core/repositories/ledger/variatie_stocuri.h"

namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::connection {
class FirmConnectionScope;
class IConnectionProvider;
}  // namespace tallyvane::connection

namespace tallyvane::repositories {

//! Reads a firm's stock variation (the 71x accounts) for a period and for
//! its year to date, in one statement. Postings against 121 (the closing of
//! the profit and loss) and 891 (the take-over of balances) are not activity
//! and never count. The figure only refines a profit, so a read that fails
//! for any reason but a cancellation gives zeros, with a warning naming the
//! firm and the failure. Stateless: one repository serves every firm.
class VariatieStocuriRepository {
public:
    //! The provider must outlive the repository; no logger: the program's own for this type.
    explicit VariatieStocuriRepository(connection::IConnectionProvider& provider, common::Logger logger = nullptr);

    //! Perioada over [from, to], Anual over [1 January of from's year, to]; both inclusive.
    VariatieStocuri Get(const models::FirmInfo& firm, std::chrono::year_month_day from, std::chrono::year_month_day to,
                        std::stop_token stop, connection::FirmConnectionScope* scope = nullptr) const;

    //! The statement (parameters @anCrt, @d1, @d2).
    static const char* Sql();

private:
    connection::IConnectionProvider& provider_;
    common::Logger logger_;
};

}  // namespace tallyvane::repositories
