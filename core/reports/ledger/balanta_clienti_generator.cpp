/*
 * Sets up the shared partner-balance report for the client side: the constructor hands the base
 * class its settings, and the descriptor adds the kinds of firm and the aliases.
 */
#include "core/reports/ledger/balanta_clienti_generator.h"

namespace tallyvane::reports {

// Key and label come from the same constants that Descriptor() copies, so the two cannot drift
// apart.
BalantaClientiGenerator::BalantaClientiGenerator(const repositories::PartnerBalanceRepository& repository,
                                                 const ReportFileWriter& writer, common::Logger logger)
    : PartnerBalanceGenerator({.key = kKey,
                               .label = kLabel,
                               .file_stem = kFileStem,
                               .log_source = "Tallyvane.Reports.BalantaClientiGenerator",
                               .side = repositories::PartnerSide::Client},
                              repository, writer, std::move(logger)) {}

// Built once, on the first call, even if threads race to it; all instances then share it, so it
// must hold nothing specific to one generator.
const ReportDescriptor& BalantaClientiGenerator::Descriptor() const {
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::Both,
        // A single-entry firm's balance is rebuilt from its documents.
        .reads_ledger_register = models::FirmKinds::ContabilitateFinanciara,
        .aliases = {"clienți", "creanțe", "411"},
    };
    return descriptor;
}

}  // namespace tallyvane::reports
