#pragma once

#include <string>
#include <string_view>

namespace tallyvane::output {

//! Which installed font family draws a requested one. Registers are designed
//! around Calibri; on Linux its metric-compatible twin Carlito
//! (fonts-crosextra-carlito) stands in, so line breaks and column fits come
//! out as they would with Calibri. Arial maps to Liberation Sans the same way.
//! Bold and italic come from the family's own faces; nothing is synthesised.
class PdfFontResolver {
public:
    //! "Arial" (any letter case) gives "Liberation Sans"; every other family "Carlito".
    static std::string ResolveFamily(std::string_view requested);
};

}  // namespace tallyvane::output
