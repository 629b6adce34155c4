#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/repositories/operations/close_readiness.h"
#include "core/repositories/operations/finding.h"
#include "core/repositories/operations/severity.h"

namespace tallyvane::repositories {

//! Wording the closing checks share with the other registers: the verdict on
//! a firm's findings, its banners and labels, and Romanian counts.
struct ClosingCheck {
    //! Not ready with any critical finding, to check with any warning, else
    //! ready (no findings, or information only).
    static CloseReadiness Readiness(std::span<const Finding> findings) noexcept;
    //! "🔴 NU ÎNCHIDE — repară întâi", "🟡 VERIFICĂ înainte de închidere",
    //! "🟢 GATA de închidere".
    static std::string_view ReadinessBanner(CloseReadiness readiness) noexcept;
    //! The same texts without the coloured circle, for the PDF.
    static std::string_view ReadinessBannerPlain(CloseReadiness readiness) noexcept;
    //! "EROARE", "ATENȚIE" or "INFO".
    static std::string_view SeverityLabel(Severity severity) noexcept;

    //! Whether Romanian puts "de" between the count and its noun: when the
    //! count's last two digits are 00 or 20 to 99. A negative count's
    //! remainder keeps its sign, so only -100, -200 ... take it.
    static bool NeedsDe(std::int32_t count) noexcept;
    //! "o lună", "2 luni", "20 de luni", "101 luni".
    static std::string Months(std::int32_t count);
    //! "o zi", "7 zile", "31 de zile".
    static std::string Days(std::int32_t count);
    //! A count with its noun by the Romanian rule: "1 document", "21 de
    //! documente", "105 documente", "100 de documente"; the count is written
    //! as a plain integer, without group separators.
    static std::string Items(std::int32_t count, std::string_view singular, std::string_view plural);
};

}  // namespace tallyvane::repositories
