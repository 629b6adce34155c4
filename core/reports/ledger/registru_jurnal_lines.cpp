#include "core/reports/ledger/registru_jurnal_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "core/common/text.h"

namespace tallyvane::reports {

namespace {

using repositories::RegistruJurnalRow;

void PutSize(std::string& out, std::uint32_t size) {
    char bytes[sizeof size];
    std::memcpy(bytes, &size, sizeof size);
    out.append(bytes, sizeof size);
}

//! A text as a presence byte, then its length and bytes.
void PutText(std::string& out, const std::optional<std::string>& text) {
    out += text ? '\1' : '\0';
    if (!text) return;
    PutSize(out, static_cast<std::uint32_t>(text->size()));
    out += *text;
}

void PutAmount(std::string& out, const common::Decimal& amount) {
    const std::string text = amount.ToString();
    out += static_cast<char>(text.size());
    out += text;
}

//! Reads the fields of one record in order; a record cut short is a fault of the spool.
class Fields {
public:
    explicit Fields(std::string_view record) : rest_(record) {}

    std::string_view Take(std::size_t size) {
        if (rest_.size() < size) throw std::runtime_error("A journal line in the spool is cut short.");
        const std::string_view taken = rest_.substr(0, size);
        rest_.remove_prefix(size);
        return taken;
    }
    std::optional<std::string> Text() {
        if (Take(1)[0] == '\0') return std::nullopt;
        std::uint32_t size = 0;
        std::memcpy(&size, Take(sizeof size).data(), sizeof size);
        return std::string(Take(size));
    }
    common::Decimal Amount() {
        const auto size = static_cast<unsigned char>(Take(1)[0]);
        return common::Decimal::Parse(Take(size));
    }
    std::int64_t Count() {
        std::int64_t value = 0;
        std::memcpy(&value, Take(sizeof value).data(), sizeof value);
        return value;
    }

private:
    std::string_view rest_;
};

std::chrono::year_month_day DayOf(const data::DbDateTime& moment) {
    return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(moment));
}

}  // namespace

RegistruJurnalLines::RegistruJurnalLines(std::size_t memory_limit, std::filesystem::path scratch_folder)
    : spool_(memory_limit, std::move(scratch_folder)) {}

void RegistruJurnalLines::Append(const RegistruJurnalRow& line) {
    const std::chrono::year_month_day day = DayOf(line.date);
    if (days_.empty() || days_.back().date != day) days_.push_back(Day{.date = day, .first = Count()});
    spool_.Append(Encode(line));
    debit_accounts_.Add(line.debit_account);
    credit_accounts_.Add(line.credit_account);
    Day& current = days_.back();
    ++current.count;
    current.debit += line.debit;
    current.credit += line.credit;
    debit_ += line.debit;
    credit_ += line.credit;
}

void RegistruJurnalLines::LongestCodes::Add(const std::optional<std::string>& account) {
    if (!account) return;
    // Most codes are no longer than the shortest kept: they change nothing.
    if (codes.size() == kKept && account->size() <= codes.back().size()) return;
    std::string code = common::Trim(*account);
    if (code.empty() || (codes.size() == kKept && code.size() <= codes.back().size())) return;
    if (std::find(codes.begin(), codes.end(), code) != codes.end()) return;
    codes.push_back(std::move(code));
    std::stable_sort(codes.begin(), codes.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    if (codes.size() > kKept) codes.pop_back();
}

RegistruJurnalLines::Printed RegistruJurnalLines::PrintedAt(std::size_t number) const {
    // Day d's subtotal is printed row first + count + d: the first day whose
    // subtotal is at or after `number` holds it.
    const auto day = std::partition_point(days_.begin(), days_.end(), [&](const Day& d) {
        return d.first + d.count + static_cast<std::size_t>(&d - days_.data()) < number;
    });
    if (day == days_.end()) throw std::out_of_range("No printed row " + std::to_string(number) + ".");
    const auto d = static_cast<std::size_t>(day - days_.begin());
    if (day->first + day->count + d == number) return Printed{.subtotal = true, .index = d};
    return Printed{.subtotal = false, .index = number - d};
}

RegistruJurnalRow RegistruJurnalLines::Reader::At(std::size_t index) { return Decode(spool_.At(index)); }

std::string RegistruJurnalLines::Encode(const RegistruJurnalRow& line) {
    std::string record;
    const std::int64_t moment = line.date.time_since_epoch().count();
    char bytes[sizeof moment];
    std::memcpy(bytes, &moment, sizeof moment);
    record.append(bytes, sizeof moment);
    PutText(record, line.document_number);
    PutText(record, line.description);
    PutText(record, line.debit_account);
    PutText(record, line.credit_account);
    PutAmount(record, line.debit);
    PutAmount(record, line.credit);
    PutText(record, line.entry_type);
    return record;
}

RegistruJurnalRow RegistruJurnalLines::Decode(std::string_view record) {
    Fields fields(record);
    RegistruJurnalRow line;
    line.date = data::DbDateTime(std::chrono::microseconds(fields.Count()));
    line.document_number = fields.Text();
    line.description = fields.Text();
    line.debit_account = fields.Text();
    line.credit_account = fields.Text();
    line.debit = fields.Amount();
    line.credit = fields.Amount();
    line.entry_type = fields.Text();
    return line;
}

}  // namespace tallyvane::reports
