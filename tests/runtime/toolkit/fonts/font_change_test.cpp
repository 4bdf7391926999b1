// SPDX-License-Identifier: MIT
// The narrowed font set while the program runs: after the desktop's fonts change, or once
// a text needs faces the set left out, a window and a box look as they do in a process
// that never narrowed. Each case runs twice in child processes of its own, once started
// as the program starts (narrowed) and once on a plain toolkit with every face.
#include "runtime/startup.h"
#include "runtime/toolkit/session/application.h"
#include "tests/runtime/toolkit/fonts/child_process.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <string>

namespace {

const QString latinText = QStringLiteral("Functions Average Kilograms Lines Format");
// Mathematical italic letters, which DejaVu Sans lacks and DejaVu Serif has, and CJK
// characters, which Noto Sans lacks and Noto Sans CJK has: wider than the Latin text.
const QString beyondLatin =
    latinText + QStringLiteral(" \U0001D434\U0001D435\U0001D436\U0001D437 \u4E2D\u6587");

void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QByteArray pixelsOf(QWidget& widget) {
    settle();
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    return QByteArray::number(image.width()) + 'x' + QByteArray::number(image.height()) + ' ' +
           QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
}

// What changes while the program runs, after the window was first drawn, and what of the
// change is measured or drawn at once.
struct Change {
    const char* name;
    QByteArray (*change)(QWidget& window, QLabel& label);
};

const Change changes[] = {
    {"the desktop's font becomes a serif",
     [](QWidget&, QLabel&) {
         QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 11));
         return QByteArray();
     }},
    {"the desktop's font becomes a serif family no face carries",
     [](QWidget&, QLabel&) {
         QFont font(QStringLiteral("No Such Family Installed"), 12);
         font.setStyleHint(QFont::Serif);
         QApplication::setFont(font);
         return QByteArray();
     }},
    {"the buttons' font alone changes",
     [](QWidget&, QLabel&) {
         QApplication::setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10), "QPushButton");
         return QByteArray();
     }},
    {"the boxes' font changes before any box is made",
     [](QWidget&, QLabel&) {
         QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 13), "QMessageBox");
         return QByteArray();
     }},
    {"a label's text becomes one beyond Latin",
     [](QWidget& window, QLabel& label) {
         label.setText(beyondLatin);
         return pixelsOf(window);
     }},
    {"a button of fixed size shows a text beyond Latin",
     [](QWidget&, QLabel&) {
         QWidget buttons;
         auto* button = new QPushButton(QStringLiteral("OK"), &buttons);
         button->setGeometry(10, 10, 120, 30);
         button->setFixedSize(button->size());
         buttons.resize(140, 50);
         buttons.show();
         (void)pixelsOf(buttons);
         button->setText(beyondLatin);
         return pixelsOf(buttons);
     }},
    {"a new window shows a text beyond Latin",
     [](QWidget&, QLabel&) {
         QLabel beyond(beyondLatin);
         beyond.show();
         return pixelsOf(beyond);
     }},
    {"a title beyond Latin is measured as it is given, as the boxes measure theirs",
     [](QWidget& window, QLabel&) {
         window.setWindowTitle(beyondLatin);
         QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
         titleFont.setBold(true);
         return QByteArray::number(QFontMetrics(titleFont).horizontalAdvance(beyondLatin));
     }},
};

} // namespace

// In the child, `mode` is "change-narrowed-N" or "change-whole-N" for the Nth change: the
// window drawn, changed, drawn again, and a box made and drawn; then the family the
// toolkit resolves the application's font to, how many families it knew before the
// change, what the change measured or drew, and the pictures, a line each.
int font_set_testing::changeInChild(const std::string& mode, const char* out) {
    const bool narrowed = mode.find("narrowed") != std::string::npos;
    const Change& change = changes[std::stoi(mode.substr(mode.rfind('-') + 1))];
    static char name[] = "font_change_test";
    static char* argv[] = {name, nullptr};
    static int argc = 1;
    static const char16_t title[] = u"Kelvarin";
    const rt::ProjectSettings settings{
        title, "font_change_test", "1", "org.example.FontChange", {}, nullptr};
    const std::unique_ptr<QApplication> application =
        narrowed ? rt::detail::startToolkit(settings) : std::make_unique<QApplication>(argc, argv);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(latinText);
    layout->addWidget(label);
    layout->addWidget(new QPushButton(QStringLiteral("OK")));
    window.show();
    (void)pixelsOf(window);
    const qsizetype familiesBefore = QFontDatabase::families().size();
    const QByteArray changed = change.change(window, *label);
    const QByteArray windowPixels = pixelsOf(window);
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Kelvarin"), QStringLiteral("No Errors"),
                    QMessageBox::Ok);
    box.show();
    const QByteArray boxPixels = pixelsOf(box);

    QFile file(QString::fromUtf8(out));
    if (!file.open(QIODevice::WriteOnly)) {
        return 3;
    }
    file.write(QFontInfo(QApplication::font()).family().toUtf8() + '\n' +
               QByteArray::number(familiesBefore) + '\n');
    for (const QByteArray& part : {changed, windowPixels, boxPixels}) {
        file.write(part.toBase64() + '\n');
    }
    return 0;
}

namespace {

TEST(FontSet, AfterAChangeWhileRunningDrawsAsWithEveryFace) {
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(changes[i].name);
        const QList<QByteArray> whole =
            font_set_testing::runChild("change-whole-" + std::to_string(i), "").split('\n');
        const QList<QByteArray> narrowed =
            font_set_testing::runChild("change-narrowed-" + std::to_string(i), "").split('\n');
        ASSERT_EQ(whole.size(), 6);
        ASSERT_EQ(narrowed.size(), 6);
        EXPECT_LT(narrowed[1].toInt(), whole[1].toInt()) << "the set was not narrowed at start";
        EXPECT_EQ(narrowed[0].toStdString(), whole[0].toStdString()) << "the family resolved";
        EXPECT_TRUE(narrowed[2] == whole[2]) << "the change is measured or drawn differently";
        EXPECT_TRUE(narrowed[3] == whole[3]) << "the window is drawn differently";
        EXPECT_TRUE(narrowed[4] == whole[4]) << "the box is drawn differently";
    }
}

} // namespace
