// SPDX-License-Identifier: MIT
// A window already active when the toolkit's bridge to the accessibility bus comes up is
// announced then, once: a screen reader running already hears of it with its focus.
#include "tests/support/testing_qt.h"
#include "tests/support/window_fixture.h"

#include <QAccessible>
#include <QAccessibleBridge>
#include <QAccessibleBridgePlugin>
#include <QApplication>
#include <QTest>
#include <QtPlugin>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A bridge that records the activations and focus changes the toolkit hands it, where the
// real one sends them on to the accessibility bus: "activated NAME" or "focused NAME".
class RecordingBridge final : public QAccessibleBridge {
public:
    std::vector<std::string> heard;

    void setRootObject(QAccessibleInterface*) override {}
    void notifyAccessibilityUpdate(QAccessibleEvent* event) override {
        const std::string name = event->object()->objectName().toStdString();
        if (event->type() == QAccessible::Focus) {
            heard.push_back("focused " + name);
        } else if (event->type() == QAccessible::StateChanged &&
                   static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().active) {
            heard.push_back("activated " + name);
        }
    }
};

// The toolkit makes its bridges when it hands on its first event, and keeps them to the
// end without deleting them.
RecordingBridge* bridge = nullptr;

} // namespace

// The toolkit loads its bridges as plugins; this one is built into the test.
class RecordingBridgePlugin final : public QAccessibleBridgePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE
                      "accessibility_bridge_test.json")
public:
    QAccessibleBridge* create(const QString&) override {
        bridge = new RecordingBridge;
        return bridge;
    }
};

Q_IMPORT_PLUGIN(RecordingBridgePlugin)

namespace {

class AccessibilityBridge : public testsupport::WindowTest {
protected:
    void TearDown() override {
        QAccessible::setActive(false);
        WindowTest::TearDown();
    }

    // What the toolkit's bridge does when the accessibility bus answers it.
    static std::vector<std::string> heardAsTheBridgeComesUp() {
        QCoreApplication::processEvents();
        if (bridge) {
            bridge->heard.clear();
        }
        QAccessible::setActive(true);
        QCoreApplication::processEvents();
        return bridge ? bridge->heard : std::vector<std::string>{};
    }
};

TEST_F(AccessibilityBridge, AnnouncesTheActiveWindowAndItsFocusOnceItComesUp) {
    QWidget& window = rt::testing::windowOf(startupWindow());
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "cmdAverage");
    const std::string form = window.objectName().toStdString();

    EXPECT_EQ(heardAsTheBridgeComesUp(),
              (std::vector<std::string>{"activated " + form, "focused cmdAverage"}));
    // Up already: the toolkit passes on whatever happens from now on itself.
    EXPECT_EQ(heardAsTheBridgeComesUp(), std::vector<std::string>{});
}

TEST_F(AccessibilityBridge, AnnouncesNothingWithNoWindowActive) {
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_EQ(heardAsTheBridgeComesUp(), std::vector<std::string>{});
}

} // namespace

#include "accessibility_bridge_test.moc"
