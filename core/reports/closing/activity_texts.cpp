/*
 * Builds the Romanian sentences that depend on run values and puts together a firm's footnotes
 * from them and the fixed texts of the header. FirmNotes places the gap sentence at the head of
 * its list, and NotesBelowGap takes it out again by rebuilding the sentence and comparing text.
 * Both therefore need the same gap_minutes. Nothing is stored between calls.
 */
#include "core/reports/closing/activity_texts.h"

#include "core/models/activity_session_gap.h"

namespace tallyvane::reports {

std::string ActivityTexts::Gap(std::int32_t gap_minutes) {
    const std::int32_t standard = models::ActivitySessionGap::kDefaultMinutes;
    std::string sentence = gap_minutes == standard ? "" : "‼ Setare modificată: ";
    sentence += "Timp = suma sesiunilor de lucru ale fiecărui utilizator, pe fiecare zi; o sesiune se încheie după ";
    sentence += models::ActivitySessionGap::MinutesPhrase(gap_minutes);
    sentence += " fără nicio scriere (implicit " + std::to_string(standard) + "). O sesiune cu o singură scriere nu ";
    sentence += "adaugă timp, dar este numărată la „Sesiuni”.";
    return sentence;
}

std::string ActivityTexts::UnreadNamesNotice(std::string_view install_root) {
    return "Activitate: numele utilizatorilor din instalarea Saga " + std::string(install_root) +
           " nu au putut fi citite; rapoartele arată doar codurile utilizatorilor.";
}

std::vector<std::string> ActivityTexts::FirmNotes(std::int32_t gap_minutes, bool partida_simpla, bool any_unknown,
                                                  bool any_unread) {
    // The first four notes are unconditional, so the list holds four to six. partida_simpla swaps
    // the fourth note and never adds one.
    std::vector<std::string> notes{Gap(gap_minutes), std::string(kDuration), std::string(kWritesOnly),
                                   std::string(partida_simpla ? kSingleEntry : kMonthFigures)};
    if (any_unknown) notes.emplace_back(kUnknownCode);
    if (any_unread) notes.emplace_back(kUnreadNames);
    return notes;
}

std::vector<std::string> ActivityTexts::NotesBelowGap(std::span<const std::string> notes, std::int32_t gap_minutes) {
    const std::string gap = Gap(gap_minutes);
    std::vector<std::string> below;
    for (const std::string& note : notes) {
        // The match is on the full text, not on position: a list built with another gap keeps its
        // gap sentence here.
        if (note != gap) below.push_back(note);
    }
    return below;
}

}  // namespace tallyvane::reports
