// SPDX-License-Identifier: MIT
// The toolkit's font set narrowed to the faces of the families the program's texts are
// shown in: each case draws the program's texts in the fonts the toolkit shows them in
// twice, in two processes (the toolkit's font database is filled once a process), with
// every face and narrowed, and the pixels must be the same.
#include "runtime/toolkit/font_set.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* childVariable = "KELVARIN_FONT_SET_TEST_CHILD";

// What a child process saw: whether it narrowed, how many families the toolkit knew,
// and the texts as drawn.
struct Drawn {
    bool narrowed = false;
    int families = 0;
    QByteArray pixels;
};

// In the child: the toolkit started, the font set narrowed or not, then every text of
// the window and the boxes drawn in each font the toolkit shows them in.
int drawInChild(const char* mode, const char* out) {
    int argc = 1;
    char name[] = "font_set_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    if (std::string(mode).find("missing") != std::string::npos) {
        QApplication::setFont(QFont(QStringLiteral("No Such Family Installed"), 11));
    }
    const bool narrowed =
        std::string(mode).rfind("narrow", 0) == 0 && rt::detail::keepOnlyTheFontsShown();
    QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    title.setBold(true);
    const QFont fonts[] = {QApplication::font(), QApplication::font("QPushButton"),
                           QApplication::font("QMessageBoxLabel"), title};
    const QString texts[] = {
        QStringLiteral("Functions Average Kilograms Lines Format OK Kelvarin"),
        QStringLiteral("AvgNum =  20.5 What an average! 150 lbs =  68.03893 Kg"),
        QStringLiteral("No Errors 123-45-6789 \u00e9\u00df\u00bd"),
    };
    QImage image(640, 60 * int(std::size(fonts)) * int(std::size(texts)), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        int y = 40;
        for (const QFont& font : fonts) {
            painter.setFont(font);
            for (const QString& text : texts) {
                painter.drawText(4, y, text);
                y += 60;
            }
        }
    }
    QFile file(QString::fromUtf8(out));
    if (!file.open(QIODevice::WriteOnly)) {
        return 3;
    }
    const QByteArray header = QByteArray::number(int(narrowed)) + ' ' +
                              QByteArray::number(QFontDatabase::families().size()) + '\n';
    file.write(header);
    file.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    return 0;
}

Drawn drawIn(const std::string& mode, const std::string& fontConfig) {
    const fs::path out = fs::temp_directory_path() /
                         ("kelvarin-font-set-" + std::to_string(::getpid()) + "-" + mode);
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv(childVariable, mode.c_str(), 1);
        ::setenv("KELVARIN_FONT_SET_TEST_OUT", out.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (!fontConfig.empty()) {
            ::setenv("FONTCONFIG_FILE", fontConfig.c_str(), 1);
        }
        ::execl("/proc/self/exe", "font_set_test", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    Drawn drawn;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << mode;
    QFile file(QString::fromStdString(out.string()));
    if (file.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> header = file.readLine().trimmed().split(' ');
        drawn.narrowed = header.value(0) == "1";
        drawn.families = header.value(1).toInt();
        drawn.pixels = file.readAll();
    }
    fs::remove(out);
    return drawn;
}

// The machine's font configuration with a rule of the user's added: a serif family
// preferred for sans-serif, no anti-aliasing and full hinting.
std::string configWithUserRule(const fs::path& folder) {
    const fs::path config = folder / "fonts.conf";
    std::ofstream(config)
        << "<?xml version=\"1.0\"?><fontconfig><include>/etc/fonts/fonts.conf</include>"
           "<match target=\"pattern\"><test name=\"family\"><string>sans-serif</string></test>"
           "<edit name=\"family\" mode=\"prepend\" binding=\"strong\"><string>DejaVu Serif"
           "</string></edit></match><match target=\"font\"><edit name=\"antialias\" "
           "mode=\"assign\"><bool>false</bool></edit><edit name=\"hintstyle\" mode=\"assign\">"
           "<const>hintfull</const></edit></match></fontconfig>";
    return config.string();
}

TEST(FontSet, TheTextsLookTheSameWithOnlyTheFacesOfTheirFamilies) {
    const fs::path folder =
        fs::temp_directory_path() / ("kelvarin-font-set-config-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    struct Case {
        const char* name;
        std::string mode; // "missing": the desktop's font is not installed
        std::string fontConfig;
    };
    const Case cases[] = {
        {"the machine's configuration", "", ""},
        {"a desktop font that is not installed", "missing", ""},
        {"a rule of the user's", "", configWithUserRule(folder)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Drawn full = drawIn("full" + c.mode, c.fontConfig);
        const Drawn narrowed = drawIn("narrow" + c.mode, c.fontConfig);
        ASSERT_FALSE(full.pixels.isEmpty());
        EXPECT_TRUE(narrowed.narrowed);
        EXPECT_LT(narrowed.families, full.families);
        EXPECT_TRUE(narrowed.pixels == full.pixels) << "the texts are drawn differently";
    }
    fs::remove_all(folder);
}

} // namespace

int main(int argc, char** argv) {
    if (const char* mode = std::getenv(childVariable)) {
        return drawInChild(mode, std::getenv("KELVARIN_FONT_SET_TEST_OUT"));
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
