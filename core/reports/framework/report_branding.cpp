#include "core/reports/framework/report_branding.h"

#include <mutex>

#include "core/common/text.h"

namespace tallyvane::reports {

namespace {

struct BrandingState {
    std::mutex mutex;
    std::optional<models::AccountingCompanyInfo> company;
    std::optional<std::string> signatory;
};

BrandingState& State() {
    static BrandingState state;
    return state;
}

template <typename T>
T Read(T BrandingState::*member) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.*member;
}

template <typename T>
void Write(T BrandingState::*member, T value) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.*member = std::move(value);
}

}  // namespace

std::optional<models::AccountingCompanyInfo> ReportBranding::AccountingCompany() {
    return Read(&BrandingState::company);
}

void ReportBranding::SetAccountingCompany(std::optional<models::AccountingCompanyInfo> company) {
    Write(&BrandingState::company, std::move(company));
}

std::optional<std::string> ReportBranding::AccountantSignatory() { return Read(&BrandingState::signatory); }

void ReportBranding::SetAccountantSignatory(std::optional<std::string> signatory) {
    Write(&BrandingState::signatory, std::move(signatory));
}

std::optional<std::string> ReportBranding::ResolveAccountant(const std::optional<std::string>& name) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    const auto& company = state.company;
    if (company && company->accountant_name_overrides_saga && !common::IsBlank(company->accountant_name)) {
        return common::Trim(company->accountant_name);
    }
    if (name) return name;
    return state.signatory;
}

}  // namespace tallyvane::reports
