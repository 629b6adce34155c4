#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

//! Formatting values of the PDF document model. Lengths are centimetres where
//! a member ends in _cm and points where it ends in _pt; font sizes are points.
//! Every optional member that is unset is inherited from the enclosing level
//! (style, table column, row, cell, paragraph, text run, innermost wins).
namespace tallyvane::output {

inline constexpr double kPointsPerCm = 72.0 / 2.54;

constexpr double CmToPoints(double cm) noexcept { return cm * kPointsPerCm; }

//! An sRGB colour.
struct PdfColor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    //! "#RRGGBB" or "RRGGBB"; anything else is an invalid_argument error.
    static constexpr PdfColor FromHex(std::string_view hex) {
        if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
        if (hex.size() != 6) throw std::invalid_argument("colour must be #RRGGBB");
        auto nibble = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            throw std::invalid_argument("colour must be #RRGGBB");
        };
        auto byte = [&](std::size_t at) {
            return static_cast<std::uint8_t>(nibble(hex[at]) * 16 + nibble(hex[at + 1]));
        };
        return PdfColor{byte(0), byte(2), byte(4)};
    }

    friend bool operator==(const PdfColor&, const PdfColor&) = default;
};

enum class PdfAlignment { kLeft, kCenter, kRight };

enum class PdfVerticalAlignment { kTop, kCenter, kBottom };

enum class PdfOrientation { kPortrait, kLandscape };

enum class PdfPageSize { kA4, kA5 };

//! A font request. The family is a name such as "Calibri"; the renderer maps
//! it to an installed face (see the font resolver).
struct PdfFont {
    std::optional<std::string> family;
    std::optional<double> size_pt;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<PdfColor> color;

    //! Takes every member that `over` sets.
    void Apply(const PdfFont& over);

    friend bool operator==(const PdfFont&, const PdfFont&) = default;
};

//! A line along one edge of a paragraph, cell or row.
struct PdfBorder {
    double width_pt = 0.5;
    PdfColor color;

    friend bool operator==(const PdfBorder&, const PdfBorder&) = default;
};

//! Paragraph formatting: what a style, a table column, a row, a cell or a
//! paragraph itself may set.
struct PdfParagraphFormat {
    std::optional<PdfAlignment> alignment;
    std::optional<double> space_before_cm;  //!< may be negative: pulls the paragraph up
    std::optional<double> space_after_cm;
    PdfFont font;
    std::optional<PdfBorder> top_border;           //!< a rule above the text
    std::optional<double> top_border_distance_cm;  //!< gap between that rule and the text
    std::optional<bool> page_break_before;
    std::optional<bool> keep_with_next;      //!< never the last thing on a page
    std::optional<bool> keep_with_previous;  //!< never the first thing on a page: signatures, a legend
    std::optional<bool> keep_together;       //!< its lines are never split between pages

    //! Takes every member that `over` sets.
    void Apply(const PdfParagraphFormat& over);

    friend bool operator==(const PdfParagraphFormat&, const PdfParagraphFormat&) = default;
};

}  // namespace tallyvane::output
