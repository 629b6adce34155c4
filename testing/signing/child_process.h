#pragma once

#include <string>
#include <vector>

namespace tallyvane::testing {

//! Runs a program (looked up on PATH) with the given arguments, without a shell, and waits for it.
//! Returns its exit code; its standard output and error, together, go to `output` when given.
int RunProgram(const std::vector<std::string>& arguments, std::string* output = nullptr);

}  // namespace tallyvane::testing
