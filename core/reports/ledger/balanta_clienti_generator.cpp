#include "core/reports/ledger/balanta_clienti_generator.h"

namespace tallyvane::reports {

BalantaClientiGenerator::BalantaClientiGenerator(const repositories::PartnerBalanceRepository& repository,
                                                 const ReportFileWriter& writer, common::Logger logger)
    : PartnerBalanceGenerator({.key = kKey,
                               .label = kLabel,
                               .file_stem = kFileStem,
                               .log_source = "Tallyvane.Reports.BalantaClientiGenerator",
                               .side = repositories::PartnerSide::Client},
                              repository, writer, std::move(logger)) {}

}  // namespace tallyvane::reports
