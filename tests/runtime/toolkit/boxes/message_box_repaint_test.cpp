// SPDX-License-Identifier: MIT
// What a handler drew before its box reaches the screen before the box opens, not with it.
#include "tests/support/box_closer.h"
#include "tests/support/testing_qt.h"
#include "tests/support/window_fixture.h"

#include <QApplication>
#include <QTest>

namespace {

using testsupport::WindowTest;

// Notes whether it was painted, and whether a modal box was open then.
class PaintRecorder final : public QWidget {
public:
    using QWidget::QWidget;
    bool painted = false;
    bool boxWasOpen = false;

protected:
    void paintEvent(QPaintEvent*) override {
        painted = true;
        boxWasOpen = QApplication::activeModalWidget() != nullptr;
    }
};

using BoxAfterRepaint = WindowTest;

TEST_F(BoxAfterRepaint, TheWindowsPendingUpdateIsPaintedBeforeTheBoxOpens) {
    frmFunctions& form = startupWindow();
    auto* recorder = new PaintRecorder(&rt::testing::windowOf(form));
    recorder->setGeometry(0, 0, 20, 20);
    recorder->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder->painted; }, 2000));
    recorder->painted = false;
    // Pending when the handler shows its box, as the Lines drawing is: the button is
    // released just before it is clicked, with no event handled in between.
    QPushButton* button = rt::testing::buttonOf(form, "cmdFormat");
    QObject::connect(button, &QPushButton::released, recorder, [recorder] { recorder->update(); });
    {
        const testsupport::BoxCloser closer("Kelvarin", "123-45-6789", [&](QMessageBox&) {
            EXPECT_TRUE(recorder->painted) << "not painted before the box's loop ran";
        });
        rt::testing::click(form, "cmdFormat");
    }
    EXPECT_TRUE(recorder->painted);
    EXPECT_FALSE(recorder->boxWasOpen);
    delete recorder;
}

} // namespace
