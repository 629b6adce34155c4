#include "testing/saga/activity_log_writer.h"

#include "testing/saga/embedded_sql.h"
#include "testing/saga/firebird_database.h"
#include "testing/saga/table_writer.h"

namespace tallyvane::testing {

void WriteActivityLog(FirebirdDatabase& db, SagaFirm& firm) {
    if (!firm.tables.activity_log) return;
    db.ExecuteScript(EmbeddedSql("firm_mmod"));
    TableWriter mmod(db, "MMOD", {"ID", "\"user\"", "TABELA", "TIP_OP", "DATA"});
    for (SagaActivityWrite& write : firm.activity) {
        mmod.Number(write.id).Text(write.user).Text(write.table).Text(write.operation).Timestamp(write.at).Insert();
    }
    db.Commit();
}

}  // namespace tallyvane::testing
