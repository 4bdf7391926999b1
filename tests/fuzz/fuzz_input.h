// SPDX-License-Identifier: MIT
// What the fuzzers share: reading fixed fields from libFuzzer's bytes, making a tagged
// value of any kind from them, and stopping with a report when the program and the
// reference disagree (libFuzzer keeps the input that did it).
#pragma once

#include "runtime/errors.h"
#include "runtime/tagged.h"
#include "runtime/text.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace fuzzsupport {

// Fields read in order, little-endian; bytes past the end read as zero.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    template <class T> T take() {
        unsigned char bytes[sizeof(T)] = {};
        for (std::size_t i = 0; i < sizeof(T) && offset_ < size_; ++i) {
            bytes[i] = data_[offset_++];
        }
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

    // The bytes not yet read, two to a UTF-16 code unit (an odd last byte is dropped).
    rt::Text restAsText() {
        rt::Text text;
        for (; offset_ + 1 < size_; offset_ += 2) {
            text.push_back(static_cast<char16_t>(data_[offset_] | data_[offset_ + 1] << 8));
        }
        offset_ = size_;
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

[[noreturn]] inline void mismatch(const std::string& what) {
    std::fprintf(stderr, "MISMATCH: %s\n", what.c_str());
    std::abort();
}

inline std::string ascii(const rt::Text& text) {
    std::string out;
    for (const char16_t c : text) {
        out += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return out;
}

// A tagged value of any kind, the references pointing at variables held here.
class AnyTagged {
public:
    enum Kind : std::uint8_t {
        Empty,
        Int16,
        Int32,
        Single,
        String,
        Missing,
        Int16Reference,
        Int32Reference,
        Kinds
    };

    AnyTagged(std::uint8_t kind, std::int32_t raw)
        : kind_(static_cast<Kind>(kind % Kinds)), int16_(static_cast<std::int16_t>(raw)),
          int32_(raw) {
        std::memcpy(&single_, &raw, sizeof single_);
    }

    rt::Tagged tagged() {
        switch (kind_) {
        case Empty:
            return {};
        case Int16:
            return int16_;
        case Int32:
            return int32_;
        case Single:
            return single_;
        case String:
            return rt::Text(u"12");
        case Missing:
            return rt::Tagged::missing();
        case Int16Reference:
            return rt::Tagged::reference(int16_);
        case Int32Reference:
            return rt::Tagged::reference(int32_);
        case Kinds:
            break;
        }
        std::abort();
    }

    // The integer, widened, for the integer kinds (empty is 16-bit 0); nothing otherwise.
    std::optional<std::int64_t> integer() const {
        switch (kind_) {
        case Empty:
            return 0;
        case Int16:
        case Int16Reference:
            return int16_;
        case Int32:
        case Int32Reference:
            return int32_;
        default:
            return std::nullopt;
        }
    }

    bool is32Bit() const { return kind_ == Int32 || kind_ == Int32Reference; }
    bool isMissing() const { return kind_ == Missing; }

private:
    Kind kind_;
    std::int16_t int16_;
    std::int32_t int32_;
    float single_;
};

// Runs `call`; the run-time error's number if it raised one.
template <class Call> std::optional<rt::ErrorNumber> errorOf(Call call) {
    try {
        call();
    } catch (const rt::RuntimeError& error) {
        return error.number();
    }
    return std::nullopt;
}

} // namespace fuzzsupport
