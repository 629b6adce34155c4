#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/repositories/tax/regime_event.h"
#include "core/repositories/tax/tax_regime.h"

namespace tallyvane::connection {
class FbConnection;
}

namespace tallyvane::repositories {

//! A firm's income-tax regime as Saga keeps it: the micro-enterprise box of
//! the company record (SOCIET.MICRO), the D700 regime changes among the dated
//! operations of O_TVA, and the fiscal code of SOCIET. Each read asks the
//! database's catalogue first, so a column an older Saga lacks gives Unknown,
//! no changes or no code instead of a failure. Query failures propagate.
class TaxRegimeReader {
public:
    //! The regime of the micro box of the first company record.
    static TaxRegime Read(connection::FbConnection& connection, std::stop_token stop);
    //! The D700 changes, in date order; rows without a date or of any other
    //! operation are left out.
    static std::vector<RegimeEvent> ReadRegimeEvents(connection::FbConnection& connection, std::stop_token stop);
    //! The first company record's fiscal code, trimmed; none when blank.
    static std::optional<std::string> ReadSocietCif(connection::FbConnection& connection, std::stop_token stop);

    //! Unknown without the column or a value; ProfitTax for 0; Micro for any other value.
    static TaxRegime FromFlag(bool column_exists, std::optional<int> value);
    //! The regime a D700 operation text switches to, compared exactly once
    //! trimmed; none for any other text.
    static std::optional<TaxRegime> RegimeOf(const std::optional<std::string_view>& text);
    //! How many of `fields` of `relation` the database has.
    static int CountColumns(connection::FbConnection& connection, std::string_view relation,
                            const std::vector<std::string>& fields, std::stop_token stop);
};

}  // namespace tallyvane::repositories
