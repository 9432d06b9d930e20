#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/components/engine.h"
#include "engine/components/engine_handlers.h"
#include "engine/components/query.h"
#include "engine/components/table.h"
#include "engine/remote/server_administration.h"
#include "tests/support/files/loopback_certificate.h"
#include "tests/support/files/temp_folder.h"

namespace testing_support {

// How a session reaches its tables. Sealed is remote, compressed and encrypted.
enum class Link { Local, Remote, Sealed };

// For INSTANTIATE_TEST_SUITE_P(, Suite, kEveryLink, LinkName).
inline const auto kEveryLink = ::testing::Values(Link::Local, Link::Remote, Link::Sealed);
std::string LinkName(const ::testing::TestParamInfo<Link>& info);

// Runs the engine as a server on free loopback ports, in TLS to the test certificate or to `certificate`, for as long
// as it lives. It serves `folder` as kDatabase to the administrator kUser, who has every right on it. With
// `allowPlain`, clients without TLS are served too.
class TestServer {
public:
    static constexpr const char* kDatabase = "Shop";
    static constexpr const char* kUser = "Ann";
    static constexpr const char* kPassword = "sesame";

    explicit TestServer(const std::string& folder, bool allowPlain = false,
                        const LoopbackCertificate& certificate = TestCertificate());
    ~TestServer();

    std::string ConfigFile() const { return home_.File("server.scf"); }
    // Sets a closed session up to log in to the main port as kUser.
    void Address(dovudu::TDOVUDUSession& session, Link link = Link::Remote) const;

private:
    TempFolder home_;
};

// A session of its own, with one database connected: `folder` itself, or the one that `server` makes of it.
class TestUser {
public:
    TestUser(const std::string& folder, const TestServer* server, Link link);

    dovudu::TDOVUDUSession session;
    dovudu::TDOVUDUDatabase database;
};

// An empty database in a temporary folder.
class TestDatabase {
public:
    explicit TestDatabase(Link link = Link::Local);

    const TempFolder& Folder() const { return folder_; }
    const TestServer& Server() const { return *server_; }
    dovudu::TDOVUDUSession& Session() { return user_.session; }
    dovudu::TDOVUDUDatabase& Database() { return user_.database; }
    // A second session on the same tables.
    TestUser AnotherUser() const { return {folder_.Path(), server_.get(), link_}; }

private:
    Link link_;
    TempFolder folder_;
    std::unique_ptr<TestServer> server_;
    TestUser user_;
};

// The code of the engine error that `action` raises, 0 when it raises none; and its message, empty when it raises
// none. The engine's fixtures hold them (tests/support/engine/tables.h).
int EngineErrorOf(const std::function<void()>& action);
std::string MessageOf(const std::function<void()>& action);

}  // namespace testing_support
