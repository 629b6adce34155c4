#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

namespace tallyvane::testing {

//! A database the fixture writes, opened through the embedded engine (the
//! libfbclient OO API; no isql, no server). One object per thread.
class FirebirdDatabase {
public:
    //! Creates `file` (which must not exist) with SQL dialect 3, the default
    //! character set WIN1250 and 8 KiB pages, owned by SYSDBA, with forced
    //! writes off: a fixture is rebuilt, never recovered. The connection
    //! speaks UTF8.
    static FirebirdDatabase Create(const std::filesystem::path& file);

    FirebirdDatabase(FirebirdDatabase&&) noexcept;
    FirebirdDatabase& operator=(FirebirdDatabase&&) noexcept;
    //! Rolls back what was not committed and detaches; errors are dropped.
    ~FirebirdDatabase();

    //! Runs every statement of a script (SplitSqlScript) in one transaction
    //! and commits it, so that later statements see the new objects.
    void ExecuteScript(std::string_view script);

    //! Commits the transaction that TableWriter inserts run in.
    void Commit();

    //! Commits and detaches; the object is empty afterwards. TableWriters of
    //! the database can no longer insert.
    void Close();

private:
    friend class TableWriter;
    struct Session;

    explicit FirebirdDatabase(std::shared_ptr<Session> session);

    //! Shared with the TableWriters, which may outlive Close().
    std::shared_ptr<Session> session_;
};

}  // namespace tallyvane::testing
