#pragma once

#include <exception>
#include <string>

namespace tallyvane::app {

//! What a failed start-up attempt leads to.
struct StartupFailure {
    enum class Kind {
        SettingsInvalid,      //!< the Saga settings did not validate: the setup window
        SettingsFileMissing,  //!< an appsettings.json was reported missing: the setup window
        Other,                //!< anything else: the failure message, then exit code 1
    };

    Kind kind = Kind::Other;
    //! For the setup window: the validation texts one a line, or "Missing settings file: " and the
    //! file; for any other failure: the message shown to the user.
    std::string message;

    bool LeadsToSetup() const { return kind != Kind::Other; }

    //! Sorts a failure, the first rule that matches winning: a validation failure; a file-not-found
    //! failure of a file whose name ends with "appsettings.json" (letter case ignored); anything else.
    static StartupFailure Classify(std::exception_ptr failure);
    //! "Pornirea a eșuat:", a blank line, the failure's message, a blank line, then its type and
    //! every failure nested in it. Secrets are masked. A settings file the account may not read, or one
    //! that does not parse, is told in its message alone.
    static std::string FailureText(std::exception_ptr failure);
};

}  // namespace tallyvane::app
