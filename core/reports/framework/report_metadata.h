#pragma once

#include <string>
#include <string_view>

namespace tallyvane::output {
class XlsxWorkbook;
}
namespace tallyvane::reports {

//! Marks every file the program writes with the program's name and version.
class ReportMetadata {
public:
    //! The product's web address, named in the workbook comment.
    static constexpr std::string_view kWebAddress = "https://tallyvane.ro";

    //! "Tallyvane v" and the program version.
    static std::string ProgramTag();

    //! Author "Tallyvane v<version>" and comments "Generat cu Tallyvane v<version> · <web address>".
    static void Stamp(output::XlsxWorkbook& workbook);
};

}  // namespace tallyvane::reports
