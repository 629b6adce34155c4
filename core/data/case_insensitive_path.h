#pragma once

#include <filesystem>
#include <optional>

namespace tallyvane::data {

//! Saga names its files on Windows, where letter case does not matter, and a
//! Saga folder copied or shared onto this computer keeps whatever case it had:
//! "FreeTab/bic.dbf" may be "FREETAB/BIC.DBF" on disk.
class CaseInsensitivePath {
public:
    //! The existing file or folder the path names when each element's letter
    //! case is ignored. An element spelled exactly as on disk is taken as it
    //! is; otherwise the matching name that sorts first is taken, so the
    //! answer does not depend on the order of the folder listing. No value
    //! when nothing matches or a folder on the way cannot be listed.
    static std::optional<std::filesystem::path> Find(const std::filesystem::path& path);
};

}  // namespace tallyvane::data
