/*
 * Finds the reasons not to start a run whose files would overwrite one another, and words them in
 * Romanian for the user. ReportsApart looks at the reports of one firm, SharedFolders at firms
 * that write into one folder. Both return the full message, or nullopt when they have no
 * objection, and both depend on which fields the file name template holds.
 */
#include "core/run/run_file_refusals.h"

#include <fmt/format.h>

#include <set>

#include "core/common/text_case.h"
#include "core/reports/framework/output_folder_collision.h"
#include "core/reports/framework/report_file_name.h"
#include "core/run/bulk_runner.h"
#include "core/run/firm_folder_names.h"
#include "core/run/run_options.h"

namespace tallyvane::run {

namespace {

using reports::OutputFolderCollision;

constexpr std::string_view kOwnFolderSetting = "Setări › General › Firme cu folder propriu";

}  // namespace

std::optional<std::string> RunFileRefusals::ReportsApart(const RunOptions& options) {
    if (reports::ReportFileName::TellsReportsApart(options.file_name_template)) return std::nullopt;
    // Keys that differ only in case count as one report: two spellings of one key give a set of
    // size 1, and the run is not refused. The message quotes this distinct count too.
    const std::set<std::string, common::OrdinalIgnoreCaseLess> reports(options.report_keys.begin(),
                                                                       options.report_keys.end());
    if (reports.size() < 2) return std::nullopt;
    // The template goes in as an argument, so fmt leaves its braces alone; in the format text
    // itself {{raport}} is doubled to print as {raport}.
    return fmt::format(
        "Rularea nu pornește: șablonul de nume al fișierelor, din Setări › General, nu deosebește rapoartele: „{}” "
        "nu conține {{raport}}. Rularea face {} rapoarte pentru fiecare firmă, iar rapoartele unei firme și "
        "perioade stau în același folder, așa că fișierele lor ar ieși cu același nume și s-ar suprascrie unele pe "
        "altele. Adăugați {{raport}} în șablon, sau alegeți un singur raport.",
        reports::ReportFileName::Normalize(options.file_name_template), reports.size());
}

std::optional<std::string> RunFileRefusals::SharedFolders(const RunOptions& options,
                                                          const std::vector<models::FirmInfoPtr>& firms,
                                                          const FirmFolderNames& names) {
    for (const auto& collision : BulkRunner::DetectOutputFolderCollisions(options, firms, &names)) {
        // Sharing a folder is not refused by itself, only when the files would overwrite each
        // other. The first such collision ends the search, so the user hears of one at a time.
        if (!collision.files_overwrite) continue;
        // Borrowed pointers, valid while the collision of this loop step holds its firms.
        std::vector<const models::FirmInfo*> colliding;
        for (const auto& firm : collision.colliding) colliding.push_back(firm.get());
        // The message is one sentence built in pieces: the head ends with a comma and a space, the
        // cause with a comma alone, and the text after it starts with a space.
        const std::string head = "Rularea nu pornește: firmele " +
                                 OutputFolderCollision::JoinRomanian(OutputFolderCollision::DistinctLabels(colliding)) +
                                 " scriu în același folder, " + collision.folder + ", ";
        const auto apart = OutputFolderCollision::ApartnessOf(collision.colliding, options.file_name_template);
        // A template without a firm field is named first: it is what sets them apart for every firm;
        // else what the firm fields it names make alike.
        const std::string cause = apart.no_firm_field
                                      ? "iar șablonul de nume al fișierelor, „" +
                                            reports::ReportFileName::Normalize(options.file_name_template) +
                                            "” din Setări › General, nu conține {firma} sau {cod},"
                                      : "și au " + apart.alike + ",";
        // The names are passed with their braces, as the user has to type them. When no field
        // would help, the result is empty and the advice offers only a separate folder.
        const std::string fields = apart.FieldsThatWould("{firma}", "{cod}");
        const std::string advice =
            fields.empty() ? "Alegeți un folder separat pentru una dintre firme în " + std::string(kOwnFolderSetting)
                           : "Adăugați " + fields +
                                 " în șablonul de nume al fișierelor, sau alegeți un folder "
                                 "separat pentru una dintre firme în " +
                                 std::string(kOwnFolderSetting);
        return head + cause + " așa că fișierele lor ar ieși cu același nume și s-ar suprascrie unele pe altele. " +
               advice + ", sau rulați doar una dintre ele.";
    }
    return std::nullopt;
}

}  // namespace tallyvane::run
