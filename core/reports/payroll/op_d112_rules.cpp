/*
 * Decides, from what Saga holds for a month, which D112 payment orders a firm gets, or why it gets
 * none. Plan runs a chain of steps that fill shared working values: the payer's account, the
 * sorted claims, a group for each treasury account, the treasury branches and the numbered orders.
 * A step returns nothing to let the chain go on, or an outcome that ends it at once. Later steps
 * rely on earlier ones, so their order matters. A decline means the firm is skipped, a failure
 * that the data cannot be paid as they stand.
 */
#include "core/reports/payroll/op_d112_rules.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>

#include "core/common/number_format.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/common/utf8.h"
#include "core/data/bic_catalog.h"
#include "core/models/firm_info.h"
#include "core/reports/payroll/iban.h"
#include "core/repositories/payroll/op_d112_source.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::D112Creanta;
using repositories::OpD112Order;
using repositories::OpD112Source;
using repositories::TreasuryAccount;

namespace {

// Ties the budget code found on a claim to the 13-character account part of the treasury IBAN.
// Neither can be worked out from the other: 20470300XX becomes 20A470300XXXX, with a letter
// inserted. The order of the rows also sets the order, and so the numbers, of the payment orders.
constexpr std::array<OpD112Rules::AccountRow, 3> kAccounts{{
    {"5503XXXXXX", "5503XXXXXXXXX", TreasuryAccount::ContUnic},
    {"20470300XX", "20A470300XXXX", TreasuryAccount::Cam},
    {"20A470600X", "20A470600XXXX", TreasuryAccount::CamConstructii},
}};

// These two texts end up in the plan's payer_source and tell how the payer's account was chosen.
constexpr std::string_view kLatestSagaOp = "latest Saga OP";
constexpr std::string_view kOnlyCandidate = "only candidate";

// Shared by two stops: no earlier order in Saga, and settings that name no usable treasury branch.
const std::string kNoPriorOpNote =
    "Saga nu are încă niciun OP pentru D112 la această firmă, deci trezoreria nu este aleasă. Generați primul OP "
    "din Saga (Declarația 112 → OP-FV); lunile următoare se pot genera aici.";

// Compared by hand because std::isdigit is undefined for negative char values, which the bytes of
// UTF-8 letters can be.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True for an empty text, so callers must check the length themselves, as both do here.
bool AllDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), IsDigit); }

//! The amount in ro-RO with exactly `decimals` places and no grouping ("0.00", "0").
std::string RoFixed(const Decimal& amount, int decimals) {
    // For example, 4693.5 with two decimals gives "4693,50".
    std::string text = common::FormatFixed(amount, decimals);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// The match is exact. A null result means that the program does not know where to pay the claim,
// and CheckBudgetCodes turns that into a failure.
const OpD112Rules::AccountRow* RowOfBudgetCode(std::string_view code) {
    for (const auto& row : kAccounts) {
        if (row.budget_code == code) return &row;
    }
    return nullptr;
}

// Expects a part cut from a normalised IBAN, since the table is in capitals and the comparison is
// exact.
const OpD112Rules::AccountRow* RowOfAccountPart(std::string_view part) {
    for (const auto& row : kAccounts) {
        if (row.account_part == part) return &row;
    }
    return nullptr;
}

//! The claims paid into one account and their sum.
struct OrderGroup {
    // The key by which NumberOrders finds the treasury branch and the account part.
    TreasuryAccount account;
    std::vector<D112Creanta> creante;
    Decimal sum;
};

}  // namespace

// The span views a table that lives as long as the program, so it may be kept.
std::span<const OpD112Rules::AccountRow> OpD112Rules::Accounts() { return kAccounts; }

// Throws for an account without a row in the table, so a new TreasuryAccount value needs a row
// there before any order can use it.
std::string_view OpD112Rules::Account13(TreasuryAccount account) {
    for (const auto& row : kAccounts) {
        if (row.account == account) return row.account_part;
    }
    throw std::out_of_range("account: not a treasury account of the D112 orders.");
}

// Drops white space anywhere in the text and turns the rest into capitals, so "ro16 btrl" becomes
// "RO16BTRL". A missing value gives an empty text.
std::string OpD112Rules::NormalizeIban(const std::optional<std::string>& text) {
    if (!text) return {};
    std::string kept;
    for (std::size_t at = 0; at < text->size();) {
        // Steps by whole UTF-8 characters, so that white space is judged by its code point and no
        // character is cut in half.
        const common::Utf8Char c = common::DecodeUtf8At(*text, at);
        if (!common::IsWhiteSpace(c.code_point)) kept.append(*text, at, c.length);
        at += c.length;
    }
    return common::ToUpperInvariant(kept);
}

// Uses the IBAN clean-up first, so "ro 10000001" also loses its prefix and gives "10000001". A
// value of just "RO" becomes empty, which DescribePayer reports as a missing tax id.
std::string OpD112Rules::NormalizeCif(const std::optional<std::string>& text) {
    std::string cif = NormalizeIban(text);
    if (cif.starts_with("RO")) cif.erase(0, 2);
    return cif;
}

// Accepts 2 to 10 digits for a CUI or exactly 13 for a CNP. Lengths of 11 and 12 fall between the
// two and are refused, as is an empty text.
bool OpD112Rules::IsPayableTaxId(std::string_view cif) {
    return AllDigits(cif) && ((cif.size() >= 2 && cif.size() <= 10) || cif.size() == 13);
}

// Keeps the order of first appearance. Duplicates are dropped after normalising, so one account
// stored with and without spaces counts once; ChoosePayerAccount depends on this when it asks
// whether there is just one candidate.
std::vector<std::string> OpD112Rules::PayerCandidates(const OpD112Source& source) {
    std::vector<std::string> candidates;
    for (const auto& stored : source.payer_candidates) {
        std::string normalised = NormalizeIban(stored);
        if (normalised.empty()) continue;
        if (std::find(candidates.begin(), candidates.end(), normalised) != candidates.end()) continue;
        candidates.push_back(std::move(normalised));
    }
    return candidates;
}

std::string OpD112Rules::UpToTwoPlaces(const Decimal& amount, char separator) {
    return common::FormatUpToTwoPlaces(amount, separator);
}

std::string OpD112Rules::DescribeExcluded(std::span<const D112Creanta> claims) {
    std::string text;
    for (const D112Creanta& claim : claims) {
        // The separator goes before each claim but the first, so no trailing comma has to be
        // removed.
        if (!text.empty()) text += ", ";
        text += std::to_string(claim.cod) + " " + claim.denumire + " (" + UpToTwoPlaces(claim.Net(), ',') + " lei)";
    }
    return text;
}

// Splits a treasury IBAN into branch and account part: RO10TREZ7005503XXXXXXXXX gives 700 and
// 5503XXXXXXXXX. The check digits are not looked at here; AddBranch compares them.
bool OpD112Rules::TryParseTreasuryIban(std::string_view iban, std::string& branch_code, std::string& account_part) {
    // Cleared first, so both are empty whenever the result is false. The IBAN must therefore not
    // be a view into either of them.
    branch_code.clear();
    account_part.clear();
    // The length is tested first, which keeps the substr calls below within the text.
    if (iban.size() != 24 || !iban.starts_with("RO") || iban.substr(4, 4) != "TREZ") return false;
    if (!AllDigits(iban.substr(8, 3))) return false;
    branch_code = iban.substr(8, 3);
    account_part = iban.substr(11);
    return true;
}

namespace {

using AccountRow = OpD112Rules::AccountRow;
//! The treasury branch of each account that Saga's declaration settings name.
using Branches = std::map<TreasuryAccount, std::string>;

//! What ends the plan early, a decline or a failure; none to go on.
using Stop = std::optional<OpD112Outcome>;

//! The payer account Saga's data settle on, and what it was chosen from.
struct PayerChoice {
    std::vector<std::string> candidates;
    std::string latest;  //!< the account of Saga's last D112 order, normalised
    // Filled when ChoosePayerAccount lets the plan go on. Plan compares it with `latest` to tell
    // how it was chosen.
    std::string account;
};

//! The claims with an amount, ticked "Preluat" in Saga or not.
struct Claims {
    std::vector<D112Creanta> ticked;
    std::vector<D112Creanta> excluded;
};

//! What makes the firm's orders none of this program's to make.
Stop CheckFirm(const OpD112Source& source) {
    // Secondary offices pay their tax with orders of their own tax id.
    if (source.HasSecondaryOffices()) {
        return OpD112Outcome::Declined(
            SkipReason::SecondaryOffices, "the firm has sedii secundare with their own CIF",
            "Firma are sedii secundare cu CIF propriu (Fișiere → Filiale sau „Cod fiscal filială” la salariați). "
            "Impozitul lor se plătește cu un OP separat, cu CIF-ul sediului secundar, pe care programul nu îl "
            "generează încă — de aceea nu se generează niciun OP pentru această firmă.");
    }
    // Without an order of Saga's own the treasury is not chosen.
    if (!source.has_prior_d112_op) {
        return OpD112Outcome::Declined(SkipReason::NoPriorSagaOp, "Saga holds no D112 OP for the firm", kNoPriorOpNote);
    }
    return std::nullopt;
}

//! The account of Saga's last D112 order when the firm still has it, else the only one it has.
Stop ChoosePayerAccount(const OpD112Source& source, PayerChoice& payer) {
    payer.candidates = OpD112Rules::PayerCandidates(source);
    payer.latest = OpD112Rules::NormalizeIban(source.latest_d112_payer_iban);
    const std::vector<std::string>& candidates = payer.candidates;
    // With two accounts and a last order paid from a third, neither is guessed and the firm is
    // declined.
    if (!payer.latest.empty() && std::find(candidates.begin(), candidates.end(), payer.latest) != candidates.end()) {
        payer.account = payer.latest;
    } else if (candidates.size() == 1) {
        // A sole account wins even when Saga's last order used another one that the firm no longer
        // has.
        payer.account = candidates.front();
    } else if (!candidates.empty()) {
        return OpD112Outcome::Declined(
            SkipReason::NoPayerAccount,
            std::to_string(candidates.size()) + " payer accounts are configured and the last D112 OP used none of them",
            "Firma are mai multe conturi bancare configurate, iar ultimul OP pentru D112 din Saga nu a folosit "
            "niciunul dintre ele. Alegeți contul plătitorului într-un OP din Saga.");
    } else {
        return OpD112Outcome::Declined(
            SkipReason::NoPayerAccount, "no payer account is configured (SOCIET.C1/C2, SAFT_CONFIGURARE.IBAN)",
            "Firma nu are niciun cont bancar în Configurare societăți (Cont 1, Cont 2) sau în configurarea SAF-T, "
            "deci contul plătitorului nu poate fi ales. Alegeți-l într-un OP din Saga.");
    }
    return std::nullopt;
}

//! A ticked claim of a budget code the table does not know would stay unpaid, so nothing is made.
Stop CheckBudgetCodes(std::span<const D112Creanta> ticked) {
    // Collects all unknown codes before failing, so the message names them together. Claims that
    // are not ticked are not checked, as they are not paid here.
    std::string unknown;
    for (const D112Creanta& claim : ticked) {
        if (RowOfBudgetCode(claim.cod_bug) != nullptr) continue;
        if (!unknown.empty()) unknown += ", ";
        unknown += std::to_string(claim.cod) + " «" + claim.cod_bug + "» " +
                   OpD112Rules::UpToTwoPlaces(claim.Net(), ',') + " lei";
    }
    if (unknown.empty()) return std::nullopt;
    return OpD112Outcome::Failed("Declarația 112 are creanțe cu un cod bugetar pe care programul nu îl recunoaște (" +
                                 unknown + "). Nu se generează niciun OP, ca să nu rămână o obligație neplătită.");
}

//! The computed declaration's claims with an amount, ticked or not.
Stop SortClaims(const OpD112Source& source, Claims& claims) {
    // No rows means that the declaration was not computed. Rows that are all zero pass this step
    // and are declined by CheckSomethingToPay with a different note.
    if (source.creante.empty()) {
        return OpD112Outcome::Declined(SkipReason::NothingToPay, "DU_A holds no row for the month (D112 not computed)",
                                       "Declarația 112 nu este calculată în Saga pentru această lună.");
    }
    for (const D112Creanta& claim : source.creante) {
        // A zero claim is dropped whether ticked or not, so it is not listed as left out either. A
        // negative net stays and lowers the sum of its account.
        if (claim.Net().IsZero()) continue;
        (claim.preluat ? claims.ticked : claims.excluded).push_back(claim);
    }
    // Must come before the grouping, because GroupByAccount passes over a claim that matches no
    // row without saying so.
    return CheckBudgetCodes(claims.ticked);
}

//! An account is paid in whole lei, and never a negative sum.
Stop CheckPayable(const OrderGroup& group, const AccountRow& row) {
    // The test is on the sum of the account, not on single claims: 100.50 and 99.50 make 200 and
    // pass, while 250.75 fails.
    if (group.sum != group.sum.Truncate()) {
        return OpD112Outcome::Failed("Suma de plată pentru contul " + std::string(row.account_part) + " este " +
                                     RoFixed(group.sum, 2) + " lei, cu bani. " +
                                     "Obligațiile din D112 se declară și se plătesc în lei întregi.");
    }
    // The sum is known to be whole by now, so writing it without decimals loses nothing.
    if (group.sum.IsNegative()) {
        return OpD112Outcome::Failed("Suma de plată pentru contul " + std::string(row.account_part) +
                                     " este negativă (" + RoFixed(group.sum, 0) + " lei).");
    }
    return std::nullopt;
}

//! The ticked claims of each account that receives money, in table order.
Stop GroupByAccount(std::span<const D112Creanta> ticked, std::vector<OrderGroup>& groups) {
    // The table is the outer loop, so the groups come out in table order whatever the order of the
    // claims.
    for (const AccountRow& row : kAccounts) {
        OrderGroup group{row.account, {}, Decimal()};
        for (const D112Creanta& claim : ticked) {
            if (claim.cod_bug != row.budget_code) continue;
            group.creante.push_back(claim);
            group.sum += claim.Net();
        }
        // A zero sum passes this check and is then dropped, so no order is made for 0 lei.
        if (Stop stop = CheckPayable(group, row)) return stop;
        if (!group.sum.IsZero()) groups.push_back(std::move(group));
    }
    return std::nullopt;
}

//! Why no account receives money: nothing ticked, or every claim nets to zero.
Stop CheckSomethingToPay(std::span<const OrderGroup> groups, std::span<const D112Creanta> excluded) {
    // Zero sums were never added as groups, so an empty list means that no account receives money.
    if (!groups.empty()) return std::nullopt;
    if (!excluded.empty()) {
        return OpD112Outcome::Declined(
            SkipReason::NothingToPay, "every non-zero creanță is un-ticked (Preluat)",
            "Nicio creanță din D112 nu este bifată „Preluat” în Saga, deci nu există sume de plătit prin OP. "
            "Creanțele nebifate: " +
                OpD112Rules::DescribeExcluded(excluded) + ".");
    }
    return OpD112Outcome::Declined(SkipReason::NothingToPay, "every creanță nets to zero",
                                   "Toate obligațiile din D112 pentru această lună sunt zero.");
}

//! One treasury IBAN of the declaration's settings: its branch, when it is one of the table's accounts.
Stop AddBranch(const std::string& stored, Branches& branches) {
    const std::string normalised = OpD112Rules::NormalizeIban(stored);
    std::string branch;
    std::string part;
    // An IBAN that is not a treasury one, or whose account is not in the table, is passed over and
    // does not stop the plan.
    if (!OpD112Rules::TryParseTreasuryIban(normalised, branch, part)) return std::nullopt;
    const AccountRow* row = RowOfAccountPart(part);
    if (row == nullptr) return std::nullopt;
    // Branch and part come from the stored IBAN itself, so composing it again in effect tests its
    // check digits.
    const std::string computed = Iban::ComposeTreasury(branch, part);
    if (computed != normalised) {
        return OpD112Outcome::Failed("Contul de trezorerie " + normalised +
                                     " din Saga (D100CONT) nu corespunde contului calculat " + computed +
                                     ". Verificați trezoreria în Saga.");
    }
    // try_emplace keeps the branch already held. The same branch twice does no harm, but 700 and
    // then 701 for one account is a conflict that the program does not settle. The branch is
    // passed as a copy because the message still needs it.
    const auto [held, added] = branches.try_emplace(row->account, branch);
    if (!added && held->second != branch) {
        return OpD112Outcome::Failed("Saga are două trezorerii diferite pentru contul " + std::string(part) +
                                     " (D100CONT): " + held->second + " și " + branch + ".");
    }
    return std::nullopt;
}

//! The treasury branch of each account, from the declaration's settings.
Stop FindBranches(const OpD112Source& source, Branches& branches) {
    for (const std::string& stored : source.d100_cont_ibans) {
        if (Stop stop = AddBranch(stored, branches)) return stop;
    }
    return std::nullopt;
}

//! The orders, numbered in table order from `first`, each paid at its account's branch (else the cont unic's).
Stop NumberOrders(std::vector<OrderGroup>& groups, const Branches& branches, const data::BicCatalog& catalog,
                  std::int32_t first, std::vector<OpD112Order>& orders) {
    std::int32_t number = first;
    for (OrderGroup& group : groups) {
        // If the settings name only the cont unic's branch, 700, the account 20A470300XXXX is paid
        // there too, as RO32TREZ70020A470300XXXX.
        auto branch = branches.find(group.account);
        if (branch == branches.end()) branch = branches.find(TreasuryAccount::ContUnic);
        if (branch == branches.end()) {
            return OpD112Outcome::Declined(SkipReason::NoPriorSagaOp,
                                           "D100CONT has no treasury IBAN for " +
                                               std::string(OpD112Rules::Account13(group.account)) +
                                               " nor for the cont unic",
                                           kNoPriorOpNote);
        }
        const std::optional<std::string> branch_name = catalog.TreasuryBranchName(branch->second);
        if (!branch_name) {
            return OpD112Outcome::Failed("Trezoreria cu codul " + branch->second +
                                         " nu se găsește în tabela Saga FreeTab\\bic.dbf.");
        }
        // The number advances only when an order is made, so there are no gaps. The claims are
        // moved out, which leaves the groups spent. If a later group stops the plan, the orders
        // added so far are dropped with it.
        orders.push_back(OpD112Order{
            .number = number++,
            .account = group.account,
            .amount = group.sum,
            .beneficiary_iban = Iban::ComposeTreasury(branch->second, OpD112Rules::Account13(group.account)),
            .branch_code = branch->second,
            .branch_name = *branch_name,
            .creante = std::move(group.creante)});
    }
    return std::nullopt;
}

//! The payer's bank, or its treasury branch when the payer account is a treasury one.
Stop FindPayerBank(const data::BicCatalog& catalog, repositories::OpPayer& payer) {
    // The cuts at positions 4 and 8 need a full IBAN, so the account must have passed
    // Iban::IsValid, which DescribePayer calls beforehand.
    const std::string& account = payer.iban;
    if (account.substr(4, 4) == "TREZ") {
        const std::string branch = account.substr(8, 3);
        const std::optional<std::string> name = catalog.TreasuryBranchName(branch);
        if (!name) {
            return OpD112Outcome::Failed("Trezoreria plătitorului (" + branch + ") nu se găsește în FreeTab\\bic.dbf.");
        }
        // One BIC stands for all treasury branches; the branch shows only in the name.
        payer.bic = "TREZROBU";
        payer.bank_name = *name;
        return std::nullopt;
    }
    // The bank code is the four characters after the check digits: RO16BTRLRONCRT0123456701 gives
    // BTRL.
    const std::string bank_code = account.substr(4, 4);
    const data::BankEntry bank = catalog.Bank(bank_code);
    if (!bank.found) {
        return OpD112Outcome::Failed("Banca plătitorului (codul " + bank_code + " din " + account +
                                     ") nu se găsește în FreeTab\\bic.dbf.");
    }
    payer.bic = bank.bic;
    payer.bank_name = bank.name;
    return std::nullopt;
}

//! The payer printed on every order: the firm, its tax id, its account and that account's bank.
Stop DescribePayer(const models::FirmInfo& firm, const OpD112Source& source, const data::BicCatalog& catalog,
                   const std::string& account, repositories::OpPayer& payer) {
    if (!Iban::IsValid(account)) {
        return OpD112Outcome::Failed("Contul plătitorului " + account + " nu este un IBAN valid.");
    }
    const std::string cif = OpD112Rules::NormalizeCif(source.payer_cif);
    // Tested on its own because IsPayableTaxId also refuses an empty text, and the user would then
    // read about a malformed tax id instead of a missing one.
    if (cif.empty()) return OpD112Outcome::Failed("Firma nu are cod fiscal în Saga.");
    // The tax id goes into the order's symbol without quotes: only digits may.
    if (!OpD112Rules::IsPayableTaxId(cif)) {
        return OpD112Outcome::Failed(
            "Codul fiscal al firmei din Saga nu este nici un CUI (2–10 cifre), nici un CNP (13 cifre), deci nu "
            "poate fi trecut pe OP. Corectați codul fiscal în Saga (Configurare societăți).");
    }
    // The BIC and the bank's name stay empty until FindPayerBank fills them from the account set
    // here.
    payer = repositories::OpPayer{.name = firm.name, .cif = cif, .address = source.payer_address, .iban = account};
    return FindPayerBank(catalog, payer);
}

}  // namespace

OpD112Outcome OpD112Rules::Plan(const models::FirmInfo& firm, const OpD112Source& source,
                                const data::BicCatalog& catalog, std::optional<std::int32_t> first_number) {
    // Without a given number the orders start at 1. A number below 1 is treated as the caller's
    // mistake and throws, unlike problems in Saga's data, which come back as an outcome.
    const std::int32_t first = first_number.value_or(1);
    if (first < 1) throw std::out_of_range("firstNumber: An OP number starts at 1.");

    PayerChoice choice;
    Claims claims;
    std::vector<OrderGroup> groups;
    Branches branches;
    repositories::OpD112Plan plan;
    // The first stop wins, so the order also decides which reason the user sees when several
    // apply: a firm with secondary offices is told about those, even if it has no bank account.
    if (Stop stop = CheckFirm(source)) return *stop;
    if (Stop stop = ChoosePayerAccount(source, choice)) return *stop;
    if (Stop stop = SortClaims(source, claims)) return *stop;
    if (Stop stop = GroupByAccount(claims.ticked, groups)) return *stop;
    if (Stop stop = CheckSomethingToPay(groups, claims.excluded)) return *stop;
    if (Stop stop = FindBranches(source, branches)) return *stop;
    if (Stop stop = NumberOrders(groups, branches, catalog, first, plan.orders)) return *stop;
    if (Stop stop = DescribePayer(firm, source, catalog, choice.account, plan.payer)) return *stop;

    // Moved only now, because CheckSomethingToPay still reads the claims left out.
    plan.excluded = std::move(claims.excluded);
    // A sole account that is also the one Saga last used counts as the latest order's, not as the
    // only candidate.
    plan.payer_source = std::string(choice.account == choice.latest ? kLatestSagaOp : kOnlyCandidate);
    // Counted after normalising and dropping duplicates, so it may be lower than the number of
    // accounts stored.
    plan.candidate_count = static_cast<std::int32_t>(choice.candidates.size());
    return OpD112Outcome{.plan = std::move(plan)};
}

}  // namespace tallyvane::reports
