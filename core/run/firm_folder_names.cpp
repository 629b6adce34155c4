#include "core/run/firm_folder_names.h"

#include <algorithm>

#include "core/common/text.h"
#include "core/output/files/file_name_text.h"
#include "core/output/files/output_destination.h"
#include "core/run/bulk_runner.h"
#include "core/run/run_options.h"

namespace tallyvane::run {

namespace {

using output::FileNameText;
using output::OutputDestination;
using reports::OutputFolderCollision;

//! The firm's name as one folder name; its code when the name gives nothing, as the firm's folder has it.
std::string NameFolder(const models::FirmInfo& firm) {
    std::string name = OutputDestination::PathComponent(firm.name);
    return name.empty() ? OutputDestination::PathComponent(firm.code) : name;
}

//! `name` and then `suffix`, the name shortened so that the whole stays within a folder name's limits.
std::string WithSuffix(std::string_view name, const std::string& suffix) {
    const std::string kept = FileNameText::Truncate(name, FileNameText::kMaxLength - FileNameText::Length(suffix),
                                                    FileNameText::kMaxBytes - suffix.size());
    return common::TrimEnd(kept) + suffix;
}

struct Listed {
    models::FirmInfoPtr firm;
    std::string folder;  //!< the firm's folder under its own name, normalised
    std::string name;    //!< its name as a folder name
};

//! Every folder suffix given out so far, with the product of the firm it went to.
using TakenSuffixes = std::map<std::string, models::SagaProduct, common::OrdinalIgnoreCaseLess>;

//! " (cod 0001)" for the first firm of a code (" (fără cod)" for a blank
//! one); for an imported Saga Web copy, " (Saga Web)" after it, and for a
//! firm of the other product, that product, " (cod 0001) (PS)", so the user
//! can tell which folder is which; " (2)", " (3)"... after the code otherwise.
std::string CodeSuffix(const models::FirmInfo& firm, TakenSuffixes& taken) {
    const std::string coded = " (" +
                              (common::IsBlank(firm.code) ? OutputFolderCollision::CodeText(firm.code)
                                                          : "cod " + OutputDestination::PathComponent(firm.code)) +
                              ")";
    const auto first = taken.find(coded);
    std::string suffix = coded;
    if (first != taken.end()) {
        if (firm.snapshot_taken_at) {
            suffix += " (Saga Web)";
        } else if (first->second != firm.product) {
            suffix += firm.product == models::SagaProduct::PartidaSimpla ? " (PS)" : " (C)";
        }
    }
    for (int number = 2; taken.contains(suffix); ++number) suffix = coded + " (" + std::to_string(number) + ")";
    taken.emplace(suffix, firm.product);
    return suffix;
}

}  // namespace

FirmFolderNames FirmFolderNames::Of(const RunOptions& options, const std::vector<models::FirmInfoPtr>& firms) {
    std::vector<Listed> listed;
    listed.reserve(firms.size());
    for (const auto& firm : firms) {
        listed.push_back(
            {firm, OutputFolderCollision::NormalizeFolder(BulkRunner::FirmFolder(options, *firm)), NameFolder(*firm)});
    }
    // The firms of one folder and one name, letter case ignored as Windows ignores it, in listing order.
    std::vector<std::vector<const Listed*>> groups;
    for (const Listed& entry : listed) {
        const auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& members) {
            return common::EqualsOrdinalIgnoreCase(members.front()->folder, entry.folder) &&
                   common::EqualsOrdinalIgnoreCase(members.front()->name, entry.name);
        });
        if (group == groups.end()) {
            groups.push_back({&entry});
        } else {
            group->push_back(&entry);
        }
    }

    FirmFolderNames names;
    for (const auto& members : groups) {
        if (members.size() < 2) continue;
        OutputFolderCollision separated{.folder = members.front()->folder};
        TakenSuffixes taken;
        bool renamed = false;
        for (const Listed* member : members) {
            std::string name = WithSuffix(member->name, CodeSuffix(*member->firm, taken));
            const std::string folder =
                OutputFolderCollision::NormalizeFolder(BulkRunner::FirmFolder(options, *member->firm, name));
            separated.firms.push_back(member->firm);
            // A folder the name does not make (the firm's own, one of its code or tax id) stays as it is.
            if (common::EqualsOrdinalIgnoreCase(folder, member->folder)) {
                separated.separate_folders.push_back(member->folder);
                continue;
            }
            names.names_[member->firm->IdentityKey()] = std::move(name);
            separated.separate_folders.push_back(folder);
            renamed = true;
        }
        if (renamed) names.separated_.push_back(std::move(separated));
    }
    return names;
}

std::string_view FirmFolderNames::For(const models::FirmInfo& firm) const {
    const auto name = names_.find(firm.IdentityKey());
    return name == names_.end() ? std::string_view() : std::string_view(name->second);
}

}  // namespace tallyvane::run
