#pragma once

#include <string>

namespace tallyvane::reports {

//! One piece of a file-name template in the editor: a token (its name in
//! lower case) or literal text.
struct FileNameSegment {
    bool is_token = false;
    std::string value;
    bool operator==(const FileNameSegment&) const = default;
};

}  // namespace tallyvane::reports
