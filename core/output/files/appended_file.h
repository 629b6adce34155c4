#pragma once

#include <chrono>
#include <filesystem>
#include <stop_token>
#include <string_view>

namespace tallyvane::output {

//! A log file that only grows and that several programs may append to (the
//! run manifest, the e-mail send log): each append is one write under an
//! exclusive advisory lock on the file, so two programs never mix their
//! lines, while readers, who take no lock, are never held up.
class AppendedFile {
public:
    //! Appends the text, creating the file when it is missing; waits up to
    //! `patience` for another program's append to end. Failures are thrown as
    //! std::filesystem::filesystem_error whose text names the file as `what`
    //! ("the run manifest"); a stop request as common::OperationCanceled. A
    //! failed append leaves the file as it was: a write a full disk cut short
    //! is taken back, so the file never ends in half a line.
    static void Append(const std::filesystem::path& path, std::string_view text, std::string_view what,
                       std::chrono::milliseconds patience, std::stop_token stop);
};

}  // namespace tallyvane::output
