#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::reports {

struct ReportRequest;

//! The name of a report file, from the user's template of tokens in braces
//! and literal text (default "{firma}_{raport}_{perioada}"). The template
//! names the file only; folders are the run engine's. Token scanning, slugs
//! and length limits are FileNameText's.
class ReportFileName {
public:
    static constexpr std::string_view kDefaultTemplate = "{firma}_{raport}_{perioada}";
    //! A known token with its caption and description in the template editor.
    struct Token {
        std::string_view name;
        std::string_view caption;
        std::string_view description;
    };
    static const std::vector<Token>& KnownTokens();

    //! The default template for an absent or blank one, else the template trimmed.
    static std::string Normalize(const std::optional<std::string>& file_template);
    //! The value of one token (name without braces, any letter case); an
    //! unknown name gives "{name}" back.
    static std::string Resolve(std::string_view token, const ReportRequest& request, std::string_view stem,
                               const std::optional<std::string>& detail);
    //! The file name of one report file, without extension, at most
    //! FileNameText::kMaxLength characters: a longer name loses the middle of
    //! its detail first (FileNameText::Elide), then its end.
    static std::string Compose(const ReportRequest& request, std::string_view stem,
                               const std::optional<std::string>& detail = std::nullopt);
    //! The path of a report file inside `folder` (Compose's name, no
    //! extension) for a detail built from Saga's data: the name must stay one
    //! file inside the folder, checked as firm folders are; std::runtime_error
    //! otherwise.
    static std::filesystem::path PathInside(const std::filesystem::path& folder, const ReportRequest& request,
                                            std::string_view stem, const std::optional<std::string>& detail);
    //! PathInside's path for one of several labels (accounts, warehouses) of
    //! one job, kept apart from the files the job already `written`: when one of
    //! them in the same folder has that name (any extension, letter case
    //! ignored as Windows ignores it), say for two labels that differ only in
    //! characters a file name cannot hold, the name ends in "_2", or the first
    //! free of "_3", "_4"..., shortened as Compose shortens to keep the limits.
    static std::filesystem::path DistinctPathInside(const std::filesystem::path& folder, const ReportRequest& request,
                                                    std::string_view stem, const std::optional<std::string>& detail,
                                                    std::span<const std::string> written);
    //! Whether the template's names tell apart the months of one period: it
    //! carries {luna} or {perioada} (the default does). A period's folder holds
    //! the files of every month of the reports made month by month.
    static bool TellsMonthsApart(const std::optional<std::string>& file_template);
    //! Whether the template's names tell apart the reports of one firm and
    //! period: it carries {raport} (the default does).
    static bool TellsReportsApart(const std::optional<std::string>& file_template);
    //! None when the template is usable, else the Romanian message to show.
    static std::optional<std::string> Validate(const std::optional<std::string>& file_template);
    //! None when a run may name its files with the template, else why it does not start (Validate's
    //! message and where the template is mended): a stored template is checked where it is used too,
    //! not only by the settings window that writes it.
    static std::optional<std::string> RunRefusal(const std::optional<std::string>& file_template);

private:
    //! Compose's name within the limits given.
    static std::string ComposeWithin(const ReportRequest& request, std::string_view stem,
                                     const std::optional<std::string>& detail, std::size_t max_characters,
                                     std::size_t max_bytes);
};

}  // namespace tallyvane::reports
