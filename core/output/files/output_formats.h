#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::output {

//! The four file formats a report can be written in.
class OutputFormats {
public:
    //! The format ids in their listing order.
    static const std::vector<std::string>& All();
    //! "PDF", "Excel", "CSV", "JSON" for the ids written exactly as in All(); any other id unchanged.
    static std::string DisplayName(std::string_view id);
    //! The display names of the known ids in the set (letter case ignored), in
    //! listing order, then the unknown entries as written, joined by ", ";
    //! none for an absent set or an empty list.
    static std::optional<std::string> Summary(const std::optional<std::vector<std::string>>& formats);
};

}  // namespace tallyvane::output
