#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tallyvane::reports {
class IReportGenerator;
}

namespace tallyvane::ui {

//! One report of the catalogue in the list of reports whose files go to the clients, ticked when the
//! report is sent. The send window's inline choice and the e-mail settings share it.
class EmailReportChoiceViewModel final : public QObject {
    Q_OBJECT

public:
    EmailReportChoiceViewModel(std::string key, std::string label, bool is_checked, QObject* parent = nullptr);

    const std::string& Key() const { return key_; }
    const std::string& Label() const { return label_; }
    //! "conține CNP" or "date despre angajați"; none for a report without personal data.
    const std::optional<std::string>& PersonalDataNote() const { return personal_data_note_; }
    bool HasPersonalData() const { return personal_data_note_.has_value(); }
    bool IsChecked() const { return checked_; }
    void SetIsChecked(bool checked);

    //! One row per report of the catalogue, owned by `parent`: the registers first and the documents
    //! after them, each group by label in the printed order (catalogue order among equal ones),
    //! ticked when `included` holds the key (letter case ignored).
    static std::vector<EmailReportChoiceViewModel*> Build(
        std::span<const std::shared_ptr<reports::IReportGenerator>> catalogue, const std::vector<std::string>& included,
        QObject* parent);

signals:
    void PropertyChanged(const QString& name);

private:
    std::string key_;
    std::string label_;
    std::optional<std::string> personal_data_note_;
    bool checked_;
};

}  // namespace tallyvane::ui
