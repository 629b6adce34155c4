/*
 * Reads Saga's loosely typed journal columns into whole rates and trimmed texts, and decides
 * whether a date or a document type qualifies.
 */
#include "core/repositories/tax/vat_journal_rules.h"

#include "core/common/text.h"
#include "core/data/db_reader_extensions.h"

namespace tallyvane::repositories::vat_journal {

using data::DbReaderExtensions;

std::int32_t ReadRate(const data::DbRow& row, int ordinal) {
    // Halves go to the even neighbour: 8.5 gives 8, 9.5 gives 10.
    return static_cast<std::int32_t>(
        DbReaderExtensions::GetDecimalLoose(row, ordinal).Round(0, common::RoundingMode::ToEven).ToInt64());
}

std::optional<std::string> ReadText(const data::DbRow& row, int ordinal) {
    return DbReaderExtensions::GetStringTrimmedOrNull(row, ordinal);
}

bool IssuedIn(std::chrono::year_month_day date, std::chrono::year_month_day from, std::chrono::year_month_day to) {
    return from <= date && date <= to;
}

bool IsTypeUOrH(const std::optional<std::string>& type) {
    if (!type) return false;
    const std::string trimmed = common::Trim(*type);
    // The whole text must match, so "UH" or an empty text is refused.
    return trimmed == "U" || trimmed == "u" || trimmed == "H" || trimmed == "h";
}

}  // namespace tallyvane::repositories::vat_journal
