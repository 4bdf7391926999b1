// SPDX-License-Identifier: MIT
// Tagged values: a value that carries its type with it.
//
// The run-time services take and give tagged values where a caller may pass more
// than one kind of thing: a number to be turned into text, an integer of either
// width to the arithmetic, a length that may be left out. A tagged value holds one of
//
//   empty       nothing assigned yet (a fresh loop counter); counts as 16-bit 0
//   Int16       a 16-bit two's-complement integer
//   Int32       a 32-bit two's-complement integer
//   Single      a 32-bit IEEE 754 float
//   String      a text: a counted UTF-16 string
//   missing     the marker of an optional argument that the caller left out
//
// or a reference to a variable of the first five types. A reference is read at the
// moment a service looks at it, so a service handed a reference sees the variable's
// current value; nothing is ever written through it. Everything is a plain value
// with no sharing, so a tagged temporary is released by going out of scope.
#pragma once

#include "runtime/text.h"

#include <cstdint>
#include <optional>
#include <variant>

namespace rt {

class Tagged {
public:
    enum class Type { Empty, Int16, Int32, Single, String, Missing };

    Tagged() = default;
    Tagged(std::int16_t value) : value_(value) {}
    Tagged(std::int32_t value) : value_(value) {}
    Tagged(float value) : value_(value) {}
    Tagged(Text value) : value_(std::move(value)) {}
    Tagged(const char16_t* value) : value_(Text(value)) {}

    static Tagged missing();
    static Tagged reference(std::int16_t& variable);
    static Tagged reference(std::int32_t& variable);
    static Tagged reference(float& variable);
    static Tagged reference(Text& variable);

    // The type of the value held, or of the variable referred to.
    Type type() const;
    bool isReference() const;

    // The value itself, read through a reference if this is one.
    std::int16_t int16() const;
    std::int32_t int32() const;
    float single() const;
    const Text& text() const;

    // Empty, Int16 and Int32 as a 32-bit integer; nothing for any other type.
    std::optional<std::int32_t> integer() const;

private:
    struct Missing {};
    using Value = std::variant<std::monostate, std::int16_t, std::int32_t, float, Text, Missing,
                               std::int16_t*, std::int32_t*, float*, Text*>;
    explicit Tagged(Value value) : value_(std::move(value)) {}

    Value value_;
};

} // namespace rt
