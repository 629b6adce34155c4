#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::app {

//! One member of a JSON object: its name and the exact bytes of its value as the text has them.
struct RawJsonMember {
    std::string name;        //!< unescaped
    std::string_view value;  //!< points into the text that was split

    bool IsObject() const { return !value.empty() && value.front() == '{'; }
};

//! Takes a JSON object apart into its members without reading their values, so that a rewrite of a
//! file can put back, byte for byte, what it does not manage.
class RawJsonMembers {
public:
    //! The members of the object `text` holds, in their order (a name given twice comes twice);
    //! none when `text` is not one strictly written JSON object (no comments, no trailing commas).
    static std::optional<std::vector<RawJsonMember>> Split(std::string_view text);
};

}  // namespace tallyvane::app
