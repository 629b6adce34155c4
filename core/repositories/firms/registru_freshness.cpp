/*
 * Turns the counts and dates of one span into a kind of lag and the matching Romanian text. Kind()
 * and Warning() both test the unvalidated-only case first and is_stale second, so a span has a
 * kind exactly when it has a warning. PeriodNotYetWorked() splits the stale spans in both, which
 * keeps the text in step with the kind.
 */
#include "core/repositories/firms/registru_freshness.h"

#include "core/common/ro_culture.h"
#include "core/repositories/operations/closing_check.h"

namespace tallyvane::repositories {

using repositories::ClosingCheck;

bool RegistruFreshness::OnlyUnvalidatedDocs() const {
    return registru_rows == 0 && validated_source_doc_rows == 0 && unvalidated_source_doc_rows > 0;
}

// An empty register counts as not worked. For a span from 1 March, a last posting on 29 February
// gives true and one on 1 March gives false.
bool RegistruFreshness::PeriodNotYetWorked() const {
    return !last_posted_date || std::chrono::sys_days(*last_posted_date) < std::chrono::sys_days(period_start);
}

std::optional<StalenessKind> RegistruFreshness::Kind() const {
    if (OnlyUnvalidatedDocs()) return StalenessKind::UnvalidatedOnly;
    if (is_stale) return PeriodNotYetWorked() ? StalenessKind::NotYetWorked : StalenessKind::InteriorGap;
    return std::nullopt;
}

std::optional<std::string> RegistruFreshness::Warning() const {
    if (OnlyUnvalidatedDocs()) {
        return "Documentele din perioadă nu sunt validate (" +
               ClosingCheck::Items(unvalidated_source_doc_rows, "document sursă nevalidat",
                                   "documente sursă nevalidate") +
               ", 0 înregistrări în registru) — pentru documentele nevalidate Saga nu generează notă contabilă, "
               "așa că ele nu apar în balanță, în registrul-jurnal și în celelalte rapoarte care citesc registrul. "
               "Validați-le în Saga, pe ecranul documentului (Intrări / Ieșiri), dacă aparțin perioadei.";
    }
    if (!is_stale) return std::nullopt;
    const std::string counts =
        "(" + ClosingCheck::Items(validated_source_doc_rows, "document sursă validat", "documente sursă validate") +
        ", 0 înregistrări în registru)";
    // Stays empty when there are no unvalidated documents, so both stale messages can append it
    // unconditionally.
    std::string extra;
    if (unvalidated_source_doc_rows > 0) {
        extra = " În plus, " +
                ClosingCheck::Items(unvalidated_source_doc_rows, "document din perioadă nu este validat",
                                    "documente din perioadă nu sunt validate") +
                " — pentru acestea Saga nu generează notă contabilă, deci nu vor apărea nici după verificare.";
    }
    // The span has no rows, yet the register's latest date is not before its start, so postings
    // exist past the span: a gap, hence the advice to run the data check.
    if (!PeriodNotYetWorked()) {
        return "Registrul nu este actualizat pentru această perioadă " + counts +
               " — rulați verificarea datelor în Saga (Administrare → Întreținere BD → Verificare date)." + extra;
    }
    const std::string posted =
        last_posted_date ? "registrul este completat până la " + common::RoCulture::ShortDate(*last_posted_date) + ". "
                         : std::string("registrul este gol. ");
    return "Luna nu este încă lucrată în Saga " + counts + " — " + posted +
           "Datele vor apărea după ce operați/închideți luna în Saga." + extra;
}

}  // namespace tallyvane::repositories
