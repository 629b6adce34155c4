#include "core/run/run_manifest.h"

#include "core/common/text.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/common/json_writer.h"
#include "core/common/operation_canceled.h"
#include "core/common/period_granularity.h"
#include "core/common/random_id.h"
#include "core/models/firm_info.h"
#include "core/output/files/appended_file.h"
#include "core/reports/framework/skip_reasons.h"

namespace tallyvane::run {

namespace {

using namespace std::chrono;

//! How long an append waits for another program's append to the same file.
constexpr auto kFileLockPatience = 30s;

std::string TimestampTextOf(RunManifestEntry::Timestamp moment) {
    const auto ticks = moment;
    const auto day = floor<days>(ticks);
    const year_month_day date(day);
    const hh_mm_ss time(ticks - day);
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<int>(date.year()),
                                   static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                                   time.hours().count(), time.minutes().count(), time.seconds().count());
    if (const auto fraction = time.subseconds().count(); fraction != 0) {
        std::string digits = fmt::format("{:07}", fraction);
        digits.erase(digits.find_last_not_of('0') + 1);
        text += "." + digits;
    }
    return text + "+00:00";
}

//! ISO 8601 extended date and time: "yyyy-MM-dd", optionally "THH:mm", ":ss",
//! a fraction of up to seven digits, and "Z" or an offset "+hh:mm"; a moment
//! without offset counts as UTC.
std::optional<RunManifestEntry::Timestamp> ParseTimestamp(std::string_view text) {
    const auto y = common::DigitsAt(text, 0, 4), mo = common::DigitsAt(text, 5, 2), d = common::DigitsAt(text, 8, 2);
    if (!y || !mo || !d || text[4] != '-' || text[7] != '-') return std::nullopt;
    const year_month_day date{year{*y}, month(static_cast<unsigned>(*mo)), day(static_cast<unsigned>(*d))};
    if (!date.ok()) return std::nullopt;
    RunManifestEntry::Ticks clock{0};
    std::size_t at = 10;
    if (at < text.size() && text[at] == 'T') {
        const auto h = common::DigitsAt(text, 11, 2), mi = common::DigitsAt(text, 14, 2);
        if (!h || !mi || text.size() < 16 || text[13] != ':' || *h > 23 || *mi > 59) return std::nullopt;
        clock = hours(*h) + minutes(*mi);
        at = 16;
        if (at < text.size() && text[at] == ':') {
            const auto s = common::DigitsAt(text, 17, 2);
            if (!s || *s > 59) return std::nullopt;
            clock += seconds(*s);
            at = 19;
            if (at < text.size() && text[at] == '.') {
                std::size_t end = at + 1;
                while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
                const std::size_t count = end - at - 1;
                if (count == 0 || count > 7) return std::nullopt;
                auto fraction = *common::DigitsAt(text, at + 1, count);
                for (std::size_t k = count; k < 7; ++k) fraction *= 10;
                clock += RunManifestEntry::Ticks(fraction);
                at = end;
            }
        }
    }
    minutes offset{0};
    if (at < text.size()) {
        if (text[at] == 'Z' && at + 1 == text.size()) {
            at += 1;
        } else if ((text[at] == '+' || text[at] == '-') && text.size() == at + 6 && text[at + 3] == ':') {
            const auto oh = common::DigitsAt(text, at + 1, 2), om = common::DigitsAt(text, at + 4, 2);
            if (!oh || !om || *oh > 14 || *om > 59) return std::nullopt;
            offset = hours(*oh) + minutes(*om);
            if (text[at] == '-') offset = -offset;
            at = text.size();
        } else {
            return std::nullopt;
        }
    }
    return RunManifestEntry::Timestamp(sys_days(date).time_since_epoch() + clock - offset);
}

//! Reads an optional text member; false when it is there but not a string or null.
bool ReadText(const nlohmann::json& object, const char* name, std::optional<std::string>& target) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    target = it->get<std::string>();
    return true;
}

bool ReadInt32(const nlohmann::json& object, const char* name, std::int32_t& target) {
    const auto it = object.find(name);
    if (it == object.end()) return true;
    if (it->is_number_integer() && !it->is_number_unsigned()) {
        const auto value = it->get<std::int64_t>();
        if (value < INT32_MIN || value > INT32_MAX) return false;
        target = static_cast<std::int32_t>(value);
        return true;
    }
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        if (value > INT32_MAX) return false;
        target = static_cast<std::int32_t>(value);
        return true;
    }
    return false;
}

[[noreturn]] void ThrowFileError(const char* what, const std::filesystem::path& path, int error) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

}  // namespace

std::string RunManifestEntry::ToString() const {
    const auto text = [](const std::optional<std::string>& v) { return v ? *v : std::string(); };
    std::string files_text;
    if (files) {
        files_text = "[";
        for (std::size_t i = 0; i < files->size(); ++i) files_text += (i ? ", " : "") + text((*files)[i]);
        files_text += "]";
    }
    return fmt::format(
        "RunManifestEntry {{ FirmCode = {}, Period = {}, ReportKey = {}, Status = {}, RowCount = {}, Files = {}, "
        "ElapsedMs = {}, Timestamp = {}, Error = {}, Note = {}, InstallRoot = {}, SkipReason = {}, RunId = {} }}",
        text(firm_code), text(period), text(report_key), text(status), row_count, files_text, elapsed_ms,
        TimestampTextOf(timestamp), text(error), text(note), text(install_root), text(skip_reason), text(run_id));
}

RunManifest::RunManifest(std::filesystem::path run_root, bool buffered, Clock now)
    : path_(std::move(run_root) / kFileName), buffered_(buffered), now_(std::move(now)), last_flush_(now_()) {}

std::string RunManifest::NewRunId() { return common::NewShortId(); }

std::string RunManifest::PeriodToken(const reports::ReportRequest& request) {
    const int year_number = static_cast<int>(request.from.year());
    if (request.granularity == common::PeriodGranularity::Month) {
        return fmt::format("{:04}-{:02}", year_number, static_cast<unsigned>(request.from.month()));
    }
    return fmt::format("{:04}-{}", year_number, common::FolderToken(request.granularity, request.from));
}

std::string RunManifest::FirmCodeOf(const models::FirmInfo& firm) {
    if (!common::IsBlank(firm.code)) return firm.code;
    const std::string cif = common::Trim(firm.cif);
    return cif.empty() ? "(fără folder)" : "(fără folder, CIF " + cif + ")";
}

std::string RunManifest::FirmKeyOf(const models::FirmInfo& firm) {
    return models::FirmInfo::NormalizeRoot(firm.install_root) + "|" + FirmCodeOf(firm);
}

std::string RunManifest::Key(const std::optional<std::string>& install_root,
                             const std::optional<std::string>& firm_code, const std::optional<std::string>& period,
                             const std::optional<std::string>& report_key) {
    std::string key = models::FirmInfo::NormalizeRoot(install_root.value_or(""));
    key += '|';
    key += firm_code.value_or("");
    key += ' ';
    key += period.value_or("");
    key += ' ';
    key += report_key.value_or("");
    return key;
}

RunManifestEntry RunManifest::EntryFromResult(const reports::ReportResult& result) const {
    const reports::ReportRequest& request = result.request;
    RunManifestEntry entry;
    if (request.firm) {
        entry.firm_code = FirmCodeOf(*request.firm);
        entry.install_root = request.firm->install_root;
    }
    entry.period = PeriodToken(request);
    entry.report_key = request.report_key;
    switch (result.status) {
        case reports::ReportStatus::Succeeded: entry.status = "ok"; break;
        case reports::ReportStatus::Skipped: entry.status = "skip"; break;
        default: entry.status = "fail"; break;
    }
    entry.row_count = result.row_count;
    entry.files.emplace(result.files.begin(), result.files.end());
    entry.elapsed_ms = static_cast<std::int32_t>(duration_cast<milliseconds>(result.elapsed).count());
    entry.timestamp = floor<RunManifestEntry::Ticks>(system_clock::now());
    entry.error = result.error;
    entry.note = result.skip_note;
    if (result.status == reports::ReportStatus::Skipped && result.skip != reports::SkipReason::None) {
        entry.skip_reason = std::string(reports::SkipReasons::ToTelemetryToken(result.skip));
    }
    if (!run_id_.empty()) entry.run_id = run_id_;
    return entry;
}

void RunManifest::AppendFromResult(const reports::ReportResult& result, std::stop_token stop) {
    Append(EntryFromResult(result), stop);
}

void RunManifest::Acquire(std::stop_token stop) {
    common::ThrowIfStopRequested(stop);
    std::unique_lock lock(mutex_);
    if (!released_.wait(lock, stop, [this] { return !busy_; })) throw common::OperationCanceled();
    busy_ = true;
}

void RunManifest::Release() {
    {
        const std::lock_guard lock(mutex_);
        busy_ = false;
    }
    released_.notify_one();
}

void RunManifest::Append(const RunManifestEntry& entry, std::stop_token stop) {
    std::string line = Serialize(entry);  // outside the permit: appenders serialise in parallel
    Acquire(stop);
    struct Releaser {
        RunManifest* self;
        ~Releaser() { self->Release(); }
    } releaser{this};
    pending_.push_back(std::move(line));
    const bool write_now = !buffered_ || pending_.size() >= lines_at_failure_ + kBufferedLines ||
                           now_() - last_flush_ >= kBufferedInterval;
    if (write_now) FlushLocked(stop);
}

void RunManifest::Flush(std::stop_token stop) {
    Acquire(stop);
    struct Releaser {
        RunManifest* self;
        ~Releaser() { self->Release(); }
    } releaser{this};
    FlushLocked(stop);
}

void RunManifest::FlushLocked(std::stop_token stop) {
    if (pending_.empty()) return;
    std::string text;
    text.reserve(pending_.size() * 128);
    for (const std::string& line : pending_) {
        text += line;
        text += "\r\n";
    }
    try {
        std::filesystem::create_directories(path_.parent_path());
        output::AppendedFile::Append(path_, text, "the run manifest", kFileLockPatience, stop);
    } catch (...) {
        // Tried again by the same rules, counted from this attempt: a run that
        // goes on past a failed write does not try the file at every line.
        lines_at_failure_ = pending_.size();
        last_flush_ = now_();
        throw;
    }
    pending_.clear();
    lines_at_failure_ = 0;
    last_flush_ = now_();
}

std::vector<RunManifestEntry> RunManifest::LoadAll(std::stop_token stop) const {
    std::vector<RunManifestEntry> entries;
    ForEachEntry([&](RunManifestEntry&& entry) { entries.push_back(std::move(entry)); }, stop);
    return entries;
}

void RunManifest::ForEachEntry(const std::function<void(RunManifestEntry&&)>& visit, std::stop_token stop) const {
    std::error_code missing;
    if (!std::filesystem::exists(path_, missing)) return;
    std::ifstream in(path_, std::ios::binary);
    if (!in) ThrowFileError("cannot read the run manifest", path_, errno);
    std::string line;
    std::size_t count = 0;
    while (std::getline(in, line)) {
        if (++count % 4096 == 0) common::ThrowIfStopRequested(stop);
        // A line ends at CR, LF or both: a CR inside what getline gave ends a line too.
        std::string_view rest(line);
        while (true) {
            const auto cr = rest.find('\r');
            if (auto entry = ParseLine(rest.substr(0, cr))) visit(std::move(*entry));
            if (cr == std::string_view::npos) break;
            rest.remove_prefix(cr + 1);
            if (rest.empty()) break;
        }
    }
    if (in.bad()) ThrowFileError("cannot read the run manifest", path_, EIO);
}

std::string RunManifest::TimestampText(RunManifestEntry::Timestamp moment) { return TimestampTextOf(moment); }

std::string RunManifest::Serialize(const RunManifestEntry& e) {
    std::string line;
    line.reserve(256);
    common::JsonWriter w(line);
    const auto text = [&](const char* name, const std::optional<std::string>& value) {
        if (!value) return;
        w.Name(name);
        w.String(*value);
    };
    w.BeginObject();
    text("FirmCode", e.firm_code);
    text("Period", e.period);
    text("ReportKey", e.report_key);
    text("Status", e.status);
    w.Name("RowCount");
    w.Int(e.row_count);
    if (e.files) {
        w.Name("Files");
        w.BeginArray();
        for (const auto& file : *e.files) {
            if (file) {
                w.String(*file);
            } else {
                w.Null();
            }
        }
        w.EndArray();
    }
    w.Name("ElapsedMs");
    w.Int(e.elapsed_ms);
    w.Name("Timestamp");
    w.VerbatimString(TimestampTextOf(e.timestamp));
    text("Error", e.error);
    text("Note", e.note);
    text("InstallRoot", e.install_root);
    text("SkipReason", e.skip_reason);
    text("RunId", e.run_id);
    w.EndObject();
    return line;
}

std::optional<RunManifestEntry> RunManifest::ParseLine(std::string_view line) {
    if (line.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos) return std::nullopt;
    const nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    RunManifestEntry e;
    if (!ReadText(json, "FirmCode", e.firm_code) || !ReadText(json, "Period", e.period) ||
        !ReadText(json, "ReportKey", e.report_key) || !ReadText(json, "Status", e.status) ||
        !ReadInt32(json, "RowCount", e.row_count) || !ReadInt32(json, "ElapsedMs", e.elapsed_ms) ||
        !ReadText(json, "Error", e.error) || !ReadText(json, "Note", e.note) ||
        !ReadText(json, "InstallRoot", e.install_root) || !ReadText(json, "SkipReason", e.skip_reason) ||
        !ReadText(json, "RunId", e.run_id)) {
        return std::nullopt;
    }
    if (const auto files = json.find("Files"); files != json.end() && !files->is_null()) {
        if (!files->is_array()) return std::nullopt;
        e.files.emplace();
        for (const auto& file : *files) {
            if (file.is_null()) {
                e.files->emplace_back();
            } else if (file.is_string()) {
                e.files->emplace_back(file.get<std::string>());
            } else {
                return std::nullopt;
            }
        }
    }
    if (const auto timestamp = json.find("Timestamp"); timestamp != json.end()) {
        if (!timestamp->is_string()) return std::nullopt;
        const auto parsed = ParseTimestamp(timestamp->get_ref<const std::string&>());
        if (!parsed) return std::nullopt;
        e.timestamp = *parsed;
    }
    return e;
}

std::vector<RunManifestEntry> RunManifest::ParseLines(std::span<const std::string> lines) {
    std::vector<RunManifestEntry> entries;
    for (const std::string& line : lines) {
        if (auto entry = ParseLine(line)) entries.push_back(std::move(*entry));
    }
    return entries;
}

}  // namespace tallyvane::run
