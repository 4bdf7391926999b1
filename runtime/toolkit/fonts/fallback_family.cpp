// SPDX-License-Identifier: MIT
#include "runtime/toolkit/fonts/fallback_family.h"

#include <cstring>

namespace rt::detail {
namespace {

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

} // namespace

QByteArray firstFallback(const QFont& font, const FacesByFamily& byFamily) {
    const Pattern pattern = fallbackPattern(font);
    const FcPattern* first = firstSorted(pattern.get(), byFamily);
    const FcChar8* family = first ? familyAt(first, 0) : nullptr;
    return family ? QByteArray(reinterpret_cast<const char*>(family)) : QByteArray();
}

QString fallbackFamily(const QFont& font) {
    const FcFontSet* installed = installedFaces();
    return installed ? QString::fromUtf8(firstFallback(font, FacesByFamily(*installed)))
                     : QString();
}

} // namespace rt::detail
