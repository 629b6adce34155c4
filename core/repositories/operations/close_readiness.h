#pragma once

namespace tallyvane::repositories {

//! Verdict of a firm's closing checks for one period, worst first.
enum class CloseReadiness {
    NotReady,
    Check,
    Ready,
};

}  // namespace tallyvane::repositories
