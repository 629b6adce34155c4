#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/stock/raport_gestiune_columns.h"

namespace tallyvane::output {
class PdfDocument;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
struct GestiuneLedger;
struct GestiuneRow;
struct RaportGestiuneResult;
class GestiuneRepository;
class GestiuneZilnicRepository;
class NirRepository;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportHeading;

class ReportFileWriter;

//! The stock report ("Raport de gestiune") of a double-entry firm for one
//! period, in the layout the run's options choose: the summary of every
//! goods account with its warehouse, value before, into, out of and after
//! the period and the period's postings account by account with a running
//! value; or the daily ledger of each warehouse in the manner of Saga's own
//! stock report (RaportGestiuneZilnic). Both write under one file stem.
//! Nothing is declined: a firm without warehouses still gets its files.
//! Shared by every firm and thread of a run; it keeps no state between calls.
class RaportGestiuneGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "gestiune";
    static constexpr std::string_view kLabel = "Raport de gestiune";
    static constexpr std::string_view kTitle = "Raport de gestiune";
    static constexpr std::string_view kFileStem = "RaportGestiune";
    static constexpr std::string_view kNoLines =
        "Nicio gestiune cu cont de stoc (glob_371) definită pentru această firmă.";
    static constexpr std::string_view kDetailHeading = "Detaliu documente (fișa gestiunii)";
    static constexpr std::string_view kSummarySheet = "Gestiuni";
    static constexpr std::string_view kDetailSheet = "Documente";

    //! The four sums of the summary, each account counted once.
    struct Sums {
        common::Decimal sold_initial;
        common::Decimal intrari;
        common::Decimal iesiri;
        common::Decimal sold_final;
    };

    //! The repositories and the writer must outlive the generator; no logger:
    //! the program's own for this type.
    RaportGestiuneGenerator(repositories::GestiuneRepository& gestiune, repositories::GestiuneZilnicRepository& zilnic,
                            repositories::NirRepository& warehouses, const ReportFileWriter& writer,
                            common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! The sums over the lines; a second line of an account already counted is skipped.
    static Sums Totals(std::span<const repositories::GestiuneRow> lines);
    //! The heading of an account's block in the detail: "Gestiune <code> <name> (cont <account>)",
    //! with the doubled spaces an empty code or name leaves closed up.
    static std::string AccountHeading(const repositories::GestiuneRow& line);

    //! Portrait A4: the title band, then the summary table with its total and,
    //! when anything moved, the documents account by account; for a firm
    //! without lines only the sentence.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         const repositories::RaportGestiuneResult& result);
    //! Sheet "Gestiuni" always, sheet "Documente" when anything moved.
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          const repositories::RaportGestiuneResult& result);
    //! The summary of each daily ledger, in ledger order.
    static std::vector<GestiuneLedgerSummary> Summaries(std::span<const repositories::GestiuneLedger> ledgers);

private:
    ReportResult GenerateSinteza(const ReportRequest& request, const std::string& output_folder, std::stop_token stop);
    ReportResult GenerateZilnic(const ReportRequest& request, const std::string& output_folder, std::stop_token stop);

    repositories::GestiuneRepository& gestiune_;
    repositories::GestiuneZilnicRepository& zilnic_;
    repositories::NirRepository& warehouses_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
