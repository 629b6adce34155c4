#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/common/blocks.h"
#include "core/common/packed_date.h"
#include "core/common/text_table.h"
#include "core/models/firm_info.h"
#include "core/reports/closing/closing_check_dashboard.h"
#include "core/reports/closing/firm_activity_dashboard.h"
#include "core/reports/closing/note_count_dashboard.h"
#include "core/reports/framework/report_result.h"
#include "core/repositories/operations/activity_operation_counts.h"
#include "core/repositories/operations/activity_session.h"
#include "core/repositories/operations/note_count_month.h"

namespace tallyvane::run {

//! What a run's office-wide dashboards (closing check, note counts, operator
//! activity) need of its results, kept from the first result to the run's end
//! in a few tens of bytes a result beside the operators' days and sessions
//! themselves, where the rows as the dashboards take them repeat the firm's
//! texts and hold every label, code and day in strings and vectors of their
//! own. A firm's texts, the operators' codes and labels and the problems'
//! texts are stored once each; an activity naming the same operators as its
//! firm's previous one shares their labels. The rows are made again whole at
//! the run's end, equal to what the results carried and in the order added.
class KeptDashboardRows {
public:
    //! Keeps the result's closing summary, note counts and activity; the
    //! activity leaves the result (it is reset), so the result handed on no
    //! longer carries the operators' days. A result without a firm adds nothing.
    void Add(reports::ReportResult& result);

    bool HasClosing() const { return closing_.Size() > 0; }
    bool HasNotes() const { return notes_.Size() > 0; }
    bool HasActivity() const { return activity_.Size() > 0; }

    std::vector<reports::ClosingCheckDashboardRow> ClosingRows() const;
    //! One row per month of each note-count result.
    std::vector<reports::NoteCountDashboardRow> NoteRows() const;
    std::vector<reports::FirmActivityDashboardRow> ActivityRows() const;

    //! The memory the rows take.
    std::size_t Bytes() const;

private:
    static constexpr std::uint32_t kNone = common::TextTable::kAbsent;

    struct Span {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    struct Firm {
        std::uint32_t name = 0;
        std::uint32_t cif = 0;
        std::uint32_t install_root = 0;
        std::uint32_t key = 0;
        Span last_users;  //!< the operators' labels of the firm's latest activity
    };
    struct Closing {
        std::uint32_t firm = 0;
        common::PackedDate from;
        common::PackedDate to;
        std::int32_t errors = 0;
        std::int32_t warnings = 0;
        std::int32_t infos = 0;
        std::uint32_t top_problem = kNone;
        std::uint8_t readiness = 0;
    };
    struct Notes {
        std::uint32_t firm = 0;
        Span months;  //!< in months_
    };
    struct UserLabel {
        std::uint32_t code = 0;
        std::uint32_t label = 0;
        std::uint8_t flags = 0;

        bool operator==(const UserLabel&) const = default;
    };
    struct UserDay {
        std::uint32_t user_code = 0;
        common::PackedDate date;
        Span sessions;  //!< in sessions_
        repositories::ActivityOperationCounts counts;
    };
    struct Activity {
        std::uint32_t firm = 0;
        common::PackedDate from;
        common::PackedDate to;
        std::int32_t gap_minutes = 0;
        Span users;   //!< in users_
        Span days;    //!< in days_
        Span months;  //!< the note counts, in months_
        std::uint8_t flags = 0;
    };

    std::uint32_t FirmOf(const models::FirmInfo& firm);
    std::string Text(std::uint32_t id) const { return std::string(texts_.Text(id)); }
    Span AddMonths(const std::vector<repositories::NoteCountMonth>& months);
    std::vector<repositories::NoteCountMonth> Months(Span span) const;
    //! The firm's previous labels when the activity names the same operators, else the activity's own.
    Span AddUsers(Firm& firm, const std::vector<repositories::ActivityUserLabel>& users);
    void AddActivity(std::uint32_t firm, const repositories::FirmActivitySummary& activity);
    repositories::FirmActivitySummary ActivityOf(const Activity& entry) const;

    common::TextTable texts_;
    common::Blocks<Firm> firms_;
    //! A firm's number by its four texts: two firm objects alike are one firm to the dashboards.
    std::map<std::array<std::uint32_t, 4>, std::uint32_t> firm_index_;
    common::Blocks<Closing> closing_;
    common::Blocks<Notes> notes_;
    common::Blocks<Activity> activity_;
    common::Blocks<repositories::NoteCountMonth> months_;
    common::Blocks<UserLabel> users_;
    common::Blocks<UserDay> days_;
    common::Blocks<repositories::ActivitySession> sessions_;
};

}  // namespace tallyvane::run
