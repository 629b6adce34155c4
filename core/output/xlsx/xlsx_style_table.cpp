/*
 * Gives each distinct cell look a small id. Apply lays a change over the look of an existing id,
 * and Intern finds the result by hash or stores it under a new id. Ids are indexes into styles_,
 * and ids_ maps a look back to its index, so the two grow together.
 */
#include "core/output/xlsx/xlsx_style_table.h"

#include <functional>

namespace tallyvane::output {

namespace {

void Mix(std::size_t& seed, std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }

template <class T>
void Take(T& target, const std::optional<T>& change) {
    if (change) target = *change;
}

}  // namespace

std::size_t XlsxStyleTable::Hash::operator()(const XlsxCellStyle& s) const {
    std::size_t seed = std::hash<std::string>{}(s.font_name);
    Mix(seed, std::hash<double>{}(s.font_size));
    Mix(seed, (s.bold ? 1u : 0u) | (s.italic ? 2u : 0u) | (s.wrap_text ? 4u : 0u) | (s.border_top ? 8u : 0u) |
                  (s.border_bottom ? 16u : 0u) | (s.border_left ? 32u : 0u) | (s.border_right ? 64u : 0u));
    // Adding 1 keeps an unset colour, 0, apart from black, 0x000000, which gives 1.
    Mix(seed, s.font_color ? *s.font_color + 1 : 0);
    Mix(seed, s.fill_color ? *s.fill_color + 1 : 0);
    // Vertical values stay below 8, so no two pairs share a number: Center with Top gives 2 * 8 +
    // 2 = 18.
    Mix(seed, static_cast<std::size_t>(s.horizontal) * 8 + static_cast<std::size_t>(s.vertical));
    Mix(seed, std::hash<std::string>{}(s.number_format));
    return seed;
}

// The default look goes in first and so gets id 0, the value of kDefault.
XlsxStyleTable::XlsxStyleTable() { Intern(XlsxCellStyle{}); }

XlsxStyleTable::Id XlsxStyleTable::Intern(const XlsxCellStyle& style) {
    const auto [it, added] = ids_.try_emplace(style, static_cast<Id>(styles_.size()));
    if (added) styles_.push_back(style);
    return it->second;
}

XlsxStyleTable::Id XlsxStyleTable::Apply(Id base, const XlsxStyle& change) {
    XlsxCellStyle style = styles_[base];
    Take(style.font_name, change.font_name);
    Take(style.font_size, change.font_size);
    Take(style.bold, change.bold);
    Take(style.italic, change.italic);
    // Colours are optional in the full look too: a change can set one but not clear it.
    if (change.font_color) style.font_color = change.font_color;
    if (change.fill_color) style.fill_color = change.fill_color;
    Take(style.horizontal, change.horizontal);
    Take(style.vertical, change.vertical);
    Take(style.wrap_text, change.wrap_text);
    Take(style.number_format, change.number_format);
    Take(style.border_top, change.border_top);
    Take(style.border_bottom, change.border_bottom);
    Take(style.border_left, change.border_left);
    Take(style.border_right, change.border_right);
    return Intern(style);
}

}  // namespace tallyvane::output
