#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace tallyvane::repositories {
struct FirmListing;
}

namespace tallyvane::ui {

//! Why the firms of the Saga installations could not be listed, told apart where the user has
//! something else to do, with the main window's Romanian texts for each.
class FirmLoadFailure {
public:
    enum class Kind {
        kLoginRefused,  //!< the Firebird server refused the user or the password of the settings
        kLeftUnread,    //!< the master database was left unread on purpose; its own reason says what to do
        kOther,         //!< Saga holding its files, a wrong folder, a server away, and the rest
    };

    //! No configured installation is on this computer: each one that could not be read is a local
    //! folder without Saga's master database (an empty folder, or one that is gone). Such an office
    //! works from Saga Web copies alone, which is no failure.
    static bool IsNoLocalSaga(const repositories::FirmListing& listing);
    static Kind Classify(const std::exception_ptr& failure);

    //! What a refused login asks the user to do, the keys having no field in Setări. `where`: where
    //! they are set, "în …" (MainWindowServices::login_settings_place).
    static std::string MendLoginText(std::string_view where);
    //! The status line's text once the firms are listed without a local Saga: `folder` the
    //! installation looked in, `listed` the Saga Web copies listed.
    static std::string NoLocalSagaText(std::string_view folder, int listed);
    //! The status line's text when nothing could be listed.
    static std::string StatusText(Kind kind);
    //! The note over the firm list. `settings_file`: where the login is set, "în …"
    //! (MainWindowServices::login_settings_place); `failure`: what kept the firms from being listed,
    //! whose own reason is told where it says what to do.
    static std::string PanelText(Kind kind, std::string_view settings_file, const std::exception_ptr& failure = {});
    //! What the details window says: the folder configured (`folder`), what failed and what to do.
    //! A refused login is said in Romanian at the top, the server's `error` last, as a detail for
    //! support; a master database left unread by its message, which says what to do; any other
    //! failure by its message, then the frequent causes.
    static std::string DetailsText(Kind kind, std::string_view folder, std::string_view error,
                                   std::string_view settings_file);

private:
    //! The frequent causes of a listing that failed for another reason than the login.
    static std::string CausesText();
};

}  // namespace tallyvane::ui
