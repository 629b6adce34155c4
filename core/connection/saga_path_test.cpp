#include "core/connection/saga_path.h"

#include <gtest/gtest.h>

#include "core/connection/master_endpoint.h"

namespace tallyvane::connection {
namespace {

TEST(SagaPathTest, CombineKeepsTheFolderStyle) {
    const struct {
        const char* folder;
        const char* name;
        const char* expected;
    } cases[] = {
        {"C:\\SAGA C.3.0", "config.fdb", "C:\\SAGA C.3.0\\config.fdb"},
        {"C:\\SAGA\\", "config.fdb", "C:\\SAGA\\config.fdb"},
        {"/srv/saga", "0001", "/srv/saga/0001"},
        {"/srv/saga/", "0001", "/srv/saga/0001"},
        {"C:/SAGA", "0001", "C:/SAGA/0001"},
        {"C:", "config.fdb", "C:config.fdb"},
        {"saga", "config.fdb", "saga/config.fdb"},
        {"", "config.fdb", "config.fdb"},
    };
    for (const auto& c : cases) EXPECT_EQ(CombineSagaPath(c.folder, c.name), c.expected) << c.folder;
}

TEST(SagaPathTest, MasterEndpoint) {
    const MasterEndpoint remote = ResolveMasterEndpoint("192.168.1.10:C:\\SAGA C.3.0", "127.0.0.1");
    EXPECT_EQ(remote.master_path, "C:\\SAGA C.3.0\\config.fdb");
    EXPECT_EQ(remote.server, "192.168.1.10");
    EXPECT_FALSE(remote.is_local);
    const MasterEndpoint local = ResolveMasterEndpoint("/srv/saga", "127.0.0.1");
    EXPECT_EQ(local.master_path, "/srv/saga/config.fdb");
    EXPECT_EQ(local.server, "127.0.0.1");
    EXPECT_TRUE(local.is_local);
    EXPECT_TRUE(ResolveMasterEndpoint("D:\\Saga", "srv").is_local);
}

}  // namespace
}  // namespace tallyvane::connection
