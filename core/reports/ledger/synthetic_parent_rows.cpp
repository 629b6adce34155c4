/*
 * Adds the parent lines of a trial balance by summing each row into every one of its ancestor
 * codes. Interleave first collects the codes present, then derives each row's ancestors, and only
 * then sums, because both the ancestors and the choice of which rows to replace depend on the full
 * set of rows. Parents are summed from the input rows, not from other parents, so several levels
 * do not count an amount twice. A final sort moves the appended parents above their descendants.
 */
#include "core/reports/ledger/synthetic_parent_rows.h"

#include <optional>
#include <unordered_map>

#include "core/common/decimal.h"
#include "core/common/text.h"
#include "core/reports/ledger/account_code_order.h"
#include "core/reports/ledger/account_names.h"
#include "core/reports/ledger/balanta_row_sum.h"
#include "core/repositories/ledger/balanta_row.h"

namespace tallyvane::reports {

using repositories::BalantaRow;

namespace {

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

//! Byte offsets where the characters of a UTF-8 text start.
std::vector<std::size_t> CharacterStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the bit pattern 10xxxxxx and are skipped, so "4011ă" gives
        // five starts although it has six bytes.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    return starts;
}

//! One parent line being summed.
struct ParentAggregate {
    std::string code;
    std::optional<std::string> name;
    std::optional<std::string> type;
    // The first non-blank type among the descendants, used when no own row gives one.
    std::optional<std::string> fallback_type;
    bool has_own_row = false;
    BalantaRow sums;

    void Add(const BalantaRow& row) { BalantaRowSum::Add(sums, row); }
    // Several rows can share one code, differing only in case or outer spaces; the first name and
    // type present are kept, while the amounts of all of them are summed.
    void AddOwn(const BalantaRow& row) {
        has_own_row = true;
        if (!name && row.account_name) name = row.account_name;
        if (!type && row.account_type) type = row.account_type;
        Add(row);
    }
    void AddDescendant(const BalantaRow& row) {
        if (!fallback_type && row.account_type && !common::IsBlank(*row.account_type)) fallback_type = row.account_type;
        Add(row);
    }

    // A non-blank own name comes before the chart's. The posting count is set to 0 because the
    // line is computed.
    BalantaRow ToRow(const AccountNames& names) const {
        BalantaRow row = sums;
        row.account_code = code;
        if (name && !common::IsBlank(*name)) {
            row.account_name = name;
        } else if (const auto chart_name = names.Find(code); chart_name && !common::IsBlank(*chart_name)) {
            row.account_name = std::string(*chart_name);
        }
        row.account_type = type ? type : fallback_type;
        row.posting_count = 0;
        row.is_synthetic_parent = true;
        return row;
    }
};

}  // namespace

std::vector<std::string> SyntheticParentRows::Ancestors(std::string_view code, const CodeSet& present) {
    std::vector<std::string> ancestors;
    std::string c = common::Trim(code);
    // Dotted levels; a '.' in first place does not make a level.
    for (auto dot = c.rfind('.'); dot != std::string::npos && dot > 0; dot = c.rfind('.')) {
        // Shortens the code itself, so the next search sees only the remaining levels: 401.A.B
        // becomes 401.A, then 401.
        c.resize(dot);
        ancestors.push_back(c);
    }
    // Digit levels of a synthetic code such as 4011 or 40111.
    const std::vector<std::size_t> starts = CharacterStarts(c);
    // Works on what the dotted cuts left, so 4011.X goes on from 4011 to 401. The length test
    // comes first and guarantees that the three bytes read exist.
    if (starts.size() >= 4 && IsAsciiDigit(c[0]) && IsAsciiDigit(c[1]) && IsAsciiDigit(c[2])) {
        // Starts one character short of the code, so a code is not its own ancestor, and stops at
        // three characters.
        for (std::size_t length = starts.size() - 1; length >= 3; --length) {
            // The start of the first character left out is the byte length of the prefix, so a cut
            // cannot split a multi-byte character.
            std::string prefix = c.substr(0, starts[length]);
            if (length == 3 || present.contains(prefix)) ancestors.push_back(std::move(prefix));
        }
    }
    return ancestors;
}

std::vector<BalantaRow> SyntheticParentRows::Interleave(std::span<const BalantaRow> rows, const AccountNames& names) {
    CodeSet present;
    for (const BalantaRow& row : rows) present.insert(common::Trim(row.account_code));

    std::vector<std::vector<std::string>> ancestors_of;
    ancestors_of.reserve(rows.size());
    CodeSet parent_codes;
    for (const BalantaRow& row : rows) {
        ancestors_of.push_back(Ancestors(row.account_code, present));
        parent_codes.insert(ancestors_of.back().begin(), ancestors_of.back().end());
    }
    // Without parents the rows go back in their given order, unsorted.
    if (parent_codes.empty()) return {rows.begin(), rows.end()};

    // Aggregates in order of first use, found by code ignoring case.
    std::vector<ParentAggregate> aggregates;
    // Stores positions rather than pointers, because the vector may move its elements as it grows.
    std::unordered_map<std::string, std::size_t, common::OrdinalIgnoreCaseHash, common::OrdinalIgnoreCaseEqual> index;
    // The returned reference holds only until the next call, which may add an aggregate, so
    // callers use it at once.
    const auto aggregate = [&](const std::string& code) -> ParentAggregate& {
        const auto [found, added] = index.try_emplace(code, aggregates.size());
        if (added) aggregates.push_back(ParentAggregate{.code = code});
        return aggregates[found->second];
    };

    std::vector<BalantaRow> result;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const BalantaRow& row = rows[i];
        const std::string code = common::Trim(row.account_code);
        // An own row goes into its parent instead of the result, so its amounts do not print on
        // two lines.
        if (parent_codes.contains(code)) {
            aggregate(code).AddOwn(row);
        } else {
            result.push_back(row);
        }
        for (const std::string& ancestor : ancestors_of[i]) aggregate(ancestor).AddDescendant(row);
    }
    for (const ParentAggregate& parent : aggregates) {
        BalantaRow row = parent.ToRow(names);
        if (!parent.has_own_row && row.IsEmpty()) continue;
        result.push_back(std::move(row));
    }
    // The sort is stable, so codes that rank equal, such as 401.a and 401.A, keep their input
    // order.
    AccountCodeOrder::StableSort(result);
    return result;
}

}  // namespace tallyvane::reports
