/*
 * Checks how a month's D112 data turn into payment orders, starting with IBAN arithmetic and text
 * helpers and moving on to whole plans. The builders below make one firm, one catalogue and one
 * month that yields a plan; the table-driven tests take a fresh copy of that month, change what
 * the case is about and run it through the local Plan helper. What comes back is a plan, a decline
 * with reason, log phrase and note, or a failure text. Since cases lean on the base month's
 * amounts and accounts, a change to Source() shifts expected texts in several tests.
 */
#include "core/reports/payroll/op_d112_rules.h"

#include <functional>

#include <gtest/gtest.h>

#include "core/data/bic_catalog.h"
#include "core/models/firm_info.h"
#include "core/reports/payroll/iban.h"
#include "core/repositories/payroll/op_d112_source.h"
#include "testing/dbase/dbase_writer.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using repositories::D112Creanta;
using repositories::OpD112Source;
using repositories::TreasuryAccount;

// Characters 5 to 8 hold the bank code. BTRL matches one catalogue row and RNCB two, so the first
// account can be resolved to a bank and the second cannot.
constexpr std::string_view kBtIban = "RO16BTRLRONCRT0123456701";
constexpr std::string_view kBcrIban = "RO87RNCB0082000000000001";
// A treasury IBAN is RO, two check digits, TREZ, a three-digit branch and 13 characters of account
// part: RO 10 TREZ 700 5503XXXXXXXXX. The check digits depend on the branch, so the same account
// at branch 216 starts with RO14.
constexpr std::string_view kContUnic700 = "RO10TREZ7005503XXXXXXXXX";
constexpr std::string_view kCamConstructii700 = "RO40TREZ70020A470600XXXX";
constexpr std::string_view kContUnic216 = "RO14TREZ2165503XXXXXXXXX";

Decimal Lei(std::string_view text) { return Decimal::Parse(text); }

// Puts the whole amount in datorat and leaves ded and scutit at zero, so Net() equals `net` until
// a case sets ded itself.
D112Creanta Claim(int cod, std::string cod_bug, std::string_view net, bool preluat = true) {
    return D112Creanta{.cod = cod,
                       .cod_bug = std::move(cod_bug),
                       .denumire = "Creanța " + std::to_string(cod),
                       .datorat = Lei(net),
                       .ded = Decimal(),
                       .scutit = Decimal(),
                       .preluat = preluat};
}

// Built on first use and then shared, so the dBASE bytes are written and parsed once per test run.
// Branch 701 has no row here, which the cases about a missing treasury rely on.
const data::BicCatalog& Catalog() {
    static const data::BicCatalog catalog = [] {
        testing::DbaseWriter writer({{"BIC", 11}, {"DENUMIRE", 60}});
        writer.AddRow({"BTRLRO22", "Banca Transilvania"});
        writer.AddRow({"RNCBROBU", "Banca Comercială Română"});
        writer.AddRow({"RNCBROBUXXX", "BCR sediul central"});  // two BICs: the code is ambiguous
        writer.AddRow({"TREZ700", "Trezorerie Operativă Municipiul București"});
        writer.AddRow({"TREZ216", "Trezoreria Cluj-Napoca"});
        return data::BicCatalog::Parse(writer.Bytes());
    }();
    return catalog;
}

// The tax id carries a prefix and a blank, so an expected "1234567" also shows that it was
// normalised.
models::FirmInfo Firm() {
    models::FirmInfo firm;
    firm.code = "0001";
    firm.name = "Exemplu SRL";
    firm.cif = "RO 1234567";
    return firm;
}

//! A month that plans two orders: cont unic and construction CAM, at branch 700.
OpD112Source Source() {
    OpD112Source source;
    // The first two claims share a budget code and add up to 1000 + 234 = 1234 for one order; 45
    // goes to a second account, and the un-ticked 80 to none. Later cases change creante[1] and
    // creante[2] by position, so keep this order.
    source.creante = {Claim(412, "5503XXXXXX", "1000"), Claim(432, "5503XXXXXX", "234"), Claim(480, "20A470600X", "45"),
                      Claim(600, "20470300XX", "80", false)};
    source.d100_cont_ibans = {std::string(kContUnic700)};
    source.has_prior_d112_op = true;
    // Differs from kBtIban in case and blanks only, so it matches a candidate only after
    // normalising.
    source.latest_d112_payer_iban = "ro16 btrl ronc rt01 2345 6701";
    // Collapses to one candidate: the null is dropped and the repeat is merged into its first
    // occurrence.
    source.payer_candidates = {std::string(kBtIban), std::nullopt, std::string(kBtIban)};
    source.payer_address = "CLUJ-NAPOCA STR. LUNGA NR. 3 JUD. CLUJ";
    source.payer_cif = "RO 1234567";
    return source;
}

// Without `first` the rules receive nullopt and number the orders from 1.
OpD112Outcome Plan(const OpD112Source& source, std::optional<std::int32_t> first = std::nullopt) {
    return OpD112Rules::Plan(Firm(), source, Catalog(), first);
}

TEST(IbanTest, ChecksDigitsAndComposesTreasuryAccounts) {
    EXPECT_EQ(Iban::ComposeTreasury("700", "5503XXXXXXXXX"), kContUnic700);
    EXPECT_EQ(Iban::ComposeTreasury("216", "5503XXXXXXXXX"), kContUnic216);
    struct Case {
        std::string_view text;
        bool valid;
    };
    // The length rule depends on the country: RO texts of 23 and 25 characters fail, while the DE
    // one passes with 22.
    const Case cases[] = {
        {kBtIban, true},
        {kContUnic700, true},
        {"RO16btrlRONCRT0123456701", true},    // letters count in either case
        {"RO17BTRLRONCRT0123456701", false},   // wrong check digits
        {"RO16BTRLRONCRT012345670", false},    // Romanian, 23 characters
        {"RO16BTRLRONCRT01234567011", false},  // Romanian, 25 characters
        {"DE89370400440532013000", true},      // another country, its own length
        {"1E89370400440532013000", false},     // a digit where the country goes
        {"RO16BTRL RONCRT0123456701", false},  // a blank
        {"RO16", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Iban::IsValid(c.text), c.valid) << c.text;
    // This is an IBAN rearranged for the check: the first four characters moved to the end and
    // each letter replaced by a number, A = 10 up to Z = 35. GB82 therefore ends the text as 16 11
    // 82, and a remainder of 1 means that the check digits are right.
    EXPECT_EQ(Iban::Mod97("3214282912345698765432161182"), 1);
}

TEST(OpD112RulesTest, NormalisesAccountsAndTaxIds) {
    EXPECT_EQ(OpD112Rules::NormalizeIban(std::nullopt), "");
    // White space covers more than the blank: the tab goes too, and so does the no-break space,
    // which takes two bytes in UTF-8.
    EXPECT_EQ(OpD112Rules::NormalizeIban(std::string("ro16 btrl\tronc\u00a0rt01")), "RO16BTRLRONCRT01");
    EXPECT_EQ(OpD112Rules::NormalizeCif(std::string("ro 1234567")), "1234567");
    EXPECT_EQ(OpD112Rules::NormalizeCif(std::string(" 1234567 ")), "1234567");
    std::string branch;
    std::string part;
    EXPECT_TRUE(OpD112Rules::TryParseTreasuryIban(kContUnic700, branch, part));
    EXPECT_EQ(branch, "700");
    EXPECT_EQ(part, "5503XXXXXXXXX");
    // One deviation each: another bank, a letter in the branch, a lower-case country and 23
    // characters. The parser takes the text as it stands, so callers must normalise first.
    for (const std::string_view not_treasury :
         {std::string_view(kBtIban), std::string_view("RO10TREZ70A5503XXXXXXXXX"),
          std::string_view("ro10TREZ7005503XXXXXXXXX"), std::string_view("RO10TREZ7005503XXXXXXXX")}) {
        EXPECT_FALSE(OpD112Rules::TryParseTreasuryIban(not_treasury, branch, part)) << not_treasury;
        // On the first pass both strings still hold the values of the successful parse above, so
        // finding them empty shows that a failed parse clears its outputs.
        EXPECT_EQ(branch, "");
        EXPECT_EQ(part, "");
    }
    struct Case {
        std::string_view cif;
        bool payable;
    };
    // The accepted lengths are 2 to 10 and exactly 13, so 11 and 12 digits fall into the gap
    // between them. A valid beginning is not enough either: one letter, comma or # anywhere
    // rejects the whole id.
    for (const Case c : {Case{"12", true}, Case{"1234567890", true}, Case{"1800512400178", true}, Case{"1", false},
                         Case{"12345678901", false}, Case{"123456789012", false}, Case{"12345A7", false},
                         Case{"1234567,#x#", false}, Case{"", false}}) {
        EXPECT_EQ(OpD112Rules::IsPayableTaxId(c.cif), c.payable) << c.cif;
    }
}

TEST(OpD112RulesTest, PlansOneOrderPerAccountInTableOrder) {
    // Starting at 7 shows that numbers advance per order, not per claim: three ticked claims give
    // orders 7 and 8.
    const OpD112Outcome outcome = Plan(Source(), 7);
    // Stops the test here, since the lines below dereference the plan, and prints the failure or
    // the decline's note that came back instead.
    ASSERT_TRUE(outcome.plan) << outcome.failure.value_or(outcome.decline ? outcome.decline->note : "");
    const auto& plan = *outcome.plan;
    ASSERT_EQ(plan.orders.size(), 2u);
    EXPECT_EQ(plan.orders[0].number, 7);
    EXPECT_EQ(plan.orders[0].account, TreasuryAccount::ContUnic);
    EXPECT_EQ(plan.orders[0].amount, Lei("1234"));
    EXPECT_EQ(plan.orders[0].beneficiary_iban, kContUnic700);
    EXPECT_EQ(plan.orders[0].branch_code, "700");
    EXPECT_EQ(plan.orders[0].branch_name, "Trezorerie Operativă Municipiul București");
    // The order keeps the claims it merges, here 412 and 432, beside their sum.
    EXPECT_EQ(plan.orders[0].creante.size(), 2u);
    // The construction CAM has no treasury account of its own in D100CONT: the cont unic's branch.
    EXPECT_EQ(plan.orders[1].number, 8);
    EXPECT_EQ(plan.orders[1].account, TreasuryAccount::CamConstructii);
    // Same branch as the first order but another account part, hence check digits 40 instead of
    // 10.
    EXPECT_EQ(plan.orders[1].beneficiary_iban, kCamConstructii700);
    EXPECT_EQ(plan.orders[1].amount, Lei("45"));
    // The un-ticked CAM claim is left out and listed.
    ASSERT_EQ(plan.excluded.size(), 1u);
    EXPECT_EQ(plan.excluded[0].cod, 600);
    EXPECT_EQ(plan.payer.name, "Exemplu SRL");
    EXPECT_EQ(plan.payer.cif, "1234567");
    EXPECT_EQ(plan.payer.iban, kBtIban);
    EXPECT_EQ(plan.payer.bic, "BTRLRO22");
    EXPECT_EQ(plan.payer.bank_name, "Banca Transilvania");
    EXPECT_EQ(plan.payer.address, "CLUJ-NAPOCA STR. LUNGA NR. 3 JUD. CLUJ");
    EXPECT_EQ(plan.payer_source, "latest Saga OP");  // stored in lower case with blanks, configured without
    EXPECT_EQ(plan.candidate_count, 1);
    EXPECT_EQ(Plan(Source()).plan->orders[0].number, 1);
}

TEST(OpD112RulesTest, ChoosesThePayerAccount) {
    struct Case {
        std::string_view name;
        std::optional<std::string> latest;
        std::vector<std::optional<std::string>> candidates;
        std::string payer;  //!< empty: declined
        std::string source;
    };
    // With several distinct candidates the account of the latest order decides; with a single one,
    // that one is used even if the latest order shows another account or a blank. Distinct means
    // after normalising: the "one account twice" case has two entries but one candidate.
    const Case cases[] = {
        {"latest among several", std::string(kBcrIban), {std::string(kBtIban), std::string(kBcrIban)}, "", ""},
        {"the only candidate, latest elsewhere",
         std::string(kBcrIban),
         {std::string(kBtIban)},
         std::string(kBtIban),
         "only candidate"},
        {"one account twice",
         std::string("RO00XXXX"),
         {std::string(kBtIban), std::string(" ro16btrlroncrt0123456701")},
         std::string(kBtIban),
         "only candidate"},
        {"latest blank, one candidate",
         std::string("  "),
         {std::string(kBtIban)},
         std::string(kBtIban),
         "only candidate"},
    };
    for (const Case& c : cases) {
        OpD112Source source = Source();
        source.latest_d112_payer_iban = c.latest;
        source.payer_candidates = c.candidates;
        const OpD112Outcome outcome = Plan(source);
        // The latest order picks BCR out of two candidates, and the bank lookup then finds both
        // RNCBROBU and RNCBROBUXXX. The IBAN inside the message shows which account was picked.
        // The case ends here because the checks after it need a plan.
        if (c.name == std::string_view("latest among several")) {
            // BCR's bank code is ambiguous in the catalogue: a failure, not a guess.
            ASSERT_TRUE(outcome.failure) << c.name;
            EXPECT_EQ(*outcome.failure, "Banca plătitorului (codul RNCB din " + std::string(kBcrIban) +
                                            ") nu se găsește în FreeTab\\bic.dbf.");
            continue;
        }
        ASSERT_TRUE(outcome.plan) << c.name;
        EXPECT_EQ(outcome.plan->payer.iban, c.payer) << c.name;
        EXPECT_EQ(outcome.plan->payer_source, c.source) << c.name;
    }
}

TEST(OpD112RulesTest, DeclinesWhatSagaLeavesOpen) {
    struct Case {
        std::string_view name;
        std::function<void(OpD112Source&)> change;
        SkipReason reason;
        std::string log_phrase;
        std::string note_start;
    };
    const Case cases[] = {
        {"secondary offices before anything else",
         [](OpD112Source& s) {
             // Two reasons to decline apply at once, and the expected one fixes their precedence:
             // secondary offices are reported before the missing earlier order.
             s.secondary_office_employees = 1;
             s.has_prior_d112_op = false;
         },
         SkipReason::SecondaryOffices, "the firm has sedii secundare with their own CIF",
         "Firma are sedii secundare cu CIF propriu"},
        {"no order of Saga's own", [](OpD112Source& s) { s.has_prior_d112_op = false; }, SkipReason::NoPriorSagaOp,
         "Saga holds no D112 OP for the firm", "Saga nu are încă niciun OP pentru D112"},
        {"two accounts, the latest order used neither",
         [](OpD112Source& s) {
             // Two distinct candidates and a latest order from a third bank leave nothing to
             // choose by, so the rules decline instead of taking the first.
             s.payer_candidates = {std::string(kBtIban), std::string(kBcrIban)};
             s.latest_d112_payer_iban = "RO21INGB0000999901234567";
         },
         SkipReason::NoPayerAccount, "2 payer accounts are configured and the last D112 OP used none of them",
         "Firma are mai multe conturi bancare configurate"},
        {"no account at all",
         [](OpD112Source& s) {
             // A null and a blank both normalise to nothing, which leaves zero candidates. The
             // latest order still names an account, but that alone does not make it the payer.
             s.payer_candidates = {std::nullopt, std::string(" ")};
         },
         SkipReason::NoPayerAccount, "no payer account is configured (SOCIET.C1/C2, SAFT_CONFIGURARE.IBAN)",
         "Firma nu are niciun cont bancar"},
        {"declaration not computed", [](OpD112Source& s) { s.creante.clear(); }, SkipReason::NothingToPay,
         "DU_A holds no row for the month (D112 not computed)",
         "Declarația 112 nu este calculată în Saga pentru această lună."},
        {"only un-ticked claims",
         [](OpD112Source& s) {
             // Claim 500 nets to zero, so the note lists only 412 and 480. Bani in an un-ticked
             // claim do no harm: 1234.5 is merely described.
             s.creante = {Claim(412, "5503XXXXXX", "1234.5", false), Claim(480, "20A470600X", "45", false),
                          Claim(500, "5503XXXXXX", "0", false)};
         },
         SkipReason::NothingToPay, "every non-zero creanță is un-ticked (Preluat)",
         "Nicio creanță din D112 nu este bifată „Preluat” în Saga, deci nu există sume de plătit prin OP. "
         "Creanțele nebifate: 412 Creanța 412 (1234,5 lei), 480 Creanța 480 (45 lei)."},
        {"ticked claims that net to zero",
         [](OpD112Source& s) {
             // Both claims are ticked and belong to one account, so the sum that counts is 100 -
             // 100 = 0, and no order is made for it.
             s.creante = {Claim(412, "5503XXXXXX", "100"), Claim(413, "5503XXXXXX", "-100")};
         },
         SkipReason::NothingToPay, "every creanță nets to zero",
         "Toate obligațiile din D112 pentru această lună sunt zero."},
        {"no treasury account at all in D100CONT", [](OpD112Source& s) { s.d100_cont_ibans = {std::string(kBtIban)}; },
         SkipReason::NoPriorSagaOp, "D100CONT has no treasury IBAN for 5503XXXXXXXXX nor for the cont unic",
         "Saga nu are încă niciun OP pentru D112"},
    };
    for (const Case& c : cases) {
        OpD112Source source = Source();
        c.change(source);
        const OpD112Outcome outcome = Plan(source);
        ASSERT_TRUE(outcome.decline) << c.name << ": " << outcome.failure.value_or("a plan");
        // An outcome carries exactly one of plan, decline and failure; callers can test them in
        // any order.
        EXPECT_FALSE(outcome.plan || outcome.failure) << c.name;
        EXPECT_EQ(outcome.decline->reason, c.reason) << c.name;
        EXPECT_EQ(outcome.decline->log_phrase, c.log_phrase) << c.name;
        // Compares only the beginning of the note, while the log phrase above must match in full.
        EXPECT_TRUE(outcome.decline->note.starts_with(c.note_start)) << c.name << ": " << outcome.decline->note;
    }
}

TEST(OpD112RulesTest, FailsWhatCannotBePaidAsIs) {
    struct Case {
        std::string_view name;
        std::function<void(OpD112Source&)> change;
        std::string failure;
    };
    // The cases on sums work on the base month. Claim 432 at 234.50 makes 1000 + 234.50 = 1234,50
    // lei, and ded 100 on claim 480 makes 45 - 100 = -55. For the wrong check digits, the expected
    // text sets the stored RO11 beside the RO10 computed from the same branch and account part.
    const Case cases[] = {
        {"a ticked claim of an unknown budget code",
         [](OpD112Source& s) {
             // One ticked claim with an unknown code stops the whole plan, although the other
             // claims could be paid. The un-ticked 701 is just as unknown but does not appear in
             // the message.
             s.creante.push_back(Claim(700, "99XXXXXXXX", "12.5"));
             s.creante.push_back(Claim(701, "98XXXXXXXX", "3", false));  // un-ticked: no harm
         },
         "Declarația 112 are creanțe cu un cod bugetar pe care programul nu îl recunoaște (700 «99XXXXXXXX» 12,5 lei). "
         "Nu se generează niciun OP, ca să nu rămână o obligație neplătită."},
        {"lei and bani", [](OpD112Source& s) { s.creante[1].datorat = Lei("234.50"); },
         "Suma de plată pentru contul 5503XXXXXXXXX este 1234,50 lei, cu bani. "
         "Obligațiile din D112 se declară și se plătesc în lei întregi."},
        {"a negative sum", [](OpD112Source& s) { s.creante[2].ded = Lei("100"); },
         "Suma de plată pentru contul 20A470600XXXX este negativă (-55 lei)."},
        {"wrong check digits in D100CONT", [](OpD112Source& s) { s.d100_cont_ibans = {"RO11TREZ7005503XXXXXXXXX"}; },
         "Contul de trezorerie RO11TREZ7005503XXXXXXXXX din Saga (D100CONT) nu corespunde contului calculat "
         "RO10TREZ7005503XXXXXXXXX. Verificați trezoreria în Saga."},
        {"two branches for the cont unic",
         [](OpD112Source& s) {
             // The second entry is kContUnic216 in lower case with blanks. After normalising, the
             // same account part has branches 700 and 216, and neither is preferred.
             s.d100_cont_ibans = {std::string(kContUnic700), " ro14 trez 2165503xxxxxxxxx"};
         },
         "Saga are două trezorerii diferite pentru contul 5503XXXXXXXXX (D100CONT): 700 și 216."},
        {"a branch the catalogue lacks", [](OpD112Source& s) { s.d100_cont_ibans = {"RO14TREZ7015503XXXXXXXXX"}; },
         "Trezoreria cu codul 701 nu se găsește în tabela Saga FreeTab\\bic.dbf."},
        {"a payer account that is no IBAN",
         [](OpD112Source& s) {
             // The text has 23 characters. It is set as candidate and as latest payer alike, so
             // choosing the account succeeds and the IBAN check is what fails.
             s.payer_candidates = {std::string("RO16BTRLRONCRT012345670")};
             s.latest_d112_payer_iban = "RO16BTRLRONCRT012345670";
         },
         "Contul plătitorului RO16BTRLRONCRT012345670 nu este un IBAN valid."},
        {"no tax id", [](OpD112Source& s) { s.payer_cif = " RO "; }, "Firma nu are cod fiscal în Saga."},
        {"a tax id the order's symbol cannot carry", [](OpD112Source& s) { s.payer_cif = "RO123,#4"; },
         "Codul fiscal al firmei din Saga nu este nici un CUI (2–10 cifre), nici un CNP (13 cifre), deci nu poate fi "
         "trecut pe OP. Corectați codul fiscal în Saga (Configurare societăți)."},
        {"a payer treasury the catalogue lacks",
         [](OpD112Source& s) {
             // The treasury that receives the money, 700, is in the catalogue; the payer's own
             // branch 701 is not, and it gets a message of its own.
             s.payer_candidates = {"RO38TREZ7015069XXX000001"};
             s.latest_d112_payer_iban = "RO38TREZ7015069XXX000001";
         },
         "Trezoreria plătitorului (701) nu se găsește în FreeTab\\bic.dbf."},
    };
    for (const Case& c : cases) {
        OpD112Source source = Source();
        c.change(source);
        const OpD112Outcome outcome = Plan(source);
        ASSERT_TRUE(outcome.failure) << c.name;
        // Matches the full text, including decimal commas and Romanian quotes, so rewording a
        // message means changing it here too.
        EXPECT_EQ(*outcome.failure, c.failure) << c.name;
    }
}

TEST(OpD112RulesTest, PaysFromATreasuryAccountAndStartsNumbersAtOne) {
    OpD112Source source = Source();
    // Composing the IBAN computes its check digits, which keeps the payer valid without a
    // hand-written constant.
    const std::string treasury_payer = Iban::ComposeTreasury("216", "5069XXX000001");
    source.payer_candidates = {treasury_payer};
    // The latest order still names the BT account, so this payer is chosen as the only candidate.
    const OpD112Outcome outcome = Plan(source);
    ASSERT_TRUE(outcome.plan);
    // No catalogue row holds this BIC: a treasury payer gets the common one, while the bank name
    // comes from the row of its branch, TREZ216.
    EXPECT_EQ(outcome.plan->payer.bic, "TREZROBU");
    EXPECT_EQ(outcome.plan->payer.bank_name, "Trezoreria Cluj-Napoca");
    EXPECT_EQ(outcome.plan->payer_source, "only candidate");
    // A first number below 1 throws instead of returning a failure, because it is the caller's
    // mistake and not a state of the data.
    EXPECT_THROW(Plan(Source(), 0), std::out_of_range);
}

TEST(OpD112RulesTest, DescribesExcludedClaimsAndAccounts) {
    const std::vector<D112Creanta> claims{Claim(412, "5503XXXXXX", "1234.5", false),
                                          Claim(480, "20A470600X", "45", false)};
    // Amounts drop trailing zeros and take a decimal comma: 1234.5 becomes "1234,5" and 45 stays
    // "45".
    EXPECT_EQ(OpD112Rules::DescribeExcluded(claims), "412 Creanța 412 (1234,5 lei), 480 Creanța 480 (45 lei)");
    EXPECT_EQ(OpD112Rules::Account13(TreasuryAccount::Cam), "20A470300XXXX");
    // The cast makes a value outside the enumeration's table, which must throw rather than return
    // an empty account part.
    EXPECT_THROW(OpD112Rules::Account13(static_cast<TreasuryAccount>(9)), std::out_of_range);
}

}  // namespace
}  // namespace tallyvane::reports
