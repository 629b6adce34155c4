#pragma once

#include <string>
#include <string_view>

namespace tallyvane::connection {

//! Joins a file or folder name to a Saga folder. Saga writes its folders as
//! Windows paths ("C:\SAGA C.3.0"), while a folder of this computer or of a
//! Linux server is written with '/': the name goes after a '\' when the folder
//! uses back slashes only, after a '/' otherwise, and after nothing when the
//! folder already ends in '\', '/' or ':'. An empty folder gives the name.
std::string CombineSagaPath(std::string_view folder, std::string_view name);

}  // namespace tallyvane::connection
