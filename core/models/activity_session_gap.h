#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tallyvane::models {

//! The inactivity that ends an operator session in the activity reports.
class ActivitySessionGap {
public:
    //! The value a request carries by default and the reports fall back to.
    static constexpr std::int32_t kDefaultMinutes = 30;
    //! Its name in the settings' "Reports" section and in a run's report options.
    static constexpr std::string_view kSettingName = "ActivitySessionGapMinutes";

    //! 15, 30 or 60: the choices the settings window offers.
    static bool IsChoice(std::int32_t minutes) noexcept;
    //! "15 minute", "30 de minute": Romanian agreement of the number with "minute".
    static std::string MinutesPhrase(std::int32_t minutes);
};

}  // namespace tallyvane::models
