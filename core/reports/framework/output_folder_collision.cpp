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

const models::FirmInfo& ProbeFirm(bool alpha) {
    static const models::FirmInfo a{.code = "PA01", .install_root = R"(C:\probe)", .name = "Proba Alfa", .cif = "PA01"};
    static const models::FirmInfo b{.code = "PB02", .install_root = R"(C:\probe)", .name = "Proba Beta", .cif = "PB02"};
    return alpha ? a : b;
}

std::string Labels(const std::vector<models::FirmInfoPtr>& firms) {
    std::vector<std::string> labels;
    for (const auto& firm : firms) labels.push_back(OutputFolderCollision::Label(*firm));
    return OutputFolderCollision::JoinRomanian(labels);
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

using FirmGroups = std::vector<std::pair<std::string, std::vector<models::FirmInfoPtr>>>;

//! The firms grouped by a text key compared ignoring letter case, groups in order of first appearance.
FirmGroups GroupBy(const std::vector<models::FirmInfoPtr>& firms,
                   const std::function<std::string(const models::FirmInfo&)>& key_of) {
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
    const std::string full =
        std::filesystem::absolute(std::filesystem::path(common::Trim(folder))).lexically_normal().string();
    std::size_t end = full.size();
    while (end > 0 && IsSeparator(full[end - 1])) --end;
    const std::string trimmed = full.substr(0, end);
    if (trimmed.empty() || (trimmed.size() == 2 && trimmed[1] == ':')) return full;
    return trimmed;
}

std::vector<OutputFolderCollision> OutputFolderCollision::Detect(
    const std::vector<models::FirmInfoPtr>& firms, const std::function<std::string(const models::FirmInfo&)>& folder_of,
    const std::optional<std::string>& file_template) {
    std::vector<OutputFolderCollision> collisions;
    for (auto& [folder, members] : GroupBy(firms, [&](const auto& firm) { return NormalizeFolder(folder_of(firm)); })) {
        if (members.size() < 2) continue;
        Classification outcome = Classify(members, file_template);
        collisions.push_back(OutputFolderCollision{folder, members, outcome.files_overwrite, outcome.cause,
                                                   std::move(outcome.colliding)});
    }
    return collisions;
}

OutputFolderCollision::Classification OutputFolderCollision::Classify(const std::vector<models::FirmInfoPtr>& firms,
                                                                      const std::optional<std::string>& file_template) {
    for (auto& [stem, group] : GroupBy(firms, [&](const auto& firm) { return StemFor(firm, file_template); })) {
        if (group.size() < 2) continue;
        const std::string first_name = common::Trim(group.front()->name);
        const bool same_name = std::all_of(group.begin(), group.end(), [&](const auto& f) {
            return common::EqualsOrdinalIgnoreCase(common::Trim(f->name), first_name);
        });
        const auto cause = same_name                               ? OutputFolderCollisionCause::SameName
                           : CarriesNoIdentityField(file_template) ? OutputFolderCollisionCause::NoIdentityField
                                                                   : OutputFolderCollisionCause::StemsCollide;
        return Classification{std::move(group), cause, true};
    }
    return Classification{};
}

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

std::string OutputFolderCollision::Label(const models::FirmInfo& firm) {
    return "„" + common::Trim(firm.name) + " (cod " + common::Trim(firm.code) + ")”";
}

std::vector<std::string> OutputFolderCollision::DistinctLabels(const std::vector<const models::FirmInfo*>& firms) {
    std::vector<std::string> labels;
    for (const models::FirmInfo* firm : firms) labels.push_back(Label(*firm));
    std::vector<std::string> distinct = labels;
    for (std::size_t i = 0; i < firms.size(); ++i) {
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

std::string OutputFolderCollision::Describe(const OutputFolderCollision& c) {
    const std::string& f = c.folder;
    if (!c.separate_folders.empty()) {
        return "Firmele " + Labels(c.firms) + " au același nume și ar fi scris în același folder: " + f +
               ". Ca rapoartele lor să nu se suprascrie, fiecare își are folderul ei, cu codul firmei în nume: " +
               JoinRomanian(c.separate_folders) + ".";
    }
    if (!c.files_overwrite) {
        return "Firmele " + Labels(c.firms) + " scriu în același folder: " + f + ". " +
               "Fișierele au nume diferite, deci nu se pierde nimic — rapoartele lor stau pur și simplu împreună.";
    }
    const std::string colliding = Labels(c.colliding);
    switch (c.cause) {
        case OutputFolderCollisionCause::SameName:
            return "⚠ Firmele " + colliding + " scriu în același folder: " + f +
                   ". Au același nume, deci și fișierele lor ies cu aceeași denumire: rapoartele se suprascriu unele "
                   "pe altele și o parte dintre ele se pierd. Alegeți un folder separat pentru una dintre firme în "
                   "Setări → General → Firme cu folder propriu.";
        case OutputFolderCollisionCause::NoIdentityField:
            return "⚠ Firmele " + colliding + " scriu în același folder: " + f +
                   ". Denumirea fișierelor de raport nu conține niciun câmp care să deosebească firmele, așa că "
                   "fișierele lor ies cu aceeași denumire și rapoartele se suprascriu unele pe altele — o parte dintre "
                   "ele se pierd. Adăugați eticheta Firmă sau Cod firmă în Setări → General → Denumirea fișierelor de "
                   "raport. Sau alegeți un folder separat pentru una dintre firme, în Setări → General → Firme cu "
                   "folder propriu.";
        default:
            return "⚠ Firmele " + colliding + " scriu în același folder: " + f +
                   ", iar fișierele lor ies cu același nume, așa că rapoartele se suprascriu unele pe altele și o "
                   "parte "
                   "dintre ele se pierd. Alegeți un folder separat pentru una dintre firme în Setări → General → Firme "
                   "cu folder propriu.";
    }
}

}  // namespace tallyvane::reports
