// SPDX-License-Identifier: MIT
#include "runtime/toolkit/session/session_bus.h"
#include "tests/support/environment.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using rt::testing::setVariable;
using rt::testing::variable;

namespace fs = std::filesystem;

// Checks what useOnlyAnExistingSessionBus leaves in DBUS_SESSION_BUS_ADDRESS. An address already
// given stays, a socket of the user's own at "bus" leaves the variable unset, and in the other
// cases it becomes "disabled:". The fixture points XDG_RUNTIME_DIR at a scratch folder, and a test
// places a socket, link or file there before making the call. Tests that loop over cases must undo
// each case themselves, since SetUp and TearDown run once per test.
constexpr const char* addressVariable = "DBUS_SESSION_BUS_ADDRESS";

// A runtime folder of the test's own, holding at "bus" what the case puts there; the
// two variables the bus library reads are set for the case and restored afterwards.
class SessionBus : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        folder_ =
            fs::temp_directory_path() / ("kelvarin-session-bus-test-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
        ::unsetenv(addressVariable);
    }

    void TearDown() override {
        // -1 means no socket is open, as in tests that never listen.
        if (socket_ >= 0) {
            ::close(socket_);
        }
        fs::remove_all(folder_);
        setVariable("XDG_RUNTIME_DIR", savedRuntimeDir_);
        setVariable(addressVariable, savedAddress_);
    }

    void listenAtBusPath() { listenAt(folder_ / "bus"); }

    // A failed ASSERT here returns from this helper alone, so the calling test carries on, already
    // marked as failed.
    void listenAt(const fs::path& socketPath) {
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(socket_, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = socketPath.string();
        // Strictly less, because the copy below takes size() + 1 bytes to include the terminating
        // null.
        ASSERT_LT(path.size(), sizeof(address.sun_path));
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        ASSERT_EQ(::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        ASSERT_EQ(::listen(socket_, 1), 0);
    }

    fs::path folder_;
    int socket_ = -1;
    // These initialisers run when the fixture is constructed, before SetUp changes either
    // variable, so they hold the values to restore.
    std::optional<std::string> savedRuntimeDir_ = variable("XDG_RUNTIME_DIR");
    std::optional<std::string> savedAddress_ = variable(addressVariable);
};

TEST_F(SessionBus, AnAddressGivenIsKept) {
    ::setenv(addressVariable, "unix:path=/somewhere/bus", 1);
    rt::detail::useOnlyAnExistingSessionBus();
    EXPECT_EQ(variable(addressVariable), "unix:path=/somewhere/bus");
}

TEST_F(SessionBus, TheUsersSocketIsLeftForTheBusLibraryToFind) {
    listenAtBusPath();
    rt::detail::useOnlyAnExistingSessionBus();
    EXPECT_EQ(variable(addressVariable), std::nullopt);
}

// The bus library takes the socket at $XDG_RUNTIME_DIR/bus only as it finds it there,
// without following a link (lstat), and only if it is the user's; anything else there
// would leave it to start a bus of its own.
TEST_F(SessionBus, ASocketTheBusLibraryWouldNotTakeNamesNoBus) {
    struct Case {
        const char* name;
        bool throughALink;
        bool anotherUsers;
    };
    const Case cases[] = {
        {"a link to the user's live socket", true, false},
        {"a live socket of another user's", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For the link case the socket listens at "elsewhere" and "bus" is only a link to it;
        // otherwise it listens at "bus" itself.
        listenAt(folder_ / (c.throughALink ? "elsewhere" : "bus"));
        if (c.throughALink) {
            fs::create_symlink(folder_ / "elsewhere", folder_ / "bus");
        }
        // The flag is tested first, so lchown runs only for the other user's case. That case comes
        // last because the skip leaves the whole test, by which time the link case has been
        // checked; TearDown still closes the socket.
        if (c.anotherUsers &&
            ::lchown((folder_ / "bus").c_str(), ::getuid() + 1, ::getgid()) != 0) {
            GTEST_SKIP() << "only root can give the socket to another user";
        }
        rt::detail::useOnlyAnExistingSessionBus();
        EXPECT_EQ(variable(addressVariable), "disabled:");
        ::close(socket_);
        // Keeps TearDown from closing the same descriptor number a second time.
        socket_ = -1;
        // Closing a Unix socket leaves its file behind, and the next bind to that path would fail.
        // Removing a path that does not exist is no error, so both names can be removed in either
        // case.
        fs::remove(folder_ / "bus");
        fs::remove(folder_ / "elsewhere");
        ::unsetenv(addressVariable);
    }
}

TEST_F(SessionBus, WithoutEitherNoBusIsNamed) {
    struct Case {
        const char* name;
        void (*prepare)(const fs::path& folder);
    };
    const Case cases[] = {
        {"nothing at the socket's place", [](const fs::path&) {}},
        {"a plain file at the socket's place",
         [](const fs::path& folder) { std::ofstream(folder / "bus") << "not a socket"; }},
        {"no runtime folder named", [](const fs::path&) { ::unsetenv("XDG_RUNTIME_DIR"); }},
        {"an empty address", [](const fs::path&) { ::setenv(addressVariable, "", 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder and both variables are reset before each prepare, so that one case's plain
        // file or unset XDG_RUNTIME_DIR does not carry into the next.
        fs::remove(folder_ / "bus");
        ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
        ::unsetenv(addressVariable);
        c.prepare(folder_);
        rt::detail::useOnlyAnExistingSessionBus();
        EXPECT_EQ(variable(addressVariable), "disabled:");
    }
}

} // namespace
