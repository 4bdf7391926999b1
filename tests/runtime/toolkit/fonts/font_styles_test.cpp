// SPDX-License-Identifier: MIT
// The faces of a family kept for the fonts shown in it: only the upright ones where the
// toolkit can be told to choose among those alone, else all.
#include "runtime/toolkit/fonts/font_styles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Turns plain rows into fontconfig patterns, hands them with a list of fonts to
// facesTheToolkitCanChoose and compares the faces it returns with the expected ones. The patterns
// carry nothing but family, foundry and slant, so a case can turn on no other property. Faces owns
// the patterns while the function under test gets bare pointers, and keptOf turns its answer back
// into row positions, which a failed comparison can print readably.
struct FaceDescription {
    const char* family;
    const char* foundry;
    int slant;
};

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};

using Faces = std::vector<std::unique_ptr<FcPattern, PatternDeleter>>;

Faces facesOf(const std::vector<FaceDescription>& descriptions) {
    Faces faces;
    for (const FaceDescription& d : descriptions) {
        // The new vector element takes ownership of the pattern. The argument list is variadic, so
        // the closing null is cast to a pointer type to be read as the end mark.
        faces.emplace_back(FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, d.family, FC_FOUNDRY,
                                          FcTypeString, d.foundry, FC_SLANT, FcTypeInteger, d.slant,
                                          static_cast<char*>(nullptr)));
    }
    return faces;
}

// The positions of the faces kept, in order.
std::vector<int> keptOf(const Faces& faces, const QList<QFont>& fonts) {
    std::vector<FcPattern*> all;
    for (const auto& face : faces) {
        all.push_back(face.get());
    }
    std::vector<int> kept;
    for (FcPattern* face : rt::detail::facesTheToolkitCanChoose(all, fonts)) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            // Compared by address, not by content: the first case has two identical upright rows,
            // and only their addresses tell position 0 from position 3.
            if (all[i] == face) {
                kept.push_back(int(i));
            }
        }
    }
    return kept;
}

QFont styled(QFont::Style style, const QString& styleName = {}) {
    QFont font(QStringLiteral("Sans"), 10);
    font.setStyle(style);
    font.setStyleName(styleName);
    return font;
}

TEST(FontStyles, KeepsOnlyTheUprightFacesWhereEveryGroupHasOne) {
    const QFont upright = styled(QFont::StyleNormal);
    struct Case {
        const char* name;
        std::vector<FaceDescription> faces;
        QList<QFont> fonts;
        std::vector<int> kept;
    };
    // Example: foundry B has just an italic face, so keeping upright faces alone would leave B
    // with none, and both positions, 0 and 1, are expected.
    const Case cases[] = {
        {"upright fonts, faces of every slant",
         {{"Sans", "A", FC_SLANT_ROMAN},
          {"Sans", "A", FC_SLANT_ITALIC},
          {"Sans", "A", FC_SLANT_OBLIQUE},
          {"Sans", "A", FC_SLANT_ROMAN}},
         {upright, upright},
         {0, 3}},
        {"an italic font",
         {{"Sans", "A", FC_SLANT_ROMAN}, {"Sans", "A", FC_SLANT_ITALIC}},
         {upright, styled(QFont::StyleItalic)},
         {0, 1}},
        {"a font that names its style",
         {{"Sans", "A", FC_SLANT_ROMAN}, {"Sans", "A", FC_SLANT_ITALIC}},
         {styled(QFont::StyleNormal, QStringLiteral("Regular"))},
         {0, 1}},
        {"a foundry with slanted faces only",
         {{"Sans", "A", FC_SLANT_ROMAN}, {"Sans", "B", FC_SLANT_ITALIC}},
         {upright},
         {0, 1}},
        {"faces filed under another first name with slanted faces only",
         {{"Sans", "A", FC_SLANT_ROMAN}, {"Sans Italic", "A", FC_SLANT_ITALIC}},
         {upright},
         {0, 1}},
        {"a slant of no name, which the toolkit reads as upright",
         {{"Sans", "A", FC_SLANT_ROMAN}, {"Sans", "A", 50}},
         {upright},
         {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary from facesOf lives until this whole expression ends, so the bare pointers
        // inside keptOf stay valid.
        EXPECT_EQ(keptOf(facesOf(c.faces), c.fonts), c.kept);
    }
}

} // namespace
