/*
 * Keeps the values of one firm's row, of which the folder can change after construction, and
 * signals that change by name.
 */
#include "ui/settings/firm_output_row_view_model.h"

#include <utility>

#include "core/common/text.h"

namespace tallyvane::ui {

FirmOutputRowViewModel::FirmOutputRowViewModel(std::string firm_key, std::string firm_name, std::string folder,
                                               bool is_known, QObject* parent)
    : QObject(parent),
      firm_key_(std::move(firm_key)),
      firm_name_(std::move(firm_name)),
      folder_(std::move(folder)),
      is_known_(is_known) {}

void FirmOutputRowViewModel::SetFolder(std::string folder) {
    // An equal folder emits nothing, so a listener that writes the same value back does not start
    // a loop.
    if (folder_ == folder) return;
    folder_ = std::move(folder);
    emit PropertyChanged(QStringLiteral("Folder"));
}

std::string FirmOutputRowViewModel::DisplayName() const {
    return common::IsBlank(firm_name_) ? firm_key_ : common::Trim(firm_name_);
}

}  // namespace tallyvane::ui
