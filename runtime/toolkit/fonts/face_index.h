// SPDX-License-Identifier: MIT
// The installed faces as the font configuration holds them, found by their family names.
#pragma once

#include <QByteArray>
#include <QString>

#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace rt::detail {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

// The family name of `font` at `index`; null past its last.
const FcChar8* familyAt(const FcPattern* font, int index);

const FcChar8* utf8(const QByteArray& text);
QString fromUtf8(const FcChar8* text);

// ASCII letters folded to lower case, as both the toolkit and the configuration compare
// family names; with `keepBlanks` false, blanks left out too, as the configuration also
// ignores them when it scores faces for a pattern.
QByteArray folded(const FcChar8* name, bool keepBlanks);

// A face of the configuration, by its file and its index there.
std::pair<QByteArray, int> faceKey(const FcPattern* font);

// The installed faces, as the configuration holds them.
const FcFontSet* installedFaces();

// The installed faces by each of their family names. The toolkit finds a family by a
// name equal but for case, the configuration by one equal but for case and blanks: both
// look in one index by the hash of names folded without blanks, then compare the names.
class FacesByFamily {
public:
    explicit FacesByFamily(const FcFontSet& faces);

    // The faces with a family name equal to `family` but for case.
    std::vector<FcPattern*> naming(const QByteArray& family) const;

    // The faces that carry one of the pattern's family names as the configuration compares
    // them, in the order of the installed set.
    std::vector<FcPattern*> namedIn(const FcPattern* pattern) const;

private:
    std::vector<int> positionsNamed(const FcChar8* family, bool keepBlanks) const;
    std::vector<FcPattern*> facesAt(const std::vector<int>& positions) const;

    const FcFontSet& faces_;
    std::vector<std::pair<std::uint64_t, int>> entries_; // by hash, then position
};

} // namespace rt::detail
