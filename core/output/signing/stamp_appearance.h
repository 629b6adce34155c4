#pragma once

#include <chrono>
#include <string>

namespace tallyvane::output {

//! Draws the visible signature stamp: a thin black frame with "Semnat digital de " and the signer's
//! name, the date and time of signing with the local offset from UTC, and the reason when there is
//! one. The result is the content stream of the stamp's form, in the form's own space (points,
//! origin at the lower left corner), using the fonts /F1 (Helvetica-Bold) and /F2 (Helvetica), which
//! the metric-compatible Arial of the printed layout maps to in PDF.
class StampAppearance {
public:
    StampAppearance(std::string signer_name, std::string reason);

    //! The content stream for a stamp `width` × `height` points, showing the time `when`.
    std::string Draw(double width, double height, std::chrono::system_clock::time_point when) const;

    //! `when` in local time as "yyyy.MM.dd HH:mm:ss" followed by a blank and the offset from UTC
    //! ("+02:00", "-05:30").
    static std::string FormatLocalTime(std::chrono::system_clock::time_point when);

private:
    std::string signer_name_;
    std::string reason_;
};

}  // namespace tallyvane::output
