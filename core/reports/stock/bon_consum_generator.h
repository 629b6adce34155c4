#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/framework/report_columns.h"

namespace tallyvane::models {
struct ReportSignatures;
}
namespace tallyvane::output {
class PdfDocument;
class PdfSection;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
struct BonConsumRow;
class BonConsumRepository;
class SignaturesRepository;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportHeading;

class ReportFileWriter;

//! The consumption vouchers ("Bon de consum") of a firm for a period: each
//! voucher Saga holds as a printed form with its storekeeper and recipient,
//! then the consumptions posted straight in the ledger without a voucher, in
//! a section of their own. A period without consumption still gets its
//! files, saying so. Shared by every firm and thread of a run; it keeps no
//! state between calls.
class BonConsumGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "bonconsum";
    static constexpr std::string_view kLabel = "Bon de consum";
    static constexpr std::string_view kTitle = "Bonuri de consum";
    static constexpr std::string_view kFileStem = "BonDeConsum";
    static constexpr std::string_view kSheetName = "BonuriConsum";
    static constexpr std::string_view kSignatureCode = "BC";
    static constexpr std::string_view kEmptyPeriod =
        "Nu există consumuri înregistrate în Saga pentru perioada selectată — nici bonuri de consum, nici note "
        "contabile de consum. Bonurile se introduc la Stocuri → Bonuri de consum; consumul poate fi înregistrat și "
        "direct din ecranul de intrări.";
    static constexpr std::string_view kLedgerHeading = "Consumuri înregistrate direct în contabilitate";
    static constexpr std::string_view kLedgerExplanation =
        "Note contabile de consum fără bon de consum în Saga — consumul înregistrat direct din ecranul de intrări "
        "sau printr-o notă manuală. Nu sunt bonuri de consum (cod 14-3-4A) și nu pot fi tipărite ca atare: nota "
        "contabilă nu conține articol, cantitate sau preț unitar. Notele care au deja un bon de consum nu apar aici, "
        "ca să nu fie numărate de două ori. Descărcarea de gestiune (607) nu este inclusă.";
    //! Where a signatory's name is missing: a line to sign on.
    static constexpr std::string_view kDots = "............................................";

    //! One voucher: its lines in the order read.
    using Voucher = std::vector<const repositories::BonConsumRow*>;

    //! The repositories and the writer must outlive the generator; no logger:
    //! the program's own for this type.
    BonConsumGenerator(repositories::BonConsumRepository& consumption, repositories::SignaturesRepository& signatures,
                       const ReportFileWriter& writer, common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! The rows' fourteen file columns (CSV, JSON) and the workbook's table.
    static const ReportColumns<repositories::BonConsumRow>& Columns();
    //! The vouchers of the rows: the ledger postings skipped, the lines
    //! gathered by voucher, vouchers in the order of their first line.
    static std::vector<Voucher> Group(std::span<const repositories::BonConsumRow> rows);
    //! The voucher's storekeeper, else the first signature line; its
    //! recipient, else the second; a line to sign on when both are blank.
    static std::string KeeperOf(const repositories::BonConsumRow& line, const models::ReportSignatures& signatures);
    static std::string RecipientOf(const repositories::BonConsumRow& line, const models::ReportSignatures& signatures);

    //! Portrait A4: a form per voucher, each on its own page, then the ledger
    //! section (on a new page after a voucher); the title band and the
    //! sentence when there is nothing.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         std::span<const repositories::BonConsumRow> rows, const models::ReportSignatures& signatures);
    //! Sheet "BonuriConsum": every voucher's lines with its total row, then the postings with theirs.
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          std::span<const repositories::BonConsumRow> rows);

private:
    repositories::BonConsumRepository& consumption_;
    repositories::SignaturesRepository& signatures_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
