// SPDX-License-Identifier: MIT
#include "runtime/toolkit/fonts/font_styles.h"

#include <QByteArray>

#include <algorithm>

namespace rt::detail {
namespace {

// The toolkit files a face under its first family name and its foundry, and draws a font
// in the face of that group nearest to the font's style: a face of another slant is
// 0x1000 off, more than any weight (a tenth of the difference, at most 90) and width
// (where the font asks for one) can be. So where each group holds an upright face, an
// upright font is never drawn in a slanted one, whatever the weights and widths are, and
// leaving the slanted faces out leaves the toolkit the same face to choose.
struct Face {
    FcPattern* pattern;
    QByteArray filedUnder;
    bool upright;
};

} // namespace

std::vector<FcPattern*> facesTheToolkitCanChoose(const std::vector<FcPattern*>& faces,
                                                 const QList<QFont>& fonts) {
    if (!std::all_of(fonts.begin(), fonts.end(), [](const QFont& font) {
            return font.style() == QFont::StyleNormal && font.styleName().isEmpty();
        })) {
        return faces;
    }
    std::vector<Face> described;
    for (FcPattern* pattern : faces) {
        // The toolkit reads a slant of no name as upright.
        int slant = 0;
        if (FcPatternGetInteger(pattern, FC_SLANT, 0, &slant) != FcResultMatch ||
            (slant != FC_SLANT_ROMAN && slant != FC_SLANT_ITALIC && slant != FC_SLANT_OBLIQUE)) {
            return faces;
        }
        Face face{pattern, {}, slant == FC_SLANT_ROMAN};
        for (const char* name : {FC_FAMILY, FC_FOUNDRY}) {
            FcChar8* value = nullptr;
            if (FcPatternGetString(pattern, name, 0, &value) == FcResultMatch) {
                face.filedUnder += reinterpret_cast<const char*>(value);
            }
            face.filedUnder += '\0';
        }
        described.push_back(face);
    }
    for (const Face& face : described) {
        if (std::none_of(described.begin(), described.end(), [&face](const Face& other) {
                return other.upright && other.filedUnder == face.filedUnder;
            })) {
            return faces;
        }
    }
    std::vector<FcPattern*> upright;
    for (const Face& face : described) {
        if (face.upright) {
            upright.push_back(face.pattern);
        }
    }
    return upright;
}

} // namespace rt::detail
