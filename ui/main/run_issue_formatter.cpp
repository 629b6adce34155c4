/*
 * Turns run results into user-facing text in two stages. Collect flattens the results into issues
 * and DetectConnectivityProblem reduces them to at most one banner; the Compose functions then
 * build the status line, the header and the body from those values, and the last three predicates
 * weigh them for the details dialog. All functions are static and share no state, so the caller
 * carries the issues, banner, notices and collisions from one call to the next. A null collisions
 * pointer means there are none to report.
 */
#include "ui/main/run_issue_formatter.h"

#include <algorithm>
#include <array>
#include <set>
#include <tuple>
#include <unordered_map>

#include <fmt/format.h>

#include "core/common/romanian_numerals.h"
#include "core/common/text.h"
#include "core/reports/framework/output_folder_collision.h"
#include "core/reports/framework/report_result.h"
#include "core/reports/synthesis/sinteza_builder.h"
#include "core/run/run_artifact_notice.h"
#include "core/sagaweb/snapshot_freshness.h"

namespace tallyvane::ui {

namespace {

using models::FailureReason;
using reports::ReportResult;
using reports::ReportStatus;
using Issue = RunIssueFormatter::Issue;
using IssueKind = RunIssueFormatter::IssueKind;

// A blank text counts as absent, so it produces no issue, no footer line and no server name.
bool Present(const std::optional<std::string>& text) { return text.has_value() && !common::IsBlank(*text); }

// This group and the local one below have no reason in common, so a failure points either to the
// server or to this computer, never to both.
bool IsServerUnreachable(FailureReason reason) {
    return reason == FailureReason::ConnectionRefused || reason == FailureReason::HostUnreachable;
}

bool IsLocalExhaustion(FailureReason reason) {
    return reason == FailureReason::LocalPortsExhausted || reason == FailureReason::LocalBuffersExhausted;
}

//! Whether the run lost report files to firms that share a folder and file names; firms it did not
//! cover would lose theirs only in a run together, which is no reason to open the details.
bool AnyOverwrite(const RunIssueFormatter::Collisions* collisions) {
    if (collisions == nullptr) return false;
    return std::ranges::any_of(*collisions, [](const auto& c) { return c.LosesFiles(); });
}

// Returns a borrowed pointer that the result's request keeps alive; callers must handle null for a
// result without a firm.
const models::FirmInfo* FirmOf(const ReportResult& result) { return result.request.firm.get(); }

// Closes the detail text when only some firms were unreachable; a total outage has its own advice.
constexpr std::string_view kServerStaleAddress =
    "Pentru aceste firme, adresa client-server memorată pare învechită (serverul și-a schimbat IP-ul de când au "
    "fost configurate). Deschideți firmele afectate direct în Saga, sau folosiți Setări › Autodetectare "
    "server. Nu este o problemă a rapoartelor.";

}  // namespace

// Makes two passes, because whether an issue shows its period depends on all the periods of the
// run. The checks in the second pass are independent, so one result can yield several issues, such
// as a warning and a note.
std::vector<Issue> RunIssueFormatter::Collect(const Results& results, const LabelOf& label_of,
                                              bool without_connectivity_failures) {
    const auto left_out = [without_connectivity_failures](const ReportResult& r) {
        return without_connectivity_failures && IsConnectivityFailure(r);
    };
    // Left-out failures don't count towards the periods: if January has results and February only
    // left-out connectivity failures, the set holds one period and no issue is labelled with it.
    std::set<std::pair<std::chrono::sys_days, std::chrono::sys_days>> periods;
    results.ForEach([&](const ReportResult& r) {
        if (!left_out(r)) periods.emplace(r.request.from, r.request.to);
    });
    const bool several_periods = periods.size() > 1;

    std::array<std::vector<Issue>, 4> groups;  // errors, warnings, skips of both kinds, notes
    // Remembers firm, report key and note text, so that a note repeated over several periods is
    // listed once.
    std::set<std::tuple<std::string, std::string, std::string>> notes_seen;
    results.ForEach([&](const ReportResult& r) {
        if (left_out(r)) return;
        const models::FirmInfo* firm = FirmOf(r);
        const std::string firm_text = firm != nullptr ? common::Trim(firm->name) : std::string();
        // Without a label function the raw report key stands in for the label.
        const std::string report = label_of ? label_of(r.request.report_key) : r.request.report_key;
        const std::optional<std::string> period =
            several_periods ? std::optional(reports::SintezaBuilder::PeriodLabel(r.request.from, r.request.to))
                            : std::nullopt;
        if (r.status == ReportStatus::Failed) {
            // A failure without a message still gets an issue, with a fallback text. Only a
            // snapshot that is too old counts as explaining its own remedy.
            groups[0].push_back({IssueKind::Error, firm_text, report, r.error.value_or("eroare necunoscută"),
                                 std::nullopt, period, r.reason == FailureReason::SnapshotTooOld});
        }
        if (Present(r.warning)) {
            bool remedy = false;
            if (firm != nullptr) {
                const auto caution = sagaweb::SnapshotFreshness::Caution(*firm, r.request.to);
                // The caution is built again for the same firm and end date and compared as text.
                // A warning that differs from it by even one character counts as having no remedy
                // of its own.
                remedy = caution.has_value() && *caution == *r.warning;
            }
            groups[1].push_back({IssueKind::Warning, firm_text, report, *r.warning, std::nullopt, period, remedy});
        }
        if (Present(r.skip_note)) {
            // Both skip kinds go into the same group in result order; ComposeBody separates them
            // later by kind. Only the empty kind depends on the period, so only it carries the
            // period label.
            const bool empty =
                r.skip == reports::SkipReason::NoPayrollInPeriod || r.skip == reports::SkipReason::NothingToPay;
            groups[2].push_back({empty ? IssueKind::SkippedEmpty : IssueKind::Skipped, firm_text, report, *r.skip_note,
                                 std::nullopt, empty ? period : std::nullopt, false});
        }
        if (Present(r.omission_note)) {
            // The firm is identified by its normalized install root and code, not by its name, so
            // two firms with the same name keep separate notes. Results without a firm share the
            // identity "|".
            const std::string identity =
                firm != nullptr ? models::FirmInfo::NormalizeRoot(firm->install_root) + "|" + firm->code : "|";
            // The insertion succeeds only the first time. With the same note over three periods,
            // the first is kept and two are dropped, which is why the note carries no period.
            if (notes_seen.emplace(identity, r.request.report_key, *r.omission_note).second) {
                groups[3].push_back(
                    {IssueKind::Note, firm_text, report, *r.omission_note, r.omission_setting, std::nullopt, false});
            }
        }
    });
    std::vector<Issue> issues;
    for (auto& group : groups) std::ranges::move(group, std::back_inserter(issues));
    return issues;
}

// Judges whole firms, not single results: a firm counts only if every one of its results failed
// for the same group of reasons. One success, or a mix of server and local reasons, keeps it out
// of both counts.
std::optional<RunIssueFormatter::ConnectivityBanner> RunIssueFormatter::DetectConnectivityProblem(
    const Results& results, std::int32_t port) {
    // What the diagnosis decides on for each firm, firms in the order of their first result.
    struct FirmVerdict {
        // The flags start true and are only ever cleared, so a single result that doesn't fit
        // settles the matter for its firm.
        bool all_failed = true;
        bool all_unreachable = true;
        bool all_local = true;
        std::optional<std::string> server;  //!< the first server one of its results named
    };
    std::vector<FirmVerdict> firms;
    std::unordered_map<std::string, std::size_t> firm_of;
    results.ForEach([&](const ReportResult& r) {
        // The map stores the index the new firm is about to take, so the vector must grow before
        // that index is used. Indexes stay valid when the vector reallocates; pointers to its
        // elements would not.
        const auto [at, added] = firm_of.try_emplace(FirmKey(r), firms.size());
        if (added) firms.emplace_back();
        FirmVerdict& firm = firms[at->second];
        firm.all_failed = firm.all_failed && r.status == ReportStatus::Failed;
        firm.all_unreachable = firm.all_unreachable && IsServerUnreachable(r.reason);
        firm.all_local = firm.all_local && IsLocalExhaustion(r.reason);
        if (!firm.server && Present(r.failed_server)) firm.server = r.failed_server;
    });
    int unreachable = 0;
    int local = 0;
    std::optional<std::string> server;
    for (const FirmVerdict& firm : firms) {
        if (!firm.all_failed) continue;
        if (firm.all_unreachable) {
            ++unreachable;
            // Only the first server named by a wholly unreachable firm reaches the banner, even if
            // later firms name others.
            if (!server) server = firm.server;
        } else if (firm.all_local) {
            ++local;
        }
    }
    // Local exhaustion takes precedence: with one such firm and four unreachable ones, the banner
    // still speaks of this computer, not of the server.
    if (local >= 1) return ComposeLocalBanner();
    if (unreachable >= 1) return ComposeServerBanner(unreachable, static_cast<int>(firms.size()), server, port);
    return std::nullopt;
}

// Looks at one result on its own, so it is also true for a failed result of a firm whose other
// results succeeded.
bool RunIssueFormatter::IsConnectivityFailure(const ReportResult& result) {
    return result.status == ReportStatus::Failed &&
           (IsServerUnreachable(result.reason) || IsLocalExhaustion(result.reason));
}

// Results without a firm all get the empty key and are therefore diagnosed together as one firm.
std::string RunIssueFormatter::FirmKey(const ReportResult& result) {
    const models::FirmInfo* firm = FirmOf(result);
    return firm != nullptr ? firm->IdentityKey() : std::string();
}

// Expects unreachable_firms to be at most firms_seen. With 3 of 5, the texts give both numbers;
// with 5 of 5, they say that no firm could be connected.
RunIssueFormatter::ConnectivityBanner RunIssueFormatter::ComposeServerBanner(int unreachable_firms, int firms_seen,
                                                                             const std::optional<std::string>& server,
                                                                             std::int32_t port) {
    // The port is shown only next to a server name; without one, the wording falls back to the
    // "configurat" server.
    const bool named = Present(server);
    const std::string address = named ? fmt::format("{}:{}", *server, port) : "configurat";
    ConnectivityBanner banner{.is_server_fault = true};
    if (unreachable_firms < firms_seen) {
        banner.status =
            fmt::format("{} din {} firme nu au putut fi conectate la serverul Saga.", unreachable_firms, firms_seen);
        banner.detail =
            fmt::format("{} din {} firme nu au putut fi conectate la serverul Saga ({}); restul au funcționat. {}",
                        unreachable_firms, firms_seen, address, kServerStaleAddress);
    } else {
        banner.status = named ? fmt::format("Serverul Saga {}:{} este inaccesibil.", *server, port)
                              : "Serverul Saga configurat este inaccesibil.";
        banner.detail = fmt::format(
            "Nu s-a putut contacta serverul Saga ({}). Nicio firmă nu a putut fi conectată — serverul Firebird este "
            "oprit, ori adresa sau portul configurate sunt greșite. Verificați serverul și conexiunea, apoi "
            "reîncercați. Nu este o problemă a rapoartelor — nu reduceți selecția.",
            address);
    }
    return banner;
}

RunIssueFormatter::ConnectivityBanner RunIssueFormatter::ComposeLocalBanner() {
    return {.is_server_fault = false,
            .status = "Resursele de rețea ale calculatorului s-au epuizat în timpul rulării.",
            .detail =
                "Rularea a epuizat resursele de rețea ale ACESTUI calculator (porturi/buffere TCP) — serverul "
                "Saga nu este de vină. Închideți și redeschideți aplicația, apoi reîncercați. Dacă se repetă, "
                "contactați-ne — o vom rezolva."};
}

// Examples: 0 and 0 give "Finalizat."; 1 and 0 give "Finalizat cu 1 eroare."; 2 and 1 give
// "Finalizat cu 2 erori · 1 avertisment."; 0 and 3 give "Finalizat — 3 avertismente."
std::string RunIssueFormatter::ComposeStatus(int failed, int warned) {
    if (failed == 0 && warned == 0) return "Finalizat.";
    std::string text = "Finalizat";
    if (failed > 0) text += failed == 1 ? std::string(" cu 1 eroare") : fmt::format(" cu {} erori", failed);
    if (warned > 0) {
        text += failed > 0 ? " · " : " — ";
        text += warned == 1 ? std::string("1 avertisment") : fmt::format("{} avertismente", warned);
    }
    return text + ".";
}

// The text begins with a space because it is meant to follow a status line directly; without
// problems it is empty and adds nothing.
std::string RunIssueFormatter::ComposeArtifactSuffix(const Notices& problems) {
    return problems.empty() ? std::string() : " ⚠ Fișierul de stare nu a putut fi actualizat — vezi Detalii.";
}

std::string RunIssueFormatter::ComposeNotStarted(const std::string& message) {
    constexpr std::string_view kNotStarted = "Rularea nu pornește";
    // The prefix is added only when the message doesn't already begin with exactly these words, so
    // they are never doubled.
    return message.starts_with(kNotStarted) ? message : std::string(kNotStarted) + ": " + message;
}

// Picks at most one headline, the most serious that applies, and places the collision and notice
// paragraphs around it.
std::optional<std::string> RunIssueFormatter::ComposeDetailsHeader(const std::vector<Issue>& issues,
                                                                   const std::optional<ConnectivityBanner>& banner,
                                                                   const Notices& problems,
                                                                   const Collisions* collisions) {
    auto count = [&](IssueKind kind) { return std::ranges::count(issues, kind, &Issue::kind); };
    const auto errors = count(IssueKind::Error);
    const auto warnings = count(IssueKind::Warning);
    std::optional<std::string> headline;
    // A banner with an empty detail is passed over, and the headline then comes from the issues.
    if (banner && !banner->detail.empty()) {
        headline = banner->detail;
    } else if (errors >= 1 && warnings >= 1) {
        headline = "Unele rapoarte au eșuat, iar altele au avertismente:";
    } else if (errors >= 1) {
        headline = "Următoarele rapoarte au eșuat:";
    } else if (warnings >= 1 && std::ranges::any_of(issues, [](const Issue& i) {
                   return i.kind == IssueKind::Warning && i.states_its_own_remedy;
               })) {
        headline = "Următoarele rapoarte au avertismente:";
    } else if (warnings >= 1) {
        headline =
            "Următoarele rapoarte au avertismente (datele sursă există, dar registrul nu este actualizat în Saga):";
    } else if (count(IssueKind::Skipped) >= 1) {
        headline = "Rularea s-a încheiat cu succes. Unele rapoarte nu se aplică acestor firme:";
    } else if (count(IssueKind::SkippedEmpty) >= 1) {
        headline = "Rularea s-a încheiat cu succes. Unele rapoarte nu aveau date pentru perioada cerută:";
    } else if (count(IssueKind::Note) >= 1) {
        headline = "Rularea s-a încheiat cu succes. Câteva precizări despre ce conțin rapoartele:";
    }

    std::vector<std::string> paragraphs;
    // Paragraphs run by urgency: collisions that lost files, then notices, then the headline, and
    // last the collisions that lost nothing.
    if (collisions != nullptr) {
        for (const auto& c : *collisions) {
            if (c.LosesFiles()) paragraphs.push_back(reports::OutputFolderCollision::Describe(c));
        }
    }
    for (const auto& notice : problems) paragraphs.push_back(notice.Describe());
    if (headline) paragraphs.push_back(*headline);
    if (collisions != nullptr) {
        for (const auto& c : *collisions) {
            if (!c.LosesFiles()) paragraphs.push_back(reports::OutputFolderCollision::Describe(c));
        }
    }
    if (paragraphs.empty()) return std::nullopt;
    return fmt::format("{}", fmt::join(paragraphs, "\n\n"));
}

// Writes one section per issue kind that has entries. Within a section, entries sharing a footer
// are put together so that the footer is printed once beneath them.
std::string RunIssueFormatter::ComposeBody(const std::vector<Issue>& issues) {
    struct Section {
        IssueKind kind;
        std::string_view title;
        std::string_view bullet;
        std::optional<std::size_t> limit;
    };
    // The table's order is the order on screen. Only notes have a limit; the other kinds are
    // listed in full.
    static constexpr std::array<Section, 5> kSections = {{
        {IssueKind::Error, "Erori:", "✗", std::nullopt},
        {IssueKind::Warning, "Avertismente:", "⚠", std::nullopt},
        {IssueKind::Skipped, "Omise (raportul nu se aplică):", "↷", std::nullopt},
        {IssueKind::SkippedEmpty, "Omise (nu existau date pentru perioadă):", "↷", std::nullopt},
        {IssueKind::Note, "Precizări (rapoartele au fost generate):", "·", 12},
    }};
    std::string body;
    auto line = [&body](std::string_view text) {
        body += text;
        body += "\r\n";
    };
    for (const Section& section : kSections) {
        // These pointers refer to elements of the caller's vector, which stays unchanged for the
        // whole call.
        std::vector<const Issue*> entries;
        for (const Issue& issue : issues) {
            if (issue.kind == section.kind) entries.push_back(&issue);
        }
        if (entries.empty()) continue;
        // The limit applies before grouping, so a footer found only on entries past the limit is
        // not printed. With 15 notes, 12 are listed and the closing line counts the other 3.
        const std::size_t listed = std::min(entries.size(), section.limit.value_or(entries.size()));
        // Group by footer, groups in the order of their first entry.
        std::vector<std::optional<std::string>> footers;
        for (std::size_t i = 0; i < listed; ++i) {
            // A missing footer is a value like any other here, so entries without one form a group
            // of their own.
            if (std::ranges::find(footers, entries[i]->footer) == footers.end()) footers.push_back(entries[i]->footer);
        }
        // The blank line separates sections, so the first one written gets none.
        if (!body.empty()) line("");
        line(section.title);
        for (std::size_t g = 0; g < footers.size(); ++g) {
            if (g > 0) line("");
            // Goes through the listed entries once per footer, keeping their order within the
            // group. Footers A, B, A print as both A entries, footer A, a blank line, then B with
            // its footer.
            for (std::size_t i = 0; i < listed; ++i) {
                const Issue& issue = *entries[i];
                if (issue.footer != footers[g]) continue;
                std::string text = fmt::format("  {} {} — {}", section.bullet, issue.firm, issue.report);
                if (issue.period) text += ", " + *issue.period;
                line(text + ": " + issue.message);
            }
            if (Present(footers[g])) line("  " + *footers[g]);
        }
        if (entries.size() > listed) {
            line("  … și încă " +
                 common::RomanianNumerals::WithNoun(static_cast<std::int64_t>(entries.size() - listed), "rapoarte") +
                 ".");
        }
    }
    // Removes the line break left after the last line.
    return common::TrimEnd(body);
}

// Any issue counts here, even a skip or a note, whereas a collision counts only if it lost files.
bool RunIssueFormatter::HasAnythingToShow(const std::vector<Issue>& issues,
                                          const std::optional<ConnectivityBanner>& banner, const Notices& problems,
                                          const Collisions* collisions) {
    return !issues.empty() || banner.has_value() || !problems.empty() || AnyOverwrite(collisions);
}

bool RunIssueFormatter::HasAnythingWorthSupport(const std::vector<Issue>& issues,
                                                const std::optional<ConnectivityBanner>& banner,
                                                const Notices& problems, const Collisions* collisions) {
    // Skips and notes don't count, nor do errors and warnings that already say what to do. A
    // banner or a notice is enough by itself, whatever the issues.
    const bool unexplained = std::ranges::any_of(issues, [](const Issue& i) {
        return (i.kind == IssueKind::Error || i.kind == IssueKind::Warning) && !i.states_its_own_remedy;
    });
    return unexplained || banner.has_value() || !problems.empty() || AnyOverwrite(collisions);
}

// Stricter than HasAnythingToShow: warnings, skips and notes alone don't open the dialog.
bool RunIssueFormatter::ShouldAutoOpenDetails(int failed, const Notices& problems, const Collisions* collisions) {
    return failed > 0 || !problems.empty() || AnyOverwrite(collisions);
}

}  // namespace tallyvane::ui
