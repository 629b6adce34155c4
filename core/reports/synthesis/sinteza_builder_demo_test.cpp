// The synthesis over the demo installation (scripts/demo's Saga C books): for
// every firm, the model's headline figures are those of the firm's trial
// balance, and the monthly series adds up to the period.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/connection/firm_connection_scope.h"
#include "core/data/statement_recorder.h"
#include "core/models/accounting_company_info.h"
#include "core/reports/synthesis/sinteza_builder.h"
#include "core/reports/synthesis/sinteza_repository_reads.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "core/repositories/ledger/flux_trezorerie_repository.h"
#include "core/repositories/ledger/monthly_pnl_repository.h"
#include "core/repositories/ledger/partner_balance_repository.h"
#include "core/repositories/ledger/trial_balance_repository.h"
#include "core/repositories/ledger/variatie_stocuri_repository.h"
#include "core/repositories/tax/facturi_vanzare_repository.h"
#include "core/repositories/tax/tax_regime_repository.h"
#include "core/repositories/tax/vat_registration_repository.h"
#include "platform/allocator_tuning.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/saga/saga_fixture.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using repositories::BalantaRow;
using namespace std::chrono;

//! The trial balance's own figures, summed here by the chart's prefixes.
struct LedgerFigures {
    Decimal turnover;  //!< year-to-date credits of 701…708 and 7411, less debits of 709
    Decimal revenues;  //!< year-to-date credits of class 7 but 71x, less debits of 709
    Decimal expenses;  //!< year-to-date debits of class 6, less credits of 609
    Decimal cash;      //!< closing balances of 5311 and 5314
    Decimal bank;      //!< closing balances of 5121 and 5124

    static LedgerFigures Of(const std::vector<BalantaRow>& rows) {
        LedgerFigures figures;
        for (const BalantaRow& row : rows) {
            const std::string& code = row.account_code;
            const bool turnover = (code >= "701" && code < "709") || code.starts_with("7411");
            if (turnover) figures.turnover += row.current_year_credit_total;
            if (code.starts_with("709")) {
                figures.turnover -= row.current_year_debit_total;
                figures.revenues -= row.current_year_debit_total;
            } else if (code.starts_with("7") && !code.starts_with("71")) {
                figures.revenues += row.current_year_credit_total;
            }
            if (code.starts_with("609")) {
                figures.expenses -= row.current_year_credit_total;
            } else if (code.starts_with("6")) {
                figures.expenses += row.current_year_debit_total;
            }
            if (code.starts_with("5311") || code.starts_with("5314")) figures.cash += row.ClosingBalance();
            if (code.starts_with("5121") || code.starts_with("5124")) figures.bank += row.ClosingBalance();
        }
        return figures;
    }
};

//! The synthesis's repositories over the test provider.
struct TestRepositories {
    repositories::test::TestConnectionProvider provider;
    const repositories::TrialBalanceRepository trial_balance{provider};
    const repositories::PartnerBalanceRepository partners{provider};
    const repositories::FacturiVanzareRepository sales{provider};
    const repositories::VatRegistrationRepository vat{provider};
    const repositories::VariatieStocuriRepository variation{provider};
    const repositories::FluxTrezorerieRepository treasury{provider};
    const repositories::TaxRegimeRepository regime{provider};
    const repositories::MonthlyPnlRepository monthly{provider};
    const SintezaRepositories all{trial_balance, partners, sales, vat, variation, treasury, regime, monthly};
};

TEST(SintezaBuilderDemoTest, HeadlineFiguresAreTheTrialBalances) {
    // As scripts/demo makes its Saga C installation.
    const testing::SagaFixture saga({.seed = 1001, .firms = 24, .months = 12, .year = 2025});
    TestRepositories test;
    auto& provider = test.provider;
    const auto& trial_balance = test.trial_balance;
    const auto& variation = test.variation;
    const SintezaRepositories& repositories = test.all;

    struct Span {
        year_month_day from, to;
    };
    const Span spans[] = {{2025y / March / 1, 2025y / March / 31}, {2025y / April / 1, 2025y / June / 30}};
    int with_turnover = 0;
    for (const testing::SagaFirm& data : saga.Installation().data.firms) {
        const models::FirmInfoPtr firm = repositories::test::FirmOf(saga.Installation(), data);
        // As a run reads a firm: one connection and one aggregate cache for its reports.
        connection::FirmConnectionScope scope(provider, firm);
        repositories::BalanceAggregateCache cache;
        for (const Span& span : spans) {
            SCOPED_TRACE(data.code + " " + SintezaBuilder::PeriodLabel(span.from, span.to));
            const SintezaModel model =
                SintezaBuilder::Build(repositories, *firm, models::AccountingCompanyInfo{}, firm->name, span.from,
                                      span.to, 6, {}, &cache, &scope, 2025y / December / 31);
            const LedgerFigures ledger =
                LedgerFigures::Of(trial_balance.Get(*firm, span.from, span.to, {}, {}, &cache, &scope));
            const repositories::VariatieStocuri stock_variation = variation.Get(*firm, span.from, span.to, {}, &scope);

            EXPECT_EQ(model.cifra_afaceri_cumulat, ledger.turnover);
            EXPECT_EQ(model.profit_contabil_cumulat, ledger.revenues + stock_variation.anual - ledger.expenses);
            EXPECT_EQ(model.disponibil_casa.value, ledger.cash);
            EXPECT_EQ(model.disponibil_banca.value, ledger.bank);

            // The period's months of the series add up to the period.
            Decimal month_turnover, month_result, month_sales;
            for (const MonthPoint& point : model.months) {
                const year_month_day first = year{point.year} / month{static_cast<unsigned>(point.month)} / 1;
                if (first < span.from || first > span.to) continue;
                month_turnover += point.cifra_afaceri_luna;
                month_result += point.profit_contabil_luna;
                month_sales += point.vanzari;
            }
            EXPECT_EQ(month_turnover, repositories::SintezaPnl::CifraAfaceriLuna(model.pnl_rows.Items()));
            EXPECT_EQ(month_result, repositories::SintezaPnl::ProfitContabilLuna(
                                        model.pnl_rows.Items(), variation.Get(*firm, span.from, span.to, {}).perioada));
            EXPECT_EQ(month_sales, model.vanzari.value);
            EXPECT_EQ(model.months.back().cifra_afaceri, model.cifra_afaceri_cumulat);
            if (ledger.turnover != 0) ++with_turnover;
        }
    }
    EXPECT_GT(with_turnover, 20);  // the comparison is over real figures
}

//! The periods of a firm's run (their scopes sharing the run's notes) read a
//! month's sales, treasury and stock variation once, however many windows
//! hold the month, and every period gets what a read of its own gives. Of the
//! invoices, the run keeps only what they sum to: a busy firm's invoices of
//! every window's months would otherwise stay for its whole run.
TEST(SintezaRepositoryReadsTest, AMonthsSalesTreasuryAndStockVariationAreReadOncePerRun) {
    const testing::SagaFixture saga({.seed = 1001, .firms = 1, .months = 12, .year = 2025});
    TestRepositories test;
    const models::FirmInfoPtr firm = repositories::test::FirmOf(saga.Installation(), saga.Installation().data.firms[0]);
    const year_month_day from = 2025y / January / 1, to = 2025y / June / 30;

    struct Months {
        Decimal net, discounts;
        repositories::FluxTrezorerie flow;
        repositories::VariatieStocuri variation;
        bool operator==(const Months&) const = default;
    };
    const auto read = [&](connection::FirmConnectionScope* scope) {
        SintezaRepositoryReads reads(test.all, *firm, from, to, nullptr, scope);
        const InvoicedSalesTotals sales = reads.IssuedSalesTotals(from, to, {});
        return Months{sales.net, sales.discounts, reads.Treasury(from, to, {}), reads.StockVariation(from, to, {})};
    };
    // What the invoices' lists sum to, and what holding them takes.
    SintezaRepositoryReads own_reads(test.all, *firm, from, to);
    const std::size_t before_lists = platform::AllocatedBytes();
    const auto issued = own_reads.IssuedSales(from, to, {});
    const auto exported = own_reads.ExportIssuedSales(from, to, {});
    const std::size_t lists_bytes = platform::AllocatedBytes() - before_lists;
    ASSERT_GT(issued.size(), 10U) << "the comparison is over real sales";
    Months own = read(nullptr);
    Decimal net;
    for (const auto* list : {&issued, &exported}) {
        for (const auto& invoice : *list) net += invoice.net_base;
    }
    EXPECT_EQ(own.net, net);

    const auto notes = std::make_shared<connection::FirmRunNotes>();
    std::size_t first_sent = 0;
    for (int period = 0; period < 3; ++period) {
        const std::size_t before = platform::AllocatedBytes();
        {
            connection::FirmConnectionScope scope(test.provider, firm, notes);
            const data::StatementRecorder recorder;
            EXPECT_EQ(read(&scope), own) << period;
            if (period == 0) {
                first_sent = recorder.Statements().size();
            } else {
                EXPECT_TRUE(recorder.Statements().empty()) << period << ": " << recorder.Statements().front();
            }
        }
        if (period == 0) {
            const std::size_t kept = platform::AllocatedBytes() - before;
            EXPECT_LT(kept * 4, lists_bytes) << kept << " bytes kept for the run, the invoices take " << lists_bytes;
        }
    }
    EXPECT_GT(first_sent, 0U);
}

}  // namespace
}  // namespace tallyvane::reports
