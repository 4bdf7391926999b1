// SPDX-License-Identifier: MIT
#include "runtime/toolkit/fonts/font_set.h"

#include "runtime/toolkit/fonts/face_index.h"
#include "runtime/toolkit/fonts/fallback_family.h"
#include "runtime/toolkit/fonts/font_styles.h"

#include <QApplication>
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

// The toolkit's font database registers every installed face at its first text and
// sorts the whole set for each font's fallbacks, while the program shows a few short
// Latin texts in one or two families. Narrowing the configuration to those families'
// faces leaves the toolkit the same choices to make, with the same outcome, among far
// fewer faces.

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

} // namespace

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

void restoreEveryFace() {
    if (FcConfig* fresh = FcInitLoadConfigAndFonts()) {
        FcConfigSetCurrent(fresh);
        FcConfigDestroy(fresh);
    }
}

namespace {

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

} // namespace

bool keepOnlyTheFacesShowing(const QList<QFont>& fonts) {
    const FcFontSet* installed = installedFaces();
    if (!installed) {
        return false;
    }
    const FacesByFamily byFamily(*installed);
    return keepOnlyFacesOf(familiesShowing(fonts, byFamily), byFamily);
}

bool everyFaceKeptHas(const QString& text) {
    const FcFontSet* kept = nullptr;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // Below U+0100: controls, which the toolkit draws no glyph for, and Latin.
        if (c < 0x100 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            continue;
        }
        if (!kept && !(kept = installedFaces())) {
            return false;
        }
        for (int face = 0; face < kept->nfont; ++face) {
            FcCharSet* characters = nullptr;
            if (FcPatternGetCharSet(kept->fonts[face], FC_CHARSET, 0, &characters) !=
                    FcResultMatch ||
                !FcCharSetHasChar(characters, c)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace rt::detail
