#pragma once

#include <QObject>
#include <QString>
#include <string>

namespace tallyvane::ui {

//! One firm whose reports go to a folder of its own: the firm's identity key, its name as stored or
//! known, and the folder template typed or picked for it.
class FirmOutputRowViewModel final : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kUnavailable = "(instalare indisponibilă)";

    FirmOutputRowViewModel(std::string firm_key, std::string firm_name, std::string folder, bool is_known,
                           QObject* parent = nullptr);

    const std::string& FirmKey() const { return firm_key_; }
    const std::string& FirmName() const { return firm_name_; }
    const std::string& Folder() const { return folder_; }
    void SetFolder(std::string folder);
    //! Whether the firm was among the firms listed when the settings opened.
    bool IsKnown() const { return is_known_; }
    //! The name, or the key when the name is blank.
    std::string DisplayName() const;
    //! Empty for a known firm, "(instalare indisponibilă)" otherwise.
    std::string StatusText() const { return is_known_ ? std::string() : std::string(kUnavailable); }

signals:
    void PropertyChanged(const QString& name);

private:
    std::string firm_key_;
    std::string firm_name_;
    std::string folder_;
    bool is_known_;
};

}  // namespace tallyvane::ui
