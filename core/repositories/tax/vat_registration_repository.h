#pragma once

#include <chrono>
#include <cstdint>
#include <stop_token>

#include "core/common/log.h"
#include "core/repositories/tax/vat_registration.h"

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

//! How a firm was registered for VAT on a day, as Saga's own function GETTVA
//! answers. Stateless: one repository serves every firm, concurrently, and
//! asks the database anew each time.
class VatRegistrationRepository {
public:
    //! The provider must outlive the repository; no logger logs as
    //! "Tallyvane.Repositories.VatRegistrationRepository".
    explicit VatRegistrationRepository(connection::IConnectionProvider& provider, common::Logger logger = nullptr);

    //! The registration on `date`. What cannot be read (no connection, a
    //! database without GETTVA, an answer that is no number) is Unknown, which
    //! counts as a VAT payer, and a warning names the firm and the failure, so
    //! that an Unknown standing for a failure is told from Saga's own. Only a
    //! cancellation propagates.
    VatRegistration Get(const models::FirmInfo& firm, std::chrono::year_month_day date, std::stop_token stop,
                        connection::FirmConnectionScope* scope = nullptr) const;

    //! One answer of GETTVA: a database null is Unknown, anything else its
    //! code read as a whole number and mapped.
    static VatRegistration ReadAnswer(const data::DbRow& row);
    //! Saga's code: 1 Lunar, 2 Trimestrial, 3 Neplatitor, any other Unknown.
    static VatRegistration Map(std::int32_t code);
    //! Every registration but Neplatitor: a firm whose registration is
    //! unknown is taken for a payer.
    static bool IsVatPayer(VatRegistration registration);

    static constexpr const char* kSql = "SELECT GETTVA(@la_data) FROM rdb$database";

private:
    connection::IConnectionProvider& provider_;
    common::Logger logger_;
};

}  // namespace tallyvane::repositories
