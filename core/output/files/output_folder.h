#pragma once

#include <filesystem>

namespace tallyvane::output {

//! The folders report files are written into.
class OutputFolder {
public:
    //! Creates the folder and the parents it lacks. When it cannot, throws a
    //! std::runtime_error whose message names the folder and says why in the
    //! user's words ("Folderul „…” nu a putut fi creat: acces refuzat."), the
    //! system's own error nested in it for the log.
    static void Create(const std::filesystem::path& folder);
    //! As Create, then checks that this account may write in the folder by
    //! making and removing an entry of its own there. When the system refuses
    //! the account, the message names the folder and says that this account
    //! may not write there; any other failure is told as Create tells it.
    static void CreateWritable(const std::filesystem::path& folder);
};

}  // namespace tallyvane::output
