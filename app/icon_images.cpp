// SPDX-License-Identifier: MIT
#include "app/icon_images.h"

#include <array>
#include <cstdint>

namespace {

#include "packaging/icons/icon_pixels.inc"

// Pairs each built-in pixel array with its size and exposes the static table as a span.
constexpr std::array images{
    rt::IconImage{16, kelvarin_16},
    rt::IconImage{32, kelvarin_32},
};

} // namespace

constinit const std::span<const rt::IconImage> kelvarinIconImages{images};
