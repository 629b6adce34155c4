#pragma once

#include "core/reports/ledger/partner_balance_generator.h"

namespace tallyvane::reports {

//! The client balance ("Balanța clienți"): what each client owed, was
//! invoiced and paid, and still owes.
class BalantaClientiGenerator : public PartnerBalanceGenerator {
public:
    static constexpr std::string_view kKey = "bcl";
    static constexpr std::string_view kLabel = "Balanța clienți";
    static constexpr std::string_view kFileStem = "BalantaClienti";

    //! Both must outlive the generator; no logger: the program's own for the report.
    BalantaClientiGenerator(const repositories::PartnerBalanceRepository& repository, const ReportFileWriter& writer,
                            common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
};

}  // namespace tallyvane::reports
