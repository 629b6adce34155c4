#pragma once

#include <optional>
#include <string>

#include "core/models/firm_info.h"
#include "core/reports/framework/product_decline.h"

namespace tallyvane::reports {

//! The shared refusal of single-entry firms by the reports that only make
//! sense for double-entry books.
class PartidaSimplaDecline {
public:
    //! A PartidaSimpla decline carrying the caller's Romanian note when the
    //! firm keeps single-entry books; none otherwise.
    static std::optional<ProductDecline> For(const models::FirmInfo& firm, std::string note);
};

}  // namespace tallyvane::reports
