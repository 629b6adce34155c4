#pragma once

#include <optional>
#include <stop_token>
#include <string>

namespace tallyvane::models {
struct FirmInfo;
}

namespace tallyvane::email {

//! Reads the e-mail address a firm's own company record in Saga holds.
class ISocietEmailReader {
public:
    virtual ~ISocietEmailReader() = default;
    //! The address, trimmed; none when Saga has none or it cannot be read.
    //! Fails only by cancellation (common::OperationCanceled).
    virtual std::optional<std::string> Get(const models::FirmInfo& firm, std::stop_token stop) const = 0;
};

}  // namespace tallyvane::email
