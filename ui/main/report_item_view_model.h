#pragma once

#include <QObject>
#include <optional>
#include <string>

#include "core/models/firm_kinds.h"
#include "core/reports/framework/report_descriptor.h"

namespace tallyvane::app {
class Command;
}

namespace tallyvane::ui {

//! One row of the report list: the report's descriptor, and whether it is ticked and how it shows.
class ReportItemViewModel final : public QObject {
    Q_OBJECT

public:
    ReportItemViewModel(reports::ReportDescriptor report, bool selected, QObject* parent = nullptr);

    const reports::ReportDescriptor& Report() const { return report_; }
    const std::string& Key() const { return report_.key; }
    const std::string& Label() const { return report_.label; }
    const std::optional<std::string>& Description() const { return report_.description; }
    bool UsesAccountFilter() const { return report_.uses_account_filter; }
    models::FirmKinds AppliesTo() const { return report_.applies_to; }
    bool IsDocument() const { return report_.is_document; }
    const std::optional<std::string>& KindBadge() const { return kind_badge_; }
    const std::optional<std::string>& KindDescription() const { return kind_description_; }

    bool IsSelected() const { return selected_; }
    void SetIsSelected(bool value);
    //! Faded: it does not apply to the kind of every ticked firm. It stays ticked and still runs.
    bool IsDimmed() const { return dimmed_; }
    void SetIsDimmed(bool value);
    //! A kind filter other than "Toate" is active.
    bool IsKindFiltered() const { return kind_filtered_; }
    void SetIsKindFiltered(bool value);
    //! The first visible document row: the "Documente" heading goes above it.
    bool StartsDocuments() const { return starts_documents_; }
    void SetStartsDocuments(bool value);
    //! A report for one kind always shows its badge; one for both kinds only while a kind filter is active.
    bool HasKindBadge() const;
    double RowOpacity() const { return dimmed_ ? 0.55 : 1.0; }
    app::Command* ToggleCommand();

signals:
    void IsSelectedChanged();
    void IsDimmedChanged();        //!< and RowOpacity
    void IsKindFilteredChanged();  //!< and HasKindBadge
    void StartsDocumentsChanged();

private:
    reports::ReportDescriptor report_;
    std::optional<std::string> kind_badge_;
    std::optional<std::string> kind_description_;
    bool selected_;
    bool dimmed_ = false;
    bool kind_filtered_ = false;
    bool starts_documents_ = false;
    app::Command* toggle_command_ = nullptr;
};

}  // namespace tallyvane::ui
