#pragma once

#include <cstdint>
#include <string_view>

namespace tallyvane::repositories {

//! The column code Saga's sales journal files a sales line under ("2-3", "12",
//! "16", "17" ...), decided exactly as Saga decides it. The inputs are read as
//! for SagaPurchaseVatCode: null texts passed as empty, every text trimmed,
//! letters case-sensitive ("d" and "D", "n" and "N" are different document
//! types). Stateless; safe from any thread.
class SagaSalesVatCode {
public:
    //! The code of one sales line, or the empty text when no code applies.
    //! A rate below 0 counts as 0 outside VAT on receipt.
    static std::string_view PutCodJv(std::int32_t tvai, std::int32_t rate, std::string_view partner_kind,
                                     std::string_view document_type, std::string_view account);

    //! Goods and the revenue accounts of goods supplied within the EU: the
    //! account begins with "3", "701", "702", "703", "707", "7583" or "419".
    static bool IsIntraCommunityGoodsAccount(std::string_view account);
};

}  // namespace tallyvane::repositories
