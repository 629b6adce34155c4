/*
 * Turns records of the snapshot store into shared, read-only firm objects. ListFirms settles
 * interrupted swaps, loads the records, drops those whose database is absent and passes the rest
 * to ToFirm. FindByCui searches that same list, so a copy without its database can't be found
 * there either.
 */
#include "core/sagaweb/import/snapshot_firm_source.h"

#include <chrono>
#include <filesystem>

#include "core/common/text.h"
#include "core/sagaweb/snapshot_store.h"
#include "core/sagaweb/store_files.h"

namespace tallyvane::sagaweb {

SnapshotFirmSource::SnapshotFirmSource(std::shared_ptr<SnapshotStore> store, const connection::SagaOptions& options)
    : store_(std::move(store)), free_tab_root_(FreeTabRootFor(options)) {}

std::vector<models::FirmInfoPtr> SnapshotFirmSource::ListFirms() {
    // Must come before Load, so that the records and the database files are looked at after
    // recovery has run.
    store_->RecoverInterruptedSwaps();
    std::vector<models::FirmInfoPtr> firms;
    for (const auto& record : store_->Load()) {
        if (StoreFiles::Exists(store_->DatabasePath(record))) firms.push_back(ToFirm(record));
    }
    return firms;
}

models::FirmInfoPtr SnapshotFirmSource::FindByCui(std::string_view cif) {
    // A blank code ends the search before the store is touched.
    if (common::IsBlank(cif)) return nullptr;
    for (const auto& firm : ListFirms()) {
        // The first match in the store's load order wins.
        if (SnapshotStore::SameCui(firm->cif, cif)) return firm;
    }
    return nullptr;
}

models::FirmInfoPtr SnapshotFirmSource::ToFirm(const SnapshotRecord& record) const {
    // The server is handed an absolute path, whatever form the store's root was given in.
    const std::filesystem::path folder = std::filesystem::absolute(store_->Root()) / record.product;
    models::FirmInfo firm;
    firm.install_root = "127.0.0.1:" + folder.string();
    firm.code = record.code;
    firm.product = record.SagaProduct();
    firm.name = record.name;
    // cui is used only when the record holds no fiscal_code at all.
    firm.cif = record.fiscal_code.value_or(record.cui);
    firm.firebird_flag = "1";
    firm.registry_number = record.registry_number;
    // Fractions are cut off, never rounded up: 10:15:59.9 becomes 10:15:59.
    firm.snapshot_taken_at = std::chrono::floor<std::chrono::seconds>(record.taken_at);
    firm.free_tab_root = free_tab_root_;
    return std::make_shared<const models::FirmInfo>(std::move(firm));
}

std::string SnapshotFirmSource::FreeTabRootFor(const connection::SagaOptions& options) {
    for (const auto& install : options.EffectiveInstalls()) {
        if (!common::IsBlank(install.path)) return common::Trim(install.path);
    }
    return "C:\\SAGA C.3.0";
}

}  // namespace tallyvane::sagaweb
