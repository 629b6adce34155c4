// The heads of the synthesis's sheets and the sentences on a period that is
// not closed yet or read from an early Saga Web backup.

#include <algorithm>

#include <fmt/format.h>

#include "core/common/ro_culture.h"
#include "core/common/utf8.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_model.h"
#include "core/sagaweb/snapshot_freshness.h"

namespace tallyvane::reports {

using namespace std::chrono;
using common::RoCulture;

namespace {

// Genitive form, because both sentences in OpenPeriodLine put it straight after "cifrele".
std::string_view FiguresWord(const SintezaModel& model) { return model.covers_multiple_months ? "perioadei" : "lunii"; }

// Moves on by the decoded length of each character, so a two-byte "ș" counts once. The loop ends
// only if each step is at least one byte long.
std::size_t CodePoints(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += common::DecodeUtf8At(text, at).length) ++count;
    return count;
}

}  // namespace

// At most one note appears: the caution about an early backup is asked for only when the period
// itself gives no note. With neither, the result is empty rather than an empty div.
std::string SintezaHtml::PeriodNote(const SintezaModel& model) {
    std::string note = OpenPeriodNote(model);
    if (note.empty()) note = SnapshotCaution(model);
    if (note.empty()) return {};
    return "<div class=\"period-note\">" + note + "</div>";
}

// Returns bare text that PeriodNote wraps. The date case comes first, as in OpenPeriodLine, so
// head and summary tell the same story; last_posting is dereferenced on the strength of
// DateShort().
std::string SintezaHtml::OpenPeriodNote(const SintezaModel& model) {
    if (model.DateShort()) return "înregistrări până la " + RoCulture::ShortDate(*model.last_posting);
    if (!model.open) return {};
    return model.covers_multiple_months ? NotClosedSubject(*model.open, false) : "luna nu pare încă închisă";
}

std::string SintezaHtml::SnapshotCaution(const SintezaModel& model) {
    if (!model.snapshot_taken_at) return {};
    // For a period ending 31.03.2025 the deadline is 25.04.2025 at 00:00. A copy from 24.04 at
    // 23:59 gets the caution, one taken exactly at the deadline does not.
    const local_seconds deadline = sagaweb::SnapshotFreshness::PostingDeadline(model.to);
    if (*model.snapshot_taken_at >= deadline) return {};
    return "copie anterioară termenului din " + RoCulture::ShortDate(year_month_day{floor<days>(deadline)});
}

// Noun, verb and adjective must agree in number, so all three hang on the count of open months.
// Without capitalised, the leading "Luna" or "Lunile" is left out and the text starts with the
// month name.
std::string SintezaHtml::NotClosedSubject(const SintezaOpenPeriod::Result& open, bool capitalised) {
    std::vector<year_month_day> months;
    for (const auto& month : open.months) months.push_back(month.month);
    const bool one = open.months.size() == 1;
    std::string out;
    if (capitalised) out = one ? "Luna " : "Lunile ";
    out += MonthsProse(months);
    out += one ? " nu pare încă închisă" : " nu par încă închise";
    return out;
}

// The result is not escaped; OpenPeriodLine does that before it goes into the markup.
std::string SintezaHtml::PeriodSubject(const SintezaModel& model) {
    if (!model.covers_multiple_months) return "Luna " + model.anchor_label;
    return RoCulture::Capitalize(model.anchor_label);
}

// Labels carry no leading "de": the sentence supplies the first one and FamilyList the later ones.
std::string_view SintezaHtml::FamilyLabel(RecurringFamily family) {
    switch (family) {
        case RecurringFamily::Sales: return "vânzări (70x)";
        case RecurringFamily::Salaries: return "salarii (641)";
        case RecurringFamily::Depreciation: return "amortizare (6811)";
        case RecurringFamily::VatClose: return "închidere a TVA (4426/4427)";
        case RecurringFamily::Bank: return "bancă (512)";
        case RecurringFamily::Purchases: return "facturi de la furnizori (401)";
    }
    return {};
}

std::string SintezaHtml::FamilyList(std::span<const RecurringFamily> families) {
    // OpenLineNames repeats this limit of three to know which families the reader has seen, so the
    // two must change together.
    const std::size_t named = std::min<std::size_t>(families.size(), 3);
    std::string out;
    for (std::size_t i = 0; i < named; ++i) {
        // " și " joins the last name only when the whole list fits. With four families the
        // separators stay commas, because " și altele" closes the list.
        if (i > 0) out += families.size() <= 3 && i + 1 == named ? " și " : ", ";
        if (i > 0) out += "de ";
        out += FamilyLabel(families[i]);
    }
    if (families.size() > 3) out += " și altele";
    return out;
}

std::string SintezaHtml::OpenPeriodLine(const SintezaModel& model) {
    std::string text;
    if (model.DateShort()) {
        text = fmt::format(
            "{} are înregistrări doar până la {}, așa că cifrele {} sunt parțiale și nu sunt comparate cu {}.",
            Escape(PeriodSubject(model)), RoCulture::ShortDate(*model.last_posting), FiguresWord(model),
            Escape(model.prior_period_label));
    } else if (model.open) {
        const std::vector<RecurringFamily> families = model.open->Families();
        text = fmt::format(
            "{} în contabilitate: lipsesc sau sunt mult sub nivelul obișnuit înregistrările de {}, prezente în "
            "fiecare dintre lunile anterioare. Cifrele {} nu sunt comparate cu {}.",
            NotClosedSubject(*model.open, true), FamilyList(families), FiguresWord(model),
            Escape(model.prior_period_label));
    } else {
        return {};
    }
    return "<div class=\"ln\">" + text + "</div>";
}

// Measured on the raw name: after escaping, one "Î" would be the six characters of "&#206;". Forty
// characters still give the normal class, forty-one the long one.
std::string_view SintezaHtml::ClientClass(std::string_view client_name) {
    return CodePoints(client_name) > 40 ? "client long" : "client";
}

// Both notes may be empty and then leave no trace in the markup. The client's identity line is not
// part of this head.
std::string SintezaHtml::ContinuationHead(const SintezaModel& model) {
    return fmt::format(
        "<div class=\"head cont\">\r\n"
        "  <div class=\"brand\">{}</div>\r\n"
        "  <div class=\"title\"><div class=\"period\">{}</div>{}</div>\r\n"
        "  <div class=\"doc\"><div class=\"{}\">{}</div>{}</div>\r\n"
        "</div>",
        Escape(model.cabinet_name), Escape(model.anchor_label), PeriodNote(model), ClientClass(model.client_name),
        Escape(model.client_name), SnapshotNote(model));
}

std::string SintezaHtml::ClientIdLine(const SintezaModel& model) {
    if (model.client_id.empty()) return {};
    // Escaping has to come before the spaces are replaced, or the ampersand of each "&#160;" would
    // itself be escaped.
    std::string text = Escape(model.client_id);
    constexpr std::string_view kCapital = "Capital social ";
    const std::size_t capital = text.rfind(kCapital);
    // The tail runs to the end of the text, so it is joined only when the text closes with " lei".
    // "Capital social 200 EUR" keeps its ordinary spaces.
    if (capital != std::string::npos && text.ends_with(" lei")) {
        std::string tail;
        for (const char c : std::string_view(text).substr(capital)) {
            if (c == ' ')
                tail += "&#160;";
            else
                tail += c;
        }
        text = text.substr(0, capital) + tail;
    }
    return "<div class=\"cmeta\">" + text + "</div>";
}

std::string SintezaHtml::SnapshotNote(const SintezaModel& model) {
    if (!model.snapshot_taken_at) return {};
    std::string text = Escape(sagaweb::SnapshotFreshness::ProvenanceText(*model.snapshot_taken_at));
    // The last " din " is taken, since the date follows it. The 5 below is the length of that
    // piece with both spaces; the span keeps "din 02.04.2025, 09:05" on one line.
    const std::size_t din = text.rfind(" din ");
    if (din != std::string::npos)
        text = text.substr(0, din) + " <span style=\"white-space:nowrap\">din " + text.substr(din + 5) + "</span>";
    return "<div class=\"cmeta\">" + text + "</div>";
}

}  // namespace tallyvane::reports
