/*
 * Asks the firm's database for its VAT registration on one day and turns the numeric answer into a
 * VatRegistration. Get runs the query on a leased connection, ReadAnswer handles the null and Map
 * the code. A failure on that path ends as Unknown with a log entry, while a cancellation is
 * thrown on to the caller.
 */
#include "core/repositories/tax/vat_registration_repository.h"

#include <spdlog/spdlog.h>

#include "core/common/operation_canceled.h"
#include "core/connection/firm_connection_lease.h"
#include "core/connection/firm_connection_scope.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/models/firm_info.h"

namespace tallyvane::repositories {

VatRegistrationRepository::VatRegistrationRepository(connection::IConnectionProvider& provider, common::Logger logger)
    : provider_(provider),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Repositories.VatRegistrationRepository")) {}

VatRegistration VatRegistrationRepository::Get(const models::FirmInfo& firm, std::chrono::year_month_day date,
                                               std::stop_token stop, connection::FirmConnectionScope* scope) const {
    try {
        // Acquired inside the try, so a firm that cannot be opened is Unknown too; the lease lives
        // until the answer is read.
        const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
        const auto answers =
            data::DbReader::Query(lease.Connection(), kSql, &ReadAnswer, {{"la_data", data::Midnight(date)}}, stop);
        return answers.empty() ? VatRegistration::Unknown : answers.front();
    } catch (const common::OperationCanceled&) {
        throw;
    } catch (const std::exception& failure) {
        // A stop may surface as some other error, which must not be logged as an unknown
        // registration.
        if (stop.stop_requested()) throw common::OperationCanceled();
        // Asked day after day, a database without GETTVA would say the same
        // each time: the firm's run is warned once, the rest goes to the debug log.
        const bool first = scope == nullptr || scope->Notes().FirstTime("VatRegistration");
        // Six failing days under scopes sharing their notes give one warning and five debug lines;
        // without a scope every failure warns.
        logger_->log(first ? spdlog::level::warn : spdlog::level::debug,
                     "VAT registration of {Firm} ({Code}) unknown, taken for a VAT payer: {Error}",
                     fmt::arg("Firm", firm.name), fmt::arg("Code", firm.code),
                     fmt::arg("Error", common::DescribeException(failure)));
        return VatRegistration::Unknown;
    }
}

VatRegistration VatRegistrationRepository::ReadAnswer(const data::DbRow& row) {
    return row.IsDBNull(0) ? VatRegistration::Unknown : Map(data::DbReaderExtensions::GetInt32Loose(row, 0));
}

VatRegistration VatRegistrationRepository::Map(std::int32_t code) {
    switch (code) {
        case 1: return VatRegistration::Lunar;
        case 2: return VatRegistration::Trimestrial;
        case 3: return VatRegistration::Neplatitor;
        // Codes such as 0, 4 or -1 end here, and IsVatPayer then counts the firm as a payer.
        default: return VatRegistration::Unknown;
    }
}

bool VatRegistrationRepository::IsVatPayer(VatRegistration registration) {
    return registration != VatRegistration::Neplatitor;
}

}  // namespace tallyvane::repositories
