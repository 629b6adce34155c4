#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/connection/saga_options.h"
#include "core/sagaweb/i_snapshot_firm_source.h"

namespace tallyvane::sagaweb {

class SnapshotStore;
struct SnapshotRecord;

//! The copies of the snapshot store as Saga firms: a store's product folder
//! is laid out like the data folder of a Saga server (one folder per code with
//! its cont_baza.fdb), so each copy becomes a firm of the installation
//! "127.0.0.1:" + that folder, which the connection layer opens through the
//! Firebird server of this computer. Keeps no state: every call reads the store.
class SnapshotFirmSource : public ISnapshotFirmSource {
public:
    //! The settings are read once, here.
    SnapshotFirmSource(std::shared_ptr<SnapshotStore> store, const connection::SagaOptions& options);

    //! Completes or rolls back an interrupted replacement first (never waiting
    //! for another process), then one firm per copy whose database exists.
    //! Never fails for an unreadable, refused or busy store: it lists what it can.
    std::vector<models::FirmInfoPtr> ListFirms() override;
    models::FirmInfoPtr FindByCui(std::string_view cif) override;

    //! The firm of one copy.
    models::FirmInfoPtr ToFirm(const SnapshotRecord& record) const;
    //! Where an imported firm's reports find Saga's shared tables: the first
    //! configured installation that is not blank, trimmed; "C:\SAGA C.3.0" without one.
    static std::string FreeTabRootFor(const connection::SagaOptions& options);

private:
    std::shared_ptr<SnapshotStore> store_;
    std::string free_tab_root_;
};

}  // namespace tallyvane::sagaweb
