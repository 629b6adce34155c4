#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/configuration_data.h"

namespace tallyvane::config {

//! A view of one section of the layered settings (the root is the section
//! with the empty path). Cheap to copy; keeps the settings it views alive.
//! Keys and paths ignore letter case; ":" separates a section from its key.
class ConfigurationSection {
public:
    //! An empty configuration's root.
    ConfigurationSection();
    ConfigurationSection(std::shared_ptr<const ConfigurationData> data, std::string path);

    //! The last segment of the path ("Port" of "Saga:Port"); empty for the root.
    std::string Key() const;
    //! The full path from the root ("Saga:Port").
    const std::string& Path() const noexcept { return path_; }
    //! This section's own value; none when the key is absent or has no value.
    std::optional<std::string> Value() const;

    //! The value at a path relative to this section ("Port", "Installs:0:Path").
    std::optional<std::string> operator[](std::string_view key) const;
    //! The sub-section at a relative path; it need not exist.
    ConfigurationSection GetSection(std::string_view key) const;
    //! The direct children, each once, in key order: numeric keys first, in
    //! numeric order (so list items come as listed), then the others by
    //! ordinal comparison ignoring case.
    std::vector<ConfigurationSection> GetChildren() const;
    //! True when the section has a value or any child.
    bool Exists() const;

private:
    std::string ChildPath(std::string_view key) const;

    std::shared_ptr<const ConfigurationData> data_;
    std::string path_;
};

}  // namespace tallyvane::config
