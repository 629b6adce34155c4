#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "core/common/decimal.h"
#include "core/data/db_parameters.h"
#include "core/data/db_value.h"

namespace tallyvane::data {
class DbRow;
}

namespace tallyvane::repositories {

//! The columns the supplies and the sales listings read alike, first in
//! their statements: data, nr_doc, gestiune, den_gest, denumire, cod, um,
//! tva_art, cantitate, pret_unitar, valoare. Texts lose their trailing
//! blanks and null stays null; null numbers read as 0.
struct TradeLineColumns {
    data::DbDateTime date{};
    std::optional<std::string> document_number;
    std::optional<std::string> warehouse_code;
    std::optional<std::string> warehouse;
    std::optional<std::string> product_name;
    std::optional<std::string> product_code;
    std::optional<std::string> unit;
    common::Decimal vat_rate;
    common::Decimal quantity;
    common::Decimal unit_price;
    common::Decimal value;

    //! Columns 0 to 10 of a listing's row.
    static TradeLineColumns Read(const data::DbRow& row);
    //! @dela and @la: the first and the last day at midnight.
    static data::DbParameters Period(std::chrono::year_month_day from, std::chrono::year_month_day to);
};

}  // namespace tallyvane::repositories
