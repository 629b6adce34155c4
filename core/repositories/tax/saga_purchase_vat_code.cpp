/*
 * Picks the purchase journal column by a fixed order of tests: VAT on receipt, then domestic lines
 * and imports, then partner kind "I". PutCodJc passes the rate to one of three tables or settles
 * the code itself from the partner, type and account. The returned views point at string literals,
 * so they stay valid for the whole run.
 */
#include "core/repositories/tax/saga_purchase_vat_code.h"

#include <string>

#include "core/common/text.h"

namespace tallyvane::repositories {
namespace {

// Domestic purchases and imports outside any special regime.
std::string_view DomesticCode(std::int32_t rate) {
    switch (rate) {
        case 5: return "19-20";
        case 8: return "31-32";
        case 9: return "8-9";
        case 11: return "4-5";
        case 21: return "2-3";
        case 19:
        case 20:
        case 24: return "6-7";
        default: return "";
    }
}

// Domestic reverse charge, where the buyer accounts for the VAT.
std::string_view ReverseChargeCode(std::int32_t rate) {
    switch (rate) {
        case 5: return "29-30";
        case 9: return "27-28";
        case 11: return "39-40";
        case 21: return "37-38";
        case 8:
        case 19:
        case 20:
        case 24: return "17-18";
        default: return "";
    }
}

// Under VAT on receipt the rate alone decides.
std::string_view CashAccountingCode(std::int32_t rate) {
    switch (rate) {
        case 0: return "10";
        case 5: return "25-26";
        case 8: return "31-32";
        case 9: return "23-24";
        case 11: return "35-36";
        case 19:
        case 20:
        case 24: return "21-22";
        case 21: return "33-34";
        default: return "";
    }
}

}  // namespace

std::string_view SagaPurchaseVatCode::PutCodJc(std::int32_t tvai, std::int32_t rate, std::string_view partner_kind,
                                               std::string_view document_type, std::string_view account) {
    // Rate 0 gives "10" and rate 7 the empty text here, whatever the partner, type or account.
    if (tvai == 1) return CashAccountingCode(rate);

    const std::string partner = common::Trim(partner_kind);
    const std::string type = common::Trim(document_type);
    const std::string cont = common::Trim(account);

    // Type "H" must be tested before partner "I": with both, rate 19 gives "6-7" instead of an
    // intra-community code.
    if (partner.empty() || partner == "E" || type == "H") {
        // A rate such as 7 or -5 lands in "10" just as 0 does. Past this line both tables have an
        // entry for the rate.
        if (!IsTaxableRate(rate)) return "10";
        if (type == "T" || type == "E") return partner == "E" ? "15-16" : ReverseChargeCode(rate);
        return DomesticCode(rate);
    }
    if (partner == "I") {
        // Type "D" skips the rate test, so this line has to precede the one for rate 0: at rate 0
        // with account "471", "D" gives "15-16" and an empty type "14". Rate 8 gets a code here
        // only through "D".
        if (IsIntraTaxableRate(rate) || type == "D") return IsGoodsAccount(cont) ? "11-12" : "15-16";
        if (rate == 0) return IsGoodsAccountExtended(cont) ? "14" : "13";
    }
    return "";
}

bool SagaPurchaseVatCode::IsTaxableRate(std::int32_t rate) { return rate == 8 || IsIntraTaxableRate(rate); }

bool SagaPurchaseVatCode::IsIntraTaxableRate(std::int32_t rate) {
    switch (rate) {
        case 5:
        case 9:
        case 11:
        case 19:
        case 20:
        case 21:
        case 24: return true;
        default: return false;
    }
}

bool SagaPurchaseVatCode::IsGoodsAccount(std::string_view account) {
    // Prefixes, not whole accounts: "2131" matches through "21", while "409" is too short for
    // "4091".
    for (std::string_view prefix : {"3", "21", "22", "23", "60", "4091", "4093"}) {
        if (account.starts_with(prefix)) return true;
    }
    return false;
}

bool SagaPurchaseVatCode::IsGoodsAccountExtended(std::string_view account) {
    return IsGoodsAccount(account) || account.starts_with("625") || account.starts_with("471");
}

std::optional<std::string_view> SagaPurchaseVatCode::DescribeExtraCode(std::string_view code) {
    if (code == "13") return "Achiziții intracomunitare de bunuri și servicii scutite";
    if (code == "14") return "Achiziții intracomunitare neimpozabile";
    if (code == "15-16") return "Cumpărări pentru care cumpărătorul este obligat la plata TVA art. 307";
    return std::nullopt;
}

}  // namespace tallyvane::repositories
