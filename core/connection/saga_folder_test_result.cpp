#include "core/connection/saga_folder_test_result.h"

#include <fmt/format.h>

namespace tallyvane::connection {

namespace {

std::string_view ProductName(models::SagaProduct product) {
    switch (product) {
        case models::SagaProduct::ContabilitateFinanciara: return "ContabilitateFinanciara";
        case models::SagaProduct::PartidaSimpla: return "PartidaSimpla";
    }
    return {};
}

}  // namespace

SagaFolderTestResult SagaFolderTestResult::Failure(std::string error) {
    SagaFolderTestResult result;
    result.error = std::move(error);
    return result;
}

std::string SagaFolderTestResult::ToString() const {
    return fmt::format("SagaFolderTestResult {{ Ok = {}, FirmCount = {}, Error = {}, Product = {} }}",
                       ok ? "True" : "False", firm_count, error.value_or(""),
                       product ? ProductName(*product) : std::string_view());
}

}  // namespace tallyvane::connection
