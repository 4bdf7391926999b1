// SPDX-License-Identifier: MIT
// The toolkit's font set narrowed to the faces of the families the program's texts are
// shown in: each case draws the program's texts in the fonts the toolkit shows them in
// twice, in two processes (the toolkit's font database is filled once a process), with
// every face and narrowed, and the pixels must be the same.
#include "runtime/toolkit/fonts/fallback_family.h"
#include "runtime/toolkit/fonts/font_set_follow.h"
#include "tests/runtime/toolkit/fonts/child_process.h"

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

// Fonts of families no face carries, as a desktop may name them, with the style hints and
// styles that change where the configuration sorts its faces.
QList<QFont> fontsOfMissingFamilies() {
    QList<QFont> fonts;
    for (const char* family : {"Sans Serif", "No Such Family Installed", "Serif", "Monospace"}) {
        for (const QFont::StyleHint hint : {QFont::AnyStyle, QFont::Serif, QFont::TypeWriter}) {
            QFont font{QString::fromLatin1(family), 10};
            font.setStyleHint(hint);
            fonts << font;
            font.setItalic(true);
            fonts << font;
        }
    }
    return fonts;
}

// In the child: for each of those fonts, the family the run-time expects the toolkit to
// fall back to and the one the toolkit draws it in, a line each.
int fallbacksInChild(const char* out) {
    int argc = 1;
    char name[] = "font_set_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QFile file(QString::fromUtf8(out));
    if (!file.open(QIODevice::WriteOnly)) {
        return 3;
    }
    for (const QFont& font : fontsOfMissingFamilies()) {
        file.write((font.toString() + QLatin1Char('\t') + rt::detail::fallbackFamily(font) +
                    QLatin1Char('\t') + QFontInfo(font).family() + QLatin1Char('\n'))
                       .toUtf8());
    }
    return 0;
}

// In the child: the toolkit started, the font set narrowed or not, then every text of
// the window and the boxes drawn in each font the toolkit shows them in.
int drawInChild(const char* mode, const char* out) {
    if (std::string(mode) == "fallbacks") {
        return fallbacksInChild(out);
    }
    int argc = 1;
    char name[] = "font_set_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    const QString missing = QStringLiteral("No Such Family Installed");
    if (std::string(mode).find("missing") != std::string::npos) {
        QApplication::setFont(QFont(missing, 11));
    }
    if (std::string(mode).find("typewriter") != std::string::npos) {
        QFont typewriter(missing, 11);
        typewriter.setStyleHint(QFont::TypeWriter);
        QApplication::setFont(typewriter, "QPushButton");
    }
    if (std::string(mode).find("math") != std::string::npos) {
        QApplication::setFont(QFont(QStringLiteral("DejaVu Math TeX Gyre"), 11));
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

} // namespace

QByteArray font_set_testing::runChild(const std::string& mode, const std::string& fontConfig,
                                      const std::string& language) {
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
        if (!language.empty()) {
            ::setenv("FC_LANG", language.c_str(), 1);
        }
        ::execl("/proc/self/exe", "font_set_test", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << mode;
    QFile file(QString::fromStdString(out.string()));
    QByteArray written = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    fs::remove(out);
    return written;
}

namespace {

using font_set_testing::runChild;

Drawn drawIn(const std::string& mode, const std::string& fontConfig) {
    const QByteArray written = runChild(mode, fontConfig);
    const qsizetype endOfHeader = written.indexOf('\n');
    const QList<QByteArray> header = written.left(endOfHeader).split(' ');
    Drawn drawn;
    drawn.narrowed = header.value(0) == "1";
    drawn.families = header.value(1).toInt();
    drawn.pixels = endOfHeader < 0 ? QByteArray() : written.mid(endOfHeader + 1);
    return drawn;
}

// The scratch folder of this test process's font configurations.
fs::path userConfigFolder() {
    return fs::temp_directory_path() / ("kelvarin-font-set-config-" + std::to_string(::getpid()));
}

// A font configuration of the user's: the machine's, then the given rules.
std::string userConfig(const char* fileName, const char* rules) {
    fs::create_directories(userConfigFolder());
    const fs::path config = userConfigFolder() / fileName;
    std::ofstream(config) << "<?xml version=\"1.0\"?><fontconfig><include>/etc/fonts/fonts.conf"
                             "</include>"
                          << rules << "</fontconfig>";
    return config.string();
}

// A serif family preferred for sans-serif, no anti-aliasing and full hinting.
std::string configWithUserRule() {
    return userConfig(
        "fonts.conf",
        "<match target=\"pattern\"><test name=\"family\"><string>sans-serif</string></test>"
        "<edit name=\"family\" mode=\"prepend\" binding=\"strong\"><string>DejaVu Serif"
        "</string></edit></match><match target=\"font\"><edit name=\"antialias\" "
        "mode=\"assign\"><bool>false</bool></edit><edit name=\"hintstyle\" mode=\"assign\">"
        "<const>hintfull</const></edit></match>");
}

// A rule of the user's that rejects the bold face of the family the machine shows texts
// in. The rules that narrow the set accept faces by family, and a font configuration
// takes a face that any rule accepts over one that rejects it, so they would bring the
// face back: the set is left whole instead.
std::string configRejectingABoldFace() {
    return userConfig("reject.conf",
                      "<selectfont><rejectfont><pattern><patelt name=\"family\"><string>"
                      "DejaVu Sans</string></patelt><patelt name=\"weight\"><const>bold</const>"
                      "</patelt></pattern></rejectfont></selectfont>");
}

// A rule that names a file for every pattern: the file outranks the family when the
// configuration scores faces, so the faces the families name are not the only ones that
// can come first.
std::string configNamingAFile() {
    return userConfig(
        "file.conf", "<match target=\"pattern\"><edit name=\"file\" mode=\"assign\"><string>"
                     "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf</string></edit></match>");
}

TEST(FontSet, TheTextsLookTheSameWithOnlyTheFacesOfTheirFamilies) {
    struct Case {
        const char* name;
        // "missing": the desktop's font is not installed; "typewriter": the buttons' font is
        // of that family too, as a typewriter's; "math": the desktop's font lacks some of
        // Latin-1's signs
        std::string mode;
        std::string fontConfig;
        bool narrows = true;
    };
    const Case cases[] = {
        {"the machine's configuration", "", ""},
        {"a desktop font that is not installed", "missing", ""},
        {"a family not installed for the buttons as a typewriter's", "missing typewriter", ""},
        {"a desktop font lacking Latin signs", "math", "", false},
        {"a rule of the user's", "", configWithUserRule()},
        {"a face the user's rules reject", "", configRejectingABoldFace(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Drawn full = drawIn("full" + c.mode, c.fontConfig);
        const Drawn narrowed = drawIn("narrow" + c.mode, c.fontConfig);
        ASSERT_FALSE(full.pixels.isEmpty());
        EXPECT_EQ(narrowed.narrowed, c.narrows);
        if (c.narrows) {
            EXPECT_LT(narrowed.families, full.families);
        } else {
            EXPECT_EQ(narrowed.families, full.families);
        }
        EXPECT_TRUE(narrowed.pixels == full.pixels) << "the texts are drawn differently";
    }
    fs::remove_all(userConfigFolder());
}

TEST(FontSet, FallsBackToTheFamilyTheToolkitDrawsAMissingFamilyIn) {
    const struct {
        const char* name;
        std::string fontConfig;
        std::string language;
    } configs[] = {
        {"the machine's configuration", "", ""},
        {"a rule of the user's", configWithUserRule(), ""},
        {"a rule naming a file", configNamingAFile(), ""},
        // DejaVu Sans supports Kurdish as written in Iraq, DejaVu Serif only as written in
        // Turkey and Armenia: the language outranks the serif family's weakly bound names.
        {"a desktop in Kurdish as written in Iraq", "", "ku-iq"},
    };
    for (const auto& [name, fontConfig, language] : configs) {
        SCOPED_TRACE(name);
        const QList<QByteArray> lines =
            runChild("fallbacks", fontConfig, language).trimmed().split('\n');
        EXPECT_EQ(lines.size(), fontsOfMissingFamilies().size());
        for (const QByteArray& line : lines) {
            const QList<QByteArray> fields = line.split('\t');
            ASSERT_EQ(fields.size(), 3) << line.constData();
            EXPECT_FALSE(fields[1].isEmpty()) << line.constData();
            EXPECT_EQ(fields[1].toStdString(), fields[2].toStdString()) << fields[0].constData();
        }
    }
    fs::remove_all(userConfigFolder());
}

} // namespace

int main(int argc, char** argv) {
    if (const char* mode = std::getenv(childVariable)) {
        const char* out = std::getenv("KELVARIN_FONT_SET_TEST_OUT");
        return std::string(mode).rfind("change", 0) == 0
                   ? font_set_testing::changeInChild(mode, out)
                   : drawInChild(mode, out);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
