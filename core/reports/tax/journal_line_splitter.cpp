/*
 * Decides which operation codes an invoice prints under and how much of it goes to each. Build
 * tries the sources from the most to the least specific: codes given per slice, one code for the
 * whole invoice, a single code for reverse charge and intra-community invoices, and last a code
 * looked up per rate, followed by the exempt part. The first three return at once, so their lines
 * are never mixed with others. Split calls Build and reorders the result for the purchase scheme
 * only.
 */
#include "core/reports/tax/journal_line_splitter.h"

#include <algorithm>

#include "core/reports/tax/vat_legend_builder.h"

namespace tallyvane::reports {

using common::Decimal;

namespace {

// Leaves the amounts for VAT on receipt at their defaults, which marks the line as an ordinary
// one.
JournalSplitLine Plain(std::string code, const Decimal& baza, const Decimal& tva) {
    return JournalSplitLine{.code = std::move(code), .baza = baza, .tva = tva, .total = baza + tva};
}

}  // namespace

std::vector<JournalSplitLine> JournalLineSplitter::Build(const VatLegendInvoice& invoice, VatLegendScheme scheme) {
    std::vector<JournalSplitLine> lines;
    // Once there are slices they decide alone. If every slice has an empty code the result is
    // empty, with no fall back to the rates.
    if (!invoice.operation_by_code.empty()) {
        for (const repositories::PurchaseCodeSlice& slice : invoice.operation_by_code) {
            if (!slice.code.empty()) lines.push_back(Plain(slice.code, slice.baza, slice.tva));
        }
        return lines;
    }
    if (invoice.operation_code && !invoice.operation_code->empty()) {
        lines.push_back(Plain(*invoice.operation_code, invoice.net_base, invoice.vat_amount));
        return lines;
    }
    // The whole invoice goes under one code, picked by its dominant rate. With bases of 10.00 at
    // 9% and 100.00 at 21% the rate is 21, and the full net base goes on that line. Exempt lines
    // are not looked at.
    if (invoice.op == VatLegendOp::ReverseCharge || invoice.op == VatLegendOp::IntraCommunity) {
        if (const VatLegendCodeDef* def =
                VatLegendSchemes::ResolveDef(scheme, invoice.op, DominantRate(invoice.buckets)))
            lines.push_back(Plain(std::string(def->code), invoice.net_base, invoice.vat_amount));
        return lines;
    }
    // Here the splits replace the buckets, which are not read. A split whose rate has no code is
    // dropped along with its amounts.
    if (invoice.op == VatLegendOp::CashVat) {
        for (const repositories::CashVatRateSplit& split : invoice.cash_vat_rate_splits) {
            const VatLegendCodeDef* def = VatLegendSchemes::ResolveDef(scheme, VatLegendOp::CashVat, split.rate);
            if (!def) continue;
            lines.push_back(JournalSplitLine{.code = std::string(def->code),
                                             .baza = split.baza,
                                             .tva = split.tva,
                                             .total = split.baza + split.tva,
                                             .exig_baza = split.baza_exigibil,
                                             .exig_tva = split.tva_exigibil,
                                             .neexig_baza = split.baza_neexigibil,
                                             .neexig_tva = split.tva_neexigibil,
                                             .total_platit = split.total_platit});
        }
    } else {
        for (const VatRateBucket& bucket : invoice.buckets) {
            if (const VatLegendCodeDef* def = VatLegendSchemes::ResolveDef(scheme, VatLegendOp::Taxable, bucket.rate))
                lines.push_back(Plain(std::string(def->code), bucket.baza, bucket.tva));
        }
    }
    if (!invoice.exempt_by_code.empty()) {
        for (const repositories::ExemptCodeSlice& slice : invoice.exempt_by_code) {
            // Zero slices are dropped, unlike zero buckets above.
            if (!slice.baza.IsZero() || !slice.tva.IsZero()) lines.push_back(Plain(slice.code, slice.baza, slice.tva));
        }
    } else if (!invoice.exempt_base.IsZero() || invoice.has_exempt_lines) {
        // Rate 0 among the taxable codes stands for the exempt line.
        if (const VatLegendCodeDef* def = VatLegendSchemes::ResolveDef(scheme, VatLegendOp::Taxable, 0))
            lines.push_back(Plain(std::string(def->code), invoice.exempt_base, invoice.exempt_vat));
    }
    return lines;
}

std::vector<JournalSplitLine> JournalLineSplitter::Split(const VatLegendInvoice& invoice, VatLegendScheme scheme) {
    std::vector<JournalSplitLine> lines = Build(invoice, scheme);
    if (!VatLegendSchemes::IsPurchase(scheme) || lines.size() <= 1) return lines;
    // Codes compare as text, so "10" comes before "2-3". The stable sort keeps lines with equal
    // VAT and code as built.
    std::stable_sort(lines.begin(), lines.end(), [](const JournalSplitLine& a, const JournalSplitLine& b) {
        if (a.tva != b.tva) return a.tva > b.tva;
        return a.code < b.code;
    });
    return lines;
}

std::int32_t JournalLineSplitter::DominantRate(std::span<const VatRateBucket> buckets) {
    return VatLegendBuilder::DominantRate(buckets);
}

}  // namespace tallyvane::reports
