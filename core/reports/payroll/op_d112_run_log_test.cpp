/*
 * Checks the run-log texts by comparing literal strings, so a change of wording, order or number
 * format in the describers shows up here. Small builders supply a firm and a source with mixed
 * data. The source and plan descriptions are made from them, and the masking rule is also tested
 * alone through a table of firms and tax ids. No database or files are set up: the structures are
 * filled by hand and the BIC catalog is default-constructed.
 */
#include "core/reports/payroll/op_d112_run_log.h"

#include <gtest/gtest.h>

#include "core/data/bic_catalog.h"
#include "core/models/firm_info.h"
#include "core/repositories/payroll/op_d112_plan.h"
#include "core/repositories/payroll/op_d112_source.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using repositories::D112Creanta;

// The defaults describe a firm whose account is not masked: its tax id has seven digits, not
// thirteen, and its product is not the single-entry one. A test that wants masking changes one of
// the two.
models::FirmInfo Firm(models::SagaProduct product = models::SagaProduct::ContabilitateFinanciara,
                      std::string cif = "RO1234567") {
    models::FirmInfo firm;
    firm.code = "0001";
    firm.name = "Exemplu SRL";
    firm.cif = std::move(cif);
    firm.install_root = "/srv/saga";
    firm.product = product;
    return firm;
}

repositories::OpD112Source Source() {
    repositories::OpD112Source source;
    source.creante = {
        D112Creanta{.cod = 412, .cod_bug = "5503XXXXXX", .datorat = Decimal::Parse("1234.50"), .preluat = true},
        D112Creanta{.cod = 480, .cod_bug = "20A470600X", .datorat = Decimal(45)}};
    // The first entry is lower case with a blank and is expected back as RO10TREZ7005503XXXXXXXXX,
    // 24 characters. The second is not a treasury account, so the log gives only its length, 8.
    source.d100_cont_ibans = {"ro10 TREZ7005503XXXXXXXXX", "RO16BTRL"};
    source.has_prior_d112_op = true;
    // Differs from the single candidate below, which leads to the "not among the candidates"
    // wording.
    source.latest_d112_payer_iban = "RO21INGB0000999901234567";
    source.payer_candidates = {std::string("RO16BTRLRONCRT0123456701")};
    source.secondary_office_employees = 2;
    source.payer_cif = "1234567";
    return source;
}

TEST(OpD112RunLogTest, DescribesWhatWasReadFromSaga) {
    // A default-constructed catalog has no file behind it, hence the "Missing from (no local
    // path)" expected at the end of the text.
    const data::BicCatalog missing;
    EXPECT_EQ(OpD112RunLog::DescribeSource(Source(), std::nullopt, missing, Firm()),
              "first number implicit 1; payer candidates 1; latest Saga D112 OP yes, its payer IBAN not among the "
              "candidates; secondary offices: FILIALE with CIF 0, employees with a branch CIF 2; CIF present yes; "
              "D112 rows 2 [412/5503XXXXXX/Preluat/1234.5, 480/20A470600X/nepreluat/45]; D100CONT 2 "
              "[RO10TREZ7005503XXXXXXXXX, non-treasury (8 chars)]; data Saga install; bic.dbf Missing from (no "
              "local path), FreeTab root /srv/saga (cached)");
    repositories::OpD112Source none;
    // A blank IBAN must read as "(none)", the same as an absent one.
    none.latest_d112_payer_iban = " ";
    const std::string described = OpD112RunLog::DescribeSource(none, 12, missing, Firm());
    EXPECT_TRUE(
        described.starts_with("first number 12; payer candidates 0; latest Saga D112 OP no, its payer IBAN "
                              "(none);"))
        << described;
    EXPECT_NE(described.find("CIF present no; D112 rows 0 []; D100CONT 0 []"), std::string::npos) << described;
}

TEST(OpD112RunLogTest, MasksTheAccountOfANaturalPerson) {
    const std::string iban = "ro16 BTRL RONCRT0123456701";
    struct Case {
        std::string_view name;
        models::FirmInfo firm;
        std::string payer_cif;
        std::string iban;
        std::string logged;
    };
    // Each of the first three rows has one reason to mask. The fourth account has only ten
    // characters without its blanks, so just the marker is logged. The last row shows that an
    // unmasked IBAN keeps its lower case and spacing.
    const Case cases[] = {
        {"single-entry books", Firm(models::SagaProduct::PartidaSimpla), "1234567", iban,
         "RO16 BTRL \u2026 6701 (masked: PFA)"},
        {"a personal code as the firm's tax id", Firm(models::SagaProduct::ContabilitateFinanciara, "1800512400178"),
         "1234567", iban, "RO16 BTRL \u2026 6701 (masked: PFA)"},
        {"a personal code as the payer's tax id", Firm(), "1800512400178", iban, "RO16 BTRL \u2026 6701 (masked: PFA)"},
        {"a short account of a natural person", Firm(models::SagaProduct::PartidaSimpla), "1", "RO16 BTRL 01",
         "(masked: PFA)"},
        {"a firm: as configured", Firm(), "1234567", iban, iban},
    };
    for (const Case& c : cases) EXPECT_EQ(OpD112RunLog::PayerIban(c.iban, c.payer_cif, c.firm), c.logged) << c.name;
    // Letters and the dash are skipped: 7 and 6 digits make 13. The next text has 12 and fails.
    EXPECT_TRUE(OpD112RunLog::IsCnpShaped("CNP 1800512-400178"));
    EXPECT_FALSE(OpD112RunLog::IsCnpShaped("180051240017"));
    EXPECT_FALSE(OpD112RunLog::IsCnpShaped("   "));
}

TEST(OpD112RunLogTest, DescribesThePlan) {
    repositories::OpD112Plan plan;
    // The payer's 13-digit tax id alone causes the masking expected below, since the source's and
    // the firm's ids have seven digits.
    plan.payer = repositories::OpPayer{.name = "Ion Pop PFA",
                                       .cif = "1800512400178",
                                       .iban = "RO16BTRLRONCRT0123456701",
                                       .bic = "BTRLRO22",
                                       .bank_name = "Banca Transilvania"};
    plan.orders = {repositories::OpD112Order{.number = 3,
                                             .account = repositories::TreasuryAccount::ContUnic,
                                             .amount = Decimal(1234),
                                             .beneficiary_iban = "RO10TREZ7005503XXXXXXXXX",
                                             .branch_code = "700",
                                             .creante = Source().creante}};
    // Claim 480 is also in the order above; the text lists both as the plan gives them, without
    // reconciling them.
    plan.excluded = {Source().creante[1]};
    plan.payer_source = "only candidate";
    plan.candidate_count = 1;
    const std::string described = OpD112RunLog::DescribePlan(plan, Source(), 3, data::BicCatalog(), Firm());
    EXPECT_TRUE(described.starts_with(
        "first number 3; orders [no. 3 5503XXXXXXXXX branch 700 1234 lei RO10TREZ7005503XXXXXXXXX creanțe 412,480]; "
        "payer IBAN RO16 BTRL \u2026 6701 (masked: PFA) (source: only candidate, 1 candidate(s)); payer BIC BTRLRO22 "
        "bank Banca Transilvania; CIF present yes; excluded [480 45 lei]; D112 rows 2"))
        << described;
    // The type is logged without its namespace, and the exception's message "x" is left out.
    EXPECT_EQ(OpD112RunLog::Safe([]() -> std::string { throw std::out_of_range("x"); }),
              "(could not describe: out_of_range)");
}

}  // namespace
}  // namespace tallyvane::reports
