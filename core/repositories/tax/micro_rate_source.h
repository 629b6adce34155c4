#pragma once

namespace tallyvane::repositories {

//! Where a quarter's micro-tax rate comes from, or why it has none.
enum class MicroRateSource : int {
    SagaClosing = 0,           //!< the rate Saga's closing of the quarter records
    CarriedFromClosing = 1,    //!< a rate above 1% closed earlier in the year, kept for the rest of it
    Threshold = 2,             //!< 3%: the base from 1 January exceeds the year's threshold
    Caen = 3,                  //!< 3%: the main activity is one taxed at 3%
    CaenLawyersOnly = 4,       //!< 3%: activity 6910, where 3% applies to law firms only
    Statutory = 5,             //!< 1%, the year's single rate
    Provisional = 6,           //!< 1% until a closing, the threshold or the activity says otherwise
    NotMicroInSaga = 7,        //!< Saga's closing of the quarter has no micro rate
    LeftMicroEarlier = 8,      //!< an earlier closing of the year has no micro rate
    NotEstimated = 9,          //!< up to 2022 the rate hung on the number of employees
    ProfitTaxByD700 = 10,      //!< profit tax from a D700 change
    ProfitTaxBeforeD700 = 11,  //!< profit tax before the first D700 change
    ProfitTaxByFlag = 12,      //!< profit tax from the firm's micro box
};

}  // namespace tallyvane::repositories
