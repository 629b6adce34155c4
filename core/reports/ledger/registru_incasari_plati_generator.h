#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/common/log.h"
#include "core/models/firm_descriptor.h"
#include "core/models/period_from_to.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/framework/product_decline.h"
#include "core/reports/framework/report_columns.h"
#include "core/repositories/ledger/registru_incasari_plati_row.h"

namespace tallyvane::common {
class JsonWriter;
}
namespace tallyvane::output {
class PdfDocument;
class PdfTable;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
class RegistruIncasariPlatiRepository;
}

namespace tallyvane::reports {

struct ReportHeading;

class ReportFileWriter;

//! The receipts-and-payments register ("Registru-jurnal de încasări și
//! plăți") of a single-entry firm: the lines of Saga's own register procedure
//! grouped by month, with a total per month and a grand total. Double-entry
//! firms are refused with a note naming the form they keep instead; a
//! homeowners' association still gets the register, with a notice naming the
//! form prescribed for non-profit entities. Keeps no state between calls.
class RegistruIncasariPlatiGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "rip";
    static constexpr std::string_view kLabel = "Registru încasări și plăți";
    static constexpr std::string_view kTitle = "Registru-jurnal de încasări și plăți";
    static constexpr std::string_view kFileStem = "RegistruIncasariPlati";
    static constexpr std::string_view kDeclineNote =
        "Firmă în contabilitate financiară — registrul-jurnal de încasări și plăți este formularul contabilității "
        "în partidă simplă. Firmele care țin contabilitate în partidă dublă țin Registrul-jurnal, care este un "
        "formular diferit.";
    static constexpr std::string_view kNonProfitNotice =
        "Entitate fără scop patrimonial: OMFP 170/2015 o exclude prin art. 2 lit. b). Registrul prescris pentru "
        "aceste entități este «Registrul-jurnal» cod 14-1-1/A (OMFP 3103/2017, anexa nr. 2), cu cinci coloane. "
        "Formularul de mai jos este modelul 14-1-1/b.";

    //! The four sums of a set of lines.
    struct Totals {
        common::Decimal receipts_cash;
        common::Decimal receipts_bank;
        common::Decimal payments_cash;
        common::Decimal payments_bank;

        static Totals Of(std::span<const repositories::RegistruIncasariPlatiRow> rows);
        bool operator==(const Totals&) const = default;
    };

    //! One calendar month of the register.
    struct MonthBlock {
        int month = 0;  //!< 1 to 12
        std::vector<repositories::RegistruIncasariPlatiRow> rows;
        Totals totals;
    };

    //! The register's JSON payload: "firm", "period", "rows" (every file
    //! column of every line) and "formNotice" (the non-profit notice or null).
    struct JsonPayload {
        models::FirmDescriptor firm;
        models::PeriodFromTo period;
        std::span<const repositories::RegistruIncasariPlatiRow> rows;
        std::optional<std::string> form_notice;

        void WriteJson(common::JsonWriter& writer) const;
    };

    //! Both must outlive the generator; no logger: the program's own for this type.
    RegistruIncasariPlatiGenerator(repositories::RegistruIncasariPlatiRepository& registers,
                                   const ReportFileWriter& writer, common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! The printed columns before the amounts: the total rows' labels cover them.
    static constexpr std::size_t kLabelColumns = 4;

    //! The register's columns: the eleven members the files carry, and the
    //! number, date, document, explanation and the four amounts under
    //! "Încasări" and "Plăți" that the page prints.
    static const ReportColumns<repositories::RegistruIncasariPlatiRow>& Columns();

    //! The non-profit notice for a single-entry homeowners' association; none otherwise.
    static std::optional<std::string> FormNoticeFor(const models::FirmInfo& firm);
    //! The lines by calendar month, months in order of first appearance.
    static std::vector<MonthBlock> MonthBlocks(std::span<const repositories::RegistruIncasariPlatiRow> rows);

    //! Portrait A4: title band with the notice, the grouped heading, the lines
    //! and a total per month, the grand total. No signatures.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         std::span<const repositories::RegistruIncasariPlatiRow> rows);
    //! The sheet "RegistruIncasariPlati" with the same rows.
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          std::span<const repositories::RegistruIncasariPlatiRow> rows);
    //! The two heading rows: four columns spanning both, then "Încasări" and
    //! "Plăți" each over "numerar" and "bancă".
    static void AddGroupedHeader(output::PdfTable& table);

private:
    repositories::RegistruIncasariPlatiRepository& registers_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
