#pragma once

#include <stdexcept>
#include <string>

namespace tallyvane::email {

//! A report file that is no longer the file its mail was planned with: changed, grown, moved or
//! gone. The message that holds it is not sent; the sender shows the user the file name, never
//! this English text.
class AttachmentChangedException : public std::runtime_error {
public:
    explicit AttachmentChangedException(std::string file_name)
        : std::runtime_error("The attachment '" + file_name +
                             "' changed or disappeared after the send plan was built."),
          file_name_(std::move(file_name)) {}

    //! The file's name as the plan recorded it.
    const std::string& FileName() const noexcept { return file_name_; }

private:
    std::string file_name_;
};

}  // namespace tallyvane::email
