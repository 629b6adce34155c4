#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::reports {

//! The Romanian explanations every operator-activity output carries: how
//! time is counted, what Saga records and how to read the figures.
class ActivityTexts {
public:
    //! How a session's length is measured and what the totals add up.
    static constexpr std::string_view kDuration =
        "Durata unei sesiuni se măsoară de la prima la ultima ei scriere: timpul dinaintea primei scrieri și de după "
        "ultima nu se numără, iar sesiunile se întrerup la miezul nopții. Orele se rotunjesc la minut pe fiecare zi, "
        "iar orice total adună zilele rotunjite. Coloana „Alte(le)” numără celelalte coduri de operație din jurnal "
        "(de exemplu importurile).";
    //! Saga logs writes only: the figure is a minimum, not a timesheet.
    static constexpr std::string_view kWritesOnly =
        "Saga înregistrează doar scrierile: adăugări, modificări, ștergeri, validări și devalidări, declarații. "
        "Consultarea și listările nu lasă urme, iar ora este cea a calculatorului pe care s-a lucrat. Cifra este un "
        "minim al timpului de operare, nu un pontaj.";
    //! A single-entry firm has no journal register to count.
    static constexpr std::string_view kSingleEntry =
        "„Note” și „Rânduri” sunt marcate cu „–” — partidă simplă: registrul jurnal nu se aplică.";
    //! Hours by the day written, notes by the document's date.
    static constexpr std::string_view kMonthFigures =
        "„Ore-om” sunt orele lucrate în lună (după data scrierii); „Note” și „Rânduri” sunt ale documentelor din "
        "lună (după data documentului), așa că un document introdus luna următoare apare la orele lunii următoare. "
        "Pentru stabilirea prețului, comparați totalurile anuale.";
    static constexpr std::string_view kUnknownCode =
        "„Cod necunoscut în configurarea locală”: codul nu există în lista de utilizatori a acestei instalări Saga "
        "(de exemplu, o firmă preluată din altă instalare sau din SagaWeb).";
    static constexpr std::string_view kUnreadNames =
        "„Numele nu a putut fi citit”: lista de utilizatori a instalării Saga nu a putut fi citită la această "
        "rulare, așa că apar doar codurile. Orele și operațiile nu sunt afectate.";
    //! What "Nicio scriere" tables say when the log is empty for the period.
    static constexpr std::string_view kNoWrites = "Nicio scriere în jurnalul de operare al Saga în această perioadă.";

    //! The sentence naming the session gap: "Timp = suma sesiunilor ... după 30
    //! de minute fără nicio scriere (implicit 30). ...", prefixed with
    //! "‼ Setare modificată: " when the gap is not the default 30.
    static std::string Gap(std::int32_t gap_minutes);
    //! The run's notice for an installation whose operators could not be read.
    static std::string UnreadNamesNotice(std::string_view install_root);
    //! The footnotes of one firm's report, in order: the gap, the duration,
    //! what Saga records, the month figures (or the single-entry remark), then
    //! the unknown-code and unread-names remarks when they apply.
    static std::vector<std::string> FirmNotes(std::int32_t gap_minutes, bool partida_simpla, bool any_unknown,
                                              bool any_unread);
    //! Every note but the gap sentence, which has a place of its own above the tables.
    static std::vector<std::string> NotesBelowGap(std::span<const std::string> notes, std::int32_t gap_minutes);
};

}  // namespace tallyvane::reports
