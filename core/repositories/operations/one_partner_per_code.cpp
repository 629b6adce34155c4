#include "core/repositories/operations/one_partner_per_code.h"

namespace tallyvane::repositories {

std::string OnePartnerPerCode(const char* join, const char* table, const char* columns, const char* alias,
                              const char* document) {
    const std::string as(alias);
    return std::string(join) + " (SELECT p.cod, " + columns +
           ",\n             ROW_NUMBER() OVER (PARTITION BY p.cod ORDER BY p.rdb$db_key) AS nr\n      FROM " + table +
           " p) " + as + " ON " + as + ".cod = " + document + ".cod AND " + as + ".nr = 1\n";
}

}  // namespace tallyvane::repositories
