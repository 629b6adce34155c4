#include "ui/saga/saga_install_row_view_model.h"

#include "core/common/text.h"
#include "core/connection/saga_folder_test_result.h"
#include "core/discovery/saga_install_candidate.h"
#include "core/models/saga_products.h"

namespace tallyvane::ui {

SagaInstallRowViewModel::SagaInstallRowViewModel(QObject* parent) : QObject(parent) {}

SagaInstallRowViewModel::SagaInstallRowViewModel(const connection::SagaInstall& install, QObject* parent)
    : QObject(parent), path_(install.path), product_(install.product) {}

void SagaInstallRowViewModel::SetPath(std::string path) {
    if (path == path_) return;
    const bool was_blank = IsBlank();
    path_ = std::move(path);
    emit PropertyChanged("Path");
    if (was_blank != IsBlank()) emit PropertyChanged("IsBlank");
}

bool SagaInstallRowViewModel::IsBlank() const { return common::IsBlank(path_); }

void SagaInstallRowViewModel::SetProduct(std::optional<models::SagaProduct> product) {
    if (product == product_) return;
    product_ = product;
    emit PropertyChanged("Product");
    emit PropertyChanged("ProductText");
}

std::string SagaInstallRowViewModel::ProductText() const {
    return product_ ? std::string(models::SagaProducts::ToDisplayName(*product_)) : "\u2014";
}

void SagaInstallRowViewModel::SetFirmCount(std::optional<std::int32_t> count) {
    if (count == firm_count_) return;
    firm_count_ = count;
    emit PropertyChanged("FirmCount");
    emit PropertyChanged("FirmCountText");
}

std::string SagaInstallRowViewModel::FirmCountText() const {
    if (!firm_count_) return "\u2014";
    if (*firm_count_ == 0) return "fără firme";
    if (*firm_count_ == 1) return "1 firmă";
    return std::to_string(*firm_count_) + " firme";
}

void SagaInstallRowViewModel::SetIsPrimary(bool primary) {
    if (primary == primary_) return;
    primary_ = primary;
    emit PropertyChanged("IsPrimary");
    emit PropertyChanged("RoleText");
}

std::string SagaInstallRowViewModel::RoleText() const { return primary_ ? "principală" : ""; }

void SagaInstallRowViewModel::Apply(const discovery::SagaInstallCandidate& candidate) {
    SetPath(candidate.path);
    SetProduct(candidate.product);
    SetFirmCount(candidate.firm_count);
}

void SagaInstallRowViewModel::Apply(const connection::SagaFolderTestResult& result) {
    SetFirmCount(result.ok ? std::optional(result.firm_count) : std::nullopt);
    if (result.product) SetProduct(result.product);
}

connection::SagaInstall SagaInstallRowViewModel::ToInstall() const {
    return {common::Trim(path_), product_.value_or(models::SagaProduct::ContabilitateFinanciara)};
}

}  // namespace tallyvane::ui
