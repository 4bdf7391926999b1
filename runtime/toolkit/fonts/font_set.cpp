// SPDX-License-Identifier: MIT
#include "runtime/toolkit/fonts/font_set.h"

#include "runtime/toolkit/fonts/face_index.h"
#include "runtime/toolkit/fonts/fallback_family.h"
#include "runtime/toolkit/fonts/font_styles.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QSet>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace rt::detail {
namespace {

// With Debian's fonts-noto (2,592 faces) the toolkit's font database registers every
// installed face at its first text (FcFontList and a registration each: 125 M
// instructions of a 326 M start) and sorts the whole set for each font's fallbacks,
// while the program shows a few short Latin texts in one or two families. Narrowing the
// configuration to those families' faces leaves the toolkit the same choices to make,
// with the same outcome, among far fewer faces.

struct CharSetDeleter {
    void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};

// Printable ASCII and Latin-1's letters and signs: what the program's texts are made of.
bool coversLatin(const std::vector<FcPattern*>& faces) {
    const std::unique_ptr<FcCharSet, CharSetDeleter> latin(FcCharSetCreate());
    for (FcChar32 c = 0x20; c <= 0xFF; ++c) {
        if (c < 0x7F || c >= 0xA0) {
            FcCharSetAddChar(latin.get(), c);
        }
    }
    for (FcPattern* face : faces) {
        FcCharSet* characters = nullptr;
        if (FcPatternGetCharSet(face, FC_CHARSET, 0, &characters) != FcResultMatch ||
            !FcCharSetIsSubset(latin.get(), characters)) {
            return false;
        }
    }
    return true;
}

// Every font the toolkit draws the window, its buttons and the boxes in: the
// application's and those it sets for the kinds of widget the program shows, which are
// quickly read, and the platform's general font and the title font the boxes are measured
// in (in bold, a weight of the same upright faces), which the toolkit asks the font
// configuration for anew each time, and which change only with the theme.
QList<QFont> applicationFonts() {
    QList<QFont> fonts{QApplication::font()};
    for (const char* widgetClass :
         {"QWidget", "QPushButton", "QAbstractButton", "QLabel", "QMessageBox", "QMessageBoxLabel",
          "QDialogButtonBox", "QMdiSubWindowTitleBar"}) {
        fonts << QApplication::font(widgetClass);
    }
    return fonts;
}

QList<QFont> platformFonts() {
    return {QFontDatabase::systemFont(QFontDatabase::GeneralFont),
            QFontDatabase::systemFont(QFontDatabase::TitleFont)};
}

QString escaped(const QString& text) {
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&apos;"));
}

// A family the toolkit will draw the program's texts in, its faces, and the fonts it
// draws in it.
struct FamilyShown {
    QString name;
    std::vector<FcPattern*> faces;
    QList<QFont> fonts;
};

// The families the toolkit will draw `fonts` in, found as it finds them: a font's own
// family where a face carries that name, else the first of the fallbacks the
// configuration sorts for it. Empty where that cannot be told for every font (no family
// named, more than one, or faces that lack a Latin letter, digit or sign).
QList<FamilyShown> familiesShowing(const QList<QFont>& fonts, const FacesByFamily& byFamily) {
    QList<FamilyShown> families;
    QHash<QString, qsizetype> found; // by the font's family, style, style hint and pitch
    for (const QFont& font : fonts) {
        if (font.families().size() > 1 || font.family().isEmpty()) {
            return {};
        }
        const QString key = font.family() + QChar(0) + QString::number(font.style()) + QChar(0) +
                            QString::number(font.styleHint()) + QChar(0) +
                            QString::number(font.fixedPitch());
        auto known = found.constFind(key);
        if (known == found.constEnd()) {
            // The toolkit finds a font by any family name of a face, ignoring case.
            QByteArray family = font.family().toUtf8();
            std::vector<FcPattern*> faces = byFamily.naming(family);
            if (faces.empty()) {
                family = firstFallback(font, byFamily);
                if (family.isEmpty()) {
                    return {};
                }
                faces = byFamily.naming(family);
            }
            if (faces.empty() || !coversLatin(faces)) {
                return {};
            }
            const QString name = QString::fromUtf8(family);
            auto shown = std::find_if(families.cbegin(), families.cend(),
                                      [&](const FamilyShown& f) { return f.name == name; });
            if (shown == families.cend()) {
                families.append({name, std::move(faces), {}});
                shown = std::prev(families.cend());
            }
            known = found.insert(key, shown - families.cbegin());
        }
        families[*known].fonts << font;
    }
    return families;
}

// The faces kept of the families shown, and the names the rules accept them by: those
// the toolkit can choose for each family's fonts (every face of the family, or only its
// upright ones); and every face of the first family name of each of those (the toolkit
// files a face under its first name and finds it by the others too).
struct FacesKept {
    QSet<std::pair<QByteArray, int>> faces;
    QStringList wholeFamilies;
    QStringList uprightFamilies;
};

FacesKept facesKept(const QList<FamilyShown>& families, const FacesByFamily& byFamily) {
    FacesKept kept;
    QStringList named;
    QStringList pending;
    auto keep = [&](const std::vector<FcPattern*>& faces) {
        for (FcPattern* face : faces) {
            kept.faces.insert(faceKey(face));
            const QString first = fromUtf8(familyAt(face, 0));
            if (!named.contains(first, Qt::CaseInsensitive)) {
                named << first;
                pending << first;
            }
        }
    };
    for (const FamilyShown& family : families) {
        named << family.name;
    }
    for (const FamilyShown& family : families) {
        const std::vector<FcPattern*> chosen = facesTheToolkitCanChoose(family.faces, family.fonts);
        QStringList& keptBy =
            chosen.size() == family.faces.size() ? kept.wholeFamilies : kept.uprightFamilies;
        keptBy << family.name;
        keep(chosen);
    }
    while (!pending.isEmpty()) {
        const QString family = pending.takeFirst();
        kept.wholeFamilies << family;
        keep(byFamily.naming(family.toUtf8()));
    }
    return kept;
}

// The rules that accept only those faces; the user's own stay in force beside them. The
// configuration tests every installed face against each pattern: one a family.
QByteArray rulesAccepting(const FacesKept& kept) {
    auto pattern = [](const QString& family, const QString& more) {
        return QStringLiteral("<pattern><patelt name=\"family\"><string>") + escaped(family) +
               QStringLiteral("</string></patelt>") + more + QStringLiteral("</pattern>");
    };
    QString rules = QStringLiteral("<?xml version=\"1.0\"?><fontconfig><selectfont><acceptfont>");
    for (const QString& family : kept.wholeFamilies) {
        rules += pattern(family, {});
    }
    const QString upright =
        QStringLiteral("<patelt name=\"slant\"><int>%1</int></patelt>").arg(FC_SLANT_ROMAN);
    for (const QString& family : kept.uprightFamilies) {
        rules += pattern(family, upright);
    }
    rules += QStringLiteral(
        "</acceptfont><rejectfont><pattern/></rejectfont></selectfont></fontconfig>");
    return rules.toUtf8();
}

// The configuration as the toolkit would load it, with every face.
void restoreEveryFace() {
    if (FcConfig* fresh = FcInitLoadConfigAndFonts()) {
        FcConfigSetCurrent(fresh);
        FcConfigDestroy(fresh);
    }
}

// Narrows the current configuration to the faces it holds that the toolkit can show
// `families` in: every rule, setting and choice of the user's stays. False, with every
// face as before, where that cannot be done exactly.
bool keepOnlyFacesOf(const QList<FamilyShown>& families, const FacesByFamily& byFamily) {
    FcConfig* config = FcConfigGetCurrent();
    if (families.isEmpty() || !config) {
        return false;
    }
    const FacesKept kept = facesKept(families, byFamily);
    const QByteArray xml = rulesAccepting(kept);
    bool narrowed =
        FcConfigParseAndLoadFromMemory(config, utf8(xml), FcFalse) && FcConfigBuildFonts(config);
    // Exactly the faces kept, no more: a face that the user's own rules rejected, or one
    // of another family that they accept, would make it another choice.
    if (narrowed) {
        QSet<std::pair<QByteArray, int>> now;
        const FcFontSet* narrowedFaces = installedFaces();
        for (int i = 0; narrowedFaces && i < narrowedFaces->nfont; ++i) {
            now.insert(faceKey(narrowedFaces->fonts[i]));
        }
        narrowed = now == kept.faces;
    }
    if (!narrowed) {
        restoreEveryFace();
    }
    return narrowed;
}

bool keepOnlyTheFacesShowing(const QList<QFont>& fonts) {
    const FcFontSet* installed = installedFaces();
    if (!installed) {
        return false;
    }
    const FacesByFamily byFamily(*installed);
    return keepOnlyFacesOf(familiesShowing(fonts, byFamily), byFamily);
}

// The toolkit reads the installed faces once, at its first text, and offers no call to
// read them again but for its own fonts: it does once an application font is removed,
// forgetting its families, the fallbacks it sorted and the faces it opened. A face of the
// configuration's default font is added and removed for it.
void toolkitReadsTheFacesAgain() {
    const Pattern wanted(FcPatternCreate());
    FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultMatch;
    const Pattern face(FcFontMatch(nullptr, wanted.get(), &result));
    FcChar8* file = nullptr;
    if (!face || FcPatternGetString(face.get(), FC_FILE, 0, &file) != FcResultMatch) {
        return;
    }
    const int added =
        QFontDatabase::addApplicationFont(QFile::decodeName(reinterpret_cast<const char*>(file)));
    QFontDatabase::removeApplicationFont(added);
}

// The fonts the configuration was last narrowed for, whether it is narrowed, and whether
// a text shown needs every face from now on.
struct FontSetState {
    QList<QFont> applicationFonts;
    QList<QFont> platformFonts;
    bool narrowed = false;
    bool everyFaceForTexts = false;
};

FontSetState& state() {
    static FontSetState current;
    return current;
}

// The characters the toolkit looks a glyph up for: not line breaks and controls.
bool drawn(char32_t c) {
    return c != QChar::LineFeed && c != QChar::CarriageReturn && c != QChar::LineSeparator &&
           c != QChar::ParagraphSeparator && QChar::category(c) != QChar::Other_Control;
}

// Whether every face kept has a glyph for each character of `text`: then the toolkit
// draws it in the face it draws Latin in, as it would with every face. The Latin letters,
// digits and signs every face shown has, by its narrowing.
bool everyFaceKeptHas(const QString& text) {
    const FcFontSet* kept = installedFaces();
    for (const char32_t c : text.toUcs4()) {
        if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF) || !drawn(c)) {
            continue;
        }
        for (int i = 0; kept && i < kept->nfont; ++i) {
            FcCharSet* characters = nullptr;
            if (FcPatternGetCharSet(kept->fonts[i], FC_CHARSET, 0, &characters) != FcResultMatch ||
                !FcCharSetHasChar(characters, c)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

bool keepOnlyTheFontsShown() {
    FontSetState& current = state();
    current.applicationFonts = applicationFonts();
    current.platformFonts = platformFonts();
    current.narrowed = keepOnlyTheFacesShowing(current.applicationFonts + current.platformFonts);
    return current.narrowed;
}

void followTheFontsShown(FontsAsked asked) {
    FontSetState& current = state();
    if (current.everyFaceForTexts) {
        return;
    }
    QList<QFont> application = applicationFonts();
    QList<QFont> platform =
        asked == FontsAsked::WithThePlatforms ? platformFonts() : current.platformFonts;
    if (application == current.applicationFonts && platform == current.platformFonts) {
        return;
    }
    const bool wasNarrowed = current.narrowed;
    if (wasNarrowed) {
        restoreEveryFace();
    }
    current.applicationFonts = std::move(application);
    current.platformFonts = std::move(platform);
    current.narrowed = keepOnlyTheFacesShowing(current.applicationFonts + current.platformFonts);
    if (wasNarrowed || current.narrowed) {
        toolkitReadsTheFacesAgain();
    }
}

void keepTheFacesFor(const QString& text) {
    FontSetState& current = state();
    if (!current.narrowed || everyFaceKeptHas(text)) {
        return;
    }
    restoreEveryFace();
    current.narrowed = false;
    current.everyFaceForTexts = true;
    toolkitReadsTheFacesAgain();
}

} // namespace rt::detail
