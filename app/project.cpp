#include "app/project.h"

#include "app/frmFunctions.h"

namespace {

// There is no main routine: start-up loads the window as its default instance.
rt::Form& loadStartupForm() { return frmFunctions::defaultInstance(); }

} // namespace

const rt::ProjectSettings kelvarinProject{
    .title = u"Kelvarin",
    .command = KELVARIN_COMMAND,
    .version = KELVARIN_VERSION,
    .loadStartupForm = &loadStartupForm,
};
