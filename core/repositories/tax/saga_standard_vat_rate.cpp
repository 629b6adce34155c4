#include "core/repositories/tax/saga_standard_vat_rate.h"

namespace tallyvane::repositories {

std::int32_t SagaStandardVatRate::RateAt(std::chrono::year_month_day date) {
    using namespace std::chrono;
    // Each row holds up to and including its last day; the table is read top down.
    struct Step {
        year_month_day last_day;
        std::int32_t rate;
    };
    static constexpr Step kSteps[] = {
        {2010y / June / 30, 19},
        {2015y / December / 31, 24},
        {2016y / December / 31, 20},
        {2025y / July / 31, 19},
    };
    for (const Step& step : kSteps) {
        if (date <= step.last_day) return step.rate;
    }
    return 21;
}

}  // namespace tallyvane::repositories
