#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/common/decimal.h"
#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/repositories/payroll/retinere_line.h"
#include "core/repositories/payroll/tichete_line.h"

namespace tallyvane::output {
class PdfDocument;
}
namespace tallyvane::repositories {
struct StatSalariiRow;
class RetineriRepository;
class StatSalariiRepository;
class TicheteRepository;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportHeading;

class ReportFileWriter;

//! The payslips ("Fluturași") of one firm and month: one A5 payslip per
//! employee on the month's sheets, whatever the contract, with the earnings
//! that make up the realised gross, the contributions and the tax, every
//! withholding by where Saga takes it from, the vouchers and benefits and
//! the payment. The figures are Saga's; where its own records disagree a
//! note says so instead of recomputing anything. A PDF, the JSON payload of
//! the payroll rows and their CSV; no workbook of its own. Shared by every
//! firm and thread of a run; it keeps no state between calls.
class FluturasiGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "fluturasi";
    static constexpr std::string_view kLabel = "Fluturași";
    static constexpr std::string_view kTitle = "Fluturaș de salariu — ";
    static constexpr std::string_view kFileStem = "Fluturasi";
    static constexpr std::string_view kEmptyNote = "Niciun salariu calculat în această lună, deci niciun fluturaș.";
    static constexpr std::string_view kNothingPrinted = "Niciun salariat pentru această lună.";
    //! Saga's kind of the food allowance among the vouchers, as it stores it.
    static constexpr std::string_view kFoodAllowanceKind = "Indemnizatie hrana";

    using Withholdings = std::unordered_map<std::string, std::vector<repositories::RetinereLine>>;
    using Vouchers = std::unordered_map<std::string, std::vector<repositories::TicheteLine>>;

    //! One earnings line of a payslip.
    struct VenituriLine {
        std::string label;
        common::Decimal amount;
        bool operator==(const VenituriLine&) const = default;
    };

    //! One line of a payslip as its page prints it: a heading line above the
    //! grid, a section's title, an amount with its label or a note.
    struct Line {
        enum class Kind : std::uint8_t { kHeading, kSection, kValue, kNote };
        Kind kind = Kind::kValue;
        std::string text;  //!< the heading, the title, the label or the note
        common::Decimal amount;
        std::string hint;  //!< after a label, in small grey type
        bool bold = false;
        double size_pt = 0;  //!< a heading's size
        bool grey = false;   //!< a heading in the secondary colour
        double space_before_cm = 0;
        double space_after_cm = 0;
    };

    //! The repositories and the writer must outlive the generator; no logger:
    //! the program's own for this type.
    FluturasiGenerator(repositories::StatSalariiRepository& payroll, repositories::RetineriRepository& withholdings,
                       repositories::TicheteRepository& vouchers, const ReportFileWriter& writer,
                       common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! A5 portrait, a payslip to a page: each starts a page and runs on to
    //! the next when it is longer. The lines are made as the pages are drawn,
    //! so the rows and both lookups must outlive the document.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         std::span<const repositories::StatSalariiRow> rows, const Withholdings& withholdings,
                         const Vouchers& vouchers);

    //! The lines of one employee's payslip, in print order.
    static std::vector<Line> Payslip(const ReportHeading& heading, const repositories::StatSalariiRow& row,
                                     std::span<const repositories::RetinereLine> withholdings,
                                     std::span<const repositories::TicheteLine> vouchers);
    //! The earnings that make up the realised gross; a few only when not zero.
    static std::vector<VenituriLine> VenituriLines(const repositories::StatSalariiRow& row);

    //! The lines by employee code (exactly as stored); lines without a code are left out.
    static Withholdings GroupWithholdings(std::vector<repositories::RetinereLine> lines);
    static Vouchers GroupVouchers(std::vector<repositories::TicheteLine> lines);
    //! The employee's lines; none when the row has no code or the code none.
    static std::span<const repositories::RetinereLine> LookupFor(const Withholdings& lookup,
                                                                 const repositories::StatSalariiRow& row);
    static std::span<const repositories::TicheteLine> LookupFor(const Vouchers& lookup,
                                                                const repositories::StatSalariiRow& row);

    //! A voucher kind as the payslip names it ("Tichete de masa": "Tichete de masă").
    static std::string TicheteName(const std::optional<std::string>& kind);
    //! The name, with " (count x value lei)" when the line has both.
    static std::string TicheteLabel(const repositories::TicheteLine& line);

private:
    repositories::StatSalariiRepository& payroll_;
    repositories::RetineriRepository& withholdings_;
    repositories::TicheteRepository& vouchers_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
