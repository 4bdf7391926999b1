// SPDX-License-Identifier: MIT
#include "runtime/toolkit/accessibility/accessibility_bus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QString>

#include <cstdlib>

namespace rt::detail {
namespace {

// Works around the toolkit's bridge to assistive technology, made at the first widget:
// where the launcher's name on the session bus has an owner, the bridge asks the launcher
// for the accessibility bus by blocking calls that wait up to the bus library's 25 s
// each, so a launcher that is stuck holds the first window back that long. An address in
// AT_SPI_BUS_ADDRESS takes the bridge straight to that bus, asking the launcher nothing;
// that variable is the bridge's own, read here only to leave an address given to it.
constexpr const char* launcherService = "org.a11y.Bus";
constexpr const char* addressVariable = "AT_SPI_BUS_ADDRESS";

// An address with no transport the bus library knows: connecting fails at once, and
// the bridge has no accessibility bus to talk to, as where there is no launcher.
constexpr const char* noBusAddress = "disabled:";

bool launcherAnswers(const QDBusConnection& bus, int answerMilliseconds) {
    QDBusMessage question = QDBusMessage::createMethodCall(
        QString::fromLatin1(launcherService), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    question << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled");
    question.setAutoStartService(false);
    const QDBusMessage answer = bus.call(question, QDBus::Block, answerMilliseconds);
    // Any answer, an error among them, comes from a launcher that is at work.
    return !(answer.type() == QDBusMessage::ErrorMessage &&
             answer.errorName() == QStringLiteral("org.freedesktop.DBus.Error.NoReply"));
}

} // namespace

void skipAnAccessibilityLauncherThatDoesNotAnswer(const QDBusConnection& sessionBus,
                                                  int answerMilliseconds) {
    const char* address = std::getenv(addressVariable);
    if ((address != nullptr && *address != '\0') || !sessionBus.isConnected()) {
        return;
    }
    // The bus itself says whether the name has an owner; asking it starts no launcher.
    const QDBusReply<bool> owned =
        sessionBus.interface()->isServiceRegistered(QString::fromLatin1(launcherService));
    if (owned.isValid() && owned.value() && !launcherAnswers(sessionBus, answerMilliseconds)) {
        ::setenv(addressVariable, noBusAddress, 1);
    }
}

} // namespace rt::detail
