#pragma once

#include <string>
#include <string_view>

#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"

namespace tallyvane::repositories {
class CashBankRegisterRepository;
class ChartOfAccountsRepository;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

class ReportFileWriter;

//! The bank register ("Registru de bancă"): one register per bank account
//! (5121, 5124 and their analytics), without signature lines.
class BankRegisterGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "rbanca";
    static constexpr std::string_view kLabel = "Registru de bancă";
    static constexpr std::string_view kTitle = "Registrul de banca";
    static constexpr std::string_view kFileStem = "RegistruBanca";

    //! The services must outlive the generator; no logger: the program's own for this type.
    BankRegisterGenerator(repositories::ChartOfAccountsRepository& chart,
                          repositories::CashBankRegisterRepository& registers, const ReportFileWriter& writer,
                          common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

private:
    repositories::ChartOfAccountsRepository& chart_;
    repositories::CashBankRegisterRepository& registers_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
