/*
 * Sums invoices into the lines of a VAT recapitulation, one per code. Each invoice goes through
 * Add, which takes the most specific coding it finds: slices by code, then one code for the
 * invoice, then the kind of operation with its rate. Amounts that find no code are kept apart by
 * rate, except uncoded exempt ones, which are dropped. The results are read after the last Add,
 * either as coded lines alone or with the uncoded ones behind them.
 */
#include "core/reports/tax/vat_legend_builder.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "core/repositories/tax/saga_purchase_vat_code.h"

namespace tallyvane::reports {

using common::Decimal;

namespace {

// One non-zero amount is enough, and negative amounts count as well, so a credit note is not
// skipped.
bool Counts(const Decimal& baza, const Decimal& tva) { return !baza.IsZero() || !tva.IsZero(); }

}  // namespace

// Enters a line for every code of the scheme before any invoice is added; LineFor relies on this.
// If a code is listed twice, the first description stays.
VatLegendBuilder::VatLegendBuilder(VatLegendScheme scheme) : scheme_(scheme) {
    for (const VatLegendCodeDef& def : scheme_) {
        lines_.try_emplace(std::string(def.code),
                           VatLegendLine{.code = std::string(def.code), .description = std::string(def.description)});
    }
}

VatLegendLine& VatLegendBuilder::LineForCode(const std::string& code) {
    if (auto found = lines_.find(code); found != lines_.end()) return found->second;
    // A code the scheme lacks still gets its own line, so nothing Saga coded is lost.
    const auto extra = repositories::SagaPurchaseVatCode::DescribeExtraCode(code);
    return lines_
        .try_emplace(code,
                     VatLegendLine{.code = code, .description = extra ? std::string(*extra) : "Operațiuni cod " + code})
        .first->second;
}

VatLegendLine* VatLegendBuilder::LineFor(VatLegendOp op, std::int32_t rate) {
    const VatLegendCodeDef* def = VatLegendSchemes::ResolveDef(scheme_, op, rate);
    // The search result is used unchecked: a definition from the scheme has had its line since
    // construction. Null means that the scheme has no code for this operation and rate.
    return def ? &lines_.find(def->code)->second : nullptr;
}

void VatLegendBuilder::Add(const VatLegendInvoice& invoice) {
    // Slices and a single invoice code both end in a return: they settle the whole invoice, so
    // AddExempt must not run and add to it again.
    if (!invoice.operation_by_code.empty()) {
        for (const repositories::PurchaseCodeSlice& slice : invoice.operation_by_code) {
            if (slice.code.empty()) {
                uncoded_.push_back({slice.rate, slice.baza, slice.tva});
                continue;
            }
            VatLegendLine& line = LineForCode(slice.code);
            line.baza += slice.baza;
            line.tva += slice.tva;
        }
        return;
    }
    if (invoice.operation_code && !invoice.operation_code->empty()) {
        VatLegendLine& line = LineForCode(*invoice.operation_code);
        line.baza += invoice.net_base;
        line.tva += invoice.vat_amount;
        return;
    }
    switch (invoice.op) {
        case VatLegendOp::ReverseCharge:
        case VatLegendOp::IntraCommunity: {
            // The whole invoice goes to one line, chosen by its dominant rate, and its exempt
            // amounts are not looked at separately.
            const std::int32_t rate = DominantRate(invoice.buckets);
            if (VatLegendLine* line = LineFor(invoice.op, rate)) {
                line->baza += invoice.net_base;
                line->tva += invoice.vat_amount;
            } else {
                uncoded_.push_back({rate, invoice.net_base, invoice.vat_amount});
            }
            return;
        }
        case VatLegendOp::CashVat:
            for (const repositories::CashVatRateSplit& split : invoice.cash_vat_rate_splits) {
                VatLegendLine* line = LineFor(VatLegendOp::CashVat, split.rate);
                if (!line) {
                    // Only rate, base and VAT are kept here; the paid, due and not yet due amounts
                    // are carried by coded lines alone.
                    uncoded_.push_back({split.rate, split.baza, split.tva});
                    continue;
                }
                line->baza += split.baza;
                line->tva += split.tva;
                line->total_platit += split.total_platit;
                line->exig_baza += split.baza_exigibil;
                line->exig_tva += split.tva_exigibil;
                line->neexig_baza += split.baza_neexigibil;
                line->neexig_tva += split.tva_neexigibil;
            }
            break;
        case VatLegendOp::Taxable:
            for (const VatRateBucket& bucket : invoice.buckets) {
                // Skipped before the search, so an empty bucket of a rate without a code leaves no
                // entry among the uncoded.
                if (!Counts(bucket.baza, bucket.tva)) continue;
                if (VatLegendLine* line = LineFor(VatLegendOp::Taxable, bucket.rate)) {
                    line->baza += bucket.baza;
                    line->tva += bucket.tva;
                } else {
                    uncoded_.push_back(bucket);
                }
            }
            break;
    }
    AddExempt(invoice);
}

void VatLegendBuilder::AddExempt(const VatLegendInvoice& invoice) {
    if (!invoice.exempt_by_code.empty()) {
        for (const repositories::ExemptCodeSlice& slice : invoice.exempt_by_code) {
            if (!Counts(slice.baza, slice.tva)) continue;
            VatLegendLine& line = LineForCode(slice.code);
            line.baza += slice.baza;
            line.tva += slice.tva;
        }
        return;
    }
    if (!Counts(invoice.exempt_base, invoice.exempt_vat)) return;
    // Exempt amounts without a code of their own are not a rate the user must check: they stay out.
    if (VatLegendLine* line = LineFor(VatLegendOp::Taxable, 0)) {
        line->baza += invoice.exempt_base;
        line->tva += invoice.exempt_vat;
    }
}

std::vector<VatLegendLine> VatLegendBuilder::Coded() const {
    std::vector<VatLegendLine> result;
    for (const auto& [code, line] : lines_) {
        if (line.HasActivity()) result.push_back(line);
    }
    // Sorts by the number at the start of the code, then by its text: "9", "9A", "10", where text
    // alone would put "10" first. The tuples refer to temporary numbers that live only until the
    // end of the return expression, so they must not be stored.
    std::stable_sort(result.begin(), result.end(), [](const VatLegendLine& a, const VatLegendLine& b) {
        return std::forward_as_tuple(LeadingCodeNumber(a.code), a.code) <
               std::forward_as_tuple(LeadingCodeNumber(b.code), b.code);
    });
    return result;
}

std::vector<VatLegendLine> VatLegendBuilder::WithUncoded() const {
    std::vector<VatLegendLine> result = Coded();
    for (VatLegendLine& line : UncodedLines(uncoded_)) result.push_back(std::move(line));
    return result;
}

std::vector<VatLegendLine> VatLegendBuilder::UncodedLines(std::span<const VatRateBucket> uncoded) {
    // Ordered by rate, so the uncoded lines come out from the lowest rate up, one for each rate.
    std::map<std::int32_t, VatLegendLine> by_rate;
    for (const VatRateBucket& bucket : uncoded) {
        if (!Counts(bucket.baza, bucket.tva)) continue;
        auto [at, added] = by_rate.try_emplace(bucket.rate);
        if (added) {
            at->second.code = "—";
            at->second.description =
                "Operațiuni cu cota " + std::to_string(bucket.rate) + "% fără cod de recapitulare (verificați)";
        }
        at->second.baza += bucket.baza;
        at->second.tva += bucket.tva;
    }
    std::vector<VatLegendLine> result;
    for (auto& [rate, line] : by_rate) {
        // Asked again after the sums, since buckets of one rate can cancel out, such as 100 and
        // -100.
        if (line.HasActivity()) result.push_back(std::move(line));
    }
    return result;
}

std::vector<VatLegendLine> VatLegendBuilder::BuildWithUncoded(std::span<const VatLegendInvoice> invoices,
                                                              VatLegendScheme scheme) {
    VatLegendBuilder builder(scheme);
    for (const VatLegendInvoice& invoice : invoices) builder.Add(invoice);
    return builder.WithUncoded();
}

std::vector<VatLegendLine> VatLegendBuilder::Build(std::span<const VatLegendInvoice> invoices, VatLegendScheme scheme,
                                                   std::vector<VatRateBucket>* uncoded) {
    VatLegendBuilder builder(scheme);
    for (const VatLegendInvoice& invoice : invoices) builder.Add(invoice);
    // Appends the raw buckets, neither merged nor filtered, to what the caller's vector already
    // holds. With a null pointer the uncoded amounts are not reported at all.
    if (uncoded) uncoded->insert(uncoded->end(), builder.uncoded_.begin(), builder.uncoded_.end());
    return builder.Coded();
}

// "24.1" gives 24. A code without a leading digit, or an empty one, gives the largest 32-bit value
// and so sorts last.
std::int32_t VatLegendBuilder::LeadingCodeNumber(std::string_view code) {
    constexpr std::int64_t kLast = std::numeric_limits<std::int32_t>::max();
    std::int64_t number = 0;
    std::size_t digits = 0;
    for (; digits < code.size() && code[digits] >= '0' && code[digits] <= '9'; ++digits) {
        number = number * 10 + (code[digits] - '0');
        // Checked after each digit, so a long run of digits stops here well before the 64-bit
        // number could overflow.
        if (number > kLast) return static_cast<std::int32_t>(kLast);
    }
    return digits == 0 ? static_cast<std::int32_t>(kLast) : static_cast<std::int32_t>(number);
}

std::int32_t VatLegendBuilder::DominantRate(std::span<const VatRateBucket> buckets) {
    std::int32_t best_rate = 0;
    // Starts below any absolute value, so even a bucket with a zero base can win. Bases of 200 at
    // 9 % and -500 at 19 % give 19; on a tie the first bucket stays, and no buckets give rate 0.
    Decimal best = -1;
    for (const VatRateBucket& bucket : buckets) {
        if (bucket.baza.Abs() > best) {
            best = bucket.baza.Abs();
            best_rate = bucket.rate;
        }
    }
    return best_rate;
}

}  // namespace tallyvane::reports
