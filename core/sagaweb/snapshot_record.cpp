#include "core/sagaweb/snapshot_record.h"

#include "core/common/text.h"
#include "core/sagaweb/snapshot_store.h"

namespace tallyvane::sagaweb {

models::SagaProduct SnapshotRecord::SagaProduct() const noexcept {
    return product == "PS" ? models::SagaProduct::PartidaSimpla : models::SagaProduct::ContabilitateFinanciara;
}

SnapshotRecord SnapshotRecord::Normalize() const {
    SnapshotRecord normal = *this;
    if (normal.product.empty()) normal.product = "C";
    if (common::IsBlank(normal.name)) normal.name = "CUI " + SnapshotStore::NormalizeCui(normal.cui);
    if (normal.name_source.empty()) normal.name_source = "cui";
    return normal;
}

}  // namespace tallyvane::sagaweb
