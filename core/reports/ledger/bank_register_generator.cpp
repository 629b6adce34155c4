/*
 * Produces the bank register by describing it to the generator shared with the cash register and
 * handing the whole run over. What is specific to banks is the descriptor, the account prefixes,
 * the title, the file stem and the two amount labels; the repositories and the writer are only
 * held by reference and passed on.
 */
#include "core/reports/ledger/bank_register_generator.h"

#include <array>
#include <utility>

#include "core/reports/ledger/cash_bank_register_generator.h"

namespace tallyvane::reports {

namespace {

const std::array<std::string, 2> kPrefixes = {"5121", "5124"};

}  // namespace

// A null logger is replaced here, once, so the later run can pass logger_ on without testing it.
BankRegisterGenerator::BankRegisterGenerator(repositories::ChartOfAccountsRepository& chart,
                                             repositories::CashBankRegisterRepository& registers,
                                             const ReportFileWriter& writer, common::Logger logger)
    : chart_(chart),
      registers_(registers),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.BankRegisterGenerator")) {}

const ReportDescriptor& BankRegisterGenerator::Descriptor() const {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid after the generator is gone.
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::Both,
        .reads_ledger_register = models::FirmKinds::Both,
        .aliases = {"bancă", "extras cont", "bank"},
    };
    return descriptor;
}

ReportResult BankRegisterGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                             std::stop_token stop) {
    const CashBankRegisterGenerator::Register register_kind{.descriptor = Descriptor(),
                                                            .title = kTitle,
                                                            .stem = kFileStem,
                                                            .prefixes = kPrefixes,
                                                            .inflow_label = "Intrări",
                                                            .outflow_label = "Ieșiri"};
    // The stop token goes along with the request, so cancelling is left to the shared run.
    return CashBankRegisterGenerator::Run({chart_, registers_, writer_, logger_}, register_kind, request, output_folder,
                                          stop);
}

}  // namespace tallyvane::reports
