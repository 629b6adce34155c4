#pragma once

// The shape of a statement's result rows, shared by the query layer's .cpp
// files only: it names the Firebird client's types.

#include <string>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
}  // namespace Firebird

namespace tallyvane::data::detail {

//! One column of the output message.
struct ResultColumn {
    std::string name;
    unsigned type = 0;     //!< SQL type without the nullable bit
    int sub_type = 0;      //!< 1/2 for NUMERIC/DECIMAL, 1 for a text blob
    int scale = 0;         //!< negative for NUMERIC/DECIMAL places
    unsigned length = 0;   //!< bytes in the message
    unsigned charset = 0;  //!< Firebird character set id
    unsigned offset = 0;
    unsigned null_offset = 0;
};

struct ResultLayout {
    std::vector<ResultColumn> columns;
    //! For reading blobs while the row is current.
    Firebird::IAttachment* attachment = nullptr;
    Firebird::ITransaction* transaction = nullptr;
};

}  // namespace tallyvane::data::detail
