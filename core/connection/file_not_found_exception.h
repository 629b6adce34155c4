#pragma once

#include <stdexcept>
#include <string>

namespace tallyvane::connection {

//! A database file that is not where it was looked for on this computer: a
//! Saga folder without its master database, a firm folder without its
//! database. Carries the message for the user and the file looked for.
class FileNotFoundException : public std::runtime_error {
public:
    explicit FileNotFoundException(const std::string& message, std::string file_name = {})
        : std::runtime_error(message), file_name_(std::move(file_name)) {}

    //! The file looked for; empty when the failure names several places.
    const std::string& FileName() const noexcept { return file_name_; }

private:
    std::string file_name_;
};

}  // namespace tallyvane::connection
