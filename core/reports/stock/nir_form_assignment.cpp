/*
 * Gives each receipt line a warehouse name in two passes. The first turns the warehouses into a
 * lookup from stock account to label, and the second groups the lines by receipt, drops receipts
 * without a stock line and labels the rest. A line's own name comes first, then the label of its
 * account, then a fallback chosen for the whole receipt, which is why the lines must be grouped
 * before any can be labelled.
 */
#include "core/reports/stock/nir_form_assignment.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "core/common/printed_order.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/repositories/operations/nir_gestiune.h"

namespace tallyvane::reports {

using repositories::NirGestiune;
using repositories::NirRow;

namespace {

// What an account leads to. The flag is kept beside the label because it also decides the fallback
// of the receipt's other lines.
struct Mapped {
    std::string label;
    bool global = false;
};

//! Accounts compare ignoring letter case and the blanks around them.
std::string AccountKey(const std::optional<std::string>& account) {
    // A missing account gives the same empty key as a blank one, and Assign takes an empty key as
    // no account on both sides of the lookup.
    return common::ToLowerInvariant(common::Trim(account.value_or("")));
}

}  // namespace

std::optional<std::string> NirFormAssignment::Named(const NirRow& line) {
    if (!line.warehouse_name) return std::nullopt;
    std::string name = common::Trim(*line.warehouse_name);
    // A name of blanks counts as none, so the line goes on to be placed by its account.
    if (name.empty()) return std::nullopt;
    return name;
}

bool NirFormAssignment::IsStock(const std::optional<std::string>& account) {
    const std::string text = common::TrimStart(account.value_or(""));
    // The emptiness test must come first, as front() on an empty string is undefined.
    return !text.empty() && text.front() == '3';
}

std::string NirFormAssignment::GlobalLabel(std::span<const NirGestiune> gestiuni) {
    std::vector<std::string> names;
    for (const NirGestiune& gestiune : gestiuni) {
        if (!gestiune.is_global_valoric) continue;
        std::string name = common::Trim(gestiune.denumire);
        if (name.empty()) continue;
        const bool seen = std::any_of(names.begin(), names.end(), [&](const std::string& other) {
            return common::EqualsOrdinalIgnoreCase(other, name);
        });
        // The first spelling read is the one kept: "Magazin" followed by " MAGAZIN" leaves
        // "Magazin".
        if (!seen) names.push_back(std::move(name));
    }
    std::stable_sort(names.begin(), names.end(), common::PrintedOrder::Names);
    std::string label;
    for (const std::string& name : names) label += (label.empty() ? "" : ", ") + name;
    return label;
}

NirFormAssignment::Result NirFormAssignment::Assign(std::span<const NirRow> lines,
                                                    std::span<const NirGestiune> gestiuni) {
    const std::string global_label = GlobalLabel(gestiuni);
    std::unordered_map<std::string, Mapped> by_account;
    for (const NirGestiune& gestiune : gestiuni) {
        const std::string key = AccountKey(gestiune.stock_account);
        if (key.empty()) continue;
        // Global-value warehouses share the joined label, so their accounts all lead to the same
        // set of notes.
        std::string label = gestiune.is_global_valoric ? global_label : common::Trim(gestiune.denumire);
        if (label.empty()) continue;
        // emplace leaves an existing key alone, so the first warehouse with a usable label keeps a
        // shared account. Blank labels are skipped above and so never claim one.
        by_account.emplace(key, Mapped{std::move(label), gestiune.is_global_valoric});
    }
    const auto via_account = [&by_account](const NirRow& line) -> const Mapped* {
        const std::string key = AccountKey(line.stock_account);
        if (key.empty()) return nullptr;
        const auto found = by_account.find(key);
        // The pointer leads into by_account, which must not change from here on.
        return found == by_account.end() ? nullptr : &found->second;
    };

    // The receipts in the order of their first lines, each with its lines in order.
    std::vector<std::vector<const NirRow*>> documents;
    std::map<std::int32_t, std::size_t> index;
    for (const NirRow& line : lines) {
        // documents.size() is the position the new receipt is about to take. Lines of receipts 10,
        // 11, 10 give two entries, the first holding two lines.
        const auto [at, added] = index.emplace(line.document_id, documents.size());
        if (added) documents.emplace_back();
        documents[at->second].push_back(&line);
    }

    Result result;
    result.rows.reserve(lines.size());
    for (const auto& document : documents) {
        // One stock line is enough to keep the whole receipt, its service lines included.
        if (std::none_of(document.begin(), document.end(), [](const NirRow* l) { return IsStock(l->stock_account); })) {
            ++result.skipped_documents;
            result.skipped_lines += static_cast<std::int32_t>(document.size());
            continue;
        }
        const bool reaches_global = std::any_of(document.begin(), document.end(), [&](const NirRow* l) {
            // A line with its own name is passed over here: its account does not draw the receipt
            // towards the global label.
            const Mapped* mapped = Named(*l) ? nullptr : via_account(*l);
            return mapped != nullptr && mapped->global;
        });
        const std::string fallback = reaches_global ? global_label : std::string(kGlobala);
        for (const NirRow* line : document) {
            NirRow assigned = *line;
            if (auto named = Named(*line)) {
                assigned.warehouse_name = std::move(named);
            } else if (const Mapped* mapped = via_account(*line)) {
                assigned.warehouse_name = mapped->label;
            } else {
                assigned.warehouse_name = fallback;
            }
            result.rows.push_back(std::move(assigned));
        }
    }
    return result;
}

}  // namespace tallyvane::reports
