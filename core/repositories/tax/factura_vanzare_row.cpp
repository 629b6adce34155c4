#include "core/repositories/tax/factura_vanzare_row.h"

namespace tallyvane::repositories {

using Row = FacturaVanzareRow;

const std::array<Row::RateMembers, 5> Row::kRates = {{
    {21, &Row::net_base21, &Row::vat21},
    {19, &Row::net_base19, &Row::vat19},
    {11, &Row::net_base11, &Row::vat11},
    {9, &Row::net_base9, &Row::vat9},
    {5, &Row::net_base5, &Row::vat5},
}};

}  // namespace tallyvane::repositories
