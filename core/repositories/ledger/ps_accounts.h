#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/repositories/ledger/partner_side.h"

namespace tallyvane::repositories {

//! The partner account roots a single-entry firm configured in Saga (the
//! first C_CONF row), and the rules built on them that decide which
//! documents, ledger articles and settlement postings reach a partner.
//! Accounts lose their trailing blanks when read; a null column is absent.
struct PsAccounts {
    std::optional<std::string> cli;       //!< clients
    std::optional<std::string> cli_deb;   //!< other debtors
    std::optional<std::string> fur;       //!< suppliers
    std::optional<std::string> fur_imob;  //!< suppliers of fixed assets
    std::optional<std::string> fur_cred;  //!< other creditors

    //! The client account of sales and export documents; the credited account of client settlements.
    std::vector<std::string> ClientDocumentAccounts() const;
    //! The debited account of client ledger articles.
    std::vector<std::string> ClientArticleAccounts() const;
    //! The supplier account of purchase documents; the debited account of supplier settlements.
    std::vector<std::string> SupplierDocumentAccounts() const;
    //! The supplier account of associated purchase documents.
    std::vector<std::string> SupplierAssociatedAccounts() const;
    //! The credited account of supplier ledger articles.
    std::vector<std::string> SupplierArticleAccounts() const;

    //! "CLI" (clients) or "FUR" (suppliers) when the side's main account is
    //! absent or empty; Saga then reads only its fixed accounts.
    std::optional<std::string> BlankMainAccount(PartnerSide side) const;

    //! A client posting against a supplier account (401…) on the other
    //! debtors' account or 4511, and not on a client account proper: a
    //! compensation, not a settlement.
    bool IsClientCompensation(std::string_view account, std::string_view counterpart) const;
    //! A supplier posting against a client account (411…) on the other
    //! creditors' account, and not on a supplier account proper: an offset,
    //! not a settlement. Never holds without an other-creditors account.
    bool IsSupplierCreditorOffset(std::string_view account, std::string_view counterpart) const;

    //! The present members in order: absent and empty ones dropped, repeats
    //! (compared ordinally) dropped; nothing trimmed.
    static std::vector<std::string> Present(std::initializer_list<std::optional<std::string>> accounts);
    //! The text starts with one of the prefixes (ordinal, letter case
    //! significant); an empty list matches nothing.
    static bool StartsWithAny(std::string_view text, std::span<const std::string> prefixes);

    bool operator==(const PsAccounts&) const = default;
};

}  // namespace tallyvane::repositories
