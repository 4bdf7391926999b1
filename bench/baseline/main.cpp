// SPDX-License-Identifier: MIT
// The benchmark's yardstick: Kelvarin's window and boxes written as a plain Qt 6 Widgets
// program, with no run-time layer. Same title, geometry in pixels, tab order, box texts,
// box title and drawing as the program; what it leaves out is everything in between.
#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

namespace {

// The sixteen palette colours of the Lines drawing.
constexpr std::array<QRgb, 16> lineColours{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

void showBox(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Kelvarin"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.exec();
}

class Window final : public QWidget {
public:
    Window() {
        setWindowTitle(QStringLiteral("Functions"));
        resize(352, 137);
        struct Button {
            const char* caption;
            int left;
            void (Window::*onClick)();
        };
        // Created in this order, as the program creates them; tabbing goes left to right.
        const Button buttons[] = {
            {"Format", 272, &Window::format},
            {"Lines", 184, &Window::lines},
            {"Kilograms", 96, &Window::kilograms},
            {"Average", 8, &Window::average},
        };
        std::vector<QPushButton*> created;
        for (const Button& button : buttons) {
            auto* widget = new QPushButton(QString::fromLatin1(button.caption), this);
            widget->setGeometry(button.left, 16, 73, 33);
            widget->setAutoDefault(false);
            connect(widget, &QPushButton::clicked, this, button.onClick);
            created.push_back(widget);
        }
        for (std::size_t i = created.size() - 1; i > 0; --i) {
            setTabOrder(created[i], created[i - 1]);
        }
        created.back()->setFocus();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (lines_.empty()) {
            return;
        }
        QPainter painter(this);
        for (const Line& line : lines_) {
            painter.setPen(QColor::fromRgb(line.colour));
            painter.drawLine(line.x, 67, line.x, 133);
        }
    }

private:
    struct Line {
        int x;
        QRgb colour;
    };

    void average() {
        const float mean = (25.0f + 16.0f) / 2.0f;
        showBox(QStringLiteral("AvgNum =  ") + QString::number(mean, 'g', 7));
        if (mean > 20.0f) {
            showBox(QStringLiteral("What an average!"));
        }
    }

    void kilograms() {
        const auto kilos = static_cast<float>(150.0 / 2.20462);
        showBox(QStringLiteral("150 lbs =  ") + QString::number(kilos, 'g', 7) +
                QStringLiteral(" Kg"));
    }

    void lines() {
        for (int i = 1; i <= 172; ++i) {
            seed_ = seed_ * 1140671485u + 12820163u; // a 24-bit linear congruential sequence
            seed_ &= 0xFFFFFFu;
            const double random = seed_ / 16777216.0;
            lines_.push_back({qRound((10 + 30 * i) / 15.0), lineColours[qRound(random * 10)]});
        }
        update();
        showBox(QStringLiteral("No Errors"));
        lines_.clear();
        update();
    }

    void format() {
        const QString digits = QString::number(123456789);
        showBox(digits.left(3) + u'-' + digits.mid(3, 2) + u'-' + digits.mid(5));
    }

    std::vector<Line> lines_;
    std::uint32_t seed_ = 0x50000;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    Window window;
    window.show();
    return QApplication::exec();
}
