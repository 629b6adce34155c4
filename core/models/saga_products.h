#pragma once

#include <string_view>

#include "core/models/saga_product.h"

namespace tallyvane::models {

//! Reading and printing a SagaProduct.
class SagaProducts {
public:
    //! The settings' product text: the single-entry spellings ("partida simpla",
    //! "partidă simplă", joined or not, "ps", "1"; any letter case, surrounding
    //! white space ignored) give PartidaSimpla, anything else double entry.
    static SagaProduct Parse(std::string_view text);
    //! "partidă simplă" or "contabilitate financiară".
    static std::string_view ToDisplayName(SagaProduct product) noexcept;
    //! "PFA" or "SRL".
    static std::string_view ToBadge(SagaProduct product) noexcept;
};

}  // namespace tallyvane::models
