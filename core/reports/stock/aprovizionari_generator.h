#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/framework/report_columns.h"

namespace tallyvane::output {
class PdfDocument;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
struct AprovizionareRow;
class AprovizionariRepository;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportHeading;

class ReportFileWriter;

//! The supplies listing ("aprov"): every purchased line of the period's
//! goods receipts, in lei and in a foreign currency, article by article
//! under its warehouse, then the purchases that do not go into stock
//! (services, expenses, fixed assets) in a section of their own. It totals
//! only the value without VAT: it is not the purchase journal. A period
//! without receipts still gets its files, with empty tables and zero totals.
//! Shared by every firm and thread of a run; it keeps no state between calls.
class AprovizionariGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "aprov";
    static constexpr std::string_view kLabel = "Situație aprovizionări (pe articole)";
    static constexpr std::string_view kDescription =
        "Fiecare linie cumpărată, pe articol și pe gestiune. Nu este jurnalul de cumpărări: nu are coloane de TVA, "
        "iar ce nu intră în stoc stă într-o secțiune separată.";
    static constexpr std::string_view kTitle = "Situația aprovizionărilor";
    static constexpr std::string_view kFileStem = "SituatieAprovizionari";
    static constexpr std::string_view kSheetName = "Aprovizionari";
    static constexpr std::string_view kOtherPurchases = "Alte cumpărări (servicii, cheltuieli, imobilizări)";
    static constexpr std::string_view kOtherSubtotal = "Total alte cumpărări:";
    static constexpr std::string_view kStockSubtotal = "Total aprovizionări:";

    //! The repository and the writer must outlive the generator; no logger:
    //! the program's own for this type.
    AprovizionariGenerator(repositories::AprovizionariRepository& purchases, const ReportFileWriter& writer,
                           common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! The fifteen file columns (CSV, JSON) and the workbook's fourteen.
    static const ReportColumns<repositories::AprovizionareRow>& Columns();
    //! The PDF's thirteen: no warehouse and no line note of their own.
    static const ReportColumns<repositories::AprovizionareRow>& PdfColumns();

    //! A stock purchase: a line without an account, or on an inventory
    //! account (its trimmed code starts with "3").
    static bool EsteAprovizionare(const repositories::AprovizionareRow& row);
    //! The stock purchases and the others, each in the rows' order.
    static std::pair<std::vector<const repositories::AprovizionareRow*>,
                     std::vector<const repositories::AprovizionareRow*>>
    Partition(std::span<const repositories::AprovizionareRow> rows);

    //! Landscape A4: the title band and the one table.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         std::span<const repositories::AprovizionareRow> rows);
    //! Sheet "Aprovizionari", landscape A4.
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          std::span<const repositories::AprovizionareRow> rows);

private:
    repositories::AprovizionariRepository& purchases_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
