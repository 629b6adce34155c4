#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tallyvane::app {

//! The theme's named colours and brushes. A brush either names a colour resource (and takes its
//! value) or carries a colour of its own. Colours are 0xAARRGGBB.
class ThemeResources {
public:
    //! The program's palette.
    static ThemeResources Standard();

    void AddColor(std::string key, std::uint32_t argb);
    void AddBrush(std::string key, std::uint32_t argb);
    void AddBrushOf(std::string key, std::string color_key);
    void Remove(std::string_view key);

    bool IsBrush(std::string_view key) const;
    //! The colour of a brush key: none for a missing key or a colour key.
    std::optional<std::uint32_t> BrushColor(std::string_view key) const;
    //! The value of a colour key, or the colour of a brush key; none for a missing key.
    std::optional<std::uint32_t> Color(std::string_view key) const;

private:
    struct Entry {
        bool brush = false;
        std::uint32_t argb = 0;
        std::string color_key;  //!< a brush that takes a colour resource's value
    };
    std::optional<std::uint32_t> Resolve(const Entry& entry) const;

    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace tallyvane::app
