#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>

#include "core/models/saga_product.h"

namespace tallyvane::connection {

class FbConnection;

//! Tells the two Saga products apart on an open master database: only Saga C
//! (double-entry bookkeeping) has the column FIRME.TIP_P.
class SagaProductProbe {
public:
    //! Runs the catalogue query and interprets its count. Failures of the query
    //! (FbException) are not caught; a stop request cancels it and throws
    //! common::OperationCanceled.
    static models::SagaProduct Classify(FbConnection& connection, std::stop_token stop = {});
    //! The product for the query's count: none (null) or 1 and above is double
    //! entry, 0 and below single entry.
    static models::SagaProduct Interpret(std::optional<std::int64_t> count) noexcept;
};

}  // namespace tallyvane::connection
