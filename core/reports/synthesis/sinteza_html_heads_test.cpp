/*
 * Pins the Romanian text and markup of the sheet heads by comparing whole strings, or fragments
 * where the head is long. Most tests start from one quarter model that gives no note by itself and
 * then set the field under test, so a changed result can be traced to that field. Several tests go
 * on altering the same model, which makes the order of their steps matter. The limits are tried on
 * both sides: the snapshot deadline, three named families and forty characters of a client name.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/common/decimal.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_model.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// The month also goes in as the second member of each family entry; the heads tested here print
// neither that date nor anything derived from it.
SintezaOpenPeriod::OpenMonth Open(year_month_day month, std::vector<RecurringFamily> families) {
    SintezaOpenPeriod::OpenMonth open{.month = month};
    for (const RecurringFamily family : families) open.families.push_back({family, month});
    return open;
}

// Leaves last_posting, open and snapshot_taken_at unset, which is why the model alone produces no
// note and no line. The end date of 31 March is what the posting and deadline checks work from.
SintezaModel Quarter() {
    SintezaModel model;
    model.anchor_label = "trimestrul I 2025";
    model.prior_period_label = "trimestrul trecut";
    model.from = 2025y / January / 1;
    model.to = 2025y / March / 31;
    model.covers_multiple_months = true;
    return model;
}

TEST(SintezaHtmlHeadsTest, BooksThatStopShortWinOverOpenMonths) {
    SintezaModel model = Quarter();
    model.last_posting = 2025y / March / 12;
    // March is marked open as well, so the test would fail if the open-month wording were chosen
    // ahead of the last posting date.
    model.open = SintezaOpenPeriod::Result{.months = {Open(2025y / March / 1, {RecurringFamily::Sales})}};
    EXPECT_EQ(SintezaHtml::PeriodNote(model), "<div class=\"period-note\">înregistrări până la 12.03.2025</div>");
    EXPECT_EQ(SintezaHtml::OpenPeriodLine(model),
              "<div class=\"ln\">Trimestrul I 2025 are înregistrări doar până la 12.03.2025, așa că cifrele perioadei "
              "sunt parțiale și nu sunt comparate cu trimestrul trecut.</div>");
}

TEST(SintezaHtmlHeadsTest, ASingleOpenMonthOfAQuarter) {
    SintezaModel model = Quarter();
    // Three families are the largest list printed in full, so the sentence ends in "și de bancă
    // (512)" with no "și altele".
    model.open =
        SintezaOpenPeriod::Result{.months = {Open(2025y / March / 1, {RecurringFamily::Sales, RecurringFamily::Salaries,
                                                                      RecurringFamily::Bank})}};
    EXPECT_EQ(SintezaHtml::OpenPeriodNote(model), "martie 2025 nu pare încă închisă");
    EXPECT_EQ(SintezaHtml::OpenPeriodLine(model),
              "<div class=\"ln\">Luna martie 2025 nu pare încă închisă în contabilitate: lipsesc sau sunt mult sub "
              "nivelul obișnuit înregistrările de vânzări (70x), de salarii (641) și de bancă (512), prezente în "
              "fiecare dintre lunile anterioare. Cifrele perioadei nu sunt comparate cu trimestrul trecut.</div>");

    // The same open month in a monthly report: the note says just "luna", since the head already
    // prints the month as its period.
    SintezaModel month = model;
    month.covers_multiple_months = false;
    month.anchor_label = "martie 2025";
    EXPECT_EQ(SintezaHtml::OpenPeriodNote(month), "luna nu pare încă închisă");
    EXPECT_EQ(SintezaHtml::PeriodSubject(month), "Luna martie 2025");
    EXPECT_EQ(SintezaHtml::PeriodSubject(model), "Trimestrul I 2025");
    EXPECT_EQ(SintezaHtml::NotClosedSubject(*model.open, false), "martie 2025 nu pare încă închisă");

    // Empty family lists are enough here, because NotClosedSubject reads the months and their
    // count. Two months switch the noun and the verb to the plural.
    SintezaOpenPeriod::Result two{.months = {Open(2025y / January / 1, {}), Open(2025y / February / 1, {})}};
    EXPECT_EQ(SintezaHtml::NotClosedSubject(two, true), "Lunile ianuarie și februarie 2025 nu par încă închise");
    // With nothing open and no last posting, both functions return an empty string, not an empty
    // div.
    EXPECT_EQ(SintezaHtml::OpenPeriodLine(Quarter()), "");
    EXPECT_EQ(SintezaHtml::PeriodNote(Quarter()), "");
}

TEST(SintezaHtmlHeadsTest, FamilyListNamesAtMostThree) {
    using F = RecurringFamily;
    struct Case {
        std::vector<F> families;
        const char* text;
    };
    // The fourth family, Bank, must vanish behind "și altele". The first name never has "de" in
    // front of it, and an empty list gives empty text.
    const Case cases[] = {
        {{F::Depreciation}, "amortizare (6811)"},
        {{F::Sales, F::Purchases}, "vânzări (70x) și de facturi de la furnizori (401)"},
        {{F::Sales, F::Salaries, F::Bank}, "vânzări (70x), de salarii (641) și de bancă (512)"},
        {{F::Sales, F::Salaries, F::VatClose, F::Bank},
         "vânzări (70x), de salarii (641), de închidere a TVA (4426/4427) și altele"},
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SintezaHtml::FamilyList(c.families), c.text) << c.text;
}

TEST(SintezaHtmlHeadsTest, AHeadCarriesTheSnapshotCautionOnlyBeforeTheDeadlineAndWithoutAnOpenNote) {
    SintezaModel model = Quarter();  // deadline 25.04.2025 00:00
    // One minute before the deadline, then the deadline itself: the second must already be free of
    // the caution.
    model.snapshot_taken_at = local_days{2025y / April / 24} + hours{23} + minutes{59};
    EXPECT_EQ(SintezaHtml::PeriodNote(model),
              "<div class=\"period-note\">copie anterioară termenului din 25.04.2025</div>");
    model.snapshot_taken_at = local_days{2025y / April / 25};
    EXPECT_EQ(SintezaHtml::PeriodNote(model), "");
    // This copy is early too, but the books now stop one day before the quarter ends, and that
    // note takes the place of the caution.
    model.snapshot_taken_at = local_days{2025y / April / 2};
    model.last_posting = 2025y / March / 30;
    EXPECT_EQ(SintezaHtml::PeriodNote(model), "<div class=\"period-note\">înregistrări până la 30.03.2025</div>");

    // The single-digit hour and minute show that the time is padded to "09:05". last_posting is
    // still set and has no effect on this note.
    model.snapshot_taken_at = local_days{2025y / April / 2} + hours{9} + minutes{5};
    EXPECT_EQ(SintezaHtml::SnapshotNote(model),
              "<div class=\"cmeta\">Sursa datelor: copie de siguranță Saga Web <span style=\"white-space:nowrap\">din "
              "02.04.2025, 09:05</span></div>");
    model.snapshot_taken_at.reset();
    EXPECT_EQ(SintezaHtml::SnapshotNote(model), "");
}

TEST(SintezaHtmlHeadsTest, IdentityLineKeepsTheCapitalTogether) {
    SintezaModel model;
    EXPECT_EQ(SintezaHtml::ClientIdLine(model), "");
    // Just the part from "Capital social" to the end gets non-breaking spaces; the separators
    // before it keep ordinary ones. The middle dots come out as "&#183;" from the escaping.
    model.client_id = "CIF RO123 · J40/1/2020 · Capital social 200 lei";
    EXPECT_EQ(SintezaHtml::ClientIdLine(model),
              "<div class=\"cmeta\">CIF RO123 &#183; J40/1/2020 &#183; Capital&#160;social&#160;200&#160;lei</div>");
    model.client_id = "CIF RO123 · Capital social 200 EUR";
    EXPECT_EQ(SintezaHtml::ClientIdLine(model), "<div class=\"cmeta\">CIF RO123 &#183; Capital social 200 EUR</div>");
    // The ampersand and angle brackets are escaped once, while the entities added for the spaces
    // stay intact, which fixes the order of the two steps.
    model.client_id = "A&B <x> Capital social 1.000 lei";
    EXPECT_EQ(SintezaHtml::ClientIdLine(model),
              "<div class=\"cmeta\">A&amp;B &lt;x&gt; Capital&#160;social&#160;1.000&#160;lei</div>");
}

TEST(SintezaHtmlHeadsTest, ContinuationHeadEscapesAndSizesTheClientName) {
    EXPECT_EQ(SintezaHtml::ClientClass(std::string(40, 'a')), "client");
    EXPECT_EQ(SintezaHtml::ClientClass(std::string(41, 'a')), "client long");
    // Forty letters of two bytes each are still forty characters.
    std::string romanian;
    for (int i = 0; i < 40; ++i) romanian += "ș";
    EXPECT_EQ(SintezaHtml::ClientClass(romanian), "client");

    SintezaModel model = Quarter();
    model.cabinet_name = "Cabinet <Contabil>";
    model.client_name = "Îngrijire & Co SRL";
    model.client_id = "CIF 1";
    const std::string head = SintezaHtml::ContinuationHead(model);
    EXPECT_THAT(head, StartsWith("<div class=\"head cont\">"));
    EXPECT_THAT(head, HasSubstr("<div class=\"brand\">Cabinet &lt;Contabil&gt;</div>"));
    // The title closes directly after the period, and the next check has the client block close
    // directly after the name, so neither a period note nor a snapshot note slipped in.
    EXPECT_THAT(head, HasSubstr("<div class=\"title\"><div class=\"period\">trimestrul I 2025</div></div>"));
    EXPECT_THAT(head, HasSubstr("<div class=\"doc\"><div class=\"client\">&#206;ngrijire &amp; Co SRL</div></div>"));
    EXPECT_THAT(head, Not(HasSubstr("CIF 1")));
    EXPECT_THAT(head, Not(HasSubstr("<h1")));
}

}  // namespace
}  // namespace tallyvane::reports
