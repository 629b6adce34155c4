#pragma once

#include <string>
#include <string_view>

namespace tallyvane::testing {

//! The UTF-8 text a WIN1250 column can hold, still in UTF-8. WIN1250 has the
//! Romanian letters with a cedilla (ş ţ Ş Ţ) but not those with a comma below
//! (ș ț Ș Ț), which Romanians type on newer keyboards: those become the cedilla
//! letters, as they do when Saga stores them. Any other character outside
//! WIN1250, and every byte that is not valid UTF-8, becomes '?'.
std::string FoldToWin1250(std::string_view utf8);

}  // namespace tallyvane::testing
