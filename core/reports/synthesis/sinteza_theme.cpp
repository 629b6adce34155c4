// The office's colours and logo, admitted only in the forms the report can
// use safely: a colour goes into a style element and the logo into an img
// source, so anything but "#rrggbb" and a bounded base64 PNG stays out.

#include "core/reports/synthesis/sinteza_theme.h"

#include "core/common/regex.h"
#include "core/models/accounting_company_info.h"
#include "core/reports/synthesis/sinteza_html.h"

namespace tallyvane::reports {

namespace {

const common::Regex& HexColourPattern() {
    static const common::Regex pattern(R"(^#[0-9a-fA-F]{6}\z)");
    return pattern;
}

const common::Regex& Base64Pattern() {
    static const common::Regex pattern(R"(^[A-Za-z0-9+/]+={0,2}\z)");
    return pattern;
}

constexpr std::string_view kPngPrefix = "data:image/png;base64,";

}  // namespace

std::string SintezaTheme::Css(const models::AccountingCompanyInfo* office) {
    if (office == nullptr) return {};
    std::string declarations;
    if (HexColourPattern().IsMatch(office->accent_color)) {
        declarations += "--navy:" + office->accent_color + ";";
        declarations += "--on-accent:" + SintezaHtml::OnAccent(office->accent_color) + ";";
    }
    if (HexColourPattern().IsMatch(office->ink_color)) declarations += "--ink:" + office->ink_color + ";";
    if (HexColourPattern().IsMatch(office->highlight_color)) declarations += "--gold:" + office->highlight_color + ";";
    if (declarations.empty()) return {};
    return "<style>:root{" + declarations + "}</style>";
}

std::optional<std::string> SintezaTheme::Logo(const models::AccountingCompanyInfo* office) {
    const std::string_view uri = office != nullptr ? std::string_view(office->logo_data_uri) : std::string_view();
    // Characters, not bytes: a valid URI is ASCII, and anything longer in
    // characters is longer in bytes too, so counting bytes refuses no more.
    if (uri.size() > kMaxLogoLength || !uri.starts_with(kPngPrefix)) return std::nullopt;
    const std::string_view rest = uri.substr(kPngPrefix.size());
    if (rest.empty() || !Base64Pattern().IsMatch(rest)) return std::nullopt;
    return std::string(uri);
}

}  // namespace tallyvane::reports
