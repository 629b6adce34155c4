/*
 * Builds the cash register by describing it as data and leaving the reading, layout and writing to
 * the shared cash and bank register run. Generate gathers the descriptor, title, file stem,
 * account prefixes and column labels into one register description, adds a callback for the
 * signature lines, and passes both on with the injected services. The class changes no state of
 * its own between calls.
 */
#include "core/reports/ledger/cash_register_generator.h"

#include <array>
#include <utility>

#include "core/models/firm_info.h"
#include "core/models/report_signatures.h"
#include "core/reports/ledger/cash_bank_register_generator.h"
#include "core/repositories/firms/signatures_repository.h"

namespace tallyvane::reports {

namespace {

const std::array<std::string, 2> kPrefixes = {"5311", "5314"};

}  // namespace

CashRegisterGenerator::CashRegisterGenerator(repositories::ChartOfAccountsRepository& chart,
                                             repositories::CashBankRegisterRepository& registers,
                                             repositories::SignaturesRepository& signatures,
                                             const ReportFileWriter& writer, common::Logger logger)
    : chart_(chart),
      registers_(registers),
      signatures_(signatures),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.CashRegisterGenerator")) {}

const ReportDescriptor& CashRegisterGenerator::Descriptor() const {
    // Built on the first call and shared by later ones. C++ makes this initialization thread-safe,
    // and the returned reference stays valid until the program shuts down.
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::Both,
        .reads_ledger_register = models::FirmKinds::Both,
        .aliases = {"casă", "numerar", "cash"},
    };
    return descriptor;
}

ReportResult CashRegisterGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                             std::stop_token stop) {
    const CashBankRegisterGenerator::Register register_kind{.descriptor = Descriptor(),
                                                            .title = kTitle,
                                                            .stem = kFileStem,
                                                            .prefixes = kPrefixes,
                                                            .inflow_label = "Încasări",
                                                            .outflow_label = "Plăți"};
    // The lookup is wrapped in a callback, so it costs nothing until the shared run asks for it.
    // It captures by reference the request, the stop token and this generator, so it must not be
    // kept beyond this call.
    const auto signatures = [&]() -> std::optional<models::ReportSignatures> {
        return signatures_.Get(*request.firm, std::string(kSignatureCode), stop, request.scope.get());
    };
    return CashBankRegisterGenerator::Run({chart_, registers_, writer_, logger_}, register_kind, request, output_folder,
                                          stop, signatures);
}

}  // namespace tallyvane::reports
