#pragma once

#include "core/common/log.h"
#include "core/discovery/saga_install_sources.h"

namespace tallyvane::discovery {

//! The string values of the current user's SOFTWARE\Saga registry key (platform::UserRegistry),
//! whatever their names; a key that cannot be opened gives none, with a log line.
class UserRegistryCandidateSource final : public IRegistryCandidateSource {
public:
    explicit UserRegistryCandidateSource(common::Logger logger) : logger_(std::move(logger)) {}
    std::vector<std::string> Enumerate(std::stop_token stop) override;

private:
    common::Logger logger_;
};

}  // namespace tallyvane::discovery
