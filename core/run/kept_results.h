#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/common/blocks.h"
#include "core/common/packed_date.h"
#include "core/common/text_table.h"
#include "core/models/firm_info.h"
#include "core/reports/framework/report_result.h"

namespace tallyvane::run {

//! The results of a run as what reads them after it keeps them (the window's
//! details, the e-mail window, a diagnostic bundle, the usage events): a few
//! hundred bytes a result, where a whole result takes well over a kilobyte,
//! so that a large office's year can be kept until the next run. A result is
//! kept with what those readers use: its firm, span, report, status, counts,
//! time, files, failure, warnings, skip and omission; what only the run or
//! its dashboards needed (the request's caches, connection, claims, options,
//! accounts and staleness warning, the dashboards' summaries) is let go of.
//! The firms are kept alive once each; every text (paths in pieces: the
//! folder, the name without extension, the extension) is stored once.
class KeptResults {
public:
    KeptResults() = default;
    KeptResults(std::initializer_list<reports::ReportResult> results);

    void Add(const reports::ReportResult& result);
    std::size_t Size() const { return entries_.Size(); }
    bool Empty() const { return entries_.Size() == 0; }
    //! The result at `index` (in the order added), made again from what was kept.
    reports::ReportResult At(std::size_t index) const;
    //! Makes each result again in turn, in the order added, and hands it to `visit`: what reads
    //! the results after the run goes through them this way (as a reports::ResultsView), holding
    //! one made again at a time.
    void ForEach(const std::function<void(const reports::ReportResult&)>& visit) const;
    //! Every result made again at once, in the order added.
    std::vector<reports::ReportResult> All() const;
    //! At least one succeeded result wrote a file.
    bool KeptOutput() const;
    //! The memory the results take.
    std::size_t Bytes() const;

private:
    static constexpr std::uint32_t kNone = 0;  //!< an absent text or firm; the others are stored + 1

    struct Entry {
        std::uint32_t firm = kNone;
        std::uint32_t report_key = 0;
        std::uint32_t preparer = kNone;
        common::PackedDate from;
        common::PackedDate to;
        std::uint32_t first_file = 0;  //!< in files_
        std::uint32_t file_count = 0;
        std::int32_t row_count = 0;
        std::int64_t elapsed_ns = 0;
        std::uint32_t error = kNone;
        std::uint32_t warning = kNone;
        std::uint32_t run_notice = kNone;
        std::uint32_t failed_server = kNone;
        std::uint32_t skip_note = kNone;
        std::uint32_t omission_note = kNone;
        std::uint32_t omission_setting = kNone;
        std::uint8_t status = 0;
        std::uint8_t granularity = 0;
        std::uint8_t reason = 0;
        std::uint8_t skip = 0;
    };
    struct FilePath {
        std::uint32_t folder = 0;  //!< up to and with the last separator
        std::uint32_t stem = 0;
        std::uint32_t extension = 0;
    };

    std::uint32_t Optional(const std::optional<std::string>& text);
    std::optional<std::string> Optional(std::uint32_t id) const;

    common::TextTable texts_;
    common::Blocks<Entry> entries_;
    common::Blocks<FilePath> files_;
    std::vector<models::FirmInfoPtr> firms_;
    std::unordered_map<const models::FirmInfo*, std::uint32_t> firm_index_;
};

}  // namespace tallyvane::run
