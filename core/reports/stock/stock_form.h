#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"

namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::output {
class PdfSection;
}

namespace tallyvane::reports {

//! What the printed stock documents (consumption vouchers, goods-received
//! notes) share: their figures' texts, the firm above a form and the
//! signature table below it.
class StockForm {
public:
    //! A quantity as "N3" in ro-RO ("1.234,500"); nothing when absent.
    static std::string Quantity(const std::optional<common::Decimal>& quantity);
    //! A unit price as "N4" in ro-RO ("5,0000"); nothing when absent.
    static std::string UnitPrice(const std::optional<common::Decimal>& price);
    //! The name trimmed, or `dots` when it is absent or blank.
    static std::string Signatory(const std::optional<std::string>& name, std::string_view dots);

    //! The firm's name (bold 10 pt) and "CIF <tax id> / <registry number>"
    //! (8.5 pt, grey) above a form, the name on a new page when asked.
    static void AddFirmIdentity(output::PdfSection& section, const models::FirmInfo& firm, bool page_break);
    //! A table of thin grey lines: the captions bold on grey, the names
    //! centred in a row tall enough to sign in; kept together and with what
    //! comes before it.
    static void AddSignatureTable(output::PdfSection& section, std::initializer_list<double> widths_cm,
                                  std::initializer_list<std::string_view> captions, std::vector<std::string> names,
                                  double names_height_cm);
};

}  // namespace tallyvane::reports
