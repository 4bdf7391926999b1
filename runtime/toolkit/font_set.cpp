// SPDX-License-Identifier: MIT
#include "runtime/toolkit/font_set.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QSet>

#include <fontconfig/fontconfig.h>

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

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

const FcChar8* familyAt(const FcPattern* font, int index) {
    FcChar8* value = nullptr;
    return FcPatternGetString(font, FC_FAMILY, index, &value) == FcResultMatch ? value : nullptr;
}

const FcChar8* utf8(const QByteArray& text) {
    return reinterpret_cast<const FcChar8*>(text.constData());
}

QString fromUtf8(const FcChar8* text) {
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

// A face of the configuration, by its file and its index there.
std::pair<QByteArray, int> faceKey(const FcPattern* font) {
    FcChar8* file = nullptr;
    int index = 0;
    FcPatternGetString(font, FC_FILE, 0, &file);
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return {QByteArray(file ? reinterpret_cast<const char*>(file) : ""), index};
}

// The installed faces, as the configuration holds them.
const FcFontSet* installedFaces() { return FcConfigGetFonts(nullptr, FcSetSystem); }

// The installed faces by each of their family names, folded to lower case as the
// configuration compares them when it lists or selects faces.
class FacesByFamily {
public:
    explicit FacesByFamily(const FcFontSet& faces) {
        for (int i = 0; i < faces.nfont; ++i) {
            for (int index = 0; const FcChar8* name = familyAt(faces.fonts[i], index); ++index) {
                std::vector<FcPattern*>& named = faces_[folded(name)];
                if (named.empty() || named.back() != faces.fonts[i]) {
                    named.push_back(faces.fonts[i]);
                }
            }
        }
    }

    std::vector<FcPattern*> naming(const QByteArray& family) const {
        return faces_.value(folded(utf8(family)));
    }

private:
    static QByteArray folded(const FcChar8* name) {
        QByteArray text(reinterpret_cast<const char*>(name));
        for (char& c : text) {
            if (c >= 'A' && c <= 'Z') {
                c = char(c - 'A' + 'a');
            }
        }
        return text;
    }
    QHash<QByteArray, std::vector<FcPattern*>> faces_;
};

// The pattern the toolkit sorts the installed faces by for the fallbacks of a family
// that no face carries: the family, the slant, the default language and the style
// hint's generic family as a weak family, with the configuration's substitutions.
Pattern fallbackPattern(const QFont& font) {
    Pattern pattern(FcPatternCreate());
    const QByteArray name = font.family().toUtf8();
    FcValue value{};
    value.type = FcTypeString;
    value.u.s = utf8(name);
    FcPatternAdd(pattern.get(), FC_FAMILY, value, FcTrue);
    int slant = FC_SLANT_ROMAN;
    if (font.style() == QFont::StyleItalic) {
        slant = FC_SLANT_ITALIC;
    } else if (font.style() == QFont::StyleOblique) {
        slant = FC_SLANT_OBLIQUE;
    }
    FcPatternAddInteger(pattern.get(), FC_SLANT, slant);
    {
        const Pattern defaults(FcPatternCreate());
        FcDefaultSubstitute(defaults.get());
        FcChar8* language = nullptr;
        if (FcPatternGetString(defaults.get(), FC_LANG, 0, &language) == FcResultMatch) {
            FcPatternAddString(pattern.get(), FC_LANG, language);
        }
    }
    QFont::StyleHint hint = font.styleHint();
    if (hint == QFont::AnyStyle && font.fixedPitch()) {
        hint = QFont::TypeWriter;
    }
    const char* generic = nullptr;
    switch (hint) {
    case QFont::SansSerif:
        generic = "sans-serif";
        break;
    case QFont::Serif:
        generic = "serif";
        break;
    case QFont::TypeWriter:
    case QFont::Monospace:
        generic = "monospace";
        break;
    case QFont::Cursive:
        generic = "cursive";
        break;
    case QFont::Fantasy:
        generic = "fantasy";
        break;
    default:
        break;
    }
    if (generic) {
        value.u.s = reinterpret_cast<const FcChar8*>(generic);
        FcPatternAddWeak(pattern.get(), FC_FAMILY, value, FcTrue);
    }
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

// The family the toolkit falls back to for a family that no face carries: the first
// family name of the first face the configuration sorts for the toolkit's pattern, by
// the same call, so that the same faces in the same order give the same answer.
QByteArray firstFallback(const QFont& font) {
    const Pattern pattern = fallbackPattern(font);
    FcResult result = FcResultMatch;
    const FontSet sorted(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    const QByteArray requested = font.family().toUtf8();
    for (int i = 0; sorted && i < sorted->nfont; ++i) {
        const FcChar8* family = familyAt(sorted->fonts[i], 0);
        if (family && QString::fromUtf8(reinterpret_cast<const char*>(family))
                              .compare(font.family(), Qt::CaseInsensitive) != 0) {
            return QByteArray(reinterpret_cast<const char*>(family));
        }
    }
    return {};
}

// Printable ASCII and Latin-1's letters and signs: what the program's texts are made of.
bool coversLatin(const std::vector<FcPattern*>& faces) {
    for (FcPattern* face : faces) {
        FcCharSet* characters = nullptr;
        if (FcPatternGetCharSet(face, FC_CHARSET, 0, &characters) != FcResultMatch) {
            return false;
        }
        for (FcChar32 c = 0x20; c <= 0xFF; ++c) {
            if ((c < 0x7F || c >= 0xA0) && !FcCharSetHasChar(characters, c)) {
                return false;
            }
        }
    }
    return true;
}

// Every font the toolkit draws the window, its buttons and the boxes in: the
// application's, those the platform theme gives the kinds of widget the program shows,
// and the title font the boxes are measured in.
QList<QFont> fontsShown() {
    QList<QFont> fonts{QApplication::font()};
    for (const char* widgetClass :
         {"QWidget", "QPushButton", "QAbstractButton", "QLabel", "QMessageBox", "QMessageBoxLabel",
          "QDialogButtonBox", "QMdiSubWindowTitleBar"}) {
        fonts << QApplication::font(widgetClass);
    }
    fonts << QFontDatabase::systemFont(QFontDatabase::GeneralFont)
          << QFontDatabase::systemFont(QFontDatabase::TitleFont);
    return fonts;
}

QString escaped(const QString& text) {
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&apos;"));
}

// The families the toolkit will draw `fonts` in, found as it finds them: a font's own
// family where a face carries that name, else the first of the fallbacks the
// configuration sorts for it. Empty where that cannot be told for every font (no family
// named, more than one, or faces that lack a Latin letter, digit or sign).
QStringList familiesShowing(const QList<QFont>& fonts, const FacesByFamily& byFamily) {
    QStringList families;
    QSet<QString> looked;
    for (const QFont& font : fonts) {
        if (font.families().size() > 1 || font.family().isEmpty()) {
            return {};
        }
        const QString key = font.family() + QChar(0) + QString::number(font.style()) + QChar(0) +
                            QString::number(font.styleHint()) + QChar(0) +
                            QString::number(font.fixedPitch());
        if (looked.contains(key)) {
            continue;
        }
        looked.insert(key);
        // The toolkit finds a font by any family name of a face, ignoring case.
        QByteArray family = font.family().toUtf8();
        std::vector<FcPattern*> faces = byFamily.naming(family);
        if (faces.empty()) {
            family = firstFallback(font);
            if (family.isEmpty()) {
                return {};
            }
            faces = byFamily.naming(family);
        }
        if (faces.empty() || !coversLatin(faces)) {
            return {};
        }
        const QString name = QString::fromUtf8(family);
        if (!families.contains(name)) {
            families << name;
        }
    }
    return families;
}

// Narrows the current configuration to the faces it holds of `families`: every rule,
// setting and choice of the user's stays. False, with every face as before, where that
// cannot be done exactly.
bool keepOnlyFacesOf(const QStringList& families, const FacesByFamily& byFamily) {
    FcConfig* config = FcConfigGetCurrent();
    if (families.isEmpty() || !config) {
        return false;
    }
    // The families, and the first family name of each of their faces: the toolkit files
    // a face under its first name and finds it by the others too.
    QStringList accepted = families;
    QSet<std::pair<QByteArray, int>> kept;
    for (qsizetype next = 0; next < accepted.size(); ++next) {
        for (FcPattern* face : byFamily.naming(accepted[next].toUtf8())) {
            kept.insert(faceKey(face));
            const QString first = fromUtf8(familyAt(face, 0));
            if (!accepted.contains(first, Qt::CaseInsensitive)) {
                accepted << first;
            }
        }
    }
    QString rules = QStringLiteral("<?xml version=\"1.0\"?><fontconfig><selectfont><acceptfont>");
    for (const QString& family : accepted) {
        rules += QStringLiteral("<pattern><patelt name=\"family\"><string>") + escaped(family) +
                 QStringLiteral("</string></patelt></pattern>");
    }
    rules += QStringLiteral(
        "</acceptfont><rejectfont><pattern/></rejectfont></selectfont></fontconfig>");
    const QByteArray xml = rules.toUtf8();
    bool narrowed =
        FcConfigParseAndLoadFromMemory(config, utf8(xml), FcFalse) && FcConfigBuildFonts(config);
    // Exactly the faces the configuration held of those families, no more: a face that
    // the user's own rules rejected, or one of another family that they accept, would
    // make it another choice.
    if (narrowed) {
        QSet<std::pair<QByteArray, int>> now;
        const FcFontSet* narrowedFaces = installedFaces();
        for (int i = 0; narrowedFaces && i < narrowedFaces->nfont; ++i) {
            now.insert(faceKey(narrowedFaces->fonts[i]));
        }
        narrowed = now == kept;
    }
    if (!narrowed) {
        // The configuration as the toolkit would load it, with every face.
        if (FcConfig* fresh = FcInitLoadConfigAndFonts()) {
            FcConfigSetCurrent(fresh);
            FcConfigDestroy(fresh);
        }
    }
    return narrowed;
}

} // namespace

bool keepOnlyTheFontsShown() {
    const QList<QFont> fonts = fontsShown();
    const FcFontSet* installed = installedFaces();
    if (!installed) {
        return false;
    }
    const FacesByFamily byFamily(*installed);
    return keepOnlyFacesOf(familiesShowing(fonts, byFamily), byFamily);
}

} // namespace rt::detail
