/*
 * Derives a month's margin and loan-free receipts, and writes the synthesis records as text
 * through RecordText. SintezaModel's text is assembled from the parts: tiles, chart months and
 * analyses add their own ToString(), while trial balances and invoice lists add just a line count.
 * Absent analyses and lists add an empty text. Fields appear in the order of the Add calls, so
 * moving a call changes the text.
 */
#include "core/reports/synthesis/sinteza_model.h"

#include <fmt/format.h>

#include "core/reports/synthesis/record_text.h"

namespace tallyvane::reports {

using common::Decimal;

std::optional<Decimal> MonthPoint::MarjaPct() const {
    // The turnover test must come before the division below, which it keeps from dividing by zero.
    // With a turnover of 200, a profit of 50 gives 25, one of 200 gives 100, and one of 250 or
    // -250 gives none, so a margin always lies between -100 and 100.
    if (unclosed || cifra_afaceri_luna <= 0 || profit_contabil_luna.Abs() > cifra_afaceri_luna) return std::nullopt;
    return profit_contabil_luna / cifra_afaceri_luna * Decimal(100);
}

// Computed on each call rather than stored, so it cannot fall out of step with the two fields.
Decimal MonthPoint::IncasariFaraCredite() const { return incasari - incasari_din_credite; }

// MarjaPct and IncasariFaraCredite are worked out while printing. `unposted` is left out, so two
// points that differ only there are unequal and still print the same.
std::string MonthPoint::ToString() const {
    return RecordText("MonthPoint")
        .Add("Year", year)
        .Add("Month", month)
        .Add("Label", label)
        .Add("Vanzari", vanzari)
        .Add("Incasari", incasari)
        .Add("Plati", plati)
        .Add("FluxNumerar", flux_numerar)
        .Add("TvaColectata", tva_colectata)
        .Add("TvaDeductibila", tva_deductibila)
        .Add("CifraAfaceri", cifra_afaceri)
        .Add("ProfitContabil", profit_contabil)
        .Add("CifraAfaceriLuna", cifra_afaceri_luna)
        .Add("ProfitContabilLuna", profit_contabil_luna)
        .Add("MarjaPct", MarjaPct())
        .Add("Unclosed", unclosed)
        .Add("IncasariDinCredite", incasari_din_credite)
        .Add("IncasariFaraCredite", IncasariFaraCredite())
        .Str();
}

// DeltaPct goes in as the stored fraction, 0.25 for a rise of 25 percent, unlike MonthPoint's
// MarjaPct, which is already in percent.
std::string Kpi::ToString() const {
    return RecordText("Kpi")
        .Add("Label", label)
        .Add("Value", value)
        .Add("DeltaPct", delta_pct)
        .Add("Sub", sub)
        .Add("Prior", prior)
        .Add("Missing", missing)
        .Str();
}

std::string NamedAmount::ToString() const {
    return RecordText("NamedAmount").Add("Name", name).Add("Amount", amount).Add("Code", code).Str();
}

namespace {

// For lists whose items have their own ToString(); rows printed as a count go through RowsText
// instead.
template <class T>
std::string ListText(const SharedList<T>& list) {
    return RecordText::List(list, [](const T& item) { return item.ToString(); });
}

//! A trial balance or a list of open invoices prints as its number of lines:
//! its amounts are the trial balance's or the invoice statement's.
template <class Row>
std::string RowsText(const SharedList<Row>& rows) {
    // Two different lists of equal length give the same text, so it cannot serve to compare them.
    return fmt::format("[ {} lines ]", rows.size());
}

//! A list that may be absent: nothing when it is.
template <class Row>
std::string RowsText(const std::optional<SharedList<Row>>& rows) {
    // An empty list prints "[ 0 lines ]" and an absent one nothing, which keeps "no open invoice"
    // apart from "not read". The inner call picks the overload above, because a SharedList does
    // not match the optional parameter.
    return rows ? RowsText(*rows) : std::string();
}

//! A record's text form; nothing when it is absent.
template <class T>
std::string TextOf(const std::optional<T>& record) {
    return record ? record->ToString() : std::string();
}

}  // namespace

std::string SintezaModel::ToString() const {
    RecordText text("SintezaModel");
    // A new model field shows up only once it is added to this chain. The regime is printed by its
    // name, and the snapshot time is turned into text by RecordText::Of after a check that it is
    // set. The sales before the take-over and the two sets of take-over invoices have no entry,
    // although operator== does compare them.
    text.Add("CabinetName", cabinet_name)
        .Add("CabinetSub", cabinet_sub)
        .Add("ClientName", client_name)
        .Add("ClientId", client_id)
        .Add("ClientContact", client_contact)
        .Add("AnchorYear", anchor_year)
        .Add("AnchorMonth", anchor_month)
        .Add("AnchorLabel", anchor_label)
        .Add("From", from)
        .Add("To", to)
        .Add("Months", ListText(months))
        .Add("Vanzari", vanzari.ToString())
        .Add("Incasari", incasari.ToString())
        .Add("Plati", plati.ToString())
        .Add("FluxNumerar", flux_numerar.ToString())
        .Add("DisponibilCasa", disponibil_casa.ToString())
        .Add("DisponibilBanca", disponibil_banca.ToString())
        .Add("TopClienti", ListText(top_clienti))
        .Add("TotalDeIncasat", total_de_incasat)
        .Add("AltiClientiCount", alti_clienti_count)
        .Add("AltiClientiSum", alti_clienti_sum)
        .Add("TopFurnizori", ListText(top_furnizori))
        .Add("TotalDePlatit", total_de_platit)
        .Add("AltiFurnizoriCount", alti_furnizori_count)
        .Add("AltiFurnizoriSum", alti_furnizori_sum)
        .Add("TopCheltuieli", ListText(top_cheltuieli))
        .Add("TvaColectata", tva_colectata)
        .Add("TvaDeductibila", tva_deductibila)
        .Add("TvaLunaNet", tva_luna_net)
        .Add("TvaSold", tva_sold)
        .Add("IsVatPayer", is_vat_payer)
        .Add("IsQuarterlyVat", is_quarterly_vat)
        .Add("CifraAfaceriCumulat", cifra_afaceri_cumulat)
        .Add("ProfitContabilCumulat", profit_contabil_cumulat)
        .Add("CoversMultipleMonths", covers_multiple_months)
        .Add("PriorPeriodLabel", prior_period_label)
        .Add("TvaDecontDePlata", tva_decont_de_plata)
        .Add("TvaDecontDeRecuperat", tva_decont_de_recuperat)
        .Add("CreditareSocietate", creditare_societate)
        .Add("CreanteAsociati", creante_asociati)
        .Add("CifraAfaceriTvaCumulat", cifra_afaceri_tva_cumulat)
        .Add("Regime", repositories::TaxRegimeName(regime))
        .Add("PeriodRows", RowsText(period_rows))
        .Add("PeriodFrom", period_from)
        .Add("PnlRows", RowsText(pnl_rows))
        .Add("IncasariDinCredite", incasari_din_credite)
        .Add("DecontareDelta", decontare_delta)
        .Add("PreluareDisponibil", preluare_disponibil)
        .Add("PreluareDecontare", preluare_decontare)
        .Add("PreluareRulajePana", preluare_rulaje_pana)
        .Add("LastPosting", last_posting)
        .Add("GeneratedOn", generated_on)
        .Add("OpenItems", RowsText(open_items))
        .Add("Collection", TextOf(collection))
        .Add("SettingsCapital", settings_capital)
        .Add("Performance", TextOf(performance))
        .Add("Payables", RowsText(payables))
        .Add("Payment", TextOf(payment))
        .Add("Comparison", TextOf(comparison))
        .Add("BalanceSheet", TextOf(balance_sheet))
        .Add("Dividends", TextOf(dividends))
        .Add("Taxes", TextOf(taxes))
        .Add("Ratios", TextOf(ratios))
        .Add("SnapshotTakenAt", snapshot_taken_at ? RecordText::Of(*snapshot_taken_at) : std::string())
        .Add("Open", TextOf(open))
        .Add("Tva4423Debit", tva4423_debit)
        .Add("Tva4424Debit", tva4424_debit)
        .Add("CreditareAfiliate", creditare_afiliate)
        .Add("CreanteAfiliate", creante_afiliate)
        .Add("TaxesBeforeBankGap", TextOf(taxes_before_bank_gap));
    return text.Str();
}

}  // namespace tallyvane::reports
