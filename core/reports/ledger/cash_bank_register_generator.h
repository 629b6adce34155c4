#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/common/log.h"
#include "core/models/account_descriptor.h"
#include "core/reports/framework/report_columns.h"
#include "core/reports/framework/report_descriptor.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/framework/report_result.h"
#include "core/repositories/ledger/cash_bank_row_list.h"

namespace tallyvane::models {
struct ReportSignatures;
}
namespace tallyvane::output {
class PdfDocument;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
struct ChartAccount;
class CashBankRegisterRepository;
class ChartOfAccountsRepository;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportHeading;

class ReportFileWriter;

//! The engine behind the cash and the bank register: for one firm and period
//! it finds the treasury accounts of the chart by code prefix and writes one
//! register per account (CSV, JSON, workbook and PDF as the run's formats
//! say), named after the account. Registers with nothing to show can be left
//! out on the user's request; the result then names them and the setting.
//! Stateless: its services are handed in on every call.
class CashBankRegisterGenerator {
public:
    //! What tells the cash register and the bank register apart.
    struct Register {
        const ReportDescriptor& descriptor;     //!< the cash or the bank register
        std::string_view title;                 //!< printed and in the payload, without diacritics
        std::string_view stem;                  //!< the file names' report token
        std::span<const std::string> prefixes;  //!< account codes that are registers
        std::string_view inflow_label;
        std::string_view outflow_label;
    };

    //! The services one run reads and writes through; all outlive the call.
    struct Services {
        repositories::ChartOfAccountsRepository& chart;
        repositories::CashBankRegisterRepository& registers;
        const ReportFileWriter& writer;
        const common::Logger& logger;
    };

    //! Reads the signature lines a register prints; none for a register without them.
    using SignatureSource = std::function<std::optional<models::ReportSignatures>()>;

    static constexpr std::string_view kOmissionSetting =
        "Bifa „Nu genera registrul pentru conturile fără nicio mișcare și fără sold inițial” este pusă "
        "(Setări › General › Registrul de casă / bancă).";
    static constexpr std::string_view kBlockedWarning =
        "‼ Cont blocat în Saga — verificați dacă acest cont ar mai trebui să primească înregistrări.";

    //! Every register of the firm and period. The signature lines are read
    //! first, inside the same failure handling as the registers: whatever goes
    //! wrong becomes a failed result that keeps the files already written and
    //! the lines counted so far; only a cancellation is thrown.
    static ReportResult Run(const Services& services, const Register& register_kind, const ReportRequest& request,
                            const std::filesystem::path& folder, std::stop_token stop,
                            const SignatureSource& signatures = {});

    //! The account is kept in a foreign currency: it has one in the chart, or
    //! a line carries a currency leg not in lei (a leg without code counts).
    static bool IsForeignCurrencyRegister(const repositories::ChartAccount& account,
                                          const repositories::CashBankRowList& rows);
    //! The chart's currency of the account; else the currency of the first
    //! line with a currency leg not in lei (which may itself be none); else none.
    static std::optional<std::string> ResolveRegisterCurrency(const repositories::ChartAccount& account,
                                                              const repositories::CashBankRowList& rows);
    //! "RON" or "LEI", trimmed, in any letter case.
    static bool IsReportingCurrency(const std::optional<std::string>& code);
    //! No line and an opening balance of exactly zero.
    static bool IsEmptyRegister(const repositories::CashBankRowList& rows, const common::Decimal& opening_balance);
    //! The Romanian note naming the registers left out (ten codes at most, then
    //! how many more); none when nothing was left out.
    static std::optional<std::string> ComposeOmissionNote(std::span<const std::string> left_out);
    //! The printed columns before the amounts: the day closers' and the total's label covers them.
    static constexpr std::size_t kLabelColumns = 5;

    //! A register's columns: the thirteen the files carry (the twelve members
    //! and the computed HasCurrencyLeg) and the eight the page prints, eleven
    //! with the currency columns of a foreign-currency register. The labels
    //! must outlive the declaration.
    static ReportColumns<repositories::CashBankRow> Columns(std::string_view inflow_label,
                                                            std::string_view outflow_label, bool foreign);

    //! "Cont_" + code + "_" + name, each part from Saga's chart made one safe
    //! file-name component (an absent name gives "Cont_<code>_").
    static std::string FileDetail(const repositories::ChartAccount& account);
    //! The account as the payload names it: the chart's code without its padding, name and type.
    static models::AccountDescriptor DescriptorOf(const repositories::ChartAccount& account);
    //! The register title + " — cont " + the trimmed code + " " + the name as stored.
    static std::string TitleText(std::string_view title, const repositories::ChartAccount& account);

    //! One register as a PDF section: portrait, or landscape with three
    //! currency columns for a foreign-currency register; lines grouped by day
    //! between a day opener and a day closer, then the total; the signatures
    //! when given (the cash register's).
    static void BuildPdf(output::PdfDocument& document, std::string_view title,
                         const repositories::ChartAccount& account, const common::Decimal& opening_balance,
                         std::string_view inflow_label, std::string_view outflow_label, const ReportHeading& heading,
                         const repositories::CashBankRowList& rows,
                         const std::optional<models::ReportSignatures>& signatures);
    //! The same register as the sheet "Registru".
    static void BuildXlsx(output::XlsxWorkbook& workbook, std::string_view title,
                          const repositories::ChartAccount& account, const common::Decimal& opening_balance,
                          std::string_view inflow_label, std::string_view outflow_label, const ReportHeading& heading,
                          const repositories::CashBankRowList& rows);
};

}  // namespace tallyvane::reports
