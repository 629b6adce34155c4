#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "testing/saga/saga_installation_data.h"

namespace tallyvane::testing {

//! Gives a firm whose payroll is made the D112 declarations Saga computes
//! from it (DU_A: CAS, CASS and income tax to the single treasury account,
//! the work-insurance contribution to its own), the firm's bank accounts and
//! tax code in its company record, the treasury accounts of its declaration
//! settings, at the treasury of the firm's own county, and the payment order
//! Saga made for its first month. Nothing is
//! drawn at random: the firm's number picks the variations (a claim left
//! un-ticked, a second bank account, a firm without any order of Saga's own),
//! so that the rest of its books stay as they were. A firm without payroll
//! is left as it is.
void AddD112Books(SagaFirm& firm);

//! A Romanian IBAN of a bank: "RO", the check digits, the four-letter bank
//! code and the sixteen characters of the account.
std::string RomanianIban(std::string_view bank_code, std::string_view account);
//! The treasury IBAN of an account part (13 characters) at a three-digit branch.
std::string TreasuryIban(std::string_view branch, std::string_view account_part);

}  // namespace tallyvane::testing
