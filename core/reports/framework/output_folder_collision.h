#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/firm_info.h"

namespace tallyvane::reports {

//! Why firms sharing a folder overwrite one another's report files.
enum class OutputFolderCollisionCause {
    None,             //!< they do not
    SameName,         //!< the firms have the same name
    NoIdentityField,  //!< the file-name template names no firm field
    StemsCollide,     //!< different names that still give the same file names
};

//! Firms that write into one folder, and whether their report files would
//! overwrite one another. The run engine reports these before the first firm;
//! the settings window checks per-firm folders with the same rules.
struct OutputFolderCollision {
    std::string folder;                      //!< the shared folder, normalised
    std::vector<models::FirmInfoPtr> firms;  //!< every firm writing there, in input order
    bool files_overwrite = false;
    OutputFolderCollisionCause cause = OutputFolderCollisionCause::None;
    std::vector<models::FirmInfoPtr> colliding;  //!< the first group whose files collide
    //! For firms of one name that would have shared `folder`: the folder each
    //! writes into instead, its code in the name, in the order of `firms`.
    //! Empty for firms that share the folder as it is.
    std::vector<std::string> separate_folders;
    //! The file-name template the run names its files with.
    std::optional<std::string> file_template;
    //! For a run: the colliding firms it does not cover, when it covers fewer
    //! than two of them. Their files would meet only if they ran together, so
    //! this run loses nothing. Empty otherwise, and outside a run.
    std::vector<models::FirmInfoPtr> not_in_run;

    //! Whether report files are lost: they overwrite one another and the firms all run.
    bool LosesFiles() const { return files_overwrite && not_in_run.empty(); }

    //! What the file-name template makes alike in the colliding firms, and
    //! which firm field added to it would set their files apart.
    struct Apartness {
        bool no_firm_field = false;  //!< the template names no firm field
        //! What the firm fields the template names share: "același nume",
        //! "nume care dau aceeași denumire de fișier", "același cod", joined by "și".
        std::string alike;
        bool by_name = false;  //!< {firma} would tell them apart: their names give different file names
        bool by_code = false;  //!< {cod} would: their codes differ

        //! "<name>", "<code>" or "<name> sau <code>": the fields that would
        //! set the firms apart, as the text calls them; empty when neither would.
        std::string FieldsThatWould(std::string_view name, std::string_view code) const;
    };

    struct Classification {
        std::vector<models::FirmInfoPtr> colliding;
        OutputFolderCollisionCause cause = OutputFolderCollisionCause::None;
        bool files_overwrite = false;
    };

    //! The full path of the trimmed folder without trailing separators (kept
    //! when that would leave nothing or a bare drive); empty for a blank folder.
    static std::string NormalizeFolder(std::string_view folder);
    //! One collision per folder (letter case ignored) that two or more firms share.
    static std::vector<OutputFolderCollision> Detect(
        const std::vector<models::FirmInfoPtr>& firms,
        const std::function<std::string(const models::FirmInfo&)>& folder_of,
        const std::optional<std::string>& file_template);
    static Classification Classify(const std::vector<models::FirmInfoPtr>& firms,
                                   const std::optional<std::string>& file_template);
    //! The file name a firm's report gets on the probe job.
    static std::string StemFor(const models::FirmInfo& firm, const std::optional<std::string>& file_template);
    //! The two probe firms get the same name: the template names no firm field.
    static bool CarriesNoIdentityField(const std::optional<std::string>& file_template);
    //! Apartness of `colliding` under the template.
    static Apartness ApartnessOf(const std::vector<models::FirmInfoPtr>& colliding,
                                 const std::optional<std::string>& file_template);
    //! "cod <code>", or "fără cod" for a blank code: what follows a firm's name in brackets.
    static std::string CodeText(std::string_view code);
    //! "„<name> (cod <code>)”", "„<name> (fără cod)”".
    static std::string Label(const models::FirmInfo& firm);
    //! Label of each firm, followed by " din „<installation>”" where another
    //! firm of the list reads the same (one firm in a C and a PS installation).
    static std::vector<std::string> DistinctLabels(const std::vector<const models::FirmInfo*>& firms);
    //! "a", "a și b", "a, b și c".
    static std::string JoinRomanian(const std::vector<std::string>& names);
    //! The Romanian explanation for the user.
    static std::string Describe(const OutputFolderCollision& collision);

    bool operator==(const OutputFolderCollision&) const = default;
};

}  // namespace tallyvane::reports
