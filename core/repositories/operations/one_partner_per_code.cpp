#include "core/repositories/operations/one_partner_per_code.h"

namespace tallyvane::repositories {

std::string OnePartnerPerCode(const char* join, const char* table, const char* alias, const char* document) {
    // The first record of each code is the one of the lowest record key: the
    // codes' first keys are found in one pass over the table, and each
    // document's record is then fetched by its key.
    const std::string as(alias);
    const std::string first = as + "_first";
    return std::string(join) + " (SELECT p.cod, MIN(p.rdb$db_key) AS k FROM " + table + " p GROUP BY p.cod) " + first +
           " ON " + first + ".cod = " + document + ".cod\n" + join + " " + table + " " + as + " ON " + as +
           ".rdb$db_key = " + first + ".k\n";
}

}  // namespace tallyvane::repositories
