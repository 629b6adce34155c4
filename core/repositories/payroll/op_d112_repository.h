#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "core/repositories/payroll/op_d112_source.h"

namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::connection {
class FirmConnectionScope;
class IConnectionProvider;
}  // namespace tallyvane::connection
namespace tallyvane::data {
class DbRow;
}

namespace tallyvane::repositories {

//! Reads from one firm's database what the D112 payment orders of a month
//! need (OpD112Source): the claims, the treasury accounts of the declaration's
//! settings, Saga's latest D112 order, the firm's bank accounts, address and
//! tax id and its secondary offices. Every table and column it reads is
//! optional: it asks the database which exist first, and a missing one reads
//! as nothing. Stateless; connection and query failures propagate.
class OpD112Repository {
public:
    //! The company record's row: accounts 1 and 2, the address, the tax code.
    struct SocietRow {
        std::optional<std::string> c1;
        std::optional<std::string> c2;
        std::optional<std::string> address;
        std::optional<std::string> cif;
    };
    using HasColumn = std::function<bool(std::string_view table, std::string_view column)>;

    //! The provider must outlive the repository.
    explicit OpD112Repository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! Throws the out-of-range argument error of "year" or "month" before any read.
    OpD112Source Get(const models::FirmInfo& firm, std::int32_t year, std::int32_t month, std::stop_token stop,
                     connection::FirmConnectionScope* scope = nullptr) const;

    static D112Creanta MapCreanta(const data::DbRow& row);
    //! The company record's query: eleven columns whatever the table has, a
    //! missing one read as a typed null.
    static std::string SocietSql(const HasColumn& has);
    static SocietRow MapSociet(const data::DbRow& row);
    //! Locality, then "SECT.", "STR.", "NR.", "BL.", "SC.", "AP.", "JUD." each
    //! before its value, the blank parts left out, in capitals; none when all are blank.
    //! A street that already names its kind keeps it instead of "STR.".
    static std::optional<std::string> ComposeAddress(const std::array<std::optional<std::string>, 8>& parts);
    //! Whether the street as typed starts with its kind ("Str. ", "Strada ",
    //! "Bd.", "Bul. ", "Al. ", "Prel. ", "Str-la ", "Fundătura ", "Pța " ...),
    //! in any case, with or without the dot and the diacritics.
    static bool StreetNamesItsKind(std::string_view street);

    static const char* const kSchemaSql;
    static const char* const kCreanteSql;
    static const char* const kD100ContSql;
    static const char* const kLatestOpSql;
    static const char* const kSaftSql;
    static const char* const kFilialeSql;
    static const char* const kBranchEmployeesSql;

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
