#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tallyvane::models {
struct FirmInfo;
}

namespace tallyvane::connection {

//! A firm that has moved to Saga Cloud: its local database is a stale copy
//! and must not feed a report. Carries the user's Romanian message.
class SagaCloudFirmException : public std::runtime_error {
public:
    //! cloud_credentials is the firm's stored path override; imported_copy
    //! names a restored Saga Web copy of the same firm, when there is one.
    SagaCloudFirmException(std::string firm_code, std::string_view firm_name, std::string_view cloud_credentials,
                           const std::optional<std::string>& imported_copy);

    static std::string BuildMessage(std::string_view firm_name, std::string_view cloud_credentials,
                                    const std::optional<std::string>& imported_copy);

    //! How the refusal names an imported Saga Web copy of the firm: its name
    //! and "(Saga Web, dd.MM.yyyy)"; none without a copy.
    static std::optional<std::string> DescribeImportedCopy(const models::FirmInfo* copy);

    const std::string& FirmCode() const noexcept { return firm_code_; }

private:
    std::string firm_code_;
};

}  // namespace tallyvane::connection
