#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/output/xlsx/xlsx_style.h"

namespace tallyvane::output {

//! The complete look of one cell: every member has a value.
struct XlsxCellStyle {
    std::string font_name = "Calibri";
    double font_size = 11;
    bool bold = false;
    bool italic = false;
    std::optional<XlsxColor> font_color;
    std::optional<XlsxColor> fill_color;
    XlsxHorizontalAlignment horizontal = XlsxHorizontalAlignment::General;
    XlsxVerticalAlignment vertical = XlsxVerticalAlignment::Bottom;
    bool wrap_text = false;
    std::string number_format;  //!< empty: General
    bool border_top = false;
    bool border_bottom = false;
    bool border_left = false;
    bool border_right = false;

    bool operator==(const XlsxCellStyle&) const = default;
};

//! The distinct cell looks of one workbook, each stored once and named by a
//! small number; id 0 is the workbook's default look. Cells keep only the id,
//! so a million cells in a handful of looks cost a handful of entries.
class XlsxStyleTable {
public:
    using Id = std::uint32_t;
    static constexpr Id kDefault = 0;

    XlsxStyleTable();

    const XlsxCellStyle& Get(Id id) const { return styles_[id]; }
    std::size_t Size() const { return styles_.size(); }

    //! The id of `base` changed by `change`.
    Id Apply(Id base, const XlsxStyle& change);

private:
    struct Hash {
        std::size_t operator()(const XlsxCellStyle& style) const;
    };
    Id Intern(const XlsxCellStyle& style);

    std::vector<XlsxCellStyle> styles_;
    std::unordered_map<XlsxCellStyle, Id, Hash> ids_;
};

}  // namespace tallyvane::output
