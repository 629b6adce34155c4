// The micro-enterprise estimate's lines, its refusals and its note: the
// static builders of MicroTaxGenerator, functions of their arguments only.

#include <algorithm>
#include <string>
#include <vector>

#include "core/common/number_format.h"
#include "core/common/ro_culture.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/tax/micro_tax_generator.h"

#include "core/reports/framework/report_heading.h"
#include "core/repositories/tax/micro_tax_calculator.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::MicroQuarterRegime;
using repositories::MicroQuarterTax;
using repositories::MicroRateSource;
using repositories::MicroRegimeSource;
using repositories::MicroTaxEstimate;
using repositories::MicroTaxRepository;
using repositories::TaxRegime;
using EstimateLine = MicroTaxGenerator::EstimateLine;

namespace {

std::string Date(std::chrono::year_month_day date) { return common::RoCulture::ShortDate(date); }

//! "T2 2025".
std::string QuarterName(const MicroQuarterTax& quarter) {
    return "T" + std::to_string(quarter.quarter) + " " + std::to_string(quarter.year);
}

// Puts the separator between parts by testing whether the result is still empty: {"a", "b"} with "
// și " gives "a și b", one part comes back unchanged and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string joined;
    for (const std::string& part : parts) joined += (joined.empty() ? "" : std::string(separator)) + part;
    return joined;
}

//! The record of `source` with the latest date, the first of equal ones; records without a date are passed over.
const MicroQuarterRegime* LatestSince(const std::vector<MicroQuarterRegime>& quarters, MicroRegimeSource source) {
    // The result points into the caller's vector, so it is valid only while that vector is alive
    // and unchanged. It stays null when no dated record has this source; a non-null result
    // therefore has a date that can be dereferenced.
    const MicroQuarterRegime* latest = nullptr;
    for (const MicroQuarterRegime& quarter : quarters) {
        if (quarter.source != source || !quarter.since) continue;
        if (latest == nullptr || *quarter.since > *latest->since) latest = &quarter;
    }
    return latest;
}

// Shared ending of both Romanian refusal messages. It opens with a space and a dash because it is
// appended straight after a closing parenthesis.
constexpr std::string_view kProfitTaxTail =
    " — impozitul pe veniturile microîntreprinderilor nu i se aplică, deci nu există bază de estimat. Impozitul pe "
    "profit se citește din raportul «Registru de evidență fiscală», pe baza închiderii făcute în Saga la Operații → "
    "Închidere.";

// First piece of the note that DisclaimerFor builds. The pieces are appended with no separator
// added, apart from the "; " between the two rate pieces, so the leading spaces and the closing
// punctuation inside these constants are what keep the sentences apart.
constexpr std::string_view kNoteBase =
    "Estimare informativă. Baza de impozitare = veniturile din clasa 7, net (rulaj creditor minus debitor, fără "
    "închiderea pe 121, deci reducerile comerciale acordate din 709 se scad), plus reducerile comerciale primite din "
    "609 (art. 53 alin. (2) lit. a) Cod fiscal), mai puțin veniturile excluse de art. 53 alin. (1), ca la închiderea "
    "micro din Saga: 711, 712, 721, 722, 741, 7584, 765, 768, 7815 și 786 (aceasta din urmă numai în trimestrele "
    "I–III). În trimestrul IV se adaugă diferența favorabilă de curs valutar cumulată de la începutul anului (765 − "
    "665 și 768 − 668), conform art. 53 alin. (2) lit. b). NU sunt scăzute automat veniturile pe care planul de "
    "conturi nu le distinge: despăgubirile de la asigurări, dividendele, restituirile de dobânzi și penalități. O bază "
    "negativă nu generează impozit. Verificați baza cu declarația D100. Cota se stabilește pe trimestru. Pentru un "
    "trimestru închis în Saga se folosește cota din închidere (Închidere lună › Impozit pe venit); o închidere fără "
    "cotă micro înseamnă impozit pe profit, deci fără impozit micro, și pentru restul anului.";
// Ends with a colon, so at least one of the two rate pieces below has to follow it.
constexpr std::string_view kNoteOpenQuarter = " Pentru un trimestru neînchis: ";
// Has no final period because either "; " and the threshold piece or a lone "." comes after it.
constexpr std::string_view kNoteOnePercent = "în 2023 și din 2026, 1% (art. 51 alin. (1))";
// Ends its own sentence, so nothing has to close it. The limits in euro and lei are plain text
// here: changing them alters the note and no calculation in this code.
constexpr std::string_view kNoteThreshold =
    "în 2024–2025, cota de 3% dintr-o închidere anterioară din același an se păstrează, iar altfel 3% dacă baza "
    "cumulată de la 1 ianuarie depășește 60.000 euro (298.476 lei în 2024, 298.446 lei în 2025) sau dacă firma "
    "desfășoară o activitate din lista art. 51 alin. (1) lit. b) și alin. (1^1). Raportul o presupune din codul CAEN "
    "principal din Saga (codurile Rev.3 din listă se aplică și pentru 2024; 6910 numai pentru societățile de avocați) "
    "— de verificat. 1% apare „provizoriu”: o activitate secundară din listă nu este vizibilă raportului, iar într-o "
    "lună dintr-un trimestru neînchis baza poate depăși pragul până la sfârșitul trimestrului, caz în care tot "
    "trimestrul are 3%.";
constexpr std::string_view kNoteEmployees =
    " Pentru anii fiscali până la 2022 inclusiv cota depindea de numărul de salariați și nu se estimează.";
// Left without a final period on purpose: kNotePartQuarter finishes the sentence, with
// kNoteBonusQuarter as an optional parenthesis in between.
constexpr std::string_view kNoteRegime =
    " Verificați cota înainte de D100. Regimul (micro sau impozit pe profit) se stabilește pe trimestru: din "
    "închiderea Saga, altfel din operațiunile D700 înregistrate în Configurare societăți, altfel din caseta "
    "„Microîntreprindere”; după un trimestru înregistrat în Saga cu impozit pe profit (o închidere fără cotă micro sau "
    "D700 «Trecere la impozit pe profit»), trimestrele neînchise rămase din an sunt pe impozit pe profit (art. 48 "
    "alin. (2^1) și art. 52 Cod fiscal). Pentru un trimestru închis în Saga se scad sponsorizarea și bonificația din "
    "închidere, ca la „Impozit pe venit de înregistrat”";
constexpr std::string_view kNoteBonusQuarter =
    " (bonificația OUG 153/2020, pentru 2021–2025, se scade din trimestrul IV)";
// Opens with "; " and ends with the period that closes the sentence begun in kNoteRegime, so it is
// appended for all years.
constexpr std::string_view kNotePartQuarter = "; dintr-o lună sau o parte de trimestru nu se scad.";
constexpr std::string_view kNoteOpenBonus =
    " Pentru un trimestru IV neînchis bonificația nu se estimează: depinde de capitalurile proprii din situațiile "
    "financiare anuale.";
constexpr std::string_view kNoteLaterBonus =
    " Bonificația de 3% acordată ulterior de ANAF pentru 2024 și 2025 (OUG 107/2024, OUG 8/2026) nu se scade din "
    "impozitul declarat și nu este inclusă.";
constexpr std::string_view kNoteBooked =
    " „Impozit contabilizat” este suma efectiv înregistrată de contabil în conturile 691/698 (impozit pe "
    "profit/venit) în perioadă — 0 dacă nu a fost încă înregistrată.";

}  // namespace

// ----- refusals ---------------------------------------------------------------------------------------------------

std::optional<MicroTaxGenerator::MicroDecline> MicroTaxGenerator::DeclineFor(
    TaxRegime regime, const std::vector<MicroQuarterRegime>& quarters) {
    // An empty result means there is no refusal; regimes other than ProfitTax leave here, whatever
    // the quarters say.
    if (regime != TaxRegime::ProfitTax) return std::nullopt;
    // The pair carries the same reason twice: first goes into the English text, second into the
    // Romanian one.
    if (const auto source = ProfitTaxSource(quarters)) {
        return MicroDecline{SkipReason::ProfitTaxRegime,
                            "the firm pays tax on profit in every quarter of the period (" + source->first + ")",
                            "Firmă plătitoare de impozit pe profit în perioada aleasă (" + source->second + ")" +
                                std::string(kProfitTaxTail)};
    }
    // Reached when the quarters give no more precise reason, either because the list is empty or
    // because no check in ProfitTaxSource matched; the message then names the firm's flag.
    return MicroDecline{SkipReason::ProfitTaxRegime, "the firm pays tax on profit (SOCIET.MICRO = 0)",
                        "Firmă plătitoare de impozit pe profit (SOCIET.MICRO = 0)" + std::string(kProfitTaxTail)};
}

// Finds the most telling reason why the period is on profit tax, trying the sources in a fixed
// order: a dated D700, a dated D700 from an earlier quarter, the time before the first D700, then
// closings. The order matters when quarters differ: with one Event quarter and one Closing
// quarter, the dated D700 is the one reported. The checks look at the source alone and not at each
// quarter's regime, so the caller must first establish that the period is on profit tax, as
// DeclineFor does.
std::optional<std::pair<std::string, std::string>> MicroTaxGenerator::ProfitTaxSource(
    const std::vector<MicroQuarterRegime>& quarters) {
    // Needed before the all_of below, which is true for an empty range and would blame closings
    // that do not exist.
    if (quarters.empty()) return std::nullopt;
    if (const MicroQuarterRegime* event = LatestSince(quarters, MicroRegimeSource::Event)) {
        return std::pair{std::string("D700 in O_TVA"),
                         "Saga: D700 «Trecere la impozit pe profit» din " + Date(*event->since)};
    }
    // Covers the LeftMicroEarlier records that carry a date. Those without one are passed over by
    // LatestSince and are picked up by the last check of this method.
    if (const MicroQuarterRegime* earlier = LatestSince(quarters, MicroRegimeSource::LeftMicroEarlier)) {
        return std::pair{std::string("a D700 in an earlier quarter"),
                         "Saga: D700 «Trecere la impozit pe profit» din " + Date(*earlier->since)};
    }
    // Takes the first such record in the vector's order, unlike the two checks above, which look
    // for the latest date.
    const auto before = std::find_if(quarters.begin(), quarters.end(), [](const MicroQuarterRegime& quarter) {
        return quarter.source == MicroRegimeSource::BeforeFirstEvent;
    });
    // The date is part of the message, so a record without one cannot be used and the search goes
    // on with the closings.
    if (before != quarters.end() && before->since) {
        return std::pair{std::string("before the first D700"),
                         "Saga: D700 «Trecere la impozit pe venit» abia din " + Date(*before->since)};
    }
    const auto is = [&quarters](auto predicate) { return std::any_of(quarters.begin(), quarters.end(), predicate); };
    // Requires each quarter to come from a closing, because the text speaks for the whole period.
    // The size picks the singular or the plural: one quarter gives "închiderea", two or more give
    // "închiderile".
    if (std::all_of(quarters.begin(), quarters.end(),
                    [](const MicroQuarterRegime& quarter) { return quarter.source == MicroRegimeSource::Closing; })) {
        return std::pair{std::string("Saga's closings"),
                         std::string(quarters.size() == 1 ? "închiderea Saga a trimestrului, fără cotă micro"
                                                          : "închiderile Saga ale trimestrelor, fără cotă micro")};
    }
    // One matching quarter is enough here. A LeftMicroEarlier record that gets this far has no
    // date, since a dated one has already returned above, so the wording refers to a closing and
    // not to a D700.
    if (is([](const MicroQuarterRegime& quarter) {
            return quarter.source == MicroRegimeSource::Closing ||
                   quarter.source == MicroRegimeSource::LeftMicroEarlier;
        })) {
        return std::pair{std::string("an earlier closing of the year"),
                         std::string("închiderea Saga a unui trimestru din an, fără cotă micro")};
    }
    return std::nullopt;
}

// ----- the estimate block -----------------------------------------------------------------------------------------

std::vector<EstimateLine> MicroTaxGenerator::BaseLines(const MicroTaxEstimate& estimate) {
    // The lines read as a sum from top to bottom. The signs are part of the captions and the
    // amounts are passed as stored, so a deduction is not negated. The last value is true for the
    // resulting base and false for its components.
    std::vector<EstimateLine> lines;
    lines.push_back({"Total venituri (clasa 7 și 609)", estimate.total_revenue, false});
    lines.push_back({"− Venituri excluse (art. 53 alin. (1))", estimate.excluded_revenue, false});
    // An absent add-back leaves the line out altogether, while one that is present but zero is
    // still listed.
    if (estimate.fx_add_back) {
        lines.push_back({"+ Diferență de curs favorabilă, cumulată de la 1 ianuarie", *estimate.fx_add_back, false});
    }
    // The one flag controls both the deduction line and the caption of the base, so that the base
    // is described as covering the micro quarters exactly when the others have been listed as
    // taken out.
    const bool mixed = estimate.MixedRegimes();
    if (mixed) lines.push_back({"− Baza trimestrelor cu impozit pe profit", estimate.ProfitQuartersBase(), false});
    lines.push_back({mixed ? "Bază impozabilă estimată (trimestrele cu impozit micro)" : "Bază impozabilă estimată",
                     estimate.taxable_base, true});
    return lines;
}

// Has two layouts. One quarter gives a headline with rate, period and source, followed by its
// credits and a net line if there is something to deduct. Any other number of quarters gives a
// line per quarter with its credits and warning beneath, then a total. In both, the final figure
// is the estimate's own estimated_tax and is not added up here.
std::vector<EstimateLine> MicroTaxGenerator::TaxLines(const MicroTaxEstimate& estimate) {
    const std::vector<MicroQuarterTax>& quarters = estimate.Quarters();
    std::vector<EstimateLine> lines;
    if (quarters.size() == 1) {
        const MicroQuarterTax& q = quarters.front();
        // "din" marks a period that covers part of the quarter: "T2 2025" for the full three
        // months, "din T2 2025" for a single month of it.
        const std::string caption = (IsWholeQuarter(q) ? "" : "din ") + QuarterName(q);
        // A profit-tax quarter has no micro tax to show, so the line carries text without an
        // amount, and the return skips the credits, the net line and the ceiling warning.
        if (q.IsProfitTax()) {
            lines.push_back({"Impozit micro — " + caption + ": " + SourceText(q), std::nullopt, true});
            return lines;
        }
        // True only when the credits are deducted and at least one is not zero. The headline then
        // shows the tax before credits and leaves the emphasis flag to the net line; otherwise the
        // headline shows estimated_tax and carries the flag itself. With tax 1000, sponsorship 200
        // and bonus 0, the lines are 1000, then 200, then the net figure.
        const bool credited = q.credits_deducted && (!q.bonus.IsZero() || !q.sponsorship_credit.IsZero());
        // The space belongs to the rate, so a quarter without one leaves no double space in the
        // caption.
        const std::string rate = q.rate_percent ? " " + Rate(*q.rate_percent) : "";
        lines.push_back({"Impozit estimat" + rate + " — " + caption + " (" + SourceText(q) + ")",
                         credited ? q.tax : estimate.estimated_tax, !credited});
        // The vector returned by CreditLines lives until the loop ends, so its lines can be moved
        // out rather than copied.
        for (EstimateLine& line : CreditLines(q, false)) lines.push_back(std::move(line));
        if (credited) lines.push_back({NetLabel(q), estimate.estimated_tax, true});
        if (auto ceiling = CeilingLine(q, false)) lines.push_back(std::move(*ceiling));
        return lines;
    }
    // Both flags are collected over all the quarters, because the caption of the total depends on
    // what the sum leaves out.
    bool some_profit = false;
    bool some_without_rate = false;
    for (const MicroQuarterTax& q : quarters) {
        some_profit = some_profit || q.IsProfitTax();
        some_without_rate = some_without_rate || !q.rate_percent;
        if (q.rate_percent) {
            // Shows the multiplication behind the amount. A profit-tax quarter gets an empty
            // amount instead of 0, so it does not read as a computed tax of zero; the explicit
            // optional gives both branches of the conditional one type.
            lines.push_back({QuarterName(q) + ": " + PdfReport::Money(q.base) + " × " + Rate(*q.rate_percent) + " (" +
                                 SourceText(q) + ")",
                             q.IsProfitTax() ? std::nullopt : std::optional<Decimal>(q.tax), false});
        } else {
            // Without a rate there is no multiplication to show, so the source text alone explains
            // the quarter. If it is not a profit-tax quarter, its tax still appears as the amount.
            lines.push_back({QuarterName(q) + ": " + SourceText(q),
                             q.IsProfitTax() ? std::nullopt : std::optional<Decimal>(q.tax), false});
        }
        for (EstimateLine& line : CreditLines(q, true)) lines.push_back(std::move(line));
        if (auto ceiling = CeilingLine(q, true)) lines.push_back(std::move(*ceiling));
    }
    // Profit-tax quarters take precedence: if the period has both these and quarters without a
    // rate, the caption mentions the micro quarters only.
    const char* total = some_profit         ? "Impozit estimat (total, trimestrele cu impozit micro)"
                        : some_without_rate ? "Impozit estimat (total, fără trimestrele fără cotă)"
                                            : "Impozit estimat (total)";
    lines.push_back({total, estimate.estimated_tax, true});
    return lines;
}

// Explains what happens to sponsorship and bonus. Deducted credits become lines with amounts;
// credits that exist but are not deducted become one sentence without an amount, so that no figure
// in the column looks subtracted. If both are zero, neither form appears. per_quarter adds the
// quarter's name to the captions, which the single-quarter layout does not need because its
// headline already has it.
std::vector<EstimateLine> MicroTaxGenerator::CreditLines(const MicroQuarterTax& quarter, bool per_quarter) {
    std::vector<EstimateLine> lines;
    const std::string suffix = per_quarter ? " " + QuarterName(quarter) : "";
    if (quarter.credits_deducted) {
        if (!quarter.sponsorship_credit.IsZero()) {
            lines.push_back({"− Sponsorizare dedusă din impozit" + suffix + " (din închiderea Saga)",
                             quarter.sponsorship_credit, false});
        }
        if (!quarter.bonus.IsZero()) {
            lines.push_back(
                {"− Bonificație" + suffix + " din închiderea Saga" + BonusSource(quarter), quarter.bonus, false});
        }
        // The unabsorbed credit is computed from sponsorship and bonus together, while the line
        // below speaks of the bonus alone, so it is capped at the bonus. With a bonus of 100, an
        // unabsorbed 40 gives 40 and an unabsorbed 150 gives 100.
        const Decimal rest = std::min(quarter.bonus, repositories::MicroTaxCalculator::UnabsorbedCredit(
                                                         quarter.tax, quarter.bonus, quarter.sponsorship_credit));
        // Nothing is said when the quarter's tax absorbs the whole bonus.
        if (rest > Decimal(0)) {
            lines.push_back({"Restul de " + PdfReport::Money(rest) +
                                 " lei din bonificație nu încape în impozitul trimestrului" + suffix +
                                 ": se scade din trimestrele anterioare, prin declarație rectificativă",
                             std::nullopt, false});
        }
    } else if (!quarter.bonus.IsZero() || !quarter.sponsorship_credit.IsZero()) {
        // The outer condition guarantees at least one part, so the sentence always has something
        // after "scade". With both credits the sponsorship comes first and " și " joins them.
        std::vector<std::string> parts;
        if (!quarter.sponsorship_credit.IsZero())
            parts.push_back("sponsorizarea de " + PdfReport::Money(quarter.sponsorship_credit));
        if (!quarter.bonus.IsZero())
            parts.push_back("bonificația de " + PdfReport::Money(quarter.bonus) + BonusSource(quarter));
        lines.push_back({"Închiderea Saga a " + QuarterName(quarter) + " scade " + Joined(parts, " și ") +
                             " din impozitul întregului trimestru — nu se scade aici",
                         std::nullopt, false});
    }
    // Independent of the two branches above, so this line can follow either of them or stand
    // alone. The caption has T4 written in and takes just the year from the quarter.
    if (quarter.bonus_not_estimated) {
        lines.push_back({per_quarter ? "Bonificație OUG 153/2020 T4 " + std::to_string(quarter.year) +
                                           " — neestimată (trimestrul IV neînchis în Saga)"
                                     : std::string("Bonificație OUG 153/2020 — neestimată (trimestrul IV neînchis "
                                                   "în Saga)"),
                         std::nullopt, false});
    }
    return lines;
}

// Builds the warning that the micro ceiling was passed, as text without an amount. The two figures
// are not compared here: whenever both are set the caption says the ceiling is exceeded, so they
// must be filled in together only in that case.
std::optional<EstimateLine> MicroTaxGenerator::CeilingLine(const MicroQuarterTax& quarter, bool with_quarter) {
    if (!quarter.ceiling_lei || !quarter.ceiling_compared_lei) return std::nullopt;
    // From 2026 the caption names accounting turnover instead of the cumulated base and cites a
    // further article: a 2025 quarter reads "baza cumulată", a 2026 one "cifra de afaceri
    // contabilă cumulată".
    const bool from_2026 = quarter.year >= 2026;
    const std::string measure =
        from_2026 ? "cifra de afaceri contabilă cumulată de la 1 ianuarie" : "baza cumulată de la 1 ianuarie";
    const std::string article = from_2026 ? "art. 52 și art. 54 alin. (1) Cod fiscal" : "art. 52 Cod fiscal";
    // Tells a D700 that was recorded but takes effect later, shown with its date, from one that is
    // not there at all.
    const std::string d700 =
        quarter.profit_event_after
            ? "dar în Saga D700 «Trecere la impozit pe profit» este abia din " + Date(*quarter.profit_event_after)
            : std::string("dar în Saga nu există D700 «Trecere la impozit pe profit»");
    return EstimateLine{"Atenție" + (with_quarter ? " " + QuarterName(quarter) : std::string()) + ": " + measure +
                            ", " + PdfReport::Money(*quarter.ceiling_compared_lei) +
                            " lei, depășește plafonul micro al anului, " + PdfReport::Money(*quarter.ceiling_lei) +
                            " lei (" + article + "), " + d700 + " — de verificat",
                        std::nullopt, false};
}

// General wording for each source, with no dates. The cases are the same enumerators that
// SourceName lists for the JSON payload, so a new one needs an entry in both switches.
std::string MicroTaxGenerator::SourceText(MicroRateSource source) {
    switch (source) {
        case MicroRateSource::SagaClosing: return "cota din închiderea Saga";
        case MicroRateSource::CarriedFromClosing: return "ca la închiderea Saga anterioară din an";
        case MicroRateSource::Threshold: return "baza cumulată peste 60.000 euro";
        case MicroRateSource::Caen: return "presupusă din codul CAEN principal — de verificat";
        case MicroRateSource::CaenLawyersOnly: return "cod CAEN 6910 — 3% numai pentru societăți de avocați";
        case MicroRateSource::Statutory: return "art. 51 alin. (1)";
        case MicroRateSource::Provisional: return "provizoriu";
        case MicroRateSource::NotMicroInSaga: return "impozit pe profit (închiderea Saga)";
        case MicroRateSource::LeftMicroEarlier:
            return "fără impozit micro: o închidere Saga anterioară din an nu are cotă micro";
        case MicroRateSource::NotEstimated: return "nu se estimează: cota depindea de numărul de salariați";
        case MicroRateSource::ProfitTaxByD700: return "impozit pe profit (Saga, D700 «Trecere la impozit pe profit»)";
        case MicroRateSource::ProfitTaxBeforeD700:
            return "impozit pe profit (Saga, înainte de D700 «Trecere la impozit pe venit»)";
        case MicroRateSource::ProfitTaxByFlag:
            return "impozit pe profit (caseta „Microîntreprindere” nebifată în Saga)";
    }
    // Reached only by a value that matches none of the cases; the text is then empty.
    return {};
}

// Prefers a wording with the date on which the regime changed, and falls back on the general text
// when there is no date or the source has no dated form. The captions call this overload, so a
// dated D700 shows up in them without further work.
std::string MicroTaxGenerator::SourceText(const MicroQuarterTax& quarter) {
    if (quarter.regime_since) {
        const std::string since = Date(*quarter.regime_since);
        switch (quarter.source) {
            case MicroRateSource::LeftMicroEarlier:
                return "fără impozit micro: D700 «Trecere la impozit pe profit» din " + since +
                       ", într-un trimestru anterior din an";
            // The same kind of date is read in two directions: for ProfitTaxByD700 it starts the
            // profit-tax regime ("din"), while for ProfitTaxBeforeD700 it ends it ("până la").
            case MicroRateSource::ProfitTaxByD700:
                return "impozit pe profit din " + since + " (Saga, D700 «Trecere la impozit pe profit»)";
            case MicroRateSource::ProfitTaxBeforeD700:
                return "impozit pe profit până la " + since + " (Saga, D700 «Trecere la impozit pe venit»)";
            // Sources without a dated wording leave the switch and get the general text, even
            // though a date is set.
            default: break;
        }
    }
    return SourceText(quarter.source);
}

std::string MicroTaxGenerator::Rate(const Decimal& percent) { return common::FormatUpToTwoPlaces(percent, ',') + "%"; }

// Returns a parenthesis with its own leading space, or an empty string, so callers can append it
// directly to a caption. For T4 2023 with the percent text "5%" it gives " (OUG 153/2020, 5% din
// impozitul anual)"; for T2 2020 it gives " (OUG 33/2020, 5%)".
std::string MicroTaxGenerator::BonusSource(const MicroQuarterTax& quarter) {
    std::vector<std::string> parts;
    // The year ranges of the two ordinances do not overlap, so at most one is cited. T4 2020
    // matches neither and shows the percent alone, if there is one.
    const bool year_end_bonus = quarter.quarter == 4 && quarter.year >= 2021 && quarter.year <= 2025;
    if (year_end_bonus) parts.emplace_back("OUG 153/2020");
    if (quarter.year == 2020 && quarter.quarter <= 3) parts.emplace_back("OUG 33/2020");
    if (quarter.bonus_percent) parts.push_back(*quarter.bonus_percent + (year_end_bonus ? " din impozitul anual" : ""));
    return parts.empty() ? std::string() : " (" + Joined(parts, ", ") + ")";
}

// TaxLines calls this only when a credit was deducted, so a zero sponsorship implies a non-zero
// bonus and needs no further test.
std::string MicroTaxGenerator::NetLabel(const MicroQuarterTax& quarter) {
    if (quarter.sponsorship_credit.IsZero()) return "Impozit estimat după bonificație";
    return quarter.bonus.IsZero() ? "Impozit estimat după sponsorizare"
                                  : "Impozit estimat după sponsorizare și bonificație";
}

bool MicroTaxGenerator::IsWholeQuarter(const MicroQuarterTax& quarter) {
    return MicroTaxRepository::IsWholeQuarter(quarter.year, quarter.quarter, quarter.from, quarter.to);
}

// Uses the same MixedRegimes() test as BaseLines, so the booked tax is captioned for the micro
// quarters whenever the base is.
std::string MicroTaxGenerator::BookedLabel(const MicroTaxEstimate& estimate) {
    return estimate.MixedRegimes() ? "Impozit contabilizat (691/698, trimestrele cu impozit micro)"
                                   : "Impozit contabilizat (691/698)";
}

std::string MicroTaxGenerator::BaseColumnHeader(const MicroTaxEstimate& estimate) {
    return estimate.MixedRegimes() ? "Bază (toată perioada)" : "Bază micro";
}

// Assembles the note from the pieces that concern the years from first_year to last_year, both
// included. Each year sets exactly one of y1, y3 and y0, and 2021 to 2025 also set yb. For
// 2022–2024 all four are set and every piece is used; for 2026 alone only y1 is, so the bonus and
// threshold pieces stay out. If first_year is after last_year the loop does not run and just the
// general pieces remain.
std::string MicroTaxGenerator::DisclaimerFor(int first_year, int last_year) {
    bool y1 = false, y3 = false, y0 = false, yb = false;
    for (int year = first_year; year <= last_year; ++year) {
        y1 = y1 || year == 2023 || year > 2025;
        y3 = y3 || year == 2024 || year == 2025;
        y0 = y0 || year < 2023;
        yb = yb || (year >= 2021 && year <= 2025);
    }
    std::string note(kNoteBase);
    // Skipped for periods that end before 2023, which would otherwise leave the introduction with
    // nothing after its colon.
    if (y1 || y3) {
        note += kNoteOpenQuarter;
        if (y1) note += kNoteOnePercent;
        if (y1 && y3) note += "; ";
        // Without y3 the 1% piece was the last one and still needs its period; the threshold piece
        // brings its own.
        note += y3 ? kNoteThreshold : ".";
    }
    if (y0) note += kNoteEmployees;
    note += kNoteRegime;
    // Must come between kNoteRegime and kNotePartQuarter, as the three form one sentence.
    if (yb) note += kNoteBonusQuarter;
    note += kNotePartQuarter;
    if (yb) note += kNoteOpenBonus;
    // Tied to y3 and not to yb: a period within 2021–2023 gets the bonus pieces above but not this
    // one, which is about 2024 and 2025.
    if (y3) note += kNoteLaterBonus;
    note += kNoteBooked;
    return note;
}

// Takes the years from the two ends of the heading's period, so a report from December 2025 to
// January 2026 gets the pieces for both years.
std::string MicroTaxGenerator::DisclaimerFor(const ReportHeading& heading) {
    return DisclaimerFor(static_cast<int>(heading.from.year()), static_cast<int>(heading.to.year()));
}

}  // namespace tallyvane::reports
