// SPDX-License-Identifier: MIT
#include "runtime/toolkit/fonts/font_set.h"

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

// Calls `use` with each family name of `font` in turn, up to the first that is not a
// string, as familyAt() gives them: the element is looked up once, not once for each
// name and once more for the end, which counts with thousands of faces to index.
template <typename Use>
void forEachFamily(const FcPattern* font, Use&& use) {
    FcPatternIter element;
    if (!FcPatternFindIter(font, &element, FC_FAMILY)) {
        return;
    }
    FcValue value{};
    for (int index = 0;
         FcPatternIterGetValue(font, &element, index, &value, nullptr) == FcResultMatch &&
         value.type == FcTypeString;
         ++index) {
        use(value.u.s);
    }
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

// ASCII letters folded to lower case, as both the toolkit and the configuration compare
// family names; with `keepBlanks` false, blanks left out too, as the configuration also
// ignores them when it scores faces for a pattern.
QByteArray folded(const FcChar8* name, bool keepBlanks) {
    const char* text = reinterpret_cast<const char*>(name);
    QByteArray key(qsizetype(qstrlen(text)), Qt::Uninitialized);
    char* out = key.data();
    for (; *text; ++text) {
        const char c = *text;
        if (keepBlanks || c != ' ') {
            *out++ = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        }
    }
    key.truncate(out - key.constData());
    return key;
}

// A hash of the name folded without blanks, computed without building the folded text:
// the index below holds thousands of names, and looks few up.
std::uint64_t foldedHash(const FcChar8* name) {
    std::uint64_t hash = 14695981039346656037ULL; // FNV-1a
    for (; *name; ++name) {
        const FcChar8 c = *name;
        if (c != ' ') {
            const FcChar8 lower = c >= 'A' && c <= 'Z' ? FcChar8(c - 'A' + 'a') : c;
            hash = (hash ^ std::uint64_t{lower}) * std::uint64_t{1099511628211U};
        }
    }
    return hash;
}

// The installed faces by each of their family names. The toolkit finds a family by a
// name equal but for case, the configuration by one equal but for case and blanks: both
// look in one index by the hash of names folded without blanks, then compare the names.
class FacesByFamily {
public:
    explicit FacesByFamily(const FcFontSet& faces) : faces_(faces) {
        entries_.reserve(std::size_t(faces.nfont) * 2);
        for (int i = 0; i < faces.nfont; ++i) {
            forEachFamily(faces.fonts[i],
                          [&](const FcChar8* name) { entries_.emplace_back(foldedHash(name), i); });
        }
        std::sort(entries_.begin(), entries_.end());
        entries_.erase(std::unique(entries_.begin(), entries_.end()), entries_.end());
    }

    // The faces with a family name equal to `family` but for case.
    std::vector<FcPattern*> naming(const QByteArray& family) const {
        return facesAt(positionsNamed(utf8(family), true));
    }

    // The faces that carry one of the pattern's family names as the configuration compares
    // them, in the order of the installed set.
    std::vector<FcPattern*> namedIn(const FcPattern* pattern) const {
        std::vector<int> positions;
        for (int index = 0; const FcChar8* name = familyAt(pattern, index); ++index) {
            const std::vector<int> named = positionsNamed(name, false);
            positions.insert(positions.end(), named.begin(), named.end());
        }
        std::sort(positions.begin(), positions.end());
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
        return facesAt(positions);
    }

private:
    std::vector<int> positionsNamed(const FcChar8* family, bool keepBlanks) const {
        std::vector<int> positions;
        const QByteArray wanted = folded(family, keepBlanks);
        const auto [from, to] =
            std::equal_range(entries_.begin(), entries_.end(), std::pair{foldedHash(family), 0},
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto entry = from; entry != to; ++entry) {
            for (int index = 0; const FcChar8* name = familyAt(faces_.fonts[entry->second], index);
                 ++index) {
                if (folded(name, keepBlanks) == wanted) {
                    positions.push_back(entry->second);
                    break;
                }
            }
        }
        return positions;
    }

    std::vector<FcPattern*> facesAt(const std::vector<int>& positions) const {
        std::vector<FcPattern*> faces;
        for (int i : positions) {
            faces.push_back(faces_.fonts[i]);
        }
        return faces;
    }

    const FcFontSet& faces_;
    std::vector<std::pair<std::uint64_t, int>> entries_; // by hash, then position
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

// Whether the configuration, scoring every installed face for `pattern`, puts `best`, the
// best of the faces that carry one of the pattern's family names, first of all. It
// compares faces element by element, in a fixed order: file, format, variable, scalable,
// colour, foundry and character set come before the family; then the strongly bound
// family names, the language, and the weakly bound ones. A face that carries none of the
// names ranks last on both family elements, so `best` comes first where the pattern asks
// for none of the elements before the family but "variable", `best` has the pattern's
// value there, and it carries a strongly bound name or supports the pattern's first
// language exactly.
bool firstOfAll(const FcPattern* pattern, const FcPattern* best) {
    for (const char* before : {FC_FILE, FC_FONTFORMAT, FC_SCALABLE, FC_COLOR, FC_FOUNDRY,
                               FC_CHARSET, FC_POSTSCRIPT_NAME}) {
        FcValue value{};
        if (FcPatternGet(pattern, before, 0, &value) == FcResultMatch) {
            return false;
        }
    }
    FcBool asked = FcFalse;
    if (FcPatternGetBool(pattern, FC_VARIABLE, 0, &asked) == FcResultMatch) {
        FcBool variable = FcFalse;
        const FcResult has = FcPatternGetBool(best, FC_VARIABLE, 0, &variable);
        if (has != FcResultNoMatch && (has != FcResultMatch || variable != asked)) {
            return false;
        }
    }
    FcValue value{};
    FcValueBinding binding = FcValueBindingWeak;
    for (int index = 0;
         FcPatternGetWithBinding(pattern, FC_FAMILY, index, &value, &binding) == FcResultMatch;
         ++index) {
        if (binding != FcValueBindingStrong || value.type != FcTypeString) {
            continue;
        }
        for (int name = 0; const FcChar8* family = familyAt(best, name); ++name) {
            if (folded(family, false) == folded(value.u.s, false)) {
                return true;
            }
        }
    }
    FcChar8* language = nullptr;
    FcLangSet* supported = nullptr;
    return FcPatternGetString(pattern, FC_LANG, 0, &language) == FcResultMatch &&
           FcPatternGetLangSet(best, FC_LANG, 0, &supported) == FcResultMatch &&
           FcLangSetHasLang(supported, language) == FcLangEqual;
}

// The installed face the configuration sorts first for `pattern`, as the toolkit's
// FcFontSort over every face would: the best of the faces that carry one of the
// pattern's family names where that is the first of all, else the best of all. Scoring
// those few instead of sorting the whole set is what makes this cheap with thousands of
// faces installed. The configuration keeps the earlier of equally good faces first, in
// a sort as in a match.
const FcPattern* firstSorted(FcPattern* pattern, const FacesByFamily& byFamily) {
    // The match comes back changed by the rules for matched fonts; the face itself is
    // found in the set by the match's file and index.
    auto bestIn = [pattern](FcFontSet* set) -> const FcPattern* {
        FcResult result = FcResultMatch;
        const Pattern match(FcFontSetMatch(nullptr, &set, 1, pattern, &result));
        const std::pair<QByteArray, int> key =
            match ? faceKey(match.get()) : std::pair<QByteArray, int>{};
        for (int i = 0; match && i < set->nfont; ++i) {
            if (faceKey(set->fonts[i]) == key) {
                return set->fonts[i];
            }
        }
        return nullptr;
    };
    const FontSet named(FcFontSetCreate());
    for (FcPattern* face : byFamily.namedIn(pattern)) {
        FcPatternReference(face);
        FcFontSetAdd(named.get(), face);
    }
    if (const FcPattern* best = named->nfont > 0 ? bestIn(named.get()) : nullptr;
        best && firstOfAll(pattern, best)) {
        return best;
    }
    FcFontSet* all = FcConfigGetFonts(nullptr, FcSetSystem);
    return all ? bestIn(all) : nullptr;
}

// The family the toolkit falls back to for a family that no face carries: the first
// family name of the first face the configuration sorts for the toolkit's pattern.
QByteArray firstFallback(const QFont& font, const FacesByFamily& byFamily) {
    const Pattern pattern = fallbackPattern(font);
    const FcPattern* first = firstSorted(pattern.get(), byFamily);
    const FcChar8* family = first ? familyAt(first, 0) : nullptr;
    return family ? QByteArray(reinterpret_cast<const char*>(family)) : QByteArray();
}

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
// application's, those the platform theme gives the kinds of widget the program shows,
// and the title font the boxes are measured in (in bold, a weight of the same upright
// faces).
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

QString fallbackFamily(const QFont& font) {
    const FcFontSet* installed = installedFaces();
    return installed ? QString::fromUtf8(firstFallback(font, FacesByFamily(*installed)))
                     : QString();
}

} // namespace rt::detail
