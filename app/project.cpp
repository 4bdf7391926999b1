// SPDX-License-Identifier: MIT
#include "app/project.h"

#include "app/frmFunctions.h"
#include "app/icon_images.h"

namespace {

// There is no main routine: start-up loads the window as its default instance.
rt::Form& loadStartupForm() { return frmFunctions::defaultInstance(); }

} // namespace

const rt::ProjectSettings kelvarinProject{
    .title = u"" KELVARIN_NAME,
    .command = KELVARIN_COMMAND,
    .version = KELVARIN_VERSION,
    .applicationId = KELVARIN_APP_ID,
    .iconImages = kelvarinIconImages,
    .loadStartupForm = &loadStartupForm,
};
