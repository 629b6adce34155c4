/*
 * Reads a firm's income-tax regime, its dated regime changes and its fiscal code over an open
 * connection. Each read first counts the columns it needs in Firebird's catalogue and returns an
 * empty answer if they are lacking, and then runs its own query. FromFlag and RegimeOf turn the
 * raw values into regimes without touching the database, so the rules can be tested alone.
 */
#include "core/repositories/tax/tax_regime_reader.h"

#include "core/common/text.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/data/db_row.h"

namespace tallyvane::repositories {

using data::DbReaderExtensions;

namespace {

// The relation and the field names are bound as values, never spliced into the statement.
constexpr const char* kCountOne =
    "SELECT COUNT(*) FROM rdb$relation_fields f\n"
    "WHERE TRIM(f.rdb$relation_name) = @relatie AND TRIM(f.rdb$field_name) = @camp";
// IN lists both names, so the count tells whether none, one or both exist.
constexpr const char* kCountTwo =
    "SELECT COUNT(*) FROM rdb$relation_fields f\n"
    "WHERE TRIM(f.rdb$relation_name) = @relatie AND TRIM(f.rdb$field_name) IN (@camp, @camp2)";

}  // namespace

// Expects one or two names: an empty list throws at at(0), and names past the second are not
// looked up. They are compared as stored, so they must be in capitals, as Firebird keeps unquoted
// names.
int TaxRegimeReader::CountColumns(connection::FbConnection& connection, std::string_view relation,
                                  const std::vector<std::string>& fields, std::stop_token stop) {
    data::DbParameters parameters{{"relatie", std::string(relation)}, {"camp", fields.at(0)}};
    if (fields.size() > 1) parameters.push_back({"camp2", fields.at(1)});
    const auto counts = data::DbReader::Query(
        connection, fields.size() > 1 ? kCountTwo : kCountOne,
        [](const data::DbRow& row) { return DbReaderExtensions::GetInt32Loose(row, 0); }, parameters, stop);
    return counts.empty() ? 0 : counts.front();
}

TaxRegime TaxRegimeReader::Read(connection::FbConnection& connection, std::stop_token stop) {
    // The check has to come first, because a statement naming a column the table lacks fails as a
    // whole.
    if (CountColumns(connection, "SOCIET", {"MICRO"}, stop) == 0) return FromFlag(false, std::nullopt);
    const auto values = data::DbReader::Query(
        connection, "SELECT FIRST 1 s.micro FROM societ s",
        [](const data::DbRow& row) -> std::optional<int> {
            // NULL must stay apart from 0: read as 0, a box never set would turn into ProfitTax
            // instead of Unknown.
            if (row.IsDBNull(0)) return std::nullopt;
            return DbReaderExtensions::GetInt32Loose(row, 0);
        },
        {}, stop);
    return FromFlag(true, values.empty() ? std::nullopt : values.front());
}

std::vector<RegimeEvent> TaxRegimeReader::ReadRegimeEvents(connection::FbConnection& connection, std::stop_token stop) {
    // Both columns are needed, so a count of 1 is as good as none.
    if (CountColumns(connection, "O_TVA", {"DATA", "TIP"}, stop) < 2) return {};
    struct Row {
        std::optional<std::chrono::year_month_day> date;
        std::optional<std::string> text;
    };
    const auto rows = data::DbReader::Query(
        connection, "SELECT o.data, TRIM(o.tip) FROM o_tva o ORDER BY 1",
        [](const data::DbRow& row) {
            return Row{DbReaderExtensions::GetDateOrNull(row, 0), DbReaderExtensions::GetStringTrimmedOrNull(row, 1)};
        },
        {}, stop);
    std::vector<RegimeEvent> events;
    for (const auto& row : rows) {
        if (!row.date) continue;
        // The view points into the row's own string, which outlives this call.
        const auto regime = RegimeOf(row.text ? std::optional<std::string_view>(*row.text) : std::nullopt);
        if (regime) events.push_back({*row.date, *regime});
    }
    return events;
}

std::optional<std::string> TaxRegimeReader::ReadSocietCif(connection::FbConnection& connection, std::stop_token stop) {
    if (CountColumns(connection, "SOCIET", {"CODF_S"}, stop) == 0) return std::nullopt;
    const auto values = data::DbReader::Query(
        connection, "SELECT FIRST 1 s.codf_s FROM societ s",
        [](const data::DbRow& row) { return DbReaderExtensions::GetStringTrimmedOrNull(row, 0); }, {}, stop);
    // The outer test is for no row, the inner one for NULL; both come before the text is looked
    // at.
    if (values.empty() || !values.front() || common::IsBlank(*values.front())) return std::nullopt;
    return common::Trim(*values.front());
}

TaxRegime TaxRegimeReader::FromFlag(bool column_exists, std::optional<int> value) {
    if (!column_exists || !value) return TaxRegime::Unknown;
    return *value == 0 ? TaxRegime::ProfitTax : TaxRegime::Micro;
}

std::optional<TaxRegime> TaxRegimeReader::RegimeOf(const std::optional<std::string_view>& text) {
    if (!text) return std::nullopt;
    const std::string trimmed = common::Trim(*text);
    if (trimmed == "Trecere la impozit pe profit") return TaxRegime::ProfitTax;
    if (trimmed == "Trecere la impozit pe venit") return TaxRegime::Micro;
    return std::nullopt;
}

}  // namespace tallyvane::repositories
