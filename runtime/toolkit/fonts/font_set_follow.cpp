// SPDX-License-Identifier: MIT
#include "runtime/toolkit/fonts/font_set_follow.h"

#include "runtime/toolkit/fonts/face_index.h"
#include "runtime/toolkit/fonts/font_set.h"

#include <QFile>
#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

#include <utility>

namespace rt::detail {
namespace {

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
