#pragma once

#include <array>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace tallyvane::reports {

//! Splits account lines by the part of the result they belong to, as the
//! tax reports group them: expenses (accounts of class 6), revenues (class
//! 7), then every other account, each section keeping the lines' order. A
//! section is a struct with `rows`; the three come in that order with their
//! titles set, and those left without lines are dropped.
template <class Section, class Row>
std::vector<Section> SplitByResultClass(std::span<const Row> rows, std::array<Section, 3> sections) {
    for (const Row& row : rows) {
        const std::string_view code = row.account_code;
        const std::size_t part = code.starts_with("6") ? 0 : code.starts_with("7") ? 1 : 2;
        sections[part].rows.push_back(row);
    }
    std::vector<Section> kept;
    for (Section& section : sections) {
        if (!section.rows.empty()) kept.push_back(std::move(section));
    }
    return kept;
}

}  // namespace tallyvane::reports
