#pragma once

#include <stdexcept>
#include <stop_token>

namespace tallyvane::common {

//! Raised when a caller's stop token asked a long call to stop. A cancellation
//! is never a failure: report jobs let it propagate instead of turning it into
//! a failed result.
class OperationCanceled : public std::runtime_error {
public:
    OperationCanceled() : std::runtime_error("The operation was canceled.") {}
};

//! Throws OperationCanceled when the token has been asked to stop.
inline void ThrowIfStopRequested(const std::stop_token& token) {
    if (token.stop_requested()) throw OperationCanceled();
}

}  // namespace tallyvane::common
