/*
 * Builds the Romanian refusal text once, at construction, and keeps the three facts behind it next
 * to that text, so a handler can read them without taking the message apart.
 */
#include "core/sagaweb/snapshot_too_old_exception.h"

#include "core/common/ro_culture.h"
#include "core/common/text.h"

namespace tallyvane::sagaweb {

using common::RoCulture;

// The base class is initialised before the members, so BuildMessage reads firm_name before it is
// moved from. The message trims the name; FirmName returns it untrimmed.
SnapshotTooOldException::SnapshotTooOldException(std::string firm_name, std::chrono::local_seconds taken_at,
                                                 std::chrono::year_month_day period_end)
    : std::runtime_error(BuildMessage(firm_name, taken_at, period_end)),
      firm_name_(std::move(firm_name)),
      taken_at_(taken_at),
      period_end_(period_end) {}

std::string SnapshotTooOldException::BuildMessage(std::string_view firm_name, std::chrono::local_seconds taken_at,
                                                  std::chrono::year_month_day period_end) {
    const std::string end = RoCulture::ShortDate(period_end);
    return "Copia de siguranță Saga Web a firmei „" + common::Trim(firm_name) + "” este din " +
           RoCulture::ShortDateTime(taken_at) + ", deci dinaintea sfârșitului perioadei (" + end +
           "): raportul ar fi incomplet și nu a fost generat. Descărcați din Saga Web o copie făcută după " + end +
           " și importați-o.";
}

}  // namespace tallyvane::sagaweb
