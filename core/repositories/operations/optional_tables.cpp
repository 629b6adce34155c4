/*
 * Asks the catalogue in a single query which of a fixed set of table names exist, and folds the
 * answer into a bit mask. Name() is the one source of spelling: it builds the query's IN list and
 * then matches each returned name back to its enumerator. The overload with a scope wraps the
 * plain read, so both give the same kind of value.
 */
#include "core/repositories/operations/optional_tables.h"

#include <array>
#include <string>

#include "core/common/text_case.h"
#include "core/connection/firm_connection_scope.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"

namespace tallyvane::repositories {

namespace {

// A new enumerator belongs here as well as in Name(): a table left out of this list is neither
// queried nor matched, so Has() answers false for it.
constexpr std::array kAll = {OptionalTable::Export, OptionalTable::Intrd, OptionalTable::IntrariAsoc, OptionalTable::Dc,
                             OptionalTable::Fb};

//! The catalogue query over the known names only: program constants, never
//! anything read from outside.
std::string CatalogueSql() {
    std::string names;
    for (const OptionalTable table : kAll) {
        names += std::string(names.empty() ? "" : ", ") + "'" + OptionalTables::Name(table) + "'";
    }
    return "SELECT TRIM(r.rdb$relation_name) FROM rdb$relations r WHERE r.rdb$relation_name IN (" + names + ")";
}

}  // namespace

OptionalTables OptionalTables::Read(connection::FbConnection& connection, std::stop_token stop) {
    // Built on the first call and reused: the text depends on constants alone, and a function
    // static is initialised once even under concurrent calls.
    static const std::string sql = CatalogueSql();
    const auto names = data::DbReader::Query(
        connection, sql, [](const data::DbRow& row) { return data::DbReaderExtensions::GetStringTrimmed(row, 0); }, {},
        stop);
    OptionalTables tables;
    for (const std::string& name : names) {
        for (const OptionalTable table : kAll) {
            // With INTRD and FB returned, the mask becomes 2 | 16 = 18; a name returned twice
            // would change nothing.
            if (common::EqualsOrdinalIgnoreCase(name, Name(table))) tables.present_ |= Bit(table);
        }
    }
    return tables;
}

OptionalTables OptionalTables::Read(connection::FbConnection& connection, connection::FirmConnectionScope* scope,
                                    std::stop_token stop) {
    return connection::FirmConnectionScope::Remembered<OptionalTables>(
        scope, "optional tables", [&] { return Read(connection, stop); }, stop);
}

const char* OptionalTables::Name(OptionalTable table) noexcept {
    switch (table) {
        case OptionalTable::Export: return "EXPORT";
        case OptionalTable::Intrd: return "INTRD";
        case OptionalTable::IntrariAsoc: return "INTRARI_ASOC";
        case OptionalTable::Dc: return "DC";
        case OptionalTable::Fb: return "FB";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

}  // namespace tallyvane::repositories
