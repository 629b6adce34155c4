/*
 * Checks the values a synthesis model derives from its fields, and which of those fields its text
 * form and its equality take in. The models are filled by hand. The last test also runs the
 * analyses over a small set of ledger rows and attaches them to a copy, leaving the first model as
 * the bare counterpart. Text and equality are tested side by side because two models can print the
 * same text and still be unequal.
 */
#include "core/reports/synthesis/sinteza_model.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tallyvane::reports {
namespace {

using common::Decimal;
using namespace std::chrono;

Decimal D(const char* text) { return Decimal::Parse(text); }

// The margin is the month's profit as a percentage of its turnover: 250 on 1000 gives 25. A loss
// equal to the turnover still counts, at -100; the next row, at -1200, is past that limit. A zero
// or negative turnover gives no margin.
TEST(SintezaModelTest, MonthMarginNeedsTurnoverAResultWithinItAndAClosedMonth) {
    struct Case {
        const char* turnover;
        const char* profit;
        bool unclosed;
        std::optional<Decimal> margin;
    };
    const Case cases[] = {
        {"1000", "250", false, D("25")},        {"1000", "-1000", false, D("-100")},
        {"1000", "-1200", false, std::nullopt},  // a loss larger than the turnover
        {"1000", "250", true, std::nullopt},     // an open month shows no margin
        {"0", "0", false, std::nullopt},        {"-10", "1", false, std::nullopt},
    };
    for (const Case& c : cases) {
        MonthPoint point;
        point.cifra_afaceri_luna = D(c.turnover);
        point.profit_contabil_luna = D(c.profit);
        point.unclosed = c.unclosed;
        // The comparison is between optionals, so a margin of zero would not pass for an absent
        // one. The message omits the unclosed flag, and the two rows with 1000 and 250 therefore
        // print alike.
        EXPECT_EQ(point.MarjaPct(), c.margin) << c.turnover << " " << c.profit;
    }
    MonthPoint point;
    point.incasari = D("10000");
    point.incasari_din_credite = D("4000");
    // Receipts without credits are the plain difference, 10000 - 4000.
    EXPECT_EQ(point.IncasariFaraCredite(), D("6000"));
}

// DateShort needs a last posting strictly before the period's end: none at all, or one on 31 March
// itself, does not count as short. PeriodOpen holds when the dates are short or when open months
// were found.
TEST(SintezaModelTest, TheBooksStopShortWhenTheLastPostingIsBeforeThePeriodsEnd) {
    SintezaModel model;
    model.to = 2025y / March / 31;
    EXPECT_FALSE(model.DateShort());
    EXPECT_FALSE(model.PeriodOpen());
    model.last_posting = 2025y / March / 31;
    EXPECT_FALSE(model.DateShort());
    model.last_posting = 2025y / March / 20;
    EXPECT_TRUE(model.DateShort());
    EXPECT_TRUE(model.PeriodOpen());
    // With the posting date cleared, DateShort can no longer make the period open, so the last
    // expectation rests on the open months alone.
    model.last_posting.reset();
    model.open = SintezaOpenPeriod::Result{{{2025y / March / 1, {{RecurringFamily::Bank, 2025y / March / 1}}}}, true};
    EXPECT_FALSE(model.DateShort());
    EXPECT_TRUE(model.PeriodOpen());
}

TEST(SintezaModelTest, TextFormLeavesOutWhatIsNotPrintedYetEqualityCountsIt) {
    SintezaModel model;
    model.from = 2025y / March / 1;
    model.to = 2025y / March / 31;
    // The values follow the order in which the text prints them: label, value, change, subtitle,
    // prior value, missing. The last is absent and leaves nothing between the equals sign and the
    // closing brace, hence the two spaces in the expected text. Decimals print with a comma and
    // keep their trailing zero, as in 1250,40.
    model.vanzari = {"Vânzări", D("1250.40"), D("0.25"), "vândut în lună", D("1000"), std::nullopt};
    MonthPoint point;
    point.year = 2025;
    point.month = 3;
    point.label = "mar 25";
    point.unposted = true;
    model.months = std::vector<MonthPoint>{point};
    model.vanzari_pana_la_preluare = D("500");

    const std::string text = model.ToString();
    EXPECT_TRUE(text.starts_with("SintezaModel { CabinetName = , ")) << text;
    EXPECT_NE(text.find("Vanzari = Kpi { Label = Vânzări, Value = 1250,40, DeltaPct = 0,25, Sub = vândut în lună, "
                        "Prior = 1000, Missing =  }"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("From = 01.03.2025, To = 31.03.2025"), std::string::npos);
    EXPECT_NE(text.find("Label = mar 25"), std::string::npos);
    // The flag was set to true on a month whose label was just found in the text, so its absence
    // here means that it is not printed, not that the month is missing.
    EXPECT_EQ(text.find("Unposted"), std::string::npos);
    EXPECT_EQ(text.find("VanzariPanaLaPreluare"), std::string::npos);
    EXPECT_EQ(text.find("DateShort"), std::string::npos);
    EXPECT_EQ(text.find("PeriodOpen"), std::string::npos);
    EXPECT_TRUE(text.ends_with("CreanteAfiliate = 0, TaxesBeforeBankGap =  }")) << text;

    SintezaModel copy = model;
    EXPECT_EQ(copy, model);  // a copy shares the lists
    // Changes a field that the text omits: the models become unequal while their texts stay
    // identical.
    copy.vanzari_pana_la_preluare = D("600");
    EXPECT_NE(copy, model);
    EXPECT_EQ(copy.ToString(), text);
    // Lists built apart are different lists, whatever they hold.
    copy = model;
    // The assignment before this put the amount back to 500, which leaves the separately built
    // list as the sole difference. Its one point is equal to the original's.
    copy.months = std::vector<MonthPoint>{point};
    EXPECT_NE(copy, model);
}

TEST(SintezaModelTest, AFullyExtendedModelPrintsItsAnalysesInDeclarationOrder) {
    SintezaModel built;
    built.from = 2025y / January / 1;
    built.to = 2025y / March / 31;
    // As the builder makes it, for the two-page synthesis: no analyses.
    EXPECT_FALSE(built.collection || built.performance || built.payment || built.comparison || built.balance_sheet ||
                 built.dividends || built.taxes || built.ratios || built.taxes_before_bank_gap);
    // Lists are tested for presence, while the two invoice sets below are tested for being empty.
    EXPECT_FALSE(built.open_items || built.payables);
    EXPECT_TRUE(built.preluare_facturi_clienti.empty() && built.preluare_facturi_furnizori.empty());

    // The extended report's copy, every analysis computed over one small book.
    repositories::MonthlyPnl pnl;
    pnl.accounts = {{2025, 1, "704", D("0"), D("1000")},
                    {2025, 2, "704", D("0"), D("1000")},
                    {2025, 3, "704", D("0"), D("1000")},
                    {2025, 3, "607", D("400"), D("0")}};
    pnl.first_posting = 2025y / January / 2;
    repositories::OpenItemRow invoice;
    invoice.id = 7;
    invoice.date = invoice.due_date = 2025y / March / 3;
    invoice.cod = "1";
    invoice.amount = D("250");
    SintezaTaxes::Data taxes_data;
    // Both shared containers are created empty, so the computation receives valid pointers with
    // nothing behind them to read.
    taxes_data.postings = std::make_shared<const std::vector<SintezaTaxes::Posting>>();
    taxes_data.vat_at_month_end = std::make_shared<const std::map<year_month, repositories::VatRegistration>>();
    SintezaRatios::Inputs inputs;
    inputs.from = built.from;
    inputs.to = built.to;

    SintezaModel extended = built;
    extended.open_items = std::vector{invoice};
    extended.collection = ReceivablesAging::Collection(built.to, pnl, {}, {});
    extended.performance = SintezaPerformance::Compute(pnl, built.to);
    // The same invoice twice, so this list prints 2 lines against 1 for the open items. The
    // differing counts keep the two apart in the text.
    extended.payables = std::vector{invoice, invoice};
    extended.payment = ReceivablesAging::Payment(built.to, pnl, {}, {}, D("900"));
    extended.comparison = SintezaComparison::Compute(pnl, built.from, built.to);
    extended.balance_sheet = SintezaBalanceSheet::Compute({}, built.from, built.to, SintezaBalanceSheet::BuiltIn(), {});
    extended.dividends = SintezaDividends::Compute({}, built.to, D("0"));
    extended.taxes = SintezaTaxes::Compute(taxes_data, built.to);
    extended.ratios = SintezaRatios::Result{SintezaRatios::Compute(inputs), std::nullopt};
    extended.preluare_facturi_clienti = std::set<std::int32_t>{7};
    // Ends on 28 February, unlike the taxes above, which end on 31 March. The date in the last
    // marker below thus shows that this second result was printed.
    extended.taxes_before_bank_gap = SintezaTaxes::Compute(taxes_data, 2025y / February / 28);

    const std::string text = extended.ToString();
    const char* const order[] = {"GeneratedOn = ",
                                 "OpenItems = [ 1 lines ]",
                                 "Collection = Dso {",
                                 "SettingsCapital = ",
                                 "Performance = Result {",
                                 "Payables = [ 2 lines ]",
                                 "Payment = Dso {",
                                 "Comparison = Result {",
                                 "BalanceSheet = Result { Source",
                                 "Dividends = Result {",
                                 "Taxes = Result {",
                                 "Ratios = Result { Current",
                                 "SnapshotTakenAt = ",
                                 "Open = ",
                                 "CreanteAfiliate = ",
                                 "TaxesBeforeBankGap = Result { To = 28.02.2025"};
    // Each search starts where the previous marker was found, so a member printed too early is not
    // found at all. The assertion stops the test there, since later positions would mean nothing.
    std::size_t at = 0;
    for (const char* member : order) {
        const std::size_t found = text.find(member, at);
        ASSERT_NE(found, std::string::npos) << member << " after " << at << " in " << text;
        at = found;
    }
    EXPECT_TRUE(text.ends_with("} }")) << text;
    EXPECT_EQ(text.find("PreluareFacturi"), std::string::npos);
    // A member without a value keeps its name and place in the text, with nothing after the equals
    // sign.
    EXPECT_NE(built.ToString().find("GeneratedOn = , OpenItems = , Collection = , SettingsCapital = , "
                                    "Performance = , Payables = , Payment = , Comparison = , "
                                    "BalanceSheet = , Dividends = , Taxes = , Ratios = , SnapshotTakenAt = "),
              std::string::npos)
        << built.ToString();

    // The take-over invoice sets are not printed, yet they make a model another.
    SintezaModel other = extended;
    EXPECT_EQ(other, extended);
    other.preluare_facturi_furnizori = std::set<std::int32_t>{7};
    EXPECT_NE(other, extended);
    EXPECT_EQ(other.ToString(), text);
    // Starts again from an equal copy, so that the clients' set alone is under test.
    other = extended;
    other.preluare_facturi_clienti = std::set<std::int32_t>{7};  // the same invoice, in a set made apart
    EXPECT_NE(other, extended);
    EXPECT_TRUE(extended.preluare_facturi_clienti.contains(7));
}

}  // namespace
}  // namespace tallyvane::reports
