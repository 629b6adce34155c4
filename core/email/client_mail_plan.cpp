/*
 * Turns a run's results into one mail plan per firm and cuts a firm's files into messages of
 * limited size. Build reads the results twice: first to group them by firm and pick out the files
 * that could be sent, then to learn which firms wrote each of those files. Firms found just in the
 * expected run are added after that. FirmPlanner then decides file by file what is attached, what
 * is a collision and what is reported missing. The size functions work on numbers alone and touch
 * no file, and Split and TooLarge share one estimate so that they agree.
 */
#include "core/email/client_mail_plan.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <tuple>

#include "core/common/printed_order.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/reports/framework/report_result.h"
#include "core/reports/framework/results_view.h"

namespace tallyvane::email {

namespace {

using std::chrono::year_month_day;
using KeySet = std::set<std::string, common::OrdinalIgnoreCaseLess>;

//! A chosen report a firm's run made, with its files of the chosen formats.
struct MadeReport {
    std::string report_key;
    std::string label;
    year_month_day from;
    std::vector<std::string> files;
};

//! What a firm's plan is made of, gathered from its results in run order: the chosen reports
//! made and failed, the reports and spans of the expected run it made, and the span of its results.
struct FirmResults {
    models::FirmInfoPtr firm;
    std::string identity_key;
    std::vector<MadeReport> succeeded;
    std::vector<std::string> failed;  //!< the labels of the chosen reports that failed
    //! The expected cells' reports made, by lower-case key and span; only with an expected run.
    std::set<std::tuple<std::string, year_month_day, year_month_day>> done;
    // False for a firm known just from the expected run; from and to mean nothing until this is
    // true.
    bool has_results = false;
    year_month_day from;  //!< the earliest start of its results
    year_month_day to;    //!< the latest end of its results
};

//! ".pdf" for "pdf", ".PDF", " .pdf".
std::string ExtensionOfFormat(std::string_view format) {
    std::string trimmed = common::Trim(format);
    // Drops every leading dot, so that the one added back is the only one. A blank format, or one
    // of dots alone, comes out as ".", which matches no file because ExtensionOfFile returns
    // nothing for a name ending in a dot.
    trimmed.erase(0, trimmed.find_first_not_of('.'));
    return "." + common::ToLowerInvariant(trimmed);
}

//! The file name's last dot and what follows; empty without one, or for a name ending in a dot.
std::string ExtensionOfFile(std::string_view path) {
    const std::string name = std::filesystem::path(path).filename().string();
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 == name.size()) return {};
    // Unlike std::filesystem's extension(), a file named just ".pdf" counts as having the
    // extension ".pdf". For "a.tar.gz" the result is ".gz".
    return name.substr(dot);
}

//! The texts without repeats, the first of each kept; `same` tells repeats.
template <typename Same>
std::vector<std::string> Distinct(const std::vector<std::string>& texts, Same same) {
    std::vector<std::string> kept;
    for (const std::string& text : texts) {
        // Each text is compared with all those kept, which suits the short lists of one firm and
        // lets `same` be a comparison without a matching order or hash.
        if (std::none_of(kept.begin(), kept.end(), [&](const std::string& k) { return same(k, text); }))
            kept.push_back(text);
    }
    return kept;
}

//! The files of one firm, with the run's file claims to tell collisions.
class FirmPlanner {
public:
    // Keeps references to everything but run_ended, so the arguments must outlive the planner, and
    // claims must be complete before the first Plan.
    FirmPlanner(const KeySet& chosen, const KeySet& extensions,
                const std::map<std::string, KeySet, common::OrdinalIgnoreCaseLess>& claims,
                const ClientMailPlan::ReportLabel& label, const ClientMailPlan::FingerprintReader& fingerprint,
                std::optional<std::chrono::sys_time<std::chrono::nanoseconds>> run_ended)
        : chosen_(chosen),
          extensions_(extensions),
          claims_(claims),
          label_(label),
          fingerprint_(fingerprint),
          run_ended_(run_ended) {}

    // One planner serves the firms one after another: Attach fills the plan and the per-firm
    // lists, and Plan then turns those lists into the missing and collision lines.
    FirmMailPlan Plan(const FirmResults& group, const run::ExpectedRun* expected) {
        FirmMailPlan plan{.firm = group.firm};
        // These hold the state of a single firm. Left over from the firm before, taken_ would drop
        // files, and the other two would report that firm's files under this one.
        taken_.clear();
        changed_.clear();
        collisions_.clear();

        std::vector<const MadeReport*> succeeded;
        for (const MadeReport& made : group.succeeded) succeeded.push_back(&made);
        // Earliest start first, then label. The stable sort leaves reports equal in both in run
        // order. The order matters beyond looks: a file listed by two reports is attached under
        // the first of them.
        std::stable_sort(succeeded.begin(), succeeded.end(), [](const MadeReport* a, const MadeReport* b) {
            if (a->from != b->from) return a->from < b->from;
            return common::PrintedOrder::Names(a->label, b->label);
        });
        for (const MadeReport* made : succeeded) {
            for (const std::string& file : made->files) Attach(plan, *made, file);
        }
        // The order of the lines is fixed here: failed reports, then changed files, then reports
        // not processed.
        std::vector<std::string> missing = group.failed;
        missing.insert(missing.end(), changed_.begin(), changed_.end());
        if (expected != nullptr) AddNotProcessed(group, *expected, missing);

        SetPeriod(plan, group, expected);
        // Several files of one report, or several spans of it, give the same text, so they shrink
        // to one line here.
        plan.missing = Distinct(missing, [](const std::string& a, const std::string& b) {
            return common::PrintedOrder::Names.Compare(a, b) == 0;
        });
        // Collisions are kept as bare file names, so two files of the same name in different
        // folders show as one.
        plan.collisions = Distinct(collisions_, common::EqualsOrdinalIgnoreCase);
        return plan;
    }

private:
    void Attach(FirmMailPlan& plan, const MadeReport& made, const std::string& file) {
        const auto full = ClientMailPlan::FullPath(file);
        // Taking the path before the checks below means that a file listed twice is judged once,
        // whether it ends up attached, colliding or changed. Letter case is ignored, so "Jc.pdf"
        // and "jc.pdf" in one folder are one file.
        if (!full || !taken_.insert(*full).second) return;
        const std::string name = std::filesystem::path(file).filename().string();
        // The claim holds the identity keys of the firms that listed this path. One firm listing
        // it in several reports is still one key, hence no collision. This comes before the file
        // is read, so a colliding file need not even exist.
        if (const auto claim = claims_.find(*full); claim != claims_.end() && claim->second.size() > 1) {
            collisions_.push_back(name);
            return;
        }
        const auto fingerprint = fingerprint_ ? fingerprint_(file) : FileFingerprint::Of(file);
        // A file that cannot be fingerprinted is left out without a line in missing.
        if (!fingerprint) return;
        // With a run that ended at 10:00:00, a file written at 10:00:02 is still attached and one
        // written at 10:00:03 is reported as changed. Without an end time no file counts as
        // changed.
        if (run_ended_ && fingerprint->last_write_utc > *run_ended_ + ClientMailPlan::kWriteTolerance) {
            changed_.push_back(made.label + std::string(ClientMailPlan::kChangedNote));
            return;
        }
        plan.attachments.push_back({.path = file,
                                    .file_name = name,
                                    .bytes = fingerprint->bytes,
                                    .report_key = made.report_key,
                                    .report_label = made.label,
                                    .personal_data_note = ClientMailPlan::PersonalDataNote(made.report_key),
                                    .last_write_utc = fingerprint->last_write_utc,
                                    .sha256 = fingerprint->sha256});
    }

    //! A line for every chosen report of the expected run that the firm has no result for.
    void AddNotProcessed(const FirmResults& group, const run::ExpectedRun& expected,
                         std::vector<std::string>& missing) {
        for (const run::ExpectedCell& cell : expected.cells) {
            if (!chosen_.contains(cell.report_key)) continue;
            // done holds lower-case keys and the tuple compares them exactly, so the key must be
            // lowered here as well. Failed reports are in done too, which keeps them from being
            // reported a second time as not processed.
            if (group.done.contains({common::ToLowerInvariant(cell.report_key), cell.from, cell.to})) continue;
            missing.push_back(label_(cell.report_key) + std::string(ClientMailPlan::kNotProcessedNote));
        }
    }

    //! The span of the firm's results; of the expected cells for a firm without any.
    static void SetPeriod(FirmMailPlan& plan, const FirmResults& group, const run::ExpectedRun* expected) {
        // The results' span covers the firm's reports that were not chosen as well.
        if (group.has_results) {
            plan.from = group.from;
            plan.to = group.to;
            return;
        }
        if (expected == nullptr) return;
        bool any = false;
        for (const run::ExpectedCell& cell : expected->cells) {
            // The first cell sets both dates, so the plan's initial values do not take part in min
            // and max. Without cells the plan keeps those initial values.
            plan.from = any ? std::min(plan.from, cell.from) : cell.from;
            plan.to = any ? std::max(plan.to, cell.to) : cell.to;
            any = true;
        }
    }

    const KeySet& chosen_;
    const KeySet& extensions_;
    const std::map<std::string, KeySet, common::OrdinalIgnoreCaseLess>& claims_;
    const ClientMailPlan::ReportLabel& label_;
    const ClientMailPlan::FingerprintReader& fingerprint_;
    std::optional<std::chrono::sys_time<std::chrono::nanoseconds>> run_ended_;
    // The firm being planned: full paths already judged, and the lines for changed and colliding
    // files. Plan clears all three.
    KeySet taken_;
    std::vector<std::string> changed_;
    std::vector<std::string> collisions_;
};

}  // namespace

std::vector<FirmMailPlanPtr> ClientMailPlan::Build(
    const reports::ResultsView& results, const std::vector<std::string>& included_reports,
    const std::vector<std::string>& attachment_formats, const ReportLabel& report_label,
    const FingerprintReader& fingerprint_reader, const run::ExpectedRun* expected,
    std::optional<std::chrono::sys_time<std::chrono::nanoseconds>> run_ended_utc) {
    const KeySet chosen(included_reports.begin(), included_reports.end());
    KeySet extensions;
    for (const std::string& format : attachment_formats) extensions.insert(ExtensionOfFormat(format));
    // A file without an extension yields an empty text, which is not in the set, since every entry
    // starts with a dot.
    const auto attachable = [&](const std::string& file) { return extensions.contains(ExtensionOfFile(file)); };
    // The reports of the expected run a firm is told it lacks, as its results are matched to them.
    std::set<std::string> expected_keys;
    if (expected != nullptr) {
        // Cells of reports not chosen are skipped, so that each firm's done holds no more than
        // AddNotProcessed will look up.
        for (const run::ExpectedCell& cell : expected->cells) {
            if (chosen.contains(cell.report_key)) expected_keys.insert(common::ToLowerInvariant(cell.report_key));
        }
    }

    // The results are read one at a time, each firm keeping only what its plan is made of.
    std::vector<FirmResults> groups;
    std::map<std::string, std::size_t, common::OrdinalIgnoreCaseLess> group_of;
    // First reading. The span and done are recorded before the test for chosen reports and
    // whatever the status, because the period covers all the firm's results and a failed report
    // was still reached.
    results.ForEach([&](const reports::ReportResult& result) {
        if (!result.request.firm) return;
        std::string key = result.request.firm->IdentityKey();
        // The key is passed as an lvalue, so the map copies it and it can still be moved into the
        // group below. The size before the push is the index the new group will have.
        auto [at, added] = group_of.try_emplace(key, groups.size());
        if (added) groups.push_back({.firm = result.request.firm, .identity_key = std::move(key)});
        // Taken after the push, which may move the whole vector.
        FirmResults& group = groups[at->second];
        const reports::ReportRequest& request = result.request;
        group.from = group.has_results ? std::min(group.from, request.from) : request.from;
        group.to = group.has_results ? std::max(group.to, request.to) : request.to;
        group.has_results = true;
        if (expected != nullptr) {
            std::string lower = common::ToLowerInvariant(request.report_key);
            if (expected_keys.contains(lower)) group.done.emplace(std::move(lower), request.from, request.to);
        }
        if (!chosen.contains(request.report_key)) return;
        if (result.status == reports::ReportStatus::Succeeded) {
            MadeReport made{
                .report_key = request.report_key, .label = report_label(request.report_key), .from = request.from};
            std::ranges::copy_if(result.files, std::back_inserter(made.files), attachable);
            // A report that succeeded without a file of a chosen format is dropped and is not
            // reported missing.
            if (!made.files.empty()) group.succeeded.push_back(std::move(made));
        } else if (result.status == reports::ReportStatus::Failed) {
            group.failed.push_back(report_label(request.report_key));
        }
    });
    // Who wrote each file that could be sent: a file two firms wrote is no one's to send.
    std::map<std::string, KeySet, common::OrdinalIgnoreCaseLess> claims;
    for (const FirmResults& group : groups) {
        for (const MadeReport& made : group.succeeded) {
            for (const std::string& file : made.files) {
                // The keys are entered now with no firms yet, so the second reading records firms
                // for just these files and not for every file of the run.
                if (auto full = FullPath(file)) claims.try_emplace(std::move(*full));
            }
        }
    }
    // Second reading, skipped when there is nothing to send. It counts every result with a firm,
    // whatever its report or status: a file that one firm's chosen report and another firm's
    // unchosen report both listed has two claimants and goes to neither.
    if (!claims.empty()) {
        results.ForEach([&](const reports::ReportResult& result) {
            if (!result.request.firm) return;
            for (const std::string& file : result.files) {
                const auto full = FullPath(file);
                if (!full) continue;
                if (const auto claim = claims.find(*full); claim != claims.end())
                    claim->second.insert(result.request.firm->IdentityKey());
            }
        });
    }
    if (expected != nullptr) {
        for (const models::FirmInfoPtr& firm : expected->firms) {
            if (!firm) continue;
            std::string key = firm->IdentityKey();
            // Adds just the firms without any result; a firm already grouped, or listed twice in
            // the expected run, is left as it is.
            if (group_of.try_emplace(key, groups.size()).second) groups.push_back({firm, std::move(key), {}});
        }
    }

    FirmPlanner planner(chosen, extensions, claims, report_label, fingerprint_reader, run_ended_utc);
    std::vector<FirmMailPlanPtr> plans;
    plans.reserve(groups.size());
    for (const FirmResults& group : groups)
        plans.push_back(std::make_shared<FirmMailPlan>(planner.Plan(group, expected)));
    // Firms of the same name are told apart by identity key, so the order does not depend on the
    // order of the run. The firm pointers are set, as both ways into groups skip null firms.
    std::stable_sort(plans.begin(), plans.end(), [](const FirmMailPlanPtr& a, const FirmMailPlanPtr& b) {
        if (const int order = common::PrintedOrder::Names.Compare(a->firm->name, b->firm->name); order != 0)
            return order < 0;
        return a->firm->IdentityKey() < b->firm->IdentityKey();
    });
    return plans;
}

std::optional<std::string> ClientMailPlan::FullPath(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
    std::error_code error;
    // The error_code overload reports a failure instead of throwing, which becomes an empty
    // result.
    const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), error);
    if (error) return std::nullopt;
    // Works on the text of the path, so the file need not exist; two spellings such as
    // "/a/b/../c.pdf" and "/a/c.pdf" become one key for taken_ and the claims.
    return absolute.lexically_normal().string();
}

std::optional<std::string> ClientMailPlan::PersonalDataNote(std::string_view report_key) {
    for (std::string_view payroll : {"statsal", "fluturasi", "centsal"}) {
        if (common::EqualsOrdinalIgnoreCase(report_key, payroll)) return "conține CNP";
    }
    if (common::EqualsOrdinalIgnoreCase(report_key, "pontaj")) return "date despre angajați";
    return std::nullopt;
}

std::int64_t ClientMailPlan::EncodedTextSize(std::string_view text) {
    const auto n = static_cast<std::int64_t>(text.size());
    // Each three bytes, or part of three, become four characters: 57 bytes give 76 and 58 give 80.
    const std::int64_t base64 = 4 * ((n + 2) / 3);
    // The division rounds up to whole lines, each ending in two bytes: 80 characters take two
    // lines and so four bytes more. An empty text adds nothing.
    return base64 + 2 * ((base64 + 75) / 76);
}

std::int64_t ClientMailPlan::EncodedSize(std::int64_t bytes, std::string_view file_name) {
    // For 3000 bytes named "jc.pdf": 4000 characters, 53 lines for 106 bytes, 6 * 6 for the name
    // and 1024 for headers, 5166 in all. The name counts in bytes, so a letter of two UTF-8 bytes
    // counts twice.
    const std::int64_t base64 = 4 * ((bytes + 2) / 3);
    return base64 + 2 * ((base64 + 75) / 76) + kBytesPerNameByte * static_cast<std::int64_t>(file_name.size()) +
           kAttachmentOverhead;
}

std::vector<std::vector<MailAttachment>> ClientMailPlan::Split(const std::vector<MailAttachment>& attachments,
                                                               std::int64_t max_bytes, std::int64_t text_bytes) {
    std::vector<std::vector<MailAttachment>> messages;
    std::vector<MailAttachment> current;
    std::int64_t size = text_bytes + kMessageOverhead;
    for (const MailAttachment& attachment : attachments) {
        const std::int64_t added = EncodedSize(attachment.bytes, attachment.file_name);
        // A sum equal to max_bytes still fits. The test for an empty message lets a file over the
        // limit in by itself and keeps empty messages from being made.
        if (!current.empty() && size + added > max_bytes) {
            messages.push_back(std::move(current));
            // A moved-from vector has no promised content, so it is emptied before reuse.
            current.clear();
            // Every message carries the text and the overhead again, not just the first.
            size = text_bytes + kMessageOverhead;
        }
        current.push_back(attachment);
        size += added;
    }
    // The last message is still open when the loop ends; without attachments there is none.
    if (!current.empty()) messages.push_back(std::move(current));
    return messages;
}

std::vector<MailAttachment> ClientMailPlan::TooLarge(const std::vector<MailAttachment>& attachments,
                                                     std::int64_t max_bytes, std::int64_t text_bytes) {
    std::vector<MailAttachment> too_large;
    for (const MailAttachment& attachment : attachments) {
        // The same sum with which Split starts a message, so the files listed here are exactly
        // those over the limit that Split puts in messages of their own.
        if (text_bytes + EncodedSize(attachment.bytes, attachment.file_name) + kMessageOverhead > max_bytes)
            too_large.push_back(attachment);
    }
    return too_large;
}

std::vector<OutgoingMessage> ClientMailPlan::Messages(const FirmMailPlanPtr& plan, const std::vector<std::string>& to,
                                                      const std::vector<MailAttachment>& attachments,
                                                      std::int64_t max_bytes, std::int64_t text_bytes) {
    // Without recipients the result is empty even when there are files, so a caller cannot take it
    // to mean that the firm has nothing to send.
    if (attachments.empty() || to.empty()) return {};
    const auto chunks = Split(attachments, max_bytes, text_bytes);
    std::vector<OutgoingMessage> messages;
    messages.reserve(chunks.size());
    // All parts share the one plan and recipient list. Splitting first is what makes part_count
    // known for every part, including the first.
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        messages.push_back({.plan = plan,
                            .to = to,
                            .attachments = chunks[i],
                            .part = static_cast<std::int32_t>(i + 1),
                            .part_count = static_cast<std::int32_t>(chunks.size())});
    }
    return messages;
}

}  // namespace tallyvane::email
