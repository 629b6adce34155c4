#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallyvane::models {
struct FirmInfo;
}

namespace tallyvane::output {

//! Output folder templates: a folder path that may carry the firm tokens
//! {firma}, {cod} and {cif} so that every firm gets its own tree.
class OutputDestination {
public:
    //! The template trimmed with each firm token replaced by the firm's name,
    //! code or tax id as one safe folder name (PathComponent; the code when the
    //! value gives nothing); other tokens stay as written. A blank template is
    //! returned unchanged. A `firm_folder_name` given (one folder name) stands
    //! for the firm's name: the run's name for a firm whose name another firm
    //! shares.
    static std::string Resolve(const std::optional<std::string>& folder_template, const models::FirmInfo& firm,
                               std::string_view firm_folder_name = {});
    //! The template carries at least one firm token.
    static bool IdentifiesFirm(const std::optional<std::string>& folder_template);
    //! The fixed folder above every firm's tree: where the manifest, the
    //! dashboards and the status matrix go.
    static std::string RunRoot(const std::optional<std::string>& folder_template);
    //! None when usable, else the Romanian message.
    static std::optional<std::string> Validate(const std::optional<std::string>& folder_template);

    //! A text from Saga's data as exactly one folder name: the file-name slug
    //! (no separators or control characters), no trailing dots or blanks, never
    //! "." or "..", at most 120 characters and 200 bytes. Empty when nothing is left.
    static std::string PathComponent(std::string_view text);
    //! Whether `folder` lies inside `root` (or is it), both made absolute and
    //! resolved through existing links: the last check before writing under a
    //! folder built from Saga's data.
    static bool LiesInside(std::string_view root, std::string_view folder);
};

}  // namespace tallyvane::output
