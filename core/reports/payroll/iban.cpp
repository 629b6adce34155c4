/*
 * Checks IBANs and builds treasury ones on one remainder function, Mod97, which both callers feed
 * with the country code and check digits moved to the end.
 */
#include "core/reports/payroll/iban.h"

#include <stdexcept>

namespace tallyvane::reports {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int Iban::Mod97(std::string_view text) {
    int remainder = 0;
    for (const char c : text) {
        if (IsAsciiDigit(c)) {
            remainder = (10 * remainder + (c - '0')) % 97;
        } else if (IsAsciiLetter(c)) {
            const int value = (c >= 'a' ? c - 'a' : c - 'A') + 10;
            // A letter adds two decimal digits, hence the factor 100; reducing at each step keeps
            // the value below 9700 for any length.
            remainder = (100 * remainder + value) % 97;
        } else {
            throw std::invalid_argument("An IBAN holds only letters and digits.");
        }
    }
    return remainder;
}

bool Iban::IsValid(std::string_view text) {
    if (text.size() < 15 || text.size() > 34) return false;
    for (const char c : text) {
        // Tested first so that Mod97 cannot throw on a bad character.
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c)) return false;
    }
    if (!IsAsciiLetter(text[0]) || !IsAsciiLetter(text[1])) return false;
    if (text.starts_with("RO") && text.size() != 24) return false;
    std::string rearranged(text.substr(4));
    rearranged.append(text.substr(0, 4));
    return Mod97(rearranged) == 1;
}

std::string Iban::ComposeTreasury(std::string_view branch_code, std::string_view account_part) {
    const std::string body = "TREZ" + std::string(branch_code) + std::string(account_part);
    // The check digits count as 00 here. The remainder is 0 to 96, so check is 2 to 98 and fits
    // two digits.
    const int check = 98 - Mod97(body + "RO00");
    std::string iban = "RO";
    iban.push_back(static_cast<char>('0' + check / 10));
    iban.push_back(static_cast<char>('0' + check % 10));
    return iban + body;
}

}  // namespace tallyvane::reports
