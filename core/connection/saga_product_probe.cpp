#include "core/connection/saga_product_probe.h"

#include "core/common/operation_canceled.h"
#include "core/connection/fb_connection.h"
#include "core/connection/fb_exception.h"
#include "core/connection/fb_scalar_query.h"
#include "core/connection/invalid_operation_exception.h"

namespace tallyvane::connection {

namespace {

constexpr const char* kTipPColumnCount =
    "SELECT COUNT(*) FROM rdb$relation_fields f WHERE TRIM(f.rdb$relation_name) = 'FIRME' AND "
    "TRIM(f.rdb$field_name) = 'TIP_P'";

}  // namespace

models::SagaProduct SagaProductProbe::Classify(FbConnection& connection, std::stop_token stop) {
    common::ThrowIfStopRequested(stop);
    if (!connection.IsOpen()) throw InvalidOperationException("The connection is not open.");
    std::optional<std::int64_t> count;
    {
        std::stop_callback cancel(stop, [&connection] { connection.CancelOperation(); });
        try {
            count = fb::QueryInt64(connection.Attachment(), kTipPColumnCount);
        } catch (const FbException&) {
            if (stop.stop_requested()) throw common::OperationCanceled();
            throw;
        }
    }
    return Interpret(count);
}

models::SagaProduct SagaProductProbe::Interpret(std::optional<std::int64_t> count) noexcept {
    if (count && *count <= 0) return models::SagaProduct::PartidaSimpla;
    return models::SagaProduct::ContabilitateFinanciara;
}

}  // namespace tallyvane::connection
