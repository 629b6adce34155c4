#pragma once

#include <chrono>
#include <cstdint>

namespace tallyvane::repositories {

//! The standard Romanian VAT rate by date, for documents whose lines carry no
//! rate of their own. Stateless; safe from any thread.
class SagaStandardVatRate {
public:
    //! The standard rate in whole percent in force on the date: 19 up to
    //! 30.06.2010, 24 to 31.12.2015, 20 in 2016, 19 to 31.07.2025, 21 from
    //! 01.08.2025. Every earlier date gets 19.
    static std::int32_t RateAt(std::chrono::year_month_day date);
};

}  // namespace tallyvane::repositories
