#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace tallyvane::output {
class PdfDocument;
class PdfSection;
}  // namespace tallyvane::output
namespace tallyvane::models {
struct ReportSignatures;
}
namespace tallyvane::repositories {
struct BalantaRow;
}

namespace tallyvane::reports {

struct ReportHeading;
struct ReportRequest;

//! The trial balance as a landscape A4 PDF: title band, the selection label
//! and partial-balance note of a filtered run, a two-row heading repeated on
//! every page, one line per display row (parent rows bold), a subtotal after
//! each account class, the grand total and the signature block.
class BalantaPdfLayout {
public:
    static constexpr std::string_view kManagerSignatory = "Conducătorul unității";
    static constexpr std::string_view kAccountantSignatory = "Întocmit (financiar-contabil)";

    //! Draws into a new section of `document` the job's heading and the
    //! request's layout and account filter; returns the section.
    //! `totals_rows` as for BalantaTable.
    static output::PdfSection& Render(output::PdfDocument& document, std::string_view title,
                                      const ReportHeading& heading, const ReportRequest& request,
                                      std::span<const repositories::BalantaRow> display_rows,
                                      const models::ReportSignatures& signatures,
                                      std::optional<std::span<const repositories::BalantaRow>> totals_rows);

    //! The account class of a code: its first character when that is a
    //! decimal digit, else '?'.
    static char32_t ClassOf(std::string_view account_code);
};

}  // namespace tallyvane::reports
