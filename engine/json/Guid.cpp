/*
 * Parses, creates and prints 128-bit identifiers held as 16 bytes in the order of their
 * hexadecimal text. Parse reduces each accepted form to 32 digits before it reads bytes, and
 * ToString puts the hyphens back into the text of ToHexString. NewGuid draws from one random
 * engine shared by the whole process, and CorrelationId::New is such a value printed without
 * hyphens.
 */
#include "engine/json/Guid.h"

#include <random>

namespace Engine {
namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::mt19937_64& Engine64() {
    // random_device gives 32 bits a call, so two draws fill the 64-bit seed. The static keeps one
    // running sequence instead of seeding for each id.
    static std::mt19937_64 engine{std::random_device{}() ^ (static_cast<uint64_t>(std::random_device{}()) << 32)};
    return engine;
}
}  // namespace

std::optional<Guid> Guid::Parse(std::string_view text) {
    // Braces are taken off only around the hyphenated form: 36 characters plus 2. Bare digits in
    // braces make 34 and are refused below.
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
    std::string digits;
    if (text.size() == 36) {
        for (size_t i = 0; i < 36; ++i) {
            bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
            if (hyphenPlace) {
                if (text[i] != '-') return std::nullopt;
            } else {
                digits.push_back(text[i]);
            }
        }
    } else if (text.size() == 32) {
        digits = std::string(text);
    } else {
        return std::nullopt;
    }
    Guid g;
    for (size_t i = 0; i < 16; ++i) {
        // Both accepted forms leave exactly 32 digits, so the highest index, 2 * 15 + 1 = 31,
        // exists. "4f" gives 4 * 16 + 15 = 79.
        int hi = HexValue(digits[2 * i]), lo = HexValue(digits[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        g.bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return g;
}

Guid Guid::NewGuid() {
    Guid g;
    uint64_t a = Engine64()(), b = Engine64()();
    for (int i = 0; i < 8; ++i) {
        g.bytes[i] = static_cast<uint8_t>(a >> (8 * i));
        g.bytes[8 + i] = static_cast<uint8_t>(b >> (8 * i));
    }
    // The low four bits stay random and the high four become 4: 0xA7 turns into 0x47.
    g.bytes[6] = static_cast<uint8_t>((g.bytes[6] & 0x0F) | 0x40);  // version 4
    // The top two bits become 10, so this byte's first digit is 8, 9, a or b: 0xFF turns into
    // 0xBF.
    g.bytes[8] = static_cast<uint8_t>((g.bytes[8] & 0x3F) | 0x80);  // variant 1
    return g;
}

const Guid& Guid::Empty() {
    static const Guid empty;
    return empty;
}

std::string Guid::ToHexString() const {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (auto b : bytes) {
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 15]);
    }
    return out;
}

std::string Guid::ToString() const {
    std::string h = ToHexString();
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20);
}

bool Guid::IsEmpty() const {
    for (auto b : bytes) {
        if (b) return false;
    }
    return true;
}

std::string CorrelationId::New() { return Guid::NewGuid().ToHexString(); }

}  // namespace Engine
