#include "core/reports/ledger/balanta_furnizori_generator.h"

namespace tallyvane::reports {

BalantaFurnizoriGenerator::BalantaFurnizoriGenerator(const repositories::PartnerBalanceRepository& repository,
                                                     const ReportFileWriter& writer, common::Logger logger)
    : PartnerBalanceGenerator({.key = kKey,
                               .label = kLabel,
                               .file_stem = kFileStem,
                               .log_source = "Tallyvane.Reports.BalantaFurnizoriGenerator",
                               .side = repositories::PartnerSide::Supplier},
                              repository, writer, std::move(logger)) {}

}  // namespace tallyvane::reports
