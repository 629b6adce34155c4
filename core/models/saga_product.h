#pragma once

namespace tallyvane::models {

//! The Saga product an installation runs, that is the firm's bookkeeping.
enum class SagaProduct {
    ContabilitateFinanciara = 0,  //!< double-entry bookkeeping
    PartidaSimpla = 1,            //!< single-entry bookkeeping
};

}  // namespace tallyvane::models
