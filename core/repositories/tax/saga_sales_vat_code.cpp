/*
 * Picks the sales journal column in a fixed order: VAT on receipt, then positive rates, then a
 * chain of tests for rate 0 and below where the first match wins. In that chain the account
 * matters only for partner kind "I". The returned views point at string literals and stay valid
 * for the whole run.
 */
#include "core/repositories/tax/saga_sales_vat_code.h"

#include <initializer_list>
#include <string>

#include "core/common/text.h"

namespace tallyvane::repositories {
namespace {

bool IsOneOf(const std::string& text, std::initializer_list<std::string_view> letters) {
    for (std::string_view letter : letters) {
        if (text == letter) return true;
    }
    return false;
}

std::string_view CashAccountingCode(std::int32_t rate, const std::string& type) {
    switch (rate) {
        // The document type counts only at rate 0; at 21 even type "Y" gets "29-30" here.
        case 0: return IsOneOf(type, {"S", "D", "d"}) ? "16" : "17";
        case 5: return "25-26";
        case 8:
        case 11: return "31-32";
        case 9: return "23-24";
        case 19:
        case 20:
        case 24: return "21-22";
        case 21: return "29-30";
        default: return "";
    }
}

std::string_view TaxableCode(std::int32_t rate) {
    switch (rate) {
        case 5: return "19-20";
        case 9: return "8-9";
        case 11: return "4-5";
        case 21: return "2-3";
        case 19:
        case 20:
        case 24: return "6-7";
        default: return "";
    }
}

}  // namespace

std::string_view SagaSalesVatCode::PutCodJv(std::int32_t tvai, std::int32_t rate, std::string_view partner_kind,
                                            std::string_view document_type, std::string_view account) {
    const std::string partner = common::Trim(partner_kind);
    const std::string type = common::Trim(document_type);
    const std::string cont = common::Trim(account);

    if (tvai == 1) return CashAccountingCode(rate, type);
    // A positive rate never reaches the tests below: rate 8 with type "n" gives the empty text,
    // not "18". Type "Y" takes "27-28" without a look at which positive rate it is.
    if (rate > 0) return type == "Y" ? "27-28" : TaxableCode(rate);

    if (type == "n") return "18";
    if (type == "N") return "12";
    if (IsOneOf(type, {"T", "S", "D", "d", "U", "H"})) return "16";
    // Has to come before the plain partner "I" test, which would give "12" for account "4461".
    if ((type == "E" || cont.starts_with("446")) && partner == "I") return "16";
    if (partner == "E") return "16";
    if (partner == "I") return IsIntraCommunityGoodsAccount(cont) ? "14" : "12";
    return "17";
}

bool SagaSalesVatCode::IsIntraCommunityGoodsAccount(std::string_view account) {
    // Prefixes again: "7015" matches through "701", while "758" is too short for "7583".
    for (std::string_view prefix : {"3", "701", "702", "703", "707", "7583", "419"}) {
        if (account.starts_with(prefix)) return true;
    }
    return false;
}

}  // namespace tallyvane::repositories
