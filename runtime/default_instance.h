// SPDX-License-Identifier: MIT
// A window class's default instance: one program-wide reference to a window object.
//
// Empty until first used; using it while empty creates a window object, which is not
// shown. The start-up window is created this way, so the window on the screen and the
// default instance are one object. Every default instance is released at shut-down,
// while the toolkit is still there to take its window down.
#pragma once

#include <memory>

namespace rt {

class DefaultInstanceBase {
public:
    virtual void release() = 0;

protected:
    ~DefaultInstanceBase() = default;
    void releaseAtShutDown();
};

// Releases every default instance that holds a window.
void releaseDefaultInstances();

template <class FormT> class DefaultInstance final : public DefaultInstanceBase {
public:
    FormT& operator()() {
        if (!form_) {
            form_ = std::make_unique<FormT>();
            releaseAtShutDown();
        }
        return *form_;
    }

    bool empty() const { return !form_; }
    void release() override { form_.reset(); }

private:
    std::unique_ptr<FormT> form_;
};

} // namespace rt
