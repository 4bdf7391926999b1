// SPDX-License-Identifier: MIT
#include "runtime/tagged.h"

#include "runtime/errors.h"

namespace rt {
namespace {

// Gathers the call operators of several lambdas in one object, so that std::visit picks the lambda
// whose parameter matches the alternative held.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
// Spelled out for compilers without aggregate deduction (clang 14, which builds the fuzzers).
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

Tagged Tagged::missing() { return Tagged(Value(Missing{})); }
// Only the variable's address is kept, so the variable must outlive this value and its copies.
Tagged Tagged::reference(std::int16_t& variable) { return Tagged(Value(&variable)); }
Tagged Tagged::reference(std::int32_t& variable) { return Tagged(Value(&variable)); }
Tagged Tagged::reference(float& variable) { return Tagged(Value(&variable)); }
Tagged Tagged::reference(Text& variable) { return Tagged(Value(&variable)); }

Tagged::Type Tagged::type() const {
    // A reference reports its variable's type, so callers need not tell the two apart; isReference
    // does that.
    return std::visit(Overloaded{
                          [](std::monostate) { return Type::Empty; },
                          [](std::int16_t) { return Type::Int16; },
                          [](std::int16_t*) { return Type::Int16; },
                          [](std::int32_t) { return Type::Int32; },
                          [](std::int32_t*) { return Type::Int32; },
                          [](float) { return Type::Single; },
                          [](float*) { return Type::Single; },
                          [](const Text&) { return Type::String; },
                          [](Text*) { return Type::String; },
                          [](Missing) { return Type::Missing; },
                      },
                      value_);
}

bool Tagged::isReference() const {
    return std::holds_alternative<std::int16_t*>(value_) ||
           std::holds_alternative<std::int32_t*>(value_) ||
           std::holds_alternative<float*>(value_) || std::holds_alternative<Text*>(value_);
}

namespace {

// The value of type T, held or referred to; anything else is a type mismatch.
template <class T, class Value> const T& read(const Value& value) {
    // The match is exact, with no widening: int32() on an Int16 raises, and so does int16() on an
    // Empty value, though integer() reads that as 0.
    if (const T* held = std::get_if<T>(&value)) {
        return *held;
    }
    if (T* const* referred = std::get_if<T*>(&value)) {
        // The pointer is followed at each call, so a later change to the variable shows in the
        // next read.
        return **referred;
    }
    raise(ErrorNumber::TypeMismatch);
}

} // namespace

std::int16_t Tagged::int16() const { return read<std::int16_t>(value_); }
std::int32_t Tagged::int32() const { return read<std::int32_t>(value_); }
float Tagged::single() const { return read<float>(value_); }
// The result refers into this value or the variable itself, so it must not be kept longer than
// either.
const Text& Tagged::text() const { return read<Text>(value_); }

std::optional<std::int32_t> Tagged::integer() const {
    // Each case calls the getter for the type just found, so read cannot raise here. Single,
    // String and Missing give nullopt, which is why substring tests for Missing before asking.
    switch (type()) {
    case Type::Empty:
        return 0;
    case Type::Int16:
        return int16();
    case Type::Int32:
        return int32();
    default:
        return std::nullopt;
    }
}

} // namespace rt
