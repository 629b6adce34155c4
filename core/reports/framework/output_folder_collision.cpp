/*
 * Finds firms whose reports go to one folder, decides whether their files would overwrite one
 * another, and words the finding for the user in Romanian. Detect groups the firms by normalised
 * folder, and Classify groups each shared folder's firms by the file name they get on a fixed
 * probe job. Questions about the template are answered by composing names and comparing them, not
 * by reading its text, so they follow the naming rules of ReportFileName. Describe works from the
 * stored colliding firms and template, so both must be filled in before it is called. Detect
 * leaves separate_folders and not_in_run empty; Describe chooses another message when either is
 * set.
 */
#include "core/reports/framework/output_folder_collision.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_request.h"

namespace tallyvane::reports {

namespace {

using namespace std::chrono;

// Two made-up firms that differ in name, code and CIF but share the installation folder. A
// template that gives both the same name therefore uses none of those three. The references stay
// valid for the whole run, as the firms are static.
const models::FirmInfo& ProbeFirm(bool alpha) {
    static const models::FirmInfo a{.code = "PA01", .install_root = R"(C:\probe)", .name = "Proba Alfa", .cif = "PA01"};
    static const models::FirmInfo b{.code = "PB02", .install_root = R"(C:\probe)", .name = "Proba Beta", .cif = "PB02"};
    return alpha ? a : b;
}

//! The firms' labels, told apart where two read the same (a C and a PS firm of one name and code).
std::string Labels(const std::vector<models::FirmInfoPtr>& firms) {
    // Borrowed pointers, used only within this call while `firms` holds the objects.
    std::vector<const models::FirmInfo*> listed;
    for (const auto& firm : firms) listed.push_back(firm.get());
    return OutputFolderCollision::JoinRomanian(OutputFolderCollision::DistinctLabels(listed));
}

//! Whether the firms' files all get different names under the template.
bool AllApart(const std::vector<models::FirmInfoPtr>& firms, std::string_view file_template) {
    // Compares every pair, stopping at the first equal one; an empty list or a single firm counts
    // as apart. Letter case is ignored because Windows file names that differ only in case are the
    // same file.
    for (std::size_t i = 0; i < firms.size(); ++i) {
        for (std::size_t j = i + 1; j < firms.size(); ++j) {
            if (common::EqualsOrdinalIgnoreCase(
                    OutputFolderCollision::StemFor(*firms[i], std::string(file_template)),
                    OutputFolderCollision::StemFor(*firms[j], std::string(file_template)))) {
                return false;
            }
        }
    }
    return true;
}

//! Whether the template's names change with the firm's `field` ("firma", "cod", "cif").
bool Carries(const std::optional<std::string>& file_template, std::string_view field) {
    // A copy of the first probe firm with just one field swapped for the second's: if the name
    // changes, the template uses that field. Under "{cod}" the swap of code PA01 for PB02 shows,
    // while a swap of the name does not. An unknown `field` swaps nothing and gives false.
    models::FirmInfo other = ProbeFirm(true);
    if (field == "firma") other.name = ProbeFirm(false).name;
    if (field == "cod") other.code = ProbeFirm(false).code;
    if (field == "cif") other.cif = ProbeFirm(false).cif;
    return !common::EqualsOrdinalIgnoreCase(OutputFolderCollision::StemFor(ProbeFirm(true), file_template),
                                            OutputFolderCollision::StemFor(other, file_template));
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

using FirmGroups = std::vector<std::pair<std::string, std::vector<models::FirmInfoPtr>>>;

//! The firms grouped by a text key compared ignoring letter case, groups in order of first appearance.
FirmGroups GroupBy(const std::vector<models::FirmInfoPtr>& firms,
                   const std::function<std::string(const models::FirmInfo&)>& key_of) {
    // A vector searched in order rather than a map, so that groups keep the input order; Classify
    // relies on it when it takes the first colliding group. The key keeps the spelling of the
    // group's first firm, which is the folder text the user is shown.
    FirmGroups groups;
    for (const auto& firm : firms) {
        const std::string key = key_of(*firm);
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const auto& g) { return common::EqualsOrdinalIgnoreCase(g.first, key); });
        if (it == groups.end()) {
            groups.emplace_back(key, std::vector<models::FirmInfoPtr>{firm});
        } else {
            it->second.push_back(firm);
        }
    }
    return groups;
}

}  // namespace

std::string OutputFolderCollision::NormalizeFolder(std::string_view folder) {
    if (common::IsBlank(folder)) return {};
    // Works on the text of the path alone, apart from the current directory that completes a
    // relative one: "C:\a\..\b\" becomes "C:\b\" and then "C:\b". Links are not resolved, so two
    // routes to one folder through a link stay different.
    const std::string full =
        std::filesystem::absolute(std::filesystem::path(common::Trim(folder))).lexically_normal().string();
    std::size_t end = full.size();
    while (end > 0 && IsSeparator(full[end - 1])) --end;
    const std::string trimmed = full.substr(0, end);
    // "C:\" would be cut to "C:", which on Windows means the current directory of that drive and
    // not its root, so the uncut path is returned.
    if (trimmed.empty() || (trimmed.size() == 2 && trimmed[1] == ':')) return full;
    return trimmed;
}

std::vector<OutputFolderCollision> OutputFolderCollision::Detect(
    const std::vector<models::FirmInfoPtr>& firms, const std::function<std::string(const models::FirmInfo&)>& folder_of,
    const std::optional<std::string>& file_template) {
    std::vector<OutputFolderCollision> collisions;
    // Firms with a blank folder all get the empty key and so land in one group.
    for (auto& [folder, members] : GroupBy(firms, [&](const auto& firm) { return NormalizeFolder(folder_of(firm)); })) {
        if (members.size() < 2) continue;
        Classification outcome = Classify(members, file_template);
        // Added even when no files collide, with files_overwrite false, since sharing a folder is
        // itself reported. The group is copied from `members`, while the colliding firms are moved
        // out of `outcome`, which is not read afterwards.
        collisions.push_back(OutputFolderCollision{.folder = folder,
                                                   .firms = members,
                                                   .files_overwrite = outcome.files_overwrite,
                                                   .cause = outcome.cause,
                                                   .colliding = std::move(outcome.colliding),
                                                   .file_template = file_template});
    }
    return collisions;
}

OutputFolderCollision::Classification OutputFolderCollision::Classify(const std::vector<models::FirmInfoPtr>& firms,
                                                                      const std::optional<std::string>& file_template) {
    // Reports only the first group of two or more. With file names x, y, y, x the firms of x are
    // returned and those of y are not mentioned, though they collide as well.
    for (auto& [stem, group] : GroupBy(firms, [&](const auto& firm) { return StemFor(firm, file_template); })) {
        if (group.size() < 2) continue;
        const std::string first_name = common::Trim(group.front()->name);
        const bool same_name = std::all_of(group.begin(), group.end(), [&](const auto& f) {
            return common::EqualsOrdinalIgnoreCase(common::Trim(f->name), first_name);
        });
        // The order matters: firms of one name are SameName even when the template uses no firm
        // field. NoIdentityField is left for differing names the template ignores, and
        // StemsCollide for the rest.
        const auto cause = same_name                               ? OutputFolderCollisionCause::SameName
                           : CarriesNoIdentityField(file_template) ? OutputFolderCollisionCause::NoIdentityField
                                                                   : OutputFolderCollisionCause::StemsCollide;
        // The group may be moved out because the loop ends here.
        return Classification{std::move(group), cause, true};
    }
    return Classification{};
}

// Report key, title and dates are fixed, so two results under one template can differ only through
// the firm. The firm is copied because the request holds it by shared pointer.
std::string OutputFolderCollision::StemFor(const models::FirmInfo& firm,
                                           const std::optional<std::string>& file_template) {
    // The probe job: a made-up report on 1 January 2026 for this firm.
    const ReportRequest probe{.firm = std::make_shared<const models::FirmInfo>(firm),
                              .from = year{2026} / 1 / 1,
                              .to = year{2026} / 1 / 1,
                              .report_key = "probe",
                              .file_name_template = file_template};
    return ReportFileName::Compose(probe, "Raport");
}

bool OutputFolderCollision::CarriesNoIdentityField(const std::optional<std::string>& file_template) {
    return common::EqualsOrdinalIgnoreCase(StemFor(ProbeFirm(true), file_template),
                                           StemFor(ProbeFirm(false), file_template));
}

OutputFolderCollision::Apartness OutputFolderCollision::ApartnessOf(const std::vector<models::FirmInfoPtr>& colliding,
                                                                    const std::optional<std::string>& file_template) {
    Apartness apart;
    apart.no_firm_field = CarriesNoIdentityField(file_template);
    // Each field is tried alone as a whole template, so names that differ but give the same file
    // name count as not apart.
    const bool names_apart = AllApart(colliding, "{firma}");
    const bool codes_apart = AllApart(colliding, "{cod}");
    const bool carries_name = Carries(file_template, "firma"), carries_code = Carries(file_template, "cod");
    // Only a field the template lacks can help, and only when it differs between the firms.
    apart.by_name = !carries_name && names_apart;
    // For two firms named Alfa with codes 0001 and 0002 under "{firma}", names_apart is false and
    // codes_apart true; the name is carried and the code is not. So by_name is false, by_code is
    // true, and `alike` becomes "același nume".
    apart.by_code = !carries_code && codes_apart;
    std::vector<std::string> alike;
    // Lists only fields the template uses that still fail to separate the firms. A field that is
    // alike but unused is no reason for the collision.
    if (carries_name && !names_apart) {
        const std::string first = colliding.empty() ? std::string() : common::Trim(colliding.front()->name);
        const bool same_name = std::all_of(colliding.begin(), colliding.end(), [&](const auto& firm) {
            return common::EqualsOrdinalIgnoreCase(common::Trim(firm->name), first);
        });
        alike.push_back(same_name ? "același nume" : "nume care dau aceeași denumire de fișier");
    }
    if (carries_code && !codes_apart) alike.push_back("același cod");
    // The CIF can be named as a reason but is not offered as a remedy, as Apartness has flags for
    // the name and the code only.
    if (Carries(file_template, "cif") && !AllApart(colliding, "{cif}")) alike.push_back("același CIF");
    // Names the template shortens to one and the same file name.
    apart.alike = alike.empty() ? "aceeași denumire de fișier" : JoinRomanian(alike);
    return apart;
}

// The caller passes the words to show, so the choice of fields is apart from their captions. An
// empty result makes Describe leave out the advice to change the template.
std::string OutputFolderCollision::Apartness::FieldsThatWould(std::string_view name, std::string_view code) const {
    if (by_name && by_code) return std::string(name) + " sau " + std::string(code);
    if (by_name) return std::string(name);
    if (by_code) return std::string(code);
    return {};
}

std::string OutputFolderCollision::CodeText(std::string_view code) {
    return common::IsBlank(code) ? std::string("fără cod") : "cod " + common::Trim(code);
}

std::string OutputFolderCollision::Label(const models::FirmInfo& firm) {
    return "„" + common::Trim(firm.name) + " (" + CodeText(firm.code) + ")”";
}

std::vector<std::string> OutputFolderCollision::DistinctLabels(const std::vector<const models::FirmInfo*>& firms) {
    std::vector<std::string> labels;
    for (const models::FirmInfo* firm : firms) labels.push_back(Label(*firm));
    std::vector<std::string> distinct = labels;
    for (std::size_t i = 0; i < firms.size(); ++i) {
        // Counts in `labels`, which stays unchanged while `distinct` is extended. Counting in
        // `distinct` would miss the second of two equal labels once the first had its installation
        // added.
        if (std::count(labels.begin(), labels.end(), labels[i]) > 1) {
            distinct[i] += " din „" + firms[i]->install_root + "”";
        }
    }
    return distinct;
}

std::string OutputFolderCollision::JoinRomanian(const std::vector<std::string>& names) {
    if (names.empty()) return {};
    std::string text = names.front();
    for (std::size_t i = 1; i < names.size(); ++i) text += (i + 1 == names.size() ? " și " : ", ") + names[i];
    return text;
}

// The cases are tested from the mildest to the real loss, and the first that holds decides the
// text: firms already given separate folders, files with different names, colliding firms not run
// together, then the warnings. A new case has to be placed with that order in mind.
std::string OutputFolderCollision::Describe(const OutputFolderCollision& c) {
    const std::string& f = c.folder;
    if (!c.separate_folders.empty()) {
        // Names that differ only in what a folder name cannot hold ("A/B" and "A_B") are not one name.
        const std::string first = c.firms.empty() ? std::string() : common::Trim(c.firms.front()->name);
        // Compares all the firms of the folder, not just `colliding`, because here it is the
        // folder names that met.
        const bool same_name = std::all_of(c.firms.begin(), c.firms.end(), [&](const auto& firm) {
            return common::EqualsOrdinalIgnoreCase(common::Trim(firm->name), first);
        });
        return (same_name ? "Firmele " + Labels(c.firms) + " au același nume și"
                          : "Numele firmelor " + Labels(c.firms) + " dau același nume de folder, așa că") +
               " ar fi scris în același folder: " + f +
               ". Ca rapoartele lor să nu se suprascrie, fiecare își are folderul ei, cu codul firmei în nume: " +
               JoinRomanian(c.separate_folders) + ".";
    }
    if (!c.files_overwrite) {
        return "Firmele " + Labels(c.firms) + " scriu în același folder: " + f + ". " +
               "Fișierele au nume diferite, deci nu se pierde nimic — rapoartele lor stau pur și simplu împreună.";
    }
    // Worked out anew from the stored firms and template, past the early returns that have no use
    // for it.
    const Apartness apart = ApartnessOf(c.colliding, c.file_template);
    const std::string fields = apart.FieldsThatWould("Firmă", "Cod firmă");
    const std::string own_folder =
        "un folder separat pentru una dintre firme în Setări › General › Firme cu folder "
        "propriu.";
    // Adding a field is suggested only when it would separate these firms; a separate folder is
    // suggested in both cases. When both name and code would help, `fields` reads "Firmă sau Cod
    // firmă".
    const std::string advice = fields.empty() ? "Alegeți " + own_folder
                                              : "Adăugați eticheta " + fields +
                                                    " în Setări › General › Denumirea fișierelor de raport. Sau "
                                                    "alegeți " +
                                                    own_folder;
    // Must come before the warnings below, which say that reports are lost. The sentence names all
    // colliding firms first, then the ones outside the run, with the verb in singular or plural by
    // their count.
    if (!c.not_in_run.empty()) {
        // Firms the run does not cover: nothing is lost now, only a run of them together would lose files.
        return "Firmele " + Labels(c.colliding) + " scriu în același folder: " + f +
               ", iar fișierele lor ies cu aceeași denumire. " + Labels(c.not_in_run) +
               (c.not_in_run.size() == 1 ? " nu este" : " nu sunt") +
               " în această rulare, așa că nu se pierde nimic; rapoartele lor s-ar suprascrie doar dacă firmele ar "
               "fi rulate împreună. " +
               advice;
    }
    const std::string head = "⚠ Firmele " + Labels(c.colliding) + " scriu în același folder: " + f + ". ";
    // Has its own wording because a template without firm fields leaves no shared field to name in
    // `apart.alike`.
    if (apart.no_firm_field) {
        return head +
               "Denumirea fișierelor de raport nu conține niciun câmp care să deosebească firmele, așa că fișierele "
               "lor ies cu aceeași denumire și rapoartele se suprascriu unele pe altele — o parte dintre ele se "
               "pierd. " +
               advice;
    }
    // `alike` is worded to follow "Au", so a new phrase in ApartnessOf has to fit after that verb.
    return head + "Au " + apart.alike +
           ", deci și fișierele lor ies cu aceeași denumire: rapoartele se suprascriu unele pe altele și o parte "
           "dintre ele se pierd. " +
           advice;
}

}  // namespace tallyvane::reports
