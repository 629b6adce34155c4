// The extended synthesis generator over Saga C books as the demo makes them:
// the reads of the enrichment in their order, what each analysis gets, the
// refusal of a single-entry firm, a period longer than a year, and the pages
// printed by the real browser with the office's logo on the cover.

#include "core/reports/synthesis/sinteza_extinsa_generator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include <fmt/format.h>

#include "core/common/ro_culture.h"
#include "core/connection/firm_connection_scope.h"
#include "core/models/accounting_company_info.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/synthesis/sinteza_document.h"
#include "core/reports/synthesis/sinteza_financiara_generator.h"
#include "core/reports/synthesis/sinteza_options.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "core/repositories/ledger/balance_sheet_formula_repository.h"
#include "core/repositories/ledger/dividends_repository.h"
#include "core/repositories/ledger/flux_trezorerie_repository.h"
#include "core/repositories/ledger/monthly_pnl_repository.h"
#include "core/repositories/ledger/open_items_repository.h"
#include "core/repositories/ledger/open_payables_repository.h"
#include "core/repositories/ledger/partner_balance_repository.h"
#include "core/repositories/ledger/trial_balance_repository.h"
#include "core/repositories/ledger/variatie_stocuri_repository.h"
#include "core/repositories/tax/facturi_vanzare_repository.h"
#include "core/repositories/tax/state_obligations_repository.h"
#include "core/repositories/tax/tax_regime_repository.h"
#include "core/repositories/tax/vat_registration_repository.h"
#include "testing/connection/captured_log.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/temp_folder_test.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/saga/saga_fixture.h"
#include "testing/synthesis/browser_staging.h"
#include "testing/synthesis/extinsa_repositories.h"
#include "testing/synthesis/single_entry_refusal.h"

namespace tallyvane::reports {
namespace {

namespace fs = std::filesystem;
namespace repo = repositories;
using namespace std::chrono;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

std::string Day(year_month_day date) { return common::RoCulture::Format(date, "yyyy-MM-dd"); }

// Joins the two days into one text, so 1 January to 28 February 2025 reads
// "2025-01-01..2025-02-28", the form in which the expected lists below are written.
std::string Span(year_month_day from, year_month_day to) { return Day(from) + ".." + Day(to); }

//! The real reads, each call written down by its name and dates before it is passed on.
class RecordingReads final : public SintezaExtinsaReads {
public:
    // Holds only a reference, so the real reads must outlive this object; Extend declares them
    // first for that reason.
    explicit RecordingReads(SintezaExtinsaReads& real) : real_(real) {}

    repo::MonthlyPnl Monthly(year_month_day from, year_month_day to, std::stop_token stop) override {
        // The entry is made before the call is passed on, as in the other reads, so a read that
        // throws is still in the list.
        calls.push_back("monthly " + Span(from, to));
        return real_.Monthly(from, to, stop);
    }
    std::vector<repo::DividendsRepository::Leg> DividendLegs(year_month_day to, std::stop_token stop) override {
        calls.push_back("dividends " + Day(to));
        return real_.DividendLegs(to, stop);
    }
    repo::BalanceSheetFormulaRepository::Data Formulas(std::stop_token stop) override {
        calls.push_back("formulas");
        return real_.Formulas(stop);
    }
    repo::ResultOn121 Result121(year_month_day date, std::stop_token stop) override {
        calls.push_back("121 " + Day(date));
        return real_.Result121(date, stop);
    }
    std::vector<repo::BalantaRow> TrialBalance(year_month_day from, year_month_day to, std::stop_token stop) override {
        calls.push_back("trial balance " + Span(from, to));
        return real_.TrialBalance(from, to, stop);
    }
    common::Decimal Purchases(year_month_day from, year_month_day to, std::stop_token stop) override {
        calls.push_back("purchases " + Span(from, to));
        return real_.Purchases(from, to, stop);
    }
    std::vector<repo::OpenItemRow> OpenItems(year_month_day as_of, std::stop_token stop) override {
        calls.push_back("open clients " + Day(as_of));
        return real_.OpenItems(as_of, stop);
    }
    std::vector<repo::OpenItemRow> Payables(year_month_day as_of, std::stop_token stop) override {
        calls.push_back("open suppliers " + Day(as_of));
        return real_.Payables(as_of, stop);
    }
    // This is passed on without an entry, since it asks whether the obligations can be read and
    // reads none itself. The expected lists therefore have no line for it, however often it is
    // asked.
    bool HasStateObligations() const override { return real_.HasStateObligations(); }
    repo::StateObligationsRepository::Data StateObligations(year_month_day as_of, std::stop_token stop) override {
        calls.push_back("obligations " + Day(as_of));
        return real_.StateObligations(as_of, stop);
    }

    // One text per read, oldest first. The order and any repeated read are kept, so a test sees a
    // second call with the same name as a second entry.
    std::vector<std::string> calls;

private:
    SintezaExtinsaReads& real_;
};

//! A small PNG: a navy square and a gold bar, as an office's logo.
constexpr std::string_view kLogo =
    "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAHgAAAAoCAIAAAC6iKlyAAAAbElEQVR42u3YQRUAEBREUUXkceQRRiO1CGD7WXDfmQR3"
    "OWnqSgkBaNACDRr0Vi4tfKBBgwYNGjRo0KBBg46DHr0+OdCgQYMGDRo0aNCgQYMGDRr0n9BOJdCgQYMGDRo0aNCvQAs0aIEGDVoHWuf+8FWsP12"
    "UAAAAAElFTkSuQmCC";

// One set of generated books serves the whole suite, while the repositories, log, generator and
// browser staging are new for each test. Tests that look at the analyses go through Extend, which
// stops at the model; those that look at pages call the generator itself. Nothing here may change
// the shared books, because the tests after it read them too.
class SintezaExtinsaGeneratorTest : public testing::TempFolderTest {
protected:
    static void SetUpTestSuite() {
        // The seed fixes what is generated, and the tests pick firms by index and count on what
        // those firms hold. Another seed, firm count or year can move these properties to other
        // indexes, which the assertions at the head of TheReadsComeInTheirOrder are there to
        // catch.
        saga_ = new testing::SagaFixture({.seed = 1001, .firms = 6, .months = 12, .year = 2025, .history_years = 2});
    }
    static void TearDownTestSuite() {
        delete saga_;
        saga_ = nullptr;
    }

    void SetUp() override {
        // The base class goes first here and last in TearDown, so the staging lives wholly within
        // the life of the test's folder. It is an optional so that it can be made at this point
        // and not with the fixture's members.
        TempFolderTest::SetUp();
        staging_.emplace();
    }
    void TearDown() override {
        staging_.reset();
        TempFolderTest::TearDown();
    }

    // The reference points into the shared installation and is good only until the suite is torn
    // down. The index is not checked.
    static const testing::SagaFirm& Books(std::size_t index) { return saga_->Installation().data.firms[index]; }
    static models::FirmInfoPtr Firm(std::size_t index) {
        return repositories::test::FirmOf(saga_->Installation(), Books(index));
    }

    static ReportRequest Request(models::FirmInfoPtr firm, year_month_day from, year_month_day to) {
        ReportRequest request{.firm = std::move(firm), .from = from, .to = to, .report_key = "sinteza-ext"};
        // A new cache for each request keeps the totals of one case out of the next. Extend
        // dereferences it, so a request given to Extend must still have it.
        request.balance_cache = std::make_shared<repo::BalanceAggregateCache>();
        return request;
    }

    //! The model as the generator builds it, and its enrichment through the recording reads.
    struct Extended {
        SintezaModel built;
        SintezaModel model;
        std::vector<std::string> calls;
    };
    // Builds the plain model, then enriches it through the recorder and returns both, so a test
    // can compare before and after. The builder goes to the repositories directly, so its own
    // reads are not in the list, though it is given the same request and cache. The day passed to
    // it is a constant, which keeps the clock out of the test.
    Extended Extend(const ReportRequest& request, bool state_obligations = true) const {
        const SintezaRepositories model_repositories{
            repositories_.trial_balance, repositories_.partners, repositories_.sales,  repositories_.vat,
            repositories_.variation,     repositories_.treasury, repositories_.regime, repositories_.monthly};
        Extended extended;
        extended.built = SintezaDocument::BuildModel(model_repositories, request, {}, nullptr, 2026y / January / 15);
        SintezaExtinsaRepositoryReads real(Repositories(state_obligations), *request.firm, *request.balance_cache);
        RecordingReads reads(real);
        extended.model = SintezaExtinsaGenerator::Extend(extended.built, request, reads, {});
        // Copied out because the recorder ends with this function.
        extended.calls = reads.calls;
        return extended;
    }
    SintezaExtinsaRepositories Repositories(bool state_obligations = true) const {
        // The members are filled by position, so this order must follow the declaration of the
        // struct. A null pointer in the last place stands for a firm without state obligations: no
        // such read is then expected, and the model has no taxes.
        return {repositories_.trial_balance,
                repositories_.monthly,
                repositories_.open_items,
                repositories_.open_payables,
                repositories_.formulas,
                repositories_.dividends,
                state_obligations ? &repositories_.obligations : nullptr};
    }

    static inline testing::SagaFixture* saga_ = nullptr;
    // The order of these members matters, since they are built from top to bottom: the
    // repositories need the provider, and the generator needs both the repositories and the log's
    // logger.
    repositories::test::TestConnectionProvider provider_;
    const testing::ExtinsaRepositories repositories_{provider_};
    connection::CapturedLog log_;
    SintezaExtinsaGenerator generator_ = repositories_.Generator(log_.Logger());
    //! Made after the test's own folder, which stays outside it.
    std::optional<testing::BrowserStaging> staging_;
};

TEST_F(SintezaExtinsaGeneratorTest, TheReportInTheList) {
    const ReportDescriptor& descriptor = generator_.Descriptor();
    EXPECT_EQ(descriptor.key, "sinteza-ext");
    EXPECT_EQ(descriptor.label, "Sinteza Financiară Extinsă (raport client)");
    EXPECT_EQ(descriptor.applies_to, models::FirmKinds::ContabilitateFinanciara);
    EXPECT_TRUE(descriptor.covers_period);
    EXPECT_FALSE(descriptor.uses_account_filter);
    EXPECT_FALSE(descriptor.is_document);
    EXPECT_EQ(descriptor.description, std::nullopt);
    // The note is compared with the constant of the other synthesis generator, so both reports
    // must give a single-entry firm the same words.
    EXPECT_EQ(descriptor.not_applicable_note, std::string(SintezaFinanciaraGenerator::kSingleEntryNote));
}

//! Every read of the enrichment, in its order, for the periods that call
//! for each: a period that starts in the year before its end, of a firm
//! with two years of books before it (the prior year's profit and loss,
//! both 121 dates, the current year's and the prior year's trial balances);
//! a quarter whose last month lacks the bank statements (the obligations
//! again before them); a firm whose books start in the year, without and
//! with the state obligations.
TEST_F(SintezaExtinsaGeneratorTest, TheReadsComeInTheirOrder) {
    // These hold the generated books to what the cases rely on. If the generator of the books
    // changes, the test stops here with a plain cause and not later with a puzzling list of reads.
    ASSERT_EQ(Books(1).first_year, 2023);
    ASSERT_EQ(Books(2).posted_through, 2025y / December);
    ASSERT_EQ(Books(0).first_year, 2025);
    struct Case {
        const char* name;
        std::size_t firm;
        year_month_day from, to;
        bool state_obligations;
        std::vector<std::string> calls;
    };
    // The first read spans twenty-four months to the end of the period: for February 2025 it
    // starts in March 2023. It thus lacks January and February 2023, and the first case reads 2023
    // again in full; in the second it starts in January 2024 and no such read follows. Purchases
    // cover up to twelve months, and the one-month trial balance is the month just before them:
    // February 2024 before March 2024 to February 2025. Where the books start in 2025, purchases
    // start in January and not in July 2024.
    const Case cases[] = {
        {"from November to February",
         1,
         2024y / November / 1,
         2025y / February / 28,
         true,
         {"monthly 2023-03-01..2025-02-28", "dividends 2025-02-28", "formulas", "monthly 2023-01-01..2023-12-31",
          "121 2025-02-28", "121 2023-12-31", "trial balance 2025-01-01..2025-02-28",
          "trial balance 2024-01-01..2024-12-31", "trial balance 2024-02-01..2024-02-29",
          "purchases 2024-03-01..2025-02-28", "open clients 2025-02-28", "open suppliers 2025-02-28",
          "obligations 2025-02-28"}},
        {"bank statements missing in December",
         2,
         2025y / October / 1,
         2025y / December / 31,
         true,
         {"monthly 2024-01-01..2025-12-31", "dividends 2025-12-31", "formulas", "121 2025-12-31", "121 2024-12-31",
          "trial balance 2024-01-01..2024-12-31", "trial balance 2024-12-01..2024-12-31",
          "purchases 2025-01-01..2025-12-31", "open clients 2025-12-31", "open suppliers 2025-12-31",
          "obligations 2025-12-31", "obligations 2025-11-30"}},
        {"books from this January",
         0,
         2025y / March / 1,
         2025y / June / 30,
         true,
         {"monthly 2023-07-01..2025-06-30", "dividends 2025-06-30", "formulas", "121 2025-06-30",
          "trial balance 2024-12-01..2024-12-31", "purchases 2025-01-01..2025-06-30", "open clients 2025-06-30",
          "open suppliers 2025-06-30", "obligations 2025-06-30"}},
        {"no state obligations",
         0,
         2025y / March / 1,
         2025y / June / 30,
         false,
         {"monthly 2023-07-01..2025-06-30", "dividends 2025-06-30", "formulas", "121 2025-06-30",
          "trial balance 2024-12-01..2024-12-31", "purchases 2025-01-01..2025-06-30", "open clients 2025-06-30",
          "open suppliers 2025-06-30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own request and so its own cache; no read can be missing because an
        // earlier case had already made it.
        const Extended extended = Extend(Request(Firm(c.firm), c.from, c.to), c.state_obligations);
        EXPECT_THAT(extended.calls, ElementsAreArray(c.calls));
        const SintezaModel& model = extended.model;
        // An assertion and not an expectation, as the lines below dereference these values.
        ASSERT_TRUE(model.performance && model.comparison && model.dividends && model.balance_sheet && model.ratios);
        EXPECT_TRUE(model.collection && model.payment);
        // The taxes must be there exactly when the obligations can be read, so the last case
        // checks their absence and the others their presence.
        EXPECT_EQ(model.taxes.has_value(), c.state_obligations);
        // The balance sheet carries the year's result and what stands on 121.
        EXPECT_EQ(model.balance_sheet->current.rezultat_exercitiu, extended.built.profit_contabil_cumulat);
        EXPECT_TRUE(model.balance_sheet->current.ledger121.has_value());
        // The prior column stands in both analyses or in neither. A firm whose books start in the
        // year has none, so what follows about it is checked only when it is there.
        EXPECT_EQ(model.balance_sheet->prior.has_value(), model.ratios->prior.has_value());
        if (model.balance_sheet->prior) {
            EXPECT_TRUE(model.balance_sheet->prior->ledger121.has_value());
            // The flag must say exactly that the prior year has no result: set when the result is
            // absent, clear when it is present.
            EXPECT_EQ(model.balance_sheet->prior_year_unbooked, !model.balance_sheet->prior->rezultat_exercitiu);
        }
        // The ratios are of the year of the period's end, and of the year before.
        EXPECT_EQ(model.ratios->current.in.from, c.to.year() / January / 1);
        // The end of the period decides the years, not its start: for November 2024 to February
        // 2025 the current ratios start on 1 January 2025 and the prior ones end on 31 December
        // 2024.
        if (model.ratios->prior) EXPECT_EQ(model.ratios->prior->in.to, (c.to.year() - years{1}) / December / 31);
        // Everything else the builder made is as it was.
        SintezaModel restored = model;
        // Each field the enrichment may fill is put back to the builder's value, and the whole
        // model is then compared at once. A change to any other field makes the comparison fail,
        // so a new field filled by Extend must be added to this list.
        restored.performance = extended.built.performance;
        restored.comparison = extended.built.comparison;
        restored.balance_sheet = extended.built.balance_sheet;
        restored.ratios = extended.built.ratios;
        restored.collection = extended.built.collection;
        restored.payment = extended.built.payment;
        restored.open_items = extended.built.open_items;
        restored.payables = extended.built.payables;
        restored.preluare_facturi_clienti = extended.built.preluare_facturi_clienti;
        restored.preluare_facturi_furnizori = extended.built.preluare_facturi_furnizori;
        restored.dividends = extended.built.dividends;
        restored.taxes = extended.built.taxes;
        restored.taxes_before_bank_gap = extended.built.taxes_before_bank_gap;
        EXPECT_EQ(restored, extended.built);
    }

    // Before missing bank statements the taxes are taken on the last day booked in full.
    const Extended gap = Extend(Request(Firm(2), 2025y / October / 1, 2025y / December / 31));
    // The gap must come from the builder, because the second obligations read and the second set
    // of taxes depend on it.
    ASSERT_TRUE(gap.built.open && gap.built.open->bank_missing);
    ASSERT_TRUE(gap.model.taxes_before_bank_gap);
    // December lacks its bank statements, so the date goes back from 31 December to 30 November,
    // the day of the last read expected in that case. The main taxes below stay at the end of the
    // period.
    EXPECT_EQ(gap.model.taxes_before_bank_gap->to, 2025y / November / 30);
    EXPECT_FALSE(gap.model.taxes_before_bank_gap->date_short);
    EXPECT_EQ(gap.model.taxes->to, 2025y / December / 31);
}

//! The analyses that need the period's trial balance are left out without
//! it; those of the monthly profit and loss, the invoices and the taxes stay.
TEST_F(SintezaExtinsaGeneratorTest, WithoutThePeriodsTrialBalanceOnlyItsAnalysesAreMissing) {
    // A period inside 2025 for the firm with books since 2023, so every analysis can be made and
    // whatever is missing below is due to the input taken away.
    const ReportRequest request = Request(Firm(1), 2025y / April / 1, 2025y / June / 30);
    const SintezaRepositories model_repositories{
        repositories_.trial_balance, repositories_.partners, repositories_.sales,  repositories_.vat,
        repositories_.variation,     repositories_.treasury, repositories_.regime, repositories_.monthly};
    const SintezaModel built =
        SintezaDocument::BuildModel(model_repositories, request, {}, nullptr, 2026y / January / 15);
    // The plain reads are enough here, as only the results matter. Both halves of the test share
    // them and their cache, and each starts from its own copy of the built model.
    SintezaExtinsaRepositoryReads reads(Repositories(), *request.firm, *request.balance_cache);

    SintezaModel without_rows = built;
    // First only the rows are emptied. The balance sheet, the ratios and both terms need them and
    // go.
    without_rows.period_rows = {};
    const SintezaModel bare = SintezaExtinsaGenerator::Extend(without_rows, request, reads, {});
    EXPECT_FALSE(bare.balance_sheet || bare.ratios || bare.collection || bare.payment);
    EXPECT_TRUE(bare.performance && bare.comparison && bare.dividends && bare.taxes);
    // The open invoices are still read and kept although the collection term made from them is
    // missing, so their own table can be shown without it.
    ASSERT_TRUE(bare.open_items);
    EXPECT_FALSE(bare.open_items->empty());

    SintezaModel without_start = built;
    // Now the rows stay and only their start is unknown. That is enough to lose the balance sheet
    // and the ratios, while the two terms remain.
    without_start.period_from.reset();
    const SintezaModel terms = SintezaExtinsaGenerator::Extend(without_start, request, reads, {});
    EXPECT_FALSE(terms.balance_sheet || terms.ratios);
    EXPECT_TRUE(terms.collection && terms.payment);
    ASSERT_TRUE(terms.comparison);
    // The comparison takes its start from the request, which is why it survives the loss of the
    // start in the model.
    EXPECT_EQ(terms.comparison->period.from, request.from);
}

TEST_F(SintezaExtinsaGeneratorTest, ASingleEntryFirmGetsTheNoteAndNoFolder) {
    testing::ExpectSingleEntryRefusal(generator_, *Firm(0), dir_, log_);
}

//! The pages the browser prints are the document's: the cover first, with
//! the office's logo, and for a period of fifteen months no comparison with
//! the year before but the sentence that says why. A request without a
//! cache of its own is answered as received.
TEST_F(SintezaExtinsaGeneratorTest, PrintsTheCoverWithTheLogoAndEveryPage) {
    models::AccountingCompanyInfo office;
    office.name = "Expert Conta SRL";
    office.email = "office@conta.ro";
    office.logo_data_uri = std::string(kLogo);
    // Within this test the name hides the Span function above.
    struct Span {
        const char* name;
        year_month_day from, to;
        bool compared;
    };
    // The year is the edge case: twelve months are still compared. October 2024 to December 2025
    // makes three months and twelve, so fifteen, and is not.
    const Span spans[] = {{"a quarter", 2025y / April / 1, 2025y / June / 30, true},
                          {"a year", 2025y / January / 1, 2025y / December / 31, true},
                          {"fifteen months", 2024y / October / 1, 2025y / December / 31, false}};
    // The log keeps the lines of the earlier spans, so the expected count grows by one with each
    // report.
    int printed = 0;
    for (const Span& span : spans) {
        SCOPED_TRACE(span.name);
        ReportRequest request = Request(Firm(1), span.from, span.to);
        // Request has put a cache in; it is taken out again so that the generator has to manage
        // without one.
        request.balance_cache.reset();
        request.office = std::make_shared<const models::AccountingCompanyInfo>(office);
        // The folder takes the name of the span, so the paths hold blanks and the shell command
        // further down has to quote them.
        const fs::path folder = dir_ / "out" / span.name;
        const ReportResult result = generator_.Generate(request, folder.string(), {});
        ASSERT_EQ(result.status, ReportStatus::Succeeded) << result.error.value_or("");
        EXPECT_EQ(result.request, request);
        // The page comes first and the PDF second. If the PDF is missing, the warning is printed
        // with the failure to tell why.
        ASSERT_EQ(result.files.size(), 2u) << result.warning.value_or("");
        EXPECT_EQ(result.warning, std::nullopt);
        EXPECT_THAT(fs::path(result.files[0]).filename().string(), HasSubstr("_Sinteza financiara extinsa_"));
        EXPECT_EQ(log_.Count(spdlog::level::info, ": 2 file(s) (+PDF) in "), ++printed) << log_.All();

        // Read as binary so that the line ends stay as written: the search for the comparison
        // table below needs "\r\n" between the heading and the table.
        std::ifstream in(result.files[0], std::ios::binary);
        const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const fs::path pdf = result.files[1];
        // The search text has no closing quote, so it also counts pages with a second class, such
        // as "page fn". The numbers agree only if each page of the document takes one printed
        // sheet; content that ran over to another would raise the count in the PDF.
        EXPECT_EQ(testing::PdfInfo(pdf, "Pages"), std::to_string(testing::CountOf(html, "<div class=\"page")));
        EXPECT_THAT(testing::PdfPageText(pdf, 1), HasSubstr("Sinteza Financiară Extinsă"));
        EXPECT_THAT(testing::PdfPageText(pdf, 1), HasSubstr("Expert Conta SRL"));
        // The logo is drawn on the cover, at its own size.
        const std::string images = testing::RunCommand("pdfimages -list " + testing::ShellQuoted(pdf));
        // The columns of pdfimages begin with page, number, type, width and height, so this asks
        // for the first image, on page 1, at 120 by 40 pixels.
        EXPECT_THAT(images, ::testing::ContainsRegex("\n +1 +0 +image +120 +40 ")) << images;
        const bool compared =
            html.find("Comparație cu aceeași perioadă a anului trecut</h2>\r\n  <table") != std::string::npos;
        // The table must follow the heading directly, so a heading with only text under it does
        // not count as a comparison.
        EXPECT_EQ(compared, span.compared);
        // The sentence with the reason must be there exactly when the table is not, so no span
        // shows both or neither.
        EXPECT_EQ(html.find(", are 15 luni, iar comparația") != std::string::npos, !span.compared);
    }
}

TEST_F(SintezaExtinsaGeneratorTest, WithoutStateObligationsThereIsNoTaxesPage) {
    // A generator of its own replaces the fixture's, which has the obligations; the false leaves
    // them out.
    SintezaExtinsaGenerator without = repositories_.Generator(log_.Logger(), false);
    ReportRequest request = Request(Firm(1), 2025y / April / 1, 2025y / June / 30);
    // The browser path names a file that is not there, so no PDF is printed and the test needs no
    // browser. The report must still succeed, with the HTML as its one file.
    SintezaOptions{.browser_path = (dir_ / "no-browser").string()}.WriteTo(request.options);
    const ReportResult result = without.Generate(request, dir_.string(), {});
    ASSERT_EQ(result.status, ReportStatus::Succeeded) << result.error.value_or("");
    ASSERT_EQ(result.files.size(), 1u);
    std::ifstream in(result.files[0], std::ios::binary);
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // This page must be there, which shows that the analyses did reach the document and that the
    // taxes page alone is left out. The text searched for next is left open at the end, so it
    // would match that page with further classes too.
    EXPECT_THAT(html, HasSubstr("<div class=\"page fn\">"));
    EXPECT_THAT(html, Not(HasSubstr("<div class=\"page tx")));
}

}  // namespace
}  // namespace tallyvane::reports
