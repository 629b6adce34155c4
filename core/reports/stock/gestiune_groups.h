#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/text.h"

namespace tallyvane::reports {

//! The split of a listing's rows into one block per warehouse, before they
//! print: the supplies and sales listings by article show each warehouse's
//! rows under its caption.
class GestiuneGroups {
public:
    //! The caption of a warehouse without a name.
    static constexpr std::string_view kNedefinit = "Nedefinit";

    //! One warehouse's rows.
    template <class T>
    struct Block {
        std::string code;     //!< the rows' warehouse code, trimmed; empty for rows without one
        std::string caption;  //!< CaptionFor the name of the block's first row
        std::vector<T> rows;  //!< in input order
    };

    //! The name trimmed, or "Nedefinit" when it is absent or blank.
    static std::string CaptionFor(const std::optional<std::string>& name) {
        if (!name || common::IsBlank(*name)) return std::string(kNedefinit);
        return common::Trim(*name);
    }

    //! The rows by their trimmed code (compared as characters, so "10" sorts
    //! before "9" and the empty code first), each block keeping its rows' order.
    template <class T>
    static std::vector<Block<T>> Split(const std::vector<T>& rows,
                                       const std::function<std::optional<std::string>(const T&)>& code_of,
                                       const std::function<std::optional<std::string>(const T&)>& name_of) {
        std::map<std::string, Block<T>> blocks;
        for (const T& row : rows) {
            std::string code = common::Trim(code_of(row).value_or(""));
            auto [at, added] = blocks.try_emplace(code);
            if (added) {
                at->second.code = std::move(code);
                at->second.caption = CaptionFor(name_of(row));
            }
            at->second.rows.push_back(row);
        }
        std::vector<Block<T>> ordered;
        ordered.reserve(blocks.size());
        for (auto& [code, block] : blocks) ordered.push_back(std::move(block));
        return ordered;
    }
};

}  // namespace tallyvane::reports
