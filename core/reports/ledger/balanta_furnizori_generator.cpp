/*
 * Sets up the shared partner balance generator for suppliers: the constructor passes the base its
 * names and the supplier side, and Descriptor describes the report. Both take the key and label
 * from the same constants, so they cannot differ.
 */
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

const ReportDescriptor& BalantaFurnizoriGenerator::Descriptor() const {
    // Built on the first call and kept until the program ends, so the returned reference outlives
    // the generator.
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::Both,
        // A single-entry firm's balance is rebuilt from its documents.
        .reads_ledger_register = models::FirmKinds::ContabilitateFinanciara,
        .aliases = {"furnizori", "datorii", "401"},
    };
    return descriptor;
}

}  // namespace tallyvane::reports
