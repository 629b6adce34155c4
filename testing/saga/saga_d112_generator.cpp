/*
 * Derives a firm's D112 claims from its payroll, along with the bank and treasury accounts and the
 * order that pays into them. AddD112Books adds up sheets and lines by month, turns each month into
 * four claims, then builds the IBANs through the shared check-digit helpers. Nothing is drawn at
 * random: the variations hang on the firm's id, so a firm comes out the same on each run. The
 * payroll has to be complete before the call.
 */
#include "testing/saga/saga_d112_generator.h"

#include <array>
#include <map>
#include <stdexcept>

namespace tallyvane::testing {
namespace {

constexpr std::string_view kContUnicBudget = "5503XXXXXX";
constexpr std::string_view kCamBudget = "20470300XX";
constexpr std::string_view kContUnicAccount = "5503XXXXXXXXX";
constexpr std::string_view kCamAccount = "20A470300XXXX";

constexpr std::array<std::string_view, 4> kBanks{"BTRL", "INGB", "BRDE", "RZBR"};

// Takes the remainder character by character, so a number far too long for an integer never has to
// be held. "RO00" goes 27, 8, 80, 24.
int Mod97(std::string_view text) {
    int remainder = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            remainder = (10 * remainder + (c - '0')) % 97;
        } else if (c >= 'A' && c <= 'Z') {
            // A letter stands for two digits, A for 10 up to Z for 35, hence the factor of 100.
            remainder = (100 * remainder + (c - 'A' + 10)) % 97;
        } else {
            throw std::invalid_argument("An IBAN holds capitals and digits only.");
        }
    }
    return remainder;
}

// The country code and two zeros go to the end for the calculation, as the IBAN standard asks; the
// digits found make the finished IBAN leave 1. The result lies between 2 and 98, so it fits two
// places: a remainder of 93 gives "05".
std::string WithCheckDigits(const std::string& body) {
    const int check = 98 - Mod97(body + "RO00");
    return std::string("RO") + static_cast<char>('0' + check / 10) + static_cast<char>('0' + check % 10) + body;
}

//! Whole lei, halves up, as Saga declares the claims.
Bani WholeLei(Bani bani) { return (bani + 50) / 100 * 100; }

// Rounding happens here, once, so callers pass the month's exact sum: 12349 bani become 12300 and
// 12350 become 12400.
SagaD112Claim Claim(int year, int month, int code, std::string_view budget, std::string name, Bani owed) {
    return SagaD112Claim{.year = year,
                         .month = month,
                         .code = code,
                         .budget_code = std::string(budget),
                         .name = std::move(name),
                         .owed = WholeLei(owed)};
}

//! The treasury branch of a county; București's for a county not listed.
std::string_view TreasuryBranchOf(std::string_view county) {
    for (const SagaTreasuryBranch& branch : CountyTreasuries()) {
        if (branch.county == county) return branch.code;
    }
    // The fallback is simply the first entry, so the list must not be empty and its order matters.
    return CountyTreasuries().front().code;
}

}  // namespace

std::string RomanianIban(std::string_view bank_code, std::string_view account) {
    return WithCheckDigits(std::string(bank_code) + std::string(account));
}

// Lengths are not checked: with the 13-character account parts above, a branch of three characters
// gives the 24 of a Romanian IBAN.
std::string TreasuryIban(std::string_view branch, std::string_view account_part) {
    return WithCheckDigits("TREZ" + std::string(branch) + std::string(account_part));
}

void AddD112Books(SagaFirm& firm) {
    SagaPayroll& payroll = firm.payroll;
    // Without sheets the company's accounts and fiscal code stay untouched too. Past this point
    // there is at least one month, which the payment order below relies on.
    if (payroll.sheets.empty()) return;
    const int id = firm.id;

    // The month's claims: the contributions and the income tax of its sheets.
    struct Month {
        Bani cas = 0, cass = 0, tax = 0, cam = 0;
    };
    // Ordered by year and month, so claims come out in date order and begin() is the earliest
    // month.
    std::map<std::pair<int, int>, Month> months;
    std::map<int, std::pair<int, int>> month_of_sheet;
    for (const SagaPayrollSheet& sheet : payroll.sheets) {
        month_of_sheet[sheet.id] = {sheet.year, sheet.month};
        months[{sheet.year, sheet.month}].cam += sheet.cam;
    }
    for (const SagaPayrollLine& line : payroll.lines) {
        // A line whose sheet is not in the payroll makes at() throw std::out_of_range.
        Month& month = months[month_of_sheet.at(line.sheet)];
        month.cas += line.pension;
        month.cass += line.health;
        month.tax += line.income_tax;
    }
    SagaD112Books& d112 = payroll.d112;
    for (const auto& [at, month] : months) {
        const auto [year, number] = at;
        d112.claims.push_back(Claim(year, number, 412, kContUnicBudget, "Contribuția de asigurări sociale", month.cas));
        d112.claims.push_back(
            Claim(year, number, 432, kContUnicBudget, "Contribuția de asigurări sociale de sănătate", month.cass));
        SagaD112Claim cam = Claim(year, number, 480, kCamBudget, "Contribuția asiguratorie pentru muncă", month.cam);
        // Now and then the work-insurance contribution is left un-ticked: it is then listed as left out.
        if (id % 5 == 3) cam.taken = 0;
        d112.claims.push_back(std::move(cam));
        d112.claims.push_back(
            Claim(year, number, 602, kContUnicBudget, "Impozit pe veniturile din salarii", month.tax));
    }

    // The firm's accounts and tax code, as its company record keeps them.
    const std::string account = "000" + std::to_string(1000000000000 + id * 7919);
    // Three zeros and 13 digits fill the 16 characters after the bank code; firm 1 gets
    // 0001000000007919.
    const std::string first = RomanianIban(kBanks[static_cast<std::size_t>(id) % kBanks.size()], account);
    firm.company.bank_account1 = first;
    if (id % 4 == 2) {
        // A second account, the first one again in the SAF-T settings: the
        // latest order of Saga's own tells which pays.
        firm.company.bank_account2 = RomanianIban(kBanks[static_cast<std::size_t>(id + 1) % kBanks.size()],
                                                  "000" + std::to_string(2000000000000 + id));
        d112.saft_ibans.push_back(first);
    }
    firm.company.fiscal_code = firm.cif;

    // The treasury of the declarations' settings, the one of the firm's own
    // county, and Saga's own first order.
    const std::string_view branch = TreasuryBranchOf(firm.company.county.value_or(""));
    const std::string cont_unic = TreasuryIban(branch, kContUnicAccount);
    d112.treasury_accounts.push_back(cont_unic);
    // Firms 3, 6, 9 and so on have a separate account for the work-insurance contribution; the
    // others list only the first one.
    if (id % 3 == 0) d112.treasury_accounts.push_back(TreasuryIban(branch, kCamAccount));
    // Firms 4, 11, 18 and so on have no order yet.
    if (id % 7 != 4) {
        const auto [year, number] = months.begin()->first;
        // Adding a month carries into the next year: claims of December 2024 are paid on 25
        // January 2025.
        const std::chrono::year_month next =
            std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(number)} + std::chrono::months{1};
        d112.payment_orders.push_back(SagaPaymentOrder{.pk = 1,
                                                       .number = 1,
                                                       .date = next / 25,
                                                       .amount = months.begin()->second.cas,
                                                       .payer_iban = first,
                                                       .beneficiary_iban = cont_unic});
    }
}

}  // namespace tallyvane::testing
