// SPDX-License-Identifier: MIT
#include "runtime/toolkit/fonts/face_index.h"

#include <algorithm>

namespace rt::detail {
namespace {

// Calls `use` with each family name of `font` in turn, up to the first that is not a
// string, as familyAt() gives them, looking the element up once for all of them.
template <typename Use> void forEachFamily(const FcPattern* font, Use&& use) {
    FcPatternIter element;
    if (!FcPatternFindIter(font, &element, FC_FAMILY)) {
        return;
    }
    // The value read here still belongs to the pattern, so `use` gets a borrowed string and
    // nothing is freed.
    FcValue value{};
    for (int index = 0;
         FcPatternIterGetValue(font, &element, index, &value, nullptr) == FcResultMatch &&
         value.type == FcTypeString;
         ++index) {
        use(value.u.s);
    }
}

// A hash of the name folded without blanks, computed without building the folded text:
// the index below holds thousands of names, and looks few up.
std::uint64_t foldedHash(const FcChar8* name) {
    // Unsigned arithmetic wraps, so the product may overflow freely.
    std::uint64_t hash = 14695981039346656037ULL; // FNV-1a
    for (; *name; ++name) {
        const FcChar8 c = *name;
        // "Noto Sans" and "notosans" get the same hash, so one index serves lookups that heed
        // blanks and those that don't.
        if (c != ' ') {
            const FcChar8 lower = c >= 'A' && c <= 'Z' ? FcChar8(c - 'A' + 'a') : c;
            hash = (hash ^ std::uint64_t{lower}) * std::uint64_t{1099511628211U};
        }
    }
    return hash;
}

} // namespace

QByteArray folded(const FcChar8* name, bool keepBlanks) {
    const char* text = reinterpret_cast<const char*>(name);
    // Sized for the case where no blank is dropped; the truncation below cuts what was left
    // unwritten, as "Noto Sans" fills 8 of its 9 bytes without blanks.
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

std::pair<QByteArray, int> faceKey(const FcPattern* font) {
    FcChar8* file = nullptr;
    int index = 0;
    // The results go unchecked: a face without a file gets an empty name, one without an index
    // gets 0.
    FcPatternGetString(font, FC_FILE, 0, &file);
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return {QByteArray(file ? reinterpret_cast<const char*>(file) : ""), index};
}

const FcFontSet* installedFaces() { return FcConfigGetFonts(nullptr, FcSetSystem); }

// Only a reference to the set is kept, so the set must outlive this index.
FacesByFamily::FacesByFamily(const FcFontSet& faces) : faces_(faces) {
    entries_.reserve(std::size_t(faces.nfont) * 2);
    for (int i = 0; i < faces.nfont; ++i) {
        forEachFamily(faces.fonts[i],
                      [&](const FcChar8* name) { entries_.emplace_back(foldedHash(name), i); });
    }
    // Sorting serves both the binary search by hash and the removal of duplicates, which must be
    // adjacent: a face named both "Noto Sans" and "NotoSans" yields the same pair twice.
    std::sort(entries_.begin(), entries_.end());
    entries_.erase(std::unique(entries_.begin(), entries_.end()), entries_.end());
}

std::vector<FcPattern*> FacesByFamily::naming(const QByteArray& family) const {
    return facesAt(positionsNamed(utf8(family), true));
}

std::vector<FcPattern*> FacesByFamily::namedIn(const FcPattern* pattern) const {
    std::vector<int> positions;
    for (int index = 0; const FcChar8* name = familyAt(pattern, index); ++index) {
        const std::vector<int> named = positionsNamed(name, false);
        positions.insert(positions.end(), named.begin(), named.end());
    }
    // A face may match several of the pattern's names, and each name adds its own run of
    // positions. Sorting restores the order of the set and brings repeats together for removal.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return facesAt(positions);
}

std::vector<int> FacesByFamily::positionsNamed(const FcChar8* family, bool keepBlanks) const {
    std::vector<int> positions;
    const QByteArray wanted = folded(family, keepBlanks);
    // The comparison looks at hashes alone, so the 0 paired with the wanted hash has no effect and
    // the range holds every position under that hash, in ascending order.
    const auto [from, to] =
        std::equal_range(entries_.begin(), entries_.end(), std::pair{foldedHash(family), 0},
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto entry = from; entry != to; ++entry) {
        for (int index = 0; const FcChar8* name = familyAt(faces_.fonts[entry->second], index);
             ++index) {
            // An equal hash is not yet a match: with blanks kept, "NotoSans" reaches the entries
            // of "Noto Sans" but is turned down here.
            if (folded(name, keepBlanks) == wanted) {
                positions.push_back(entry->second);
                // One matching name is enough; going on could add the same position twice.
                break;
            }
        }
    }
    return positions;
}

// The pointers are borrowed from the set with no reference added, so callers must not destroy
// them.
std::vector<FcPattern*> FacesByFamily::facesAt(const std::vector<int>& positions) const {
    std::vector<FcPattern*> faces;
    for (int i : positions) {
        faces.push_back(faces_.fonts[i]);
    }
    return faces;
}

} // namespace rt::detail
