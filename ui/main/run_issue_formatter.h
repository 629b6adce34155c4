#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/reports/framework/results_view.h"

namespace tallyvane::reports {
struct OutputFolderCollision;
struct ReportResult;
}  // namespace tallyvane::reports
namespace tallyvane::run {
struct RunArtifactNotice;
}

namespace tallyvane::ui {

//! Turns the results of a run into the words the accountant reads afterwards: the connectivity
//! diagnosis, the list of issues, the status line and the run details dialog's texts. Keeps no state.
class RunIssueFormatter {
public:
    enum class IssueKind { Error = 0, Warning = 1, Skipped = 2, SkippedEmpty = 3, Note = 4 };

    struct Issue {
        IssueKind kind = IssueKind::Error;
        std::string firm;     //!< the firm's name, trimmed
        std::string report;   //!< the report's label
        std::string message;  //!< failure, warning, skip note or omission note
        //! For notes: which setting governs the omission.
        std::optional<std::string> footer;
        //! The period, only when the run covered several periods (never for skips and notes).
        std::optional<std::string> period;
        //! The message already says what to do, so it needs no support sentence.
        bool states_its_own_remedy = false;

        bool IsError() const { return kind == IssueKind::Error; }
        bool operator==(const Issue&) const = default;
    };

    struct ConnectivityBanner {
        bool is_server_fault = false;  //!< the server diagnosis; false for this computer's resources
        std::string status;            //!< replaces the run's status line
        std::string detail;            //!< the details dialog's headline
        bool operator==(const ConnectivityBanner&) const = default;
    };

    using Results = reports::ResultsView;
    using Notices = std::vector<run::RunArtifactNotice>;
    using Collisions = std::vector<reports::OutputFolderCollision>;
    using LabelOf = std::function<std::string(const std::string& report_key)>;

    //! Errors, then warnings, then skips, then notes, each group in result order; under a
    //! connectivity banner (`without_connectivity_failures`) the failures it tells of are left out.
    static std::vector<Issue> Collect(const Results& results, const LabelOf& label_of,
                                      bool without_connectivity_failures = false);
    static std::optional<ConnectivityBanner> DetectConnectivityProblem(const Results& results, std::int32_t port);
    static bool IsConnectivityFailure(const reports::ReportResult& result);
    static std::string FirmKey(const reports::ReportResult& result);
    static ConnectivityBanner ComposeServerBanner(int unreachable_firms, int firms_seen,
                                                  const std::optional<std::string>& server, std::int32_t port);
    static ConnectivityBanner ComposeLocalBanner();
    static std::string ComposeStatus(int failed, int warned);
    static std::string ComposeArtifactSuffix(const Notices& problems);
    //! The status of a run that failed before its first result: the failure's message, saying
    //! once that the run did not start ("Rularea nu pornește: …").
    static std::string ComposeNotStarted(const std::string& message);
    static std::optional<std::string> ComposeDetailsHeader(const std::vector<Issue>& issues,
                                                           const std::optional<ConnectivityBanner>& banner,
                                                           const Notices& problems, const Collisions* collisions);
    static std::string ComposeBody(const std::vector<Issue>& issues);
    static bool HasAnythingToShow(const std::vector<Issue>& issues, const std::optional<ConnectivityBanner>& banner,
                                  const Notices& problems, const Collisions* collisions);
    static bool HasAnythingWorthSupport(const std::vector<Issue>& issues,
                                        const std::optional<ConnectivityBanner>& banner, const Notices& problems,
                                        const Collisions* collisions);
    static bool ShouldAutoOpenDetails(int failed, const Notices& problems, const Collisions* collisions);
};

}  // namespace tallyvane::ui
