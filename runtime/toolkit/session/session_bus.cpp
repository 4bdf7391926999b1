// SPDX-License-Identifier: MIT
#include "runtime/toolkit/session/session_bus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace rt::detail {
namespace {

// The toolkit's accessibility bridge asks for the session bus as soon as the first
// widget changes (to find the screen readers' bus through it). The bus library finds a
// session bus in DBUS_SESSION_BUS_ADDRESS, else at $XDG_RUNTIME_DIR/bus; failing both it
// "autolaunches" one with dbus-launch, and that bus and its daemon outlive the program and
// leave a file under ~/.dbus/session-bus. A plain toolkit program shows it too: on an X
// display without either, `env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR` and look
// for dbus-daemon after it has ended. These are the bus library's own variables, read
// here only to answer its question the way it would, short of starting a bus.
constexpr const char* addressVariable = "DBUS_SESSION_BUS_ADDRESS";

// An address with no transport the library knows: connecting fails at once, without
// autolaunch, and the toolkit carries on without a bus (there is then no screen reader
// to talk to). Children inherit it, so none of them starts a bus on the program's
// behalf either.
constexpr const char* noBusAddress = "disabled:";

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// The standard socket, as the bus library accepts it: a socket owned by this user, at
// that path itself; the library does not follow a link there (it uses lstat).
bool userBusSocketExists() {
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (runtimeDir == nullptr || *runtimeDir == '\0') {
        return false;
    }
    const std::string socketPath = std::string(runtimeDir) + "/bus";
    struct stat status {};
    return ::lstat(socketPath.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) &&
           status.st_uid == ::getuid();
}

} // namespace

void useOnlyAnExistingSessionBus() {
    if (!isSet(addressVariable) && !userBusSocketExists()) {
        ::setenv(addressVariable, noBusAddress, 1);
    }
}

} // namespace rt::detail
