#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/firm_kinds.h"
#include "core/models/saga_product.h"

namespace tallyvane::ui {

//! One choice of the firm and report kind drop-downs.
struct KindFilterOption {
    std::string label;
    std::optional<models::SagaProduct> product;  //!< none: every kind
    bool operator==(const KindFilterOption&) const = default;
};

//! The kind filter's three choices ("Toate", "PFA", "SRL") and what each keeps.
class KindFilter {
public:
    static const std::vector<KindFilterOption>& Options();
    static bool MatchesFirm(const KindFilterOption* option, models::SagaProduct product);
    static bool MatchesReport(const KindFilterOption* option, models::FirmKinds kinds);
    //! The FirmKinds bit of a product: 2 single-entry, 1 double-entry.
    static models::FirmKinds KindOf(models::SagaProduct product);
};

//! While every ticked firm is of one kind, the reports that do not apply to it are drawn faded.
class KindDimming {
public:
    //! The one product all the ticked firms share; none for no firms or mixed kinds.
    static std::optional<models::SagaProduct> SoleSelectedProduct(const std::vector<models::SagaProduct>& products);
    static bool IsDimmed(models::FirmKinds kinds, std::optional<models::SagaProduct> sole_product);
};

}  // namespace tallyvane::ui
