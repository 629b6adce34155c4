/*
 * Pins the Romanian sentences of the taxes sheet, as whole strings where the full text matters and
 * as fragments where one clause is in question. Most tests build a small result by hand, call one
 * wording method and then change a few fields for the next expectation. Statements inside such a
 * test therefore depend on their order, because fields set earlier stay in force. The chosen
 * values sit on the turning points of the code: amounts that print as 0 or 1, years at the edge of
 * a rule, and lists of none, one or several items.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/common/decimal.h"
#include "core/reports/synthesis/sinteza_extinsa_html.h"
#include "core/reports/synthesis/sinteza_model.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using namespace std::chrono;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using H = SintezaExtinsaHtml;
using repositories::VatRegistration;
using SinceKind = repositories::StateObligationsRepository::VatSinceKind;

// Parses from text, so an amount such as -0.30 is exact and not a rounded binary fraction.
Decimal D(const char* text) { return Decimal::Parse(text); }

// VatLine adds this remark to each status sentence it prints. Keeping it apart lets the cases
// below state only what differs; the leading space is part of the expected text.
constexpr std::string_view kClosing =
    " Statutul este cel înregistrat în setările firmei și nu a fost verificat la ANAF.";

// The report day is fixed at 31.03.2025 and shows up in the expected texts, both for a later
// registration and for the 4428 balances.
SintezaTaxes::Result Taxes(VatRegistration status) {
    SintezaTaxes::Result taxes;
    taxes.to = 2025y / March / 31;
    taxes.vat.status = status;
    return taxes;
}

// Each row follows one path through VatLine, from the dates it is given to the finished note.
TEST(SintezaExtinsaHtmlTaxWordingTest, VatStatusSentences) {
    struct Case {
        const char* name;
        VatRegistration status;
        SinceKind since_kind;
        std::optional<year_month_day> since;
        std::optional<year_month_day> registered;
        // Feeds take_over_on_registration, which makes VatLine distrust the registration date in
        // the same row.
        bool on_take_over;
        const char* sentence;  //!< empty: no note at all
    };
    // The first three rows differ in how the dates survive: both are shown, only the frequency
    // date, or none because it equals the take-over day. The fourth has no registration date, so
    // the start of the status stands in. The "not a payer" row is a cancellation without a date,
    // and the last has a date but a status that prints nothing.
    const Case cases[] = {
        {"quarterly since a later date", VatRegistration::Trimestrial, SinceKind::Registration, 2023y / July / 1,
         2020y / January / 1, false,
         "Firma este plătitoare de TVA din 01.01.2020, cu decont trimestrial din 01.07.2023."},
        {"registered on the take-over", VatRegistration::Trimestrial, SinceKind::Registration, 2023y / July / 1,
         2020y / January / 1, true, "Firma este plătitoare de TVA, cu decont trimestrial din 01.07.2023."},
        {"take-over day is the only date", VatRegistration::Lunar, SinceKind::Registration, 2020y / January / 1,
         2020y / January / 1, true, "Firma este plătitoare de TVA, cu decont lunar."},
        {"monthly since registration", VatRegistration::Lunar, SinceKind::Registration, 2021y / May / 1, std::nullopt,
         false, "Firma este plătitoare de TVA din 01.05.2021, cu decont lunar."},
        {"cancelled", VatRegistration::Neplatitor, SinceKind::Cancelled, 2024y / February / 1, std::nullopt, false,
         "Firma nu mai este plătitoare de TVA din 01.02.2024."},
        {"registered after the day", VatRegistration::Neplatitor, SinceKind::LaterRegistration, 2025y / May / 1,
         std::nullopt, false,
         "La 31.03.2025 firma nu era plătitoare de TVA; înregistrarea în scopuri de TVA figurează din 01.05.2025."},
        {"not a payer", VatRegistration::Neplatitor, SinceKind::Cancelled, std::nullopt, std::nullopt, false,
         "Firma nu este plătitoare de TVA."},
        {"unknown", VatRegistration::Unknown, SinceKind::None, 2020y / January / 1, std::nullopt, false, ""},
    };
    // A new result for each row keeps the dates of one case out of the next.
    for (const Case& c : cases) {
        SintezaTaxes::Result taxes = Taxes(c.status);
        taxes.vat.since_kind = c.since_kind;
        taxes.vat.since = c.since;
        taxes.vat.registered_since = c.registered;
        taxes.vat.take_over_on_registration = c.on_take_over;
        // An empty sentence means an entirely empty result, without wrapper or closing remark.
        const std::string expected =
            std::string_view(c.sentence).empty()
                ? std::string()
                : "<div class=\"note\"><p>" + std::string(c.sentence) + std::string(kClosing) + "</p></div>";
        EXPECT_EQ(H::VatLine(taxes), expected) << c.name;
    }
}

TEST(SintezaExtinsaHtmlTaxWordingTest, VatOnReceipt) {
    SintezaTaxes::Result taxes = Taxes(VatRegistration::Lunar);
    taxes.cash_vat.applies = true;
    taxes.cash_vat.since = 2022y / January / 1;
    // Later than the start of the scheme, so this date and not 01.01.2022 has to appear in the
    // sentence.
    taxes.vat.registered_since = 2023y / April / 1;
    taxes.cash_vat.balance_4428_ti = D("-0.30");
    // 0,30 lei prints as 0: only the first sentence, from the later registration.
    EXPECT_EQ(H::CashVatSentences(taxes), " Firma aplică sistemul de TVA la încasare din 01.04.2023.");
    // Sales are held as a negative balance: -1200.4 has to print as 1.200 lei. The purchases
    // amount of 1 checks "1 leu" in the same sentence.
    taxes.cash_vat.balance_4428_ti = D("-1200.4");
    taxes.cash_vat.balance_4428_tp = D("1");
    EXPECT_EQ(
        H::CashVatSentences(taxes),
        " Firma aplică sistemul de TVA la încasare din 01.04.2023. TVA neexigibilă (contul 4428) la 31.03.2025: "
        "aferentă vânzărilor 1.200 lei, care devine de plată pe măsură ce clienții plătesc facturile, și aferentă "
        "achizițiilor 1 leu, care devine deductibilă pe măsură ce firma plătește furnizorii; niciuna dintre "
        "aceste sume nu este încă inclusă în calculul «TVA de plată (4423)».");
    // Both dates have to go to reach the wording without a date. The zero sales balance also
    // leaves purchases alone, which changes the ending from "niciuna dintre aceste sume" to
    // "suma".
    taxes.cash_vat.since.reset();
    taxes.vat.registered_since.reset();
    taxes.cash_vat.balance_4428_ti = D("0");
    EXPECT_EQ(H::CashVatSentences(taxes),
              " Firma aplică sistemul de TVA la încasare. TVA neexigibilă (contul 4428) la 31.03.2025: aferentă "
              "achizițiilor 1 leu, care devine deductibilă pe măsură ce firma plătește furnizorii; suma nu este încă "
              "inclusă în calculul «TVA de plată (4423)».");
    // Checks the seam between the two texts: the full stop of the status sentence, then the one
    // space brought by CashVatSentences.
    EXPECT_THAT(H::VatLine(taxes), HasSubstr("cu decont lunar. Firma aplică sistemul"));
    // The scheme and its purchases balance are still set, so the missing text is due to the status
    // alone.
    taxes.vat.status = VatRegistration::Neplatitor;
    EXPECT_THAT(H::VatLine(taxes), Not(HasSubstr("încasare")));
}

TEST(SintezaExtinsaHtmlTaxWordingTest, AStray4423BalanceOfANonPayer) {
    SintezaTaxes::Result taxes = Taxes(VatRegistration::Neplatitor);
    EXPECT_EQ(H::NonPayer4423Note(taxes), "");
    // No take-over dates, so the note can only suggest an earlier VAT period.
    taxes.non_payer_vat = SintezaTaxes::NonPayer4423{.balance = D("500")};
    EXPECT_EQ(H::NonPayer4423Note(taxes),
              "<p>Firma nu este plătitoare de TVA, dar contul 4423 (TVA de plată) are un sold de 500 lei; poate fi TVA "
              "dintr-o perioadă în care firma a fost plătitoare și se verifică în fișa sintetică de la ANAF.</p>");
    // One date and no other postings: the whole balance is described as taken over, with the
    // singular "nota".
    taxes.non_payer_vat->dates = {2023y / January / 1};
    taxes.non_payer_vat->preluat = D("500");
    EXPECT_THAT(H::NonPayer4423Note(taxes),
                HasSubstr("500 lei, preluat prin nota de preluare a soldurilor din 01.01.2023 (contul 891) și "
                          "nemodificat de atunci;"));
    // Together with the next line this makes three dates, which brings in the plural "notele" and
    // both separators of JoinRo. A taken-over part of 1 checks the singular "preluat" beside a
    // balance of 500 lei.
    taxes.non_payer_vat->dates.push_back(2023y / February / 1);
    taxes.non_payer_vat->dates.push_back(2023y / March / 1);
    taxes.non_payer_vat->other_legs = true;
    taxes.non_payer_vat->preluat = D("1");
    EXPECT_THAT(H::NonPayer4423Note(taxes),
                HasSubstr("500 lei, din care 1 leu preluat prin notele de preluare a soldurilor din 01.01.2023, "
                          "01.02.2023 și 01.03.2023 (contul 891); se verifică"));
}

// Takes the years on either side of each change, 2020 with 2021 and 2025 with 2026, so a limit
// moved by one year makes a check fail. Profit tax and micro tax need separate checks because they
// part ways again in 2026.
TEST(SintezaExtinsaHtmlTaxWordingTest, DueDateSentencesByYear) {
    EXPECT_EQ(H::DueProfitYear(2020),
              "Impozitul pe profit al anului 2020 se plătește până la 25 martie 2021 (art. 42).");
    EXPECT_EQ(H::DueProfitYear(2021),
              "Impozitul pe profit al anului 2021 se plătește până la 25 iunie 2022 (OUG 153/2020).");
    EXPECT_EQ(H::DueProfitYear(2025),
              "Impozitul pe profit al anului 2025 se plătește până la 25 iunie 2026 (OUG 153/2020).");
    EXPECT_EQ(H::DueProfitYear(2026),
              "Impozitul pe profit al anului 2026 se plătește până la 25 iunie 2027 (art. 42).");
    EXPECT_EQ(H::DueMicroQ4(2020),
              "Impozitul pe veniturile microîntreprinderilor pentru trimestrul IV 2020 se plătește până la 25 ianuarie "
              "2021 (art. 56).");
    EXPECT_EQ(H::DueMicroQ4(2021),
              "Impozitul pe veniturile microîntreprinderilor pentru trimestrul IV 2021 se plătește până la 25 iunie "
              "2022 (OUG 153/2020).");
    EXPECT_THAT(H::DueMicroQ4(2025), HasSubstr("25 iunie 2026 (OUG 153/2020)."));
    EXPECT_THAT(H::DueMicroQ4(2026), HasSubstr("25 ianuarie 2027 (art. 56)."));
}

TEST(SintezaExtinsaHtmlTaxWordingTest, PastDueTakenOverAndUndatedRemarks) {
    EXPECT_THAT(H::EarlierSentence(D("5000"), std::nullopt),
                StartsWith("Suma cu termenul depășit (5.000 lei) nu este neapărat o restanță: poate fi deja achitată "
                           "printr-o plată în contul unic"));
    // 1 and 20 stay below the past-due sum and differ only in agreement, "poate fi deja achitat"
    // against "pot fi deja achitați".
    EXPECT_THAT(H::EarlierSentence(D("5000"), D("1")),
                StartsWith("Din suma cu termenul depășit (5.000 lei), cel mult 1 leu poate fi deja achitat printr-o"));
    EXPECT_THAT(H::EarlierSentence(D("5000"), D("20")), HasSubstr("cel mult 20 lei pot fi deja achitați printr-o"));
    // Equality is the turning point: a 473 balance of exactly the past-due sum already takes the
    // wording where all of it may be paid.
    EXPECT_EQ(H::EarlierSentence(D("5000"), D("5000")),
              "Suma cu termenul depășit (5.000 lei) poate fi deja achitată, integral sau în parte, printr-o plată în "
              "contul unic încă nerepartizată pe obligații (contul 473, sold 5.000 lei); partea neachitată poate fi o "
              "datorie eșalonată la plată sau o restanță. Situația exactă este în fișa sintetică de la ANAF.");
    // One account and 1 leu make everything singular; the next check, with two accounts and 2 lei,
    // turns the noun and all three verbs to the plural.
    EXPECT_EQ(H::TakenOverSentence("4411", 1, "1"),
              "„preluat”: 1 leu din soldul 4411 vine din nota de preluare a soldurilor (cont 891) și nu are un termen "
              "cunoscut, așa că nu este inclus la termen depășit.");
    EXPECT_EQ(H::TakenOverSentence("4411 și 444", 2, "2"),
              "„preluat”: 2 lei din soldurile 4411 și 444 vin din nota de preluare a soldurilor (cont 891) și nu au un "
              "termen cunoscut, așa că nu sunt incluși la termen depășit.");
    // The amount is passed with its word here, while TakenOverSentence above gets a bare figure.
    EXPECT_EQ(H::UndatedGap("446", 1, "1.200 lei"),
              "Coloanele «Cu termen viitor» și «Cu termen depășit» nu cuprind soldul neîmpărțit după termen (446: "
              "1.200 lei), de aceea totalul celor două coloane este mai mic decât totalul coloanei «Sold».");
    EXPECT_THAT(H::UndatedGap("446 și 447", 2, "5 lei"), HasSubstr("nu cuprind soldurile neîmpărțite după termen"));
    EXPECT_EQ(H::SplitTerm("4423", "1.000 lei până la 25.04.2025 și 1 leu până la 26.05.2025"),
              "Contul 4423 are mai multe termene neajunse: 1.000 lei până la 25.04.2025 și 1 leu până la 26.05.2025.");
}

TEST(SintezaExtinsaHtmlTaxWordingTest, JoinedListsAndCoverLines) {
    const std::vector<std::string> three = {"4411", "444", "4315"};
    EXPECT_EQ(H::JoinRo(three), "4411, 444 și 4315");
    // The same array cut to its first item: a single text gets no separator.
    EXPECT_EQ(H::JoinRo(std::span(three).first(1)), "4411");
    EXPECT_EQ(H::JoinRo({}), "");

    std::vector<std::string> lines;
    // Two of the four parts are blank, so one separator has to remain. The padded part checks that
    // spaces are trimmed and the ampersand is escaped.
    const std::vector<std::string> parts = {"  ", "  Contabil & Co  ", "", "CIF RO1"};
    H::AddLine(lines, parts);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Contabil &amp; Co · CIF RO1");
    // Only blank parts: the list has to keep the single line added before.
    const std::vector<std::string> blanks = {" ", ""};
    H::AddLine(lines, blanks);
    EXPECT_EQ(lines.size(), 1u);
}

TEST(SintezaExtinsaHtmlTaxWordingTest, WhatAnOpenPeriodLeavesOut) {
    SintezaModel model;
    model.from = 2025y / January / 1;
    model.to = 2025y / March / 31;
    // The open period is not set yet, so no paragraph may appear even though the report dates are
    // known.
    EXPECT_EQ(H::TaxesOpenNotes(model), "");
    // February lacks salaries and bank, March lacks VAT and bank, so neither month alone shows all
    // that is missing.
    SintezaOpenPeriod::OpenMonth february{.month = 2025y / February / 1};
    february.families = {{RecurringFamily::Salaries, 2025y / February / 1},
                         {RecurringFamily::Bank, 2025y / February / 1}};
    SintezaOpenPeriod::OpenMonth march{.month = 2025y / March / 1};
    // The bank entry of March carries 1 February, the start of the gap, while the VAT entry starts
    // in March. The expected text still names both months for "salariile și TVA-ul", since that
    // paragraph covers the two families with one range.
    march.families = {{RecurringFamily::VatClose, 2025y / March / 1}, {RecurringFamily::Bank, 2025y / February / 1}};
    // The flag is set by hand; without it the bank paragraph would be absent in spite of the bank
    // entries above.
    model.open = SintezaOpenPeriod::Result{.months = {february, march}, .bank_missing = true};
    EXPECT_EQ(H::TaxesOpenNotes(model),
              "<p>Plățile din februarie și martie 2025 nu sunt încă înregistrate (lipsesc extrasele de bancă), așa că "
              "suma cu termen depășit poate fi mai mare decât cea reală.</p><p>Obligațiile pentru februarie și martie "
              "2025 (salariile și TVA-ul) nu sunt încă înregistrate și nu apar în tabel.</p>");
}

}  // namespace
}  // namespace tallyvane::reports
