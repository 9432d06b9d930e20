#pragma once

#include <gmock/gmock.h>

#include <thread>

#include "engine/remote/client/remote_session.h"
#include "tests/support/session/test_database.h"

namespace dovudu {

using testing_support::EngineErrorOf;
using testing_support::MessageOf;
using testing_support::TestServer;

inline constexpr platform::Column<int> Count{"Count"};

// A server whose table "Tally" is open and has one row, with a count of 0.
class ServerTest : public ::testing::Test {
protected:
    explicit ServerTest(EngineHandlers handlers = {})
        : shop((Engine().SetHandlers(std::move(handlers)), testing_support::Link::Remote)) {
        tally.FieldDefs().Add({"Count", platform::FieldType::Integer});
        tally.CreateTable();
        tally.Open();
        tally.AppendRecord({0});
    }
    ~ServerTest() override {
        Engine().SetActive(false);
        Engine().SetHandlers({});
    }

    static RemoteConnection& ConnectionOf(TDOVUDUSession& session) {
        return static_cast<RemoteSessionManager&>(session.Handle()).Connection();
    }

    // For what the server does on its own threads.
    static void WaitUntil(const std::function<bool()>& condition) {
        while (!condition())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    testing_support::TestDatabase shop;
    ServerAdministration server = Engine().Server();
    TDOVUDUTable tally{shop.Database(), "Tally"};
};

}  // namespace dovudu
