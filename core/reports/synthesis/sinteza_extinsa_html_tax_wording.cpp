// The sentences of the taxes sheet: the firm's VAT status, VAT on receipt, a
// stray 4423 balance, what an open period leaves out, the legal due dates and
// the remarks on past-due, taken-over and undated balances.

#include <fmt/format.h>

#include "core/common/decimal.h"
#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/reports/synthesis/sinteza_extinsa_html.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_model.h"

namespace tallyvane::reports {

using common::Decimal;
using common::RoCulture;
using namespace std::chrono;
using repositories::VatRegistration;
using SinceKind = repositories::StateObligationsRepository::VatSinceKind;

namespace {

// Judges by the printed figure, not the exact amount, so the participles chosen with it agree with
// the number the reader sees, even when the exact amount carries bani.
bool Singular(const Decimal& amount) { return SintezaHtml::LeiWord(SintezaHtml::WholeLei(amount)) == "leu"; }

//! Above zero and printing as other than "0" lei.
bool Counts(const Decimal& amount) { return amount.Sign() > 0 && SintezaHtml::WholeLei(amount) != "0"; }

// Carries the closing full stop, so it has to come last in a sentence. The singular verb suits
// both subjects placed before it, "suma" and "niciuna dintre aceste sume".
constexpr std::string_view kPayable = "nu este încă inclusă în calculul «TVA de plată (4423)».";
constexpr std::string_view kOnSales = "care devine de plată pe măsură ce clienții plătesc facturile";
constexpr std::string_view kOnPurchases = "care devine deductibilă pe măsură ce firma plătește furnizorii";
// Used by the first and last wording of EarlierSentence. The middle wording has the same words
// inside its own literal, so a change here has to be repeated there.
constexpr std::string_view kUnallocated = "printr-o plată în contul unic încă nerepartizată pe obligații";

}  // namespace

// The two dates are compared as printed text. The frequency gets its own date only when that
// differs from the registration: 01.01.2020 and 01.07.2023 give "din 01.01.2020, cu decont
// trimestrial din 01.07.2023", while two equal dates print once.
std::string SintezaExtinsaHtml::VatPayer(std::string_view registered, std::string_view frequency,
                                         const std::optional<std::string>& frequency_since) {
    std::string out = fmt::format("Firma este plătitoare de TVA din {}, cu decont {}", registered, frequency);
    if (frequency_since && *frequency_since != registered) return out + " din " + *frequency_since + ".";
    return out + ".";
}

// Chosen when VatLine has dropped the registration date but still knows since when the return
// frequency holds. The date is therefore attached to the frequency and says nothing of the
// registration.
std::string SintezaExtinsaHtml::VatFrequencyOnly(std::string_view frequency, std::string_view since) {
    return fmt::format("Firma este plătitoare de TVA, cu decont {} din {}.", frequency, since);
}

std::string SintezaExtinsaHtml::VatCancelled(std::string_view since) {
    return fmt::format("Firma nu mai este plătitoare de TVA din {}.", since);
}

// Names the report day as well, because the registration date lies after it: at 31.03.2025 a
// registration from 01.05.2025 has not begun yet.
std::string SintezaExtinsaHtml::VatLater(year_month_day report_date, std::string_view since) {
    return fmt::format("La {} firma nu era plătitoare de TVA; înregistrarea în scopuri de TVA figurează din {}.",
                       RoCulture::ShortDate(report_date), since);
}

// Settles which dates may be shown, then picks the sentence by status, then wraps it with the
// closing remark on where the status comes from. A status outside the three handled ones gives an
// empty string, so the sheet shows no box.
std::string SintezaExtinsaHtml::VatLine(const SintezaTaxes::Result& taxes) {
    const auto& vat = taxes.vat;
    std::optional<std::string> since;
    if (vat.since) since = RoCulture::ShortDate(*vat.since);
    // Without a separate registration date, the start of the current status stands in for it.
    // VatPayer then receives two equal dates and prints only one.
    std::optional<std::string> registered = vat.registered_since ? RoCulture::ShortDate(*vat.registered_since) : since;
    if (vat.take_over_on_registration) {
        // That day is only when the books were taken over, not a registration.
        if (since == registered) since.reset();
        // Has to follow the comparison above, which still needs this value. On a take-over,
        // 01.07.2023 against 01.01.2020 keeps the frequency date alone; when both are 01.01.2020
        // neither is left and the sentence carries no date.
        registered.reset();
    }
    std::string sentence;
    switch (vat.status) {
        case VatRegistration::Lunar:
        case VatRegistration::Trimestrial: {
            const std::string_view frequency = vat.status == VatRegistration::Lunar ? "lunar" : "trimestrial";
            if (registered)
                sentence = VatPayer(*registered, frequency, since);
            else if (since)
                sentence = VatFrequencyOnly(frequency, *since);
            else
                sentence = fmt::format("Firma este plătitoare de TVA, cu decont {}.", frequency);
            // The added sentences bring their own leading space. Only the two payer statuses reach
            // this line, so a non-payer shows nothing about VAT on receipt even when
            // cash_vat.applies is set.
            sentence += CashVatSentences(taxes);
            break;
        }
        case VatRegistration::Neplatitor:
            // The kind counts only together with a date. A cancellation without one ends in the
            // plain "nu este plătitoare" sentence.
            if (vat.since_kind == SinceKind::Cancelled && since)
                sentence = VatCancelled(*since);
            else if (vat.since_kind == SinceKind::LaterRegistration && since)
                sentence = VatLater(taxes.to, *since);
            else
                sentence = "Firma nu este plătitoare de TVA.";
            break;
        // Leaves before the wrapper is built, so the caller gets an empty string and not a box
        // holding only the closing remark.
        default: return {};
    }
    return "<div class=\"note\"><p>" + sentence +
           " Statutul este cel înregistrat în setările firmei și nu a fost verificat la ANAF.</p></div>";
}

// Gives one sentence on the start of the scheme and, when a 4428 balance is large enough to print,
// a second one on the VAT not yet chargeable. The result starts with a space because VatLine glues
// it straight after a full stop.
std::string SintezaExtinsaHtml::CashVatSentences(const SintezaTaxes::Result& taxes) {
    const auto& cash = taxes.cash_vat;
    if (!cash.applies) return {};
    std::optional<year_month_day> start = cash.since;
    // The later of the two dates wins, as the scheme cannot apply before the firm is registered: a
    // scheme from 01.01.2022 with a registration from 01.04.2023 prints 01.04.2023. Without a
    // scheme date the registration is not used in its place.
    if (start && taxes.vat.registered_since && *taxes.vat.registered_since > *start) start = taxes.vat.registered_since;
    std::string out = start ? " Firma aplică sistemul de TVA la încasare din " + RoCulture::ShortDate(*start) + "."
                            : std::string(" Firma aplică sistemul de TVA la încasare.");
    // The sales side is held with a negative sign, so -1200.4 becomes 1200.4 and prints 1.200 lei.
    // A balance of the opposite sign turns negative here and Counts leaves it out.
    const Decimal sales = -cash.balance_4428_ti;
    const Decimal& purchases = cash.balance_4428_tp;
    const std::string lead = " TVA neexigibilă (contul 4428) la " + RoCulture::ShortDate(taxes.to) + ": ";
    // Both sides, sales only and purchases only each have their own wording. An amount that prints
    // as "0", such as 0,30 lei, counts as absent; when both are absent only the first sentence is
    // returned.
    if (Counts(sales) && Counts(purchases))
        return out + lead + "aferentă vânzărilor " + SintezaHtml::MoneyLei(sales) + ", " + std::string(kOnSales) +
               ", și aferentă achizițiilor " + SintezaHtml::MoneyLei(purchases) + ", " + std::string(kOnPurchases) +
               "; niciuna dintre aceste sume " + std::string(kPayable);
    if (Counts(sales))
        return out + lead + "aferentă vânzărilor " + SintezaHtml::MoneyLei(sales) + ", " + std::string(kOnSales) +
               "; suma " + std::string(kPayable);
    if (Counts(purchases))
        return out + lead + "aferentă achizițiilor " + SintezaHtml::MoneyLei(purchases) + ", " +
               std::string(kOnPurchases) + "; suma " + std::string(kPayable);
    return out;
}

// Returns a finished paragraph, markup included, so callers join it as it is. The wording depends
// on whether take-over notes are known for the balance and, if so, whether other postings also
// touched it.
std::string SintezaExtinsaHtml::NonPayer4423Note(const SintezaTaxes::Result& taxes) {
    if (!taxes.non_payer_vat) return {};
    const SintezaTaxes::NonPayer4423& stray = *taxes.non_payer_vat;
    std::string out = "<p>Firma nu este plătitoare de TVA, dar contul 4423 (TVA de plată) are un sold de " +
                      SintezaHtml::MoneyLei(stray.balance);
    // With no take-over note to point to, the text only offers an earlier VAT period as a possible
    // source.
    if (stray.dates.empty())
        return out +
               "; poate fi TVA dintr-o perioadă în care firma a fost plătitoare și se verifică în fișa sintetică de "
               "la ANAF.</p>";
    std::string note;
    // One date takes the singular "nota", several take "notele" with the dates joined:
    // "01.01.2023, 01.02.2023 și 01.03.2023".
    if (stray.dates.size() == 1) {
        note = "nota de preluare a soldurilor din " + RoCulture::ShortDate(stray.dates.front());
    } else {
        std::vector<std::string> dates;
        for (const year_month_day date : stray.dates) dates.push_back(RoCulture::ShortDate(date));
        note = "notele de preluare a soldurilor din " + JoinRo(dates);
    }
    // Only this branch prints the taken-over amount, as a part of the balance ("500 lei, din care
    // 1 leu preluat"). The return below it speaks of the whole balance as taken over and
    // unchanged, so other_legs has to be set whenever that does not hold.
    if (stray.other_legs)
        return out + ", din care " + SintezaHtml::MoneyLei(stray.preluat) + " " +
               (Singular(stray.preluat) ? "preluat" : "preluați") + " prin " + note +
               " (contul 891); se verifică în fișa sintetică de la ANAF.</p>";
    return out + ", preluat prin " + note +
           " (contul 891) și nemodificat de atunci; este o sumă din evidența dinaintea preluării și se verifică în "
           "fișa sintetică de la ANAF.</p>";
}

// Builds up to two independent paragraphs, one for missing bank statements and one for salaries
// and VAT not yet booked. A model without an open period gives an empty string.
std::string SintezaExtinsaHtml::TaxesOpenNotes(const SintezaModel& model) {
    if (!model.open) return {};
    const SintezaOpenPeriod::Result& open = *model.open;
    // Names every month from the start of the run up to the end of the report, so a run from 1
    // February in a report to 31 March reads "februarie și martie 2025".
    const auto months_from = [&](year_month_day start) {
        const std::vector<year_month_day> months = SintezaHtml::MonthRange(start, model.to);
        return SintezaHtml::MonthsProse(months);
    };
    std::string out;
    const RecurringFamily bank[] = {RecurringFamily::Bank};
    // Both the flag and a run start are needed: the paragraph names months, and without a start
    // there would be none to name.
    if (open.bank_missing) {
        if (const std::optional<year_month_day> start = open.RunStart(bank))
            out += "<p>Plățile din " + months_from(*start) +
                   " nu sunt încă înregistrate (lipsesc extrasele de bancă), așa că suma cu termen depășit poate fi "
                   "mai mare decât cea reală.</p>";
    }
    const std::vector<RecurringFamily> families = open.Families();
    const bool salaries = std::find(families.begin(), families.end(), RecurringFamily::Salaries) != families.end();
    const bool vat = std::find(families.begin(), families.end(), RecurringFamily::VatClose) != families.end();
    if (salaries || vat) {
        // The start is asked for both families at once, so the paragraph has a single range.
        // Salaries open from February and VAT from March give "februarie și martie 2025", while
        // the words in brackets name only the families found above.
        const RecurringFamily both[] = {RecurringFamily::Salaries, RecurringFamily::VatClose};
        if (const std::optional<year_month_day> start = open.RunStart(both)) {
            const std::string_view which = salaries && vat ? "salariile și TVA-ul" : salaries ? "salariile" : "TVA-ul";
            out += "<p>Obligațiile pentru " + months_from(*start) + " (" + std::string(which) +
                   ") nu sunt încă înregistrate și nu apar în tabel.</p>";
        }
    }
    return out;
}

// The argument is the tax year, and the printed payment day falls in the year after it. The same
// holds for the other due-date sentences below.
std::string SintezaExtinsaHtml::DueProfitYear2020(int year) {
    return fmt::format("Impozitul pe profit al anului {} se plătește până la 25 martie {} (art. 42).", year, year + 1);
}

std::string SintezaExtinsaHtml::DueProfitYear2021To2025(int year) {
    return fmt::format("Impozitul pe profit al anului {} se plătește până la 25 iunie {} (OUG 153/2020).", year,
                       year + 1);
}

std::string SintezaExtinsaHtml::DueProfitYear2026(int year) {
    return fmt::format("Impozitul pe profit al anului {} se plătește până la 25 iunie {} (art. 42).", year, year + 1);
}

// The upper limits are inclusive: 2020 gives 25 martie 2021, 2021 to 2025 give 25 iunie under OUG
// 153/2020, and 2026 keeps 25 iunie but cites art. 42. Years before 2020 share the 2020 wording.
std::string SintezaExtinsaHtml::DueProfitYear(int year) {
    if (year <= 2020) return DueProfitYear2020(year);
    if (year <= 2025) return DueProfitYear2021To2025(year);
    return DueProfitYear2026(year);
}

std::string SintezaExtinsaHtml::DueMicroQ4_2021To2025(int year) {
    return fmt::format(
        "Impozitul pe veniturile microîntreprinderilor pentru trimestrul IV {} se plătește până la 25 iunie {} "
        "(OUG 153/2020).",
        year, year + 1);
}

std::string SintezaExtinsaHtml::DueMicroQ4Other(int year) {
    return fmt::format(
        "Impozitul pe veniturile microîntreprinderilor pentru trimestrul IV {} se plătește până la 25 ianuarie {} "
        "(art. 56).",
        year, year + 1);
}

// Years on both sides of the 2021 to 2025 range share one sentence, so 2026 returns to January:
// 2025 gives 25 iunie 2026 and 2026 gives 25 ianuarie 2027.
std::string SintezaExtinsaHtml::DueMicroQ4(int year) {
    return year >= 2021 && year <= 2025 ? DueMicroQ4_2021To2025(year) : DueMicroQ4Other(year);
}

// Puts both texts in unchanged; SplitTerms passes the code already escaped and the terms already
// joined.
std::string SintezaExtinsaHtml::SplitTerm(std::string_view code, std::string_view terms) {
    return fmt::format("Contul {} are mai multe termene neajunse: {}.", code, terms);
}

// Chooses the claim by how much of the past-due sum the 473 balance could cover: unknown, a part,
// or all of it. EarlierNote passes both amounts in whole lei, so the comparison agrees with the
// printed figures.
std::string SintezaExtinsaHtml::EarlierSentence(const Decimal& past_due, const std::optional<Decimal>& balance_473) {
    const std::string past = SintezaHtml::MoneyLei(past_due);
    if (!balance_473)
        return "Suma cu termenul depășit (" + past + ") nu este neapărat o restanță: poate fi deja achitată " +
               std::string(kUnallocated) +
               " (contul 473), o datorie eșalonată la plată sau o restanță; situația exactă este în fișa sintetică "
               "de la ANAF.";
    // Strictly less: for 5.000 lei past due, a balance of 20 gives "cel mult 20 lei", while
    // exactly 5.000 goes on to the last wording, where the whole sum may already be paid.
    if (*balance_473 < past_due)
        return "Din suma cu termenul depășit (" + past + "), cel mult " + SintezaHtml::MoneyLei(*balance_473) + " " +
               (Singular(*balance_473) ? "poate fi deja achitat" : "pot fi deja achitați") +
               " printr-o plată în contul unic încă nerepartizată pe obligații (contul 473); restul poate fi o "
               "datorie eșalonată la plată sau o restanță. Situația exactă este în fișa sintetică de la ANAF.";
    return "Suma cu termenul depășit (" + past + ") poate fi deja achitată, integral sau în parte, " +
           std::string(kUnallocated) + " (contul 473, sold " + SintezaHtml::MoneyLei(*balance_473) +
           "); partea neachitată poate fi o datorie eșalonată la plată sau o restanță. Situația exactă este în fișa "
           "sintetică de la ANAF.";
}

// Two agreements are made separately: the number of accounts chooses "soldul" or "soldurile", the
// printed amount chooses the verbs. The amount has to come as a bare figure, since the word for
// lei is added here.
std::string SintezaExtinsaHtml::TakenOverSentence(std::string_view codes, int accounts, std::string_view amount) {
    const bool one = SintezaHtml::LeiWord(amount) == "leu";
    return fmt::format(
        "„preluat”: {} {} din {} {} {} din nota de preluare a soldurilor (cont 891) și nu {} un termen cunoscut, "
        "așa că nu {} la termen depășit.",
        amount, SintezaHtml::LeiWord(amount), accounts == 1 ? "soldul" : "soldurile", codes, one ? "vine" : "vin",
        one ? "are" : "au", one ? "este inclus" : "sunt incluși");
}

std::string SintezaExtinsaHtml::UndatedOtherOne(std::string_view code) {
    return fmt::format(
        "Soldul contului {} nu este împărțit după termen: termenul este cel din actul sau decizia care a stabilit "
        "suma.",
        code);
}

// Expects at least two codes, already joined; UndatedNotes sends a single account to
// UndatedOtherOne, where the noun is singular.
std::string SintezaExtinsaHtml::UndatedOther(std::string_view codes) {
    return fmt::format(
        "Soldul conturilor {} nu este împărțit după termen: termenul este cel din actul sau decizia care a stabilit "
        "suma.",
        codes);
}

// Unlike TakenOverSentence, the amount arrives with its word, as in "1.200 lei", so nothing is
// added after it. The count of accounts only decides between "soldul neîmpărțit" and "soldurile
// neîmpărțite".
std::string SintezaExtinsaHtml::UndatedGap(std::string_view codes, int accounts, std::string_view amount_with_word) {
    return fmt::format(
        "Coloanele «Cu termen viitor» și «Cu termen depășit» nu cuprind {} după termen ({}: {}), de aceea totalul "
        "celor două coloane este mai mic decât totalul coloanei «Sold».",
        accounts == 1 ? "soldul neîmpărțit" : "soldurile neîmpărțite", codes, amount_with_word);
}

std::string SintezaExtinsaHtml::JoinRo(std::span<const std::string> texts) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The last item is tested by its index, so two items are joined by "și" alone and three
        // read "4411, 444 și 4315". One item comes back unchanged and an empty list gives an empty
        // string.
        if (i > 0) out += i + 1 == texts.size() ? " și " : ", ";
        out += texts[i];
    }
    return out;
}

// Adds at most one line, made of the parts that are not blank. If every part is blank the list
// stays as it was, so no empty line is printed.
void SintezaExtinsaHtml::AddLine(std::vector<std::string>& lines, std::span<const std::string> parts) {
    std::string joined;
    for (const std::string& part : parts) {
        // Skipping before the separator is written keeps " · " strictly between two visible parts.
        if (common::IsBlank(part)) continue;
        if (!joined.empty()) joined += " · ";
        // Escaping happens here, so parts have to arrive as plain text; one escaped earlier would
        // have its ampersands escaped twice.
        joined += SintezaHtml::Escape(common::Trim(part));
    }
    if (!joined.empty()) lines.push_back(std::move(joined));
}

}  // namespace tallyvane::reports
