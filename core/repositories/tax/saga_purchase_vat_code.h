#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tallyvane::repositories {

//! The column code Saga's purchase journal files a purchase line under ("2-3",
//! "10", "11-12" ...), decided exactly as Saga decides it, so that the VAT
//! legend, the per-code totals and the per-invoice code slices match Saga's own
//! journal. Stateless; safe from any thread.
//!
//! The texts are the partner kind (`tip_tert`), the document type (`tip`) and
//! the line's account (`cont`) as Saga stores them; a database null is passed
//! as the empty text, which is what null becomes anyway. Each is trimmed before
//! any test; a letter test holds only for that one letter, case-sensitive.
class SagaPurchaseVatCode {
public:
    //! The code of one purchase line, or the empty text when no code applies
    //! (callers leave such lines out of code breakdowns). `tvai` 1 means VAT on
    //! receipt; `rate` is the line's VAT rate in whole percent.
    static std::string_view PutCodJc(std::int32_t tvai, std::int32_t rate, std::string_view partner_kind,
                                     std::string_view document_type, std::string_view account);

    //! 5, 8, 9, 11, 19, 20, 21 and 24: rates that have a taxable column.
    static bool IsTaxableRate(std::int32_t rate);
    //! The taxable rates of an intra-community acquisition: IsTaxableRate without 8.
    static bool IsIntraTaxableRate(std::int32_t rate);
    //! Stocks, fixed assets, purchases of stocks and advances for them: the
    //! account begins with "3", "21", "22", "23", "60", "4091" or "4093".
    static bool IsGoodsAccount(std::string_view account);
    //! IsGoodsAccount, or the account begins with "625" or "471".
    static bool IsGoodsAccountExtended(std::string_view account);

    //! The legend text of the three codes the purchase legend table lacks
    //! ("13", "14", "15-16"); none for any other code. Compared exactly, untrimmed.
    static std::optional<std::string_view> DescribeExtraCode(std::string_view code);
};

}  // namespace tallyvane::repositories
