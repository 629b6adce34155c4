/*
 * Makes a firm's e-mail address by reducing a name to a domain word and putting a mailbox before
 * it, with a single draw choosing between a missing, borrowed, untidy or plain address.
 */
#include "testing/saga/saga_company_email.h"

#include "core/common/text.h"
#include "core/common/text_case.h"

namespace tallyvane::testing {

namespace {

//! "Popescu & Fiii SRL" -> "popescu-fiii": the name's words in lower-case
//! ASCII, without the legal form, joined by hyphens.
std::string DomainWord(std::string_view name) {
    const std::string plain = common::ToLowerInvariant(common::RemoveDiacritics(name));
    std::string word;
    std::string slug;
    const auto flush = [&] {
        // Legal forms are dropped only as whole words, wherever they stand in the name.
        if (!word.empty() && word != "srl" && word != "sa" && word != "pfa" && word != "ii") {
            slug += (slug.empty() ? "" : "-") + word;
        }
        word.clear();
    };
    for (const char c : plain) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            word += c;
        } else {
            flush();
        }
    }
    // The last word has no separator after it to flush it.
    flush();
    return slug.empty() ? "firma" : slug;
}

}  // namespace

std::optional<std::string> DrawCompanyEmail(FixtureRandom& random, const SagaFirm& firm, std::string_view accountant) {
    // Values 4 to 10 give the plain address; 1 and 2 return before a mailbox is drawn.
    const std::int64_t draw = random.Between(1, 10);
    if (draw == 1) return std::nullopt;
    if (draw == 2) return "contabilitate@" + DomainWord(accountant) + ".ro";
    constexpr std::string_view kMailboxes[] = {"office", "contact", "contabilitate", "financiar"};
    const std::string address =
        std::string(random.Pick<std::string_view>(kMailboxes)) + "@" + DomainWord(firm.name) + ".ro";
    if (draw == 3) return "  " + common::ToUpperInvariant(address) + " ";
    return address;
}

}  // namespace tallyvane::testing
