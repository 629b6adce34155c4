#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tallyvane::output {

enum class XlsxHorizontalAlignment : std::uint8_t { General, Left, Center, Right };
enum class XlsxVerticalAlignment : std::uint8_t { Bottom, Center, Top };

//! A colour as 0xRRGGBB.
using XlsxColor = std::uint32_t;

//! A change to the look of cells. Members left empty keep what each cell
//! already has, so several changes stack the way a spreadsheet's format
//! painter does: a bold header row keeps the sheet's 9-point font.
struct XlsxStyle {
    std::optional<std::string> font_name;
    std::optional<double> font_size;  //!< points
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<XlsxColor> font_color;
    std::optional<XlsxColor> fill_color;  //!< solid background
    std::optional<XlsxHorizontalAlignment> horizontal;
    std::optional<XlsxVerticalAlignment> vertical;
    std::optional<bool> wrap_text;
    std::optional<std::string> number_format;  //!< an Excel format code, e.g. "#,##0.00"
    // Each edge is a thin line when true, no line when false.
    std::optional<bool> border_top;
    std::optional<bool> border_bottom;
    std::optional<bool> border_left;
    std::optional<bool> border_right;

    bool operator==(const XlsxStyle&) const = default;
};

}  // namespace tallyvane::output
