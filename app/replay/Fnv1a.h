#pragma once
// A 64-bit FNV-1a hash built up piece by piece: quick, and the same on every
// machine, which is what recordings need to tell one game state (or one set of
// data files) from another. Not for security.
#include <bit>
#include <cstdint>
#include <string_view>

namespace app {

class Fnv1a {
public:
    Fnv1a& bytes(std::string_view data) {
        for (unsigned char c : data) {
            hash_ ^= c;
            hash_ *= 0x100000001b3ull;
        }
        return *this;
    }
    // A text with its length first, so "ab"+"c" and "a"+"bc" differ.
    Fnv1a& text(std::string_view data) { return number(data.size()).bytes(data); }
    Fnv1a& number(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (v >> (8 * i)) & 0xFF;
            hash_ *= 0x100000001b3ull;
        }
        return *this;
    }
    Fnv1a& number(float v) { return number(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v))); }
    Fnv1a& number(double v) { return number(std::bit_cast<std::uint64_t>(v)); }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

} // namespace app
