/*
 * Reads a firm's e-mail suggestion from its own database and turns read failures into no answer,
 * while a cancellation still reaches the caller.
 */
#include "core/email/societ_email_repository.h"

#include <spdlog/spdlog.h>

#include "core/common/operation_canceled.h"
#include "core/connection/i_connection_provider.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/models/firm_info.h"

namespace tallyvane::email {

SocietEmailRepository::SocietEmailRepository(connection::IConnectionProvider& provider, common::Logger logger)
    : provider_(provider), logger_(logger ? std::move(logger) : common::NullLogger()) {}

std::optional<std::string> SocietEmailRepository::Get(const models::FirmInfo& firm, std::stop_token stop) const {
    try {
        connection::FbConnection connection = provider_.OpenFirm(firm, stop);
        const auto values = data::DbReader::Query(
            connection, kQuery,
            [](const data::DbRow& row) { return data::DbReaderExtensions::GetStringStrippedOrNull(row, 0); }, {}, stop);
        // Rows come in whatever order the database returns them, as the query has no ORDER BY;
        // null rows and those left empty by stripping are skipped.
        for (const auto& value : values) {
            if (value && !value->empty()) return value;
        }
        return std::nullopt;
    } catch (const common::OperationCanceled&) {
        throw;
    } catch (const std::exception& failure) {
        // A stop can surface as some other error; checking the token reports it as a cancellation
        // instead of a firm without an address.
        if (stop.stop_requested()) throw common::OperationCanceled();
        logger_->debug("SOCIET.EMAIL not readable for firm {Code}; no suggestion offered. {Error}",
                       fmt::arg("Code", firm.code), fmt::arg("Error", common::DescribeException(failure)));
        return std::nullopt;
    }
}

}  // namespace tallyvane::email
