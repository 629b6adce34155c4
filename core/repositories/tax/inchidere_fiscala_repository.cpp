#include "core/repositories/tax/inchidere_fiscala_repository.h"

#include "core/common/text.h"
#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/data/db_row.h"
#include "core/repositories/tax/tax_regime_reader.h"

namespace tallyvane::repositories {

using data::DbReaderExtensions;

FiscalRegister InchidereFiscalaRepository::Get(const models::FirmInfo& firm, std::chrono::year_month_day as_of,
                                               std::stop_token stop, connection::FirmConnectionScope* scope) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    auto& connection = lease.Connection();
    const auto counts = data::DbReader::Query(
        connection, kProbeSql, [](const data::DbRow& row) { return DbReaderExtensions::GetInt32Loose(row, 0); }, {},
        stop);
    if (!counts.empty() && counts.front() == 0)
        return FiscalRegister::Unavailable(FiscalRegisterAvailability::NoFiscalClosingTable);
    if (TaxRegimeReader::Read(connection, stop) == TaxRegime::Micro)
        return FiscalRegister::Unavailable(FiscalRegisterAvailability::MicroEnterprise);

    struct Closing {
        std::int32_t year;
        std::int32_t month;
    };
    const auto closings = data::DbReader::Query(
        connection, kClosingSql,
        [](const data::DbRow& row) {
            return Closing{DbReaderExtensions::GetInt32Loose(row, 0), DbReaderExtensions::GetInt32Loose(row, 1)};
        },
        {{"an", static_cast<std::int32_t>(static_cast<int>(as_of.year()))},
         {"luna", static_cast<std::int32_t>(static_cast<unsigned>(as_of.month()))}},
        stop);
    if (closings.empty()) return FiscalRegister::Unavailable(FiscalRegisterAvailability::NoClosing);
    const Closing closing = closings.front();
    const data::DbParameters parameters{{"an", closing.year}, {"luna", closing.month}};
    auto rows = data::DbReader::Query(connection, kLinesSql, &MapRow, parameters, stop);
    const auto footers = data::DbReader::Query(connection, kFooterSql, &MapFooter, parameters, stop);
    return {FiscalRegisterAvailability::Available, closing.year, closing.month,
            std::make_shared<const std::vector<RegistruFiscalRow>>(std::move(rows)),
            footers.empty() ? RegistruFiscalFooter::Empty() : footers.front()};
}

RegistruFiscalRow InchidereFiscalaRepository::MapRow(const data::DbRow& row) {
    auto name = DbReaderExtensions::GetStringStrippedOrNull(row, 1);
    return {common::Trim(DbReaderExtensions::GetStringTrimmed(row, 0)), std::move(name),
            DbReaderExtensions::GetDecimalLoose(row, 2), DbReaderExtensions::GetDecimalLoose(row, 3),
            DbReaderExtensions::GetDecimalLoose(row, 4)};
}

RegistruFiscalFooter InchidereFiscalaRepository::MapFooter(const data::DbRow& row) {
    return {DbReaderExtensions::GetDecimalLoose(row, 0), DbReaderExtensions::GetDecimalLoose(row, 1),
            DbReaderExtensions::GetDecimalLoose(row, 2), DbReaderExtensions::GetDecimalLoose(row, 3)};
}

}  // namespace tallyvane::repositories
