#pragma once

#include <optional>
#include <string>

namespace tallyvane::repositories {

//! A partner code used on the period's documents that the partner list of its
//! side lacks: a supplier of receipts (INTRARI) missing from FURNIZORI, or a
//! customer of sales (IESIRI) missing from CLIENTI.
struct OrphanPartner {
    bool is_supplier = false;
    std::string code;                 //!< trimmed, never empty
    std::optional<std::string> name;  //!< the smallest name written on the supplier's receipts; none for customers

    bool operator==(const OrphanPartner&) const = default;
};

}  // namespace tallyvane::repositories
