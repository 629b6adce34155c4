/*
 * Turns the two version records of the build, an informational text and four assembly numbers,
 * into a short version, a whole version and a window title. Resolve and ResolveWhole both prefer
 * the informational text and fall back to the numbers, and TitleFor takes the short form. The
 * getters share one set of values, computed on first use and kept, so the references they return
 * stay valid until static destruction.
 */
#include "app/host/app_version.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/common/build_version.h"
#include "core/common/text.h"

namespace tallyvane::app {

namespace {

constexpr std::string_view kProduct = "Tallyvane";

// std::all_of is true for an empty range, so without the first check "1..0" would pass with an
// empty second part.
bool IsNumber(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

//! "a.b" of a version written exactly as "a.b.0" with a, b and 0 in digits; none otherwise.
std::optional<std::string_view> WithoutZeroPatch(std::string_view version) {
    const auto first = version.find('.');
    if (first == std::string_view::npos) return std::nullopt;
    const auto second = version.find('.', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    if (!IsNumber(version.substr(0, first)) || !IsNumber(version.substr(first + 1, second - first - 1))) {
        return std::nullopt;
    }
    if (version.substr(second + 1) != "0") return std::nullopt;
    // The view points into the caller's text and is valid only as long as that text.
    return version.substr(0, second);
}

struct Computed {
    std::optional<std::string> current;
    std::optional<std::string> whole;
    std::string title;
};

const Computed& Values() {
    // Initialised once, even when several threads ask first at the same moment.
    static const Computed values = [] {
        Computed computed;
        computed.current = AppVersion::Resolve(common::BuildVersion::Informational(), common::BuildVersion::Assembly());
        computed.whole =
            AppVersion::ResolveWhole(common::BuildVersion::Informational(), common::BuildVersion::Assembly());
        computed.title = AppVersion::TitleFor(computed.current);
        return computed;
    }();
    return values;
}

}  // namespace

const std::optional<std::string>& AppVersion::Current() { return Values().current; }

const std::optional<std::string>& AppVersion::Whole() { return Values().whole; }

const std::string& AppVersion::WindowTitle() { return Values().title; }

std::optional<std::string> AppVersion::Resolve(const std::optional<std::string>& informational,
                                               const std::optional<std::array<int, 4>>& assembly) {
    if (informational && !common::IsBlank(*informational)) {
        // Without a "+", find gives npos and substr keeps the whole text. " 1.36.0 +build" is cut
        // to " 1.36.0 " and trimmed to "1.36.0"; "+abc" leaves nothing and goes on to the numbers.
        std::string text = common::Trim(std::string_view(*informational).substr(0, informational->find('+')));
        if (!text.empty()) return text;
    }
    if (assembly) return fmt::format("{}.{}.{}", (*assembly)[0], (*assembly)[1], (*assembly)[2]);
    return std::nullopt;
}

std::optional<std::string> AppVersion::ResolveWhole(const std::optional<std::string>& informational,
                                                    const std::optional<std::array<int, 4>>& assembly) {
    if (informational && !common::IsBlank(*informational)) return informational;
    if (assembly) return fmt::format("{}.{}.{}.{}", (*assembly)[0], (*assembly)[1], (*assembly)[2], (*assembly)[3]);
    return std::nullopt;
}

std::string AppVersion::TitleFor(const std::optional<std::string>& version) {
    // A blank version would otherwise give a title that ends in a bare " v".
    if (!version || common::IsBlank(*version)) return std::string(kProduct);
    const auto shortened = WithoutZeroPatch(*version);
    return fmt::format("{} v{}", kProduct, shortened ? *shortened : std::string_view(*version));
}

}  // namespace tallyvane::app
