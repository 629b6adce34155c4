#pragma once

#include "core/reports/ledger/partner_balance_generator.h"

namespace tallyvane::reports {

//! The supplier balance ("Balanța furnizori"): what the firm owed each
//! supplier, was invoiced and paid, and still owes.
class BalantaFurnizoriGenerator : public PartnerBalanceGenerator {
public:
    static constexpr std::string_view kKey = "bf";
    static constexpr std::string_view kLabel = "Balanța furnizori";
    static constexpr std::string_view kFileStem = "BalantaFurnizori";

    //! Both must outlive the generator; no logger: the program's own for the report.
    BalantaFurnizoriGenerator(const repositories::PartnerBalanceRepository& repository, const ReportFileWriter& writer,
                              common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
};

}  // namespace tallyvane::reports
