#pragma once

#include <string_view>
#include <vector>

namespace tallyvane::reports {

//! The PDF417 symbol a treasury payment order carries: the order's text
//! encoded with error-correction level 4 in six data columns, 3 to 90 rows,
//! without quiet zone, as rows of modules (true: dark).
class Pdf417Symbol {
public:
    //! Modules of a row: start 17, left indicator 17, six data columns of 17,
    //! right indicator 17, stop 18.
    static constexpr int kRowModules = 171;

    using Row = std::vector<bool>;
    using Matrix = std::vector<Row>;

    //! The symbol's rows, each once, top to bottom. A character outside
    //! printable ASCII is a std::invalid_argument error; an encoder that does
    //! not answer with success (a text too long for 90 rows among them) or
    //! answers with rows of another width is a std::runtime_error.
    static Matrix Encode(std::string_view payload);

    //! An encoder's module matrix as rows of 171 modules: kept when 171 wide,
    //! turned back when 171 high (row i is column i read bottom to top), each
    //! repetition of a row dropped. Neither side 171: std::runtime_error
    //! "PDF417: expected 171 modules per row, got W×H.".
    static Matrix Rows(const Matrix& matrix);
};

}  // namespace tallyvane::reports
