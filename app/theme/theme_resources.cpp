/*
 * Keeps the theme's named colours and brushes in one map, so a colour and a brush cannot share a
 * key. A brush holds its own ARGB value or the name of a colour entry; that name is followed on
 * each read, so changing the colour later changes its brushes too.
 */
#include "app/theme/theme_resources.h"

namespace tallyvane::app {

ThemeResources ThemeResources::Standard() {
    ThemeResources resources;
    resources.AddColor("AccentColor", 0xFF0B5394);
    resources.AddColor("AccentHoverColor", 0xFF094078);
    resources.AddColor("AccentPressedColor", 0xFF07335E);
    resources.AddColor("AccentSoftColor", 0xFFE3EEF7);
    resources.AddColor("AccentDisabledColor", 0xFF7FA9CA);
    resources.AddColor("DangerColor", 0xFFB3261E);
    resources.AddColor("DangerHoverColor", 0xFF98201A);
    resources.AddColor("DangerPressedColor", 0xFF7D1A15);

    // These could also stand before the colours they name, since AddBrushOf does not look the name
    // up.
    resources.AddBrushOf("AccentBrush", "AccentColor");
    resources.AddBrushOf("AccentHoverBrush", "AccentHoverColor");
    resources.AddBrushOf("AccentPressedBrush", "AccentPressedColor");
    resources.AddBrushOf("AccentSoftBrush", "AccentSoftColor");
    resources.AddBrushOf("AccentDisabledBrush", "AccentDisabledColor");
    resources.AddBrush("NeutralFgBrush", 0xFF1F1F1F);
    resources.AddBrush("NeutralSubtleFgBrush", 0xFF595959);
    resources.AddBrush("NeutralBorderBrush", 0xFFE5E7EA);
    resources.AddBrush("NeutralBorderStrongBrush", 0xFFC9CDD2);
    resources.AddBrush("NeutralBgSubtleBrush", 0xFFFAFAFA);
    resources.AddBrush("WarningBgBrush", 0xFFFFF8C8);
    resources.AddBrush("WarningFgBrush", 0xFF663C00);
    resources.AddBrush("SuccessFgBrush", 0xFF1F7A3A);
    resources.AddBrush("DangerFgBrush", 0xFFB3261E);
    resources.AddBrushOf("DangerBrush", "DangerColor");
    resources.AddBrushOf("DangerHoverBrush", "DangerHoverColor");
    resources.AddBrushOf("DangerPressedBrush", "DangerPressedColor");
    return resources;
}

void ThemeResources::AddColor(std::string key, std::uint32_t argb) {
    // Assignment replaces an entry already under this key, whichever kind it was.
    entries_[std::move(key)] = Entry{false, argb, {}};
}

void ThemeResources::AddBrush(std::string key, std::uint32_t argb) { entries_[std::move(key)] = Entry{true, argb, {}}; }

void ThemeResources::AddBrushOf(std::string key, std::string color_key) {
    // The 0 is never returned as long as color_key is not empty, because Resolve then follows the
    // name.
    entries_[std::move(key)] = Entry{true, 0, std::move(color_key)};
}

void ThemeResources::Remove(std::string_view key) {
    // An unknown key is ignored. Brushes that name a removed colour stay in the map but no longer
    // resolve.
    if (const auto found = entries_.find(key); found != entries_.end()) entries_.erase(found);
}

bool ThemeResources::IsBrush(std::string_view key) const {
    const auto found = entries_.find(key);
    return found != entries_.end() && found->second.brush;
}

std::optional<std::uint32_t> ThemeResources::BrushColor(std::string_view key) const {
    const auto found = entries_.find(key);
    if (found == entries_.end() || !found->second.brush) return std::nullopt;
    return Resolve(found->second);
}

// Accepts brushes as well as colours, unlike BrushColor.
std::optional<std::uint32_t> ThemeResources::Color(std::string_view key) const {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return std::nullopt;
    return Resolve(found->second);
}

std::optional<std::uint32_t> ThemeResources::Resolve(const Entry& entry) const {
    if (entry.color_key.empty()) return entry.argb;
    const auto color = entries_.find(entry.color_key);
    // Only a colour may be the target, so a lookup takes one step and cannot run in a circle:
    // AccentBrush leads to AccentColor and gives 0xFF0B5394.
    if (color == entries_.end() || color->second.brush) return std::nullopt;
    return color->second.argb;
}

}  // namespace tallyvane::app
