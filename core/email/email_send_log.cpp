/*
 * Keeps a log of e-mail sends as one JSON object per line and turns it into a workbook. Append
 * serializes a batch and adds it to the log; Load reads the lines back, passing over those it
 * cannot parse; WriteWorkbook loads the log and lays it out sorted by time, while the log itself
 * stays in the order of writing. LastRealSend searches entries already loaded. Serialize and
 * ParseLine share the member names, so a name changed in one has to change in the other.
 */
#include "core/email/email_send_log.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/common/decimal.h"
#include "core/common/json_writer.h"
#include "core/common/operation_canceled.h"
#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/email/json_members.h"
#include "core/models/firm_info.h"
#include "core/output/files/appended_file.h"
#include "core/output/files/replaceable_file.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/report_metadata.h"

namespace tallyvane::email {

namespace {

using Json = nlohmann::json;

using Members = JsonMembers;

// An empty list gives an empty string, which FillWorkbook leaves as an empty cell; two texts give
// "a; b".
std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) joined += (i == 0 ? "" : "; ") + texts[i];
    return joined;
}

//! One column of the workbook: its header and the text of an entry's cell
//! (the size column is the one number, set apart).
struct Column {
    std::string_view header;
    // Null for the size column, where calling it would throw, so FillWorkbook must branch before
    // it gets there.
    std::function<std::optional<std::string>(const EmailSendLogEntry&)> text;
};

// Converts the instant, so entries written with different offsets are shown on one clock.
// Fractions of a second are cut, not rounded.
std::string LocalTimeText(const OffsetDateTime& moment) {
    const auto local = OffsetDateTime::Local(moment.Instant()).clock;
    return common::RoCulture::Format(std::chrono::floor<std::chrono::seconds>(local), "dd.MM.yyyy HH:mm:ss");
}

//! The size column: the bytes in mebibytes to two places, halves to even.
constexpr int kSizeColumn = 11;

// Built once, in the order of the sheet. Sheet columns count from 1, so kSizeColumn is the
// eleventh entry here; a column inserted before it means raising that constant.
const std::vector<Column>& Columns() {
    static const std::vector<Column> columns = {
        {"Data și ora", [](const EmailSendLogEntry& e) { return LocalTimeText(e.timestamp); }},
        {"Firmă", [](const EmailSendLogEntry& e) { return e.firm_name; }},
        {"Cod", [](const EmailSendLogEntry& e) { return e.firm_code; }},
        {"CIF", [](const EmailSendLogEntry& e) { return e.cif; }},
        {"Perioada", [](const EmailSendLogEntry& e) { return e.period; }},
        {"Stare", [](const EmailSendLogEntry& e) { return std::string(EmailSendLog::StatusLabel(e.status)); }},
        {"Mod test", [](const EmailSendLogEntry& e) { return std::string(e.test_mode ? "da" : "nu"); }},
        {"Destinatari", [](const EmailSendLogEntry& e) { return Joined(e.to); }},
        {"Parte",
         [](const EmailSendLogEntry& e) {
             // "2 din 3" for the second of three parts; a message sent whole leaves the cell
             // empty.
             return e.part_count > 1 ? std::to_string(e.part) + " din " + std::to_string(e.part_count) : std::string();
         }},
        {"Atașamente", [](const EmailSendLogEntry& e) { return Joined(e.attachments); }},
        {"Mărime (MB)", nullptr},
        {"Motiv", [](const EmailSendLogEntry& e) { return e.detail; }},
    };
    return columns;
}

// Takes the entries by value because it sorts them.
void FillWorkbook(output::XlsxWorkbook& workbook, std::vector<EmailSendLogEntry> entries, std::stop_token stop) {
    reports::ReportMetadata::Stamp(workbook);
    output::XlsxSheet& sheet = workbook.AddSheet(EmailSendLog::kSheetName);
    const auto& columns = Columns();
    const int last_column = static_cast<int>(columns.size());
    for (int c = 1; c <= last_column; ++c) sheet.SetText(1, c, columns[c - 1].header);
    sheet.Style(output::XlsxRange::Row(1, 1, last_column), {.bold = true});

    // Compares instants, not written clock times: 10:00 at +02:00 comes before 09:00 at +00:00.
    // The sort is stable, so entries of the same instant keep the log's order.
    std::stable_sort(entries.begin(), entries.end(), [](const EmailSendLogEntry& a, const EmailSendLogEntry& b) {
        return a.timestamp.Instant() < b.timestamp.Instant();
    });
    // Row 1 is the header, so the first entry goes to row 2. After the loop `row` is the last row
    // filled, which the width fitting uses; without entries it is still 1.
    int row = 1;
    for (const EmailSendLogEntry& entry : entries) {
        common::ThrowIfStopRequested(stop);
        ++row;
        for (int c = 1; c <= last_column; ++c) {
            if (c == kSizeColumn) {
                // Computed in decimal so that ties are exact: 131072 bytes are 0.125 and become
                // 0.12, while 393216 bytes are 0.375 and become 0.38.
                const common::Decimal megabytes = common::Decimal(entry.bytes) / common::Decimal(1048576);
                sheet.SetNumber(row, c, megabytes.Round(2, common::RoundingMode::ToEven).ToDouble());
                continue;
            }
            const auto text = columns[c - 1].text(entry);
            // Unset and empty texts both leave the cell untouched.
            if (text && !text->empty()) sheet.SetText(row, c, *text);
        }
    }
    sheet.FreezePanes(1, 0);
    for (int c = 1; c <= last_column; ++c) sheet.FitColumnWidth(c, 1, row, 10, 80);
}

}  // namespace

void EmailSendLog::Append(const std::filesystem::path& folder, std::span<const EmailSendLogEntry> entries,
                          std::stop_token stop) {
    // Comes before the check for an empty batch, so the folder is made even when there is nothing
    // to log.
    std::filesystem::create_directories(folder);
    std::string text;
    // The batch is gathered and handed over in one call. Load splits at line feeds, so a
    // serialized entry must not contain a raw one.
    for (const EmailSendLogEntry& entry : entries) {
        text += Serialize(entry);
        text += '\n';
    }
    if (text.empty()) return;
    output::AppendedFile::Append(folder / kLogFileName, text, "the e-mail send log", kAppendPatience, stop);
}

// A log that is missing or cannot be read gives no entries and no error; just a stop request is
// thrown.
std::vector<EmailSendLogEntry> EmailSendLog::Load(const std::filesystem::path& folder, std::stop_token stop) {
    std::ifstream in(folder / kLogFileName, std::ios::binary);
    if (!in) return {};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return {};
    // A view into the stream's own buffer, so `bytes` must stay alive and unchanged while the
    // lines are cut from it.
    std::string_view text = bytes.view();
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

    std::vector<EmailSendLogEntry> entries;
    while (!text.empty()) {
        common::ThrowIfStopRequested(stop);
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // The last line may lack its line feed. That case needs its own branch: npos + 1 wraps to
        // 0, nothing would be removed and the loop would not end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (common::IsBlank(line)) continue;
        // A damaged line, such as one cut short, costs that entry alone.
        if (auto entry = ParseLine(line)) entries.push_back(std::move(*entry));
    }
    return entries;
}

// Does not rely on the order of the entries: it compares instants throughout and returns the
// latest, or none.
std::optional<OffsetDateTime> EmailSendLog::LastRealSend(std::span<const EmailSendLogEntry> entries,
                                                         std::string_view identity_key, std::string_view period) {
    std::optional<OffsetDateTime> latest;
    for (const EmailSendLogEntry& entry : entries) {
        // An entry without a status or a period matches neither comparison and is passed over. An
        // uncertain delivery does not count as sent.
        if (entry.status != EmailSendLogEntry::kSent || entry.test_mode || entry.period != period) continue;
        // Must be put together like the caller's `identity_key`: normalized root, "|", firm code.
        // A missing part counts as empty, and case is ignored in the comparison.
        const std::string key =
            models::FirmInfo::NormalizeRoot(entry.install_root.value_or("")) + "|" + entry.firm_code.value_or("");
        if (!common::EqualsOrdinalIgnoreCase(key, identity_key)) continue;
        if (!latest || entry.timestamp.Instant() > latest->Instant()) latest = entry.timestamp;
    }
    return latest;
}

run::RunArtifactNotice EmailSendLog::WriteWorkbook(const std::filesystem::path& folder, std::stop_token stop) {
    // Loaded before the target is touched, so a stop during reading leaves an existing workbook
    // alone. An empty log still gives a workbook with its header row.
    std::vector<EmailSendLogEntry> entries = Load(folder, stop);
    const std::filesystem::path target = folder / kWorkbookFileName;
    return run::RunArtifactNotice::From(run::RunArtifactKind::EmailSendLog, target.string(),
                                        output::ReplaceableFile::Write(target, [&](const std::filesystem::path& path) {
                                            output::XlsxWorkbook workbook;
                                            // Saved to the path the callback receives, not to
                                            // `target`; putting the result in place is left to
                                            // ReplaceableFile.
                                            FillWorkbook(workbook, std::move(entries), stop);
                                            workbook.Save(path);
                                        }));
}

// A missing status equals none of the three, so it ends at the last label together with any
// unknown one.
std::string_view EmailSendLog::StatusLabel(const std::optional<std::string>& status) {
    if (status == EmailSendLogEntry::kSent) return "TRIMIS";
    if (status == EmailSendLogEntry::kFailed) return "EȘUAT";
    if (status == EmailSendLogEntry::kUncertain) return "LIVRARE INCERTĂ";
    return "NETRIMIS";
}

std::string EmailSendLog::Serialize(const EmailSendLogEntry& entry) {
    std::string line;
    common::JsonWriter w(line);
    // An unset value is left out altogether, which keeps it apart from an empty text in the log.
    const auto text = [&](const char* name, const std::optional<std::string>& value) {
        if (!value) return;
        w.Name(name);
        w.String(*value);
    };
    // Unlike the texts, a list is written even when empty, as [].
    const auto texts = [&](const char* name, const std::vector<std::string>& values) {
        w.Name(name);
        w.BeginArray();
        for (const std::string& value : values) w.String(value);
        w.EndArray();
    };
    w.BeginObject();
    w.Name("timestamp");
    w.String(entry.timestamp.ToString());
    text("firmCode", entry.firm_code);
    text("firmName", entry.firm_name);
    text("cif", entry.cif);
    text("installRoot", entry.install_root);
    text("period", entry.period);
    text("status", entry.status);
    w.Name("testMode");
    w.Bool(entry.test_mode);
    texts("to", entry.to);
    w.Name("part");
    w.Int(entry.part);
    w.Name("partCount");
    w.Int(entry.part_count);
    texts("attachments", entry.attachments);
    w.Name("bytes");
    w.Int(entry.bytes);
    text("reason", entry.reason);
    text("detail", entry.detail);
    w.EndObject();
    return line;
}

std::optional<EmailSendLogEntry> EmailSendLog::ParseLine(std::string_view line) {
    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception, tested on the next line.
    const Json json = Json::parse(line, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    // One member of the wrong kind drops the whole line, so no half-filled entry gets out.
    try {
        EmailSendLogEntry entry;
        Members::Take(Members::Moment(json, "timestamp"), entry.timestamp);
        entry.firm_code = Members::Text(json, "firmCode");
        entry.firm_name = Members::Text(json, "firmName");
        entry.cif = Members::Text(json, "cif");
        entry.install_root = Members::Text(json, "installRoot");
        entry.period = Members::Text(json, "period");
        entry.status = Members::Text(json, "status");
        Members::Take(Members::Flag(json, "testMode"), entry.test_mode);
        Members::Take(Members::Texts(json, "to"), entry.to);
        Members::Take(Members::Integer<std::int32_t>(json, "part"), entry.part);
        Members::Take(Members::Integer<std::int32_t>(json, "partCount"), entry.part_count);
        Members::Take(Members::Texts(json, "attachments"), entry.attachments);
        Members::Take(Members::Integer<std::int64_t>(json, "bytes"), entry.bytes);
        entry.reason = Members::Text(json, "reason");
        entry.detail = Members::Text(json, "detail");
        return entry;
    } catch (const Members::WrongKind&) {
        return std::nullopt;
    }
}

}  // namespace tallyvane::email
