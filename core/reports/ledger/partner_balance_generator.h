#pragma once

#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/repositories/ledger/partida_simpla_balance.h"
#include "core/repositories/ledger/partner_balance_row.h"
#include "core/repositories/ledger/partner_side.h"

namespace tallyvane::output {
class PdfDocument;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
class PartnerBalanceRepository;
}

namespace tallyvane::reports {

struct ReportHeading;

class ReportFileWriter;

//! What the client and the supplier balance share: per partner, the unpaid
//! balance at the start of the period, what was charged and settled within
//! it and the unpaid balance at its end, for firms kept in double entry
//! (from the ledger's partner accounts) and in single entry (rebuilt from
//! documents and postings, with the log lines that say what stayed
//! unplaced). Partners print in Romanian alphabetical order. No signatures,
//! no account filter, never declined. Shared by every firm and thread of a
//! run; it keeps no state between calls.
class PartnerBalanceGenerator : public IReportGenerator {
public:
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! A single-entry firm's rows, after logging a blank main account, the
    //! analytic accounts several partner records share and every settlement
    //! that reached no partner.
    static std::vector<repositories::PartnerBalanceRow> PartidaSimplaRows(
        const repositories::PartnerBalanceRepository& repository, const common::Logger& logger, std::string_view key,
        repositories::PartnerSide side, const ReportRequest& request, std::stop_token stop);
    //! By name, or by code where there is no name, in the Romanian order with
    //! letter case significant; equal keys keep their order.
    static void Sort(std::vector<repositories::PartnerBalanceRow>& rows);
    //! "4111.00023: 00017, 00023; 4111.00040: 00041, 00042".
    static std::string DescribeShared(std::span<const repositories::SharedAnalytic> shared);

    //! Portrait A4: title band, the eight columns with zebra rows and the total.
    //! The body rows are made while the document is drawn: `rows` must outlive the drawing.
    static void BuildPdf(output::PdfDocument& document, std::string_view title, repositories::PartnerSide side,
                         const ReportHeading& heading, std::span<const repositories::PartnerBalanceRow> rows);
    //! The sheet "Parteneri": header band, the eight columns, the total.
    static void BuildXlsx(output::XlsxWorkbook& workbook, std::string_view title, repositories::PartnerSide side,
                          const ReportHeading& heading, std::span<const repositories::PartnerBalanceRow> rows);

    static constexpr std::string_view kSheetName = "Parteneri";

protected:
    //! The fixed texts and side of one balance.
    struct Texts {
        std::string_view key;
        std::string_view label;  //!< also the PDF and workbook title
        std::string_view file_stem;
        std::string_view log_source;  //!< the logger's name, the generator's type
        repositories::PartnerSide side;
    };

    //! Every referenced service must outlive the generator.
    PartnerBalanceGenerator(Texts texts, const repositories::PartnerBalanceRepository& repository,
                            const ReportFileWriter& writer, common::Logger logger);

private:
    Texts texts_;
    const repositories::PartnerBalanceRepository& repository_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
