/*
 * Builds the repositories that the extended synthesis reads from one connection provider, and
 * hands them to generators made on demand. A test constructs the struct first and then calls
 * Generator, as often as it needs. The generator is given the address of a member here, so this
 * object has to stay in place and outlive the generators it makes; a fixture gets that by
 * declaring it before its generator.
 */
#pragma once

// Test support only: the repositories the extended synthesis reads, over one
// connection provider, and its generator wired to them as the program does.

#include "core/common/log.h"
#include "core/connection/i_connection_provider.h"
#include "core/reports/synthesis/sinteza_extinsa_generator.h"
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

namespace tallyvane::testing {

//! One of each, as the program makes them for a run.
struct ExtinsaRepositories {
    // Members are initialised in the order they are declared, whatever the order of this list, so
    // the two are kept the same.
    explicit ExtinsaRepositories(connection::IConnectionProvider& provider)
        : trial_balance(provider),
          partners(provider),
          sales(provider),
          vat(provider),
          variation(provider),
          treasury(provider),
          regime(provider),
          monthly(provider),
          open_items(provider),
          open_payables(provider),
          formulas(provider),
          dividends(provider),
          obligations(provider) {}

    //! The generator over these repositories, without the state obligations when asked.
    reports::SintezaExtinsaGenerator Generator(common::Logger logger, bool state_obligations = true) const {
        // The constructor's order is not the members' order: `open_items` comes before `monthly`
        // here. The state obligations go in as a pointer, and null is how the generator is told to
        // do without them.
        return reports::SintezaExtinsaGenerator(trial_balance, partners, sales, vat, variation, treasury, regime,
                                                open_items, monthly, open_payables, formulas, dividends,
                                                state_obligations ? &obligations : nullptr, std::move(logger));
    }

    // Being const, the repositories can't be replaced once a generator has been made over them,
    // and the struct can't be assigned to.
    const repositories::TrialBalanceRepository trial_balance;
    const repositories::PartnerBalanceRepository partners;
    const repositories::FacturiVanzareRepository sales;
    const repositories::VatRegistrationRepository vat;
    const repositories::VariatieStocuriRepository variation;
    const repositories::FluxTrezorerieRepository treasury;
    const repositories::TaxRegimeRepository regime;
    const repositories::MonthlyPnlRepository monthly;
    const repositories::OpenItemsRepository open_items;
    const repositories::OpenPayablesRepository open_payables;
    const repositories::BalanceSheetFormulaRepository formulas;
    const repositories::DividendsRepository dividends;
    const repositories::StateObligationsRepository obligations;
};

}  // namespace tallyvane::testing
