// SPDX-License-Identifier: MIT
// The program's start and the launcher of the accessibility bus, on a bus daemon of the
// test's own: a launcher that answers is left to the toolkit's bridge, one that does not
// is passed by, and none is started where there is none.
#include "runtime/toolkit/accessibility/accessibility_bus.h"
#include "tests/support/environment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QThread>

#include <atomic>
#include <optional>
#include <ostream>
#include <string>

namespace {

using rt::testing::setVariable;
using rt::testing::variable;

constexpr const char* addressVariable = "AT_SPI_BUS_ADDRESS";
const QString launcherService = QStringLiteral("org.a11y.Bus");

// A stand-in for the launcher at its object: it counts what it is asked and answers
// each question with "not enabled", or leaves it unanswered.
class LauncherObject final : public QDBusVirtualObject {
public:
    LauncherObject(QDBusConnection connection, bool answers)
        : connection_(std::move(connection)), answers_(answers) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        ++questions;
        if (answers_) {
            connection_.send(message.createReply(QVariant::fromValue(QDBusVariant(false))));
        }
        return true;
    }

    std::atomic<int> questions{0};

private:
    QDBusConnection connection_;
    bool answers_;
};

enum class Launcher { None, Answering, Silent };

// A session bus daemon of the case's own, and on it the launcher the case has, served
// from a thread of its own so that it answers while the program's thread waits.
class AccessibilityLauncher : public testing::Test {
protected:
    void SetUp() override {
        ::unsetenv(addressVariable);
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address")});
        if (!daemon_.waitForStarted()) {
            GTEST_SKIP() << "no dbus-daemon to run a bus of the test's own";
        }
        ASSERT_TRUE(daemon_.waitForReadyRead(10000));
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        bus_.emplace(QDBusConnection::connectToBus(address_, QStringLiteral("program")));
        ASSERT_TRUE(bus_->isConnected());
    }

    void TearDown() override {
        if (launcherThread_.isRunning()) {
            launcherThread_.quit();
            launcherThread_.wait();
        }
        bus_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("program"));
        QDBusConnection::disconnectFromBus(QStringLiteral("launcher"));
        daemon_.kill();
        daemon_.waitForFinished();
        setVariable(addressVariable, savedAddress_);
    }

    void startLauncher(bool answers) {
        QDBusConnection connection =
            QDBusConnection::connectToBus(address_, QStringLiteral("launcher"));
        ASSERT_TRUE(connection.registerService(launcherService));
        launcher_.emplace(connection, answers);
        launcher_->moveToThread(&launcherThread_);
        launcherThread_.start();
        ASSERT_TRUE(connection.registerVirtualObject(QStringLiteral("/org/a11y/bus"), &*launcher_));
    }

    void give(Launcher launcher) {
        if (launcher != Launcher::None) {
            startLauncher(launcher == Launcher::Answering);
        }
    }

    bool launcherOnTheBus() const {
        return bus_->interface()->isServiceRegistered(launcherService).value();
    }

    int questionsAsked() const { return launcher_ ? launcher_->questions.load() : 0; }

    QProcess daemon_;
    QString address_;
    std::optional<QDBusConnection> bus_;
    QThread launcherThread_;
    std::optional<LauncherObject> launcher_;
    std::optional<std::string> savedAddress_ = variable(addressVariable);
};

// How long a launcher that answers is given here: however busy the machine, it answers
// first. One that never answers is given the program's own time.
constexpr int answeringLauncherMilliseconds = 30000;
constexpr int programsMilliseconds = rt::detail::launcherAnswerMilliseconds;

struct Case {
    const char* name;
    Launcher launcher;
    int answerMilliseconds;
    std::optional<std::string> givenAddress;
    std::optional<std::string> expectedAddress;
    int expectedQuestions;
};

const Case cases[] = {
    // No launcher: nothing to wait for, and none is started (the bus could start one).
    {"None", Launcher::None, programsMilliseconds, std::nullopt, std::nullopt, 0},
    // A launcher that answers: the toolkit's bridge finds the accessibility bus through it.
    {"Answering", Launcher::Answering, answeringLauncherMilliseconds, std::nullopt, std::nullopt,
     1},
    // A launcher that does not answer: the bridge is sent to no accessibility bus.
    {"Silent", Launcher::Silent, programsMilliseconds, std::nullopt, "disabled:", 1},
    // An address given: the bridge goes there without the launcher, which is not asked.
    {"AddressGiven", Launcher::Silent, programsMilliseconds, "unix:path=/somewhere/at-spi",
     "unix:path=/somewhere/at-spi", 0},
};

void PrintTo(const Case& given, std::ostream* out) { *out << given.name; }

class EachLauncher : public AccessibilityLauncher, public testing::WithParamInterface<Case> {};

TEST_P(EachLauncher, OnlyALauncherThatAnswersIsLeftToTheBridge) {
    const Case& given = GetParam();
    give(given.launcher);
    setVariable(addressVariable, given.givenAddress);
    rt::detail::skipAnAccessibilityLauncherThatDoesNotAnswer(*bus_, given.answerMilliseconds);
    EXPECT_EQ(variable(addressVariable), given.expectedAddress);
    EXPECT_EQ(questionsAsked(), given.expectedQuestions);
    EXPECT_EQ(launcherOnTheBus(), given.launcher != Launcher::None);
}

INSTANTIATE_TEST_SUITE_P(Launchers, EachLauncher, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& each) { return each.param.name; });

TEST(AccessibilityLauncherWithoutBus, NothingIsAsked) {
    const std::optional<std::string> saved = variable(addressVariable);
    ::unsetenv(addressVariable);
    rt::detail::skipAnAccessibilityLauncherThatDoesNotAnswer(QDBusConnection(QString()));
    EXPECT_EQ(variable(addressVariable), std::nullopt);
    setVariable(addressVariable, saved);
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
