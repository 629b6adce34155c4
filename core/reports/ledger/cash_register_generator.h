#pragma once

#include <string>
#include <string_view>

#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"

namespace tallyvane::repositories {
class CashBankRegisterRepository;
class ChartOfAccountsRepository;
class SignaturesRepository;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

class ReportFileWriter;

//! The cash register ("Registru de casă"): one register per cash account
//! (5311, 5314 and their analytics), signed with Saga's "CASA" signature lines.
class CashRegisterGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "rcasa";
    static constexpr std::string_view kLabel = "Registru de casă";
    static constexpr std::string_view kTitle = "Registrul de casa";
    static constexpr std::string_view kFileStem = "RegistruCasa";
    static constexpr std::string_view kSignatureCode = "CASA";

    //! The services must outlive the generator; no logger: the program's own for this type.
    CashRegisterGenerator(repositories::ChartOfAccountsRepository& chart,
                          repositories::CashBankRegisterRepository& registers,
                          repositories::SignaturesRepository& signatures, const ReportFileWriter& writer,
                          common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

private:
    repositories::ChartOfAccountsRepository& chart_;
    repositories::CashBankRegisterRepository& registers_;
    repositories::SignaturesRepository& signatures_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
