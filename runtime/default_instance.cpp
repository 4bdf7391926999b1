// SPDX-License-Identifier: MIT
#include "runtime/default_instance.h"

#include <algorithm>
#include <vector>

namespace rt {
namespace {

std::vector<DefaultInstanceBase*>& heldInstances() {
    // Built on first use, so it does not depend on the order in which globals are initialised. The
    // pointers do not own the instances.
    static std::vector<DefaultInstanceBase*> instances;
    return instances;
}

} // namespace

void DefaultInstanceBase::releaseAtShutDown() {
    auto& instances = heldInstances();
    // release() leaves the entry in the list, so an instance that is emptied and filled again
    // arrives here twice.
    if (std::find(instances.begin(), instances.end(), this) == instances.end()) {
        instances.push_back(this);
    }
}

void releaseDefaultInstances() {
    auto& instances = heldInstances();
    for (DefaultInstanceBase* instance : instances) {
        instance->release();
    }
    instances.clear();
}

} // namespace rt
