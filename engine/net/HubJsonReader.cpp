/*
 * Checks JSON text in one forward pass and hands out slices of it. A cursor walks the text by
 * recursive descent: a value picks its rule from the first character, and objects and arrays call
 * back into it one level deeper. The functions that split an object or array walk the outermost
 * level themselves and note where each part starts and ends. Their slices point into the caller's
 * text and are good only as long as that text lives. Decoding is a separate step, done on single
 * slices when their value is wanted.
 */
#include "engine/net/HubJsonReader.h"

#include <charconv>

namespace Engine {
namespace {

// A position in a text plus the grammar rules that move it. A rule returns true with `pos` just
// past what it read; after false, parsing has to stop, because `pos` may be left in the middle of
// something.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text(text) {}

    void SkipSpace() {
        while (pos < text.size()) {
            char c = text[pos];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
            ++pos;
        }
    }
    bool AtEnd() const { return pos >= text.size(); }
    // Past the end this gives a NUL, which no rule accepts, so callers can compare without a
    // bounds check.
    char Peek() const { return pos < text.size() ? text[pos] : '\0'; }

    // `depth` is the number of containers already open around this value. The limit bounds the
    // recursion and so the stack: with a MaxDepth of 200, 200 nested arrays pass and the 201st
    // fails.
    bool Value(int depth) {
        if (depth > HubJsonReader::MaxDepth) return Fail("nested too deeply");
        SkipSpace();
        switch (Peek()) {
            case '{': return Object(depth + 1);
            case '[': return Array(depth + 1);
            case '"': return String();
            case 't': return Literal("true");
            case 'f': return Literal("false");
            case 'n': return Literal("null");
            // The end of the text lands here too and fails, since a number needs a digit.
            default: return Number();
        }
    }

    bool Object(int depth) {
        if (depth > HubJsonReader::MaxDepth) return Fail("nested too deeply");
        ++pos;  // '{'
        SkipSpace();
        // The empty object is settled before the loop, because each round of the loop demands a
        // member.
        if (Peek() == '}') {
            ++pos;
            return true;
        }
        while (true) {
            SkipSpace();
            // A name is required after a comma as well, so `{"a":1,}` fails here on the closing
            // brace.
            if (Peek() != '"' || !String()) return Fail("not JSON");
            SkipSpace();
            if (Peek() != ':') return Fail("not JSON");
            ++pos;
            if (!Value(depth)) return false;
            SkipSpace();
            if (Peek() == ',') {
                ++pos;
                continue;
            }
            if (Peek() == '}') {
                ++pos;
                return true;
            }
            return Fail("not JSON");
        }
    }

    bool Array(int depth) {
        if (depth > HubJsonReader::MaxDepth) return Fail("nested too deeply");
        ++pos;  // '['
        SkipSpace();
        if (Peek() == ']') {
            ++pos;
            return true;
        }
        while (true) {
            // `[1,]` fails here: Value passes the `]` on to Number, which finds no digit.
            if (!Value(depth)) return false;
            SkipSpace();
            if (Peek() == ',') {
                ++pos;
                continue;
            }
            if (Peek() == ']') {
                ++pos;
                return true;
            }
            return Fail("not JSON");
        }
    }

    bool Literal(std::string_view word) {
        if (text.substr(pos, word.size()) != word) return Fail("not JSON");
        pos += word.size();
        return true;
    }

    // Plain integers of up to 19 characters skip the conversion to double, as they are far below
    // its limit of about 1.8e308. A leading zero ends the integer part: `01` stops after the 0,
    // and the caller then fails on the 1 left over.
    bool Number() {
        size_t start = pos;
        bool plainInteger = true;
        if (Peek() == '-') ++pos;
        if (Peek() == '0') {
            ++pos;
        } else if (Peek() >= '1' && Peek() <= '9') {
            while (Digit()) ++pos;
        } else {
            return Fail("not JSON");
        }
        if (Peek() == '.') {
            plainInteger = false;
            ++pos;
            if (!Digit()) return Fail("not JSON");
            while (Digit()) ++pos;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            plainInteger = false;
            ++pos;
            if (Peek() == '+' || Peek() == '-') ++pos;
            if (!Digit()) return Fail("not JSON");
            while (Digit()) ++pos;
        }
        // A number too large for a double is refused, as standard readers do (a too small one reads as 0).
        if ((!plainInteger || pos - start > 19) && Overflows(text.substr(start, pos - start))) {
            return Fail("number out of range");
        }
        return true;
    }

    // Whether a valid number literal is beyond the range of a double (locale-independent).
    static bool Overflows(std::string_view literal) {
        double value = 0;
        // The same error code stands for too large and too small, so the literal itself has to
        // tell them apart below.
        auto [p, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
        (void)p;
        if (ec != std::errc::result_out_of_range) return false;
        // Out of range either way: too large when the leading significant digit sits above 10^0.
        size_t i = literal.front() == '-' ? 1 : 0;
        // The power of ten that puts the first significant digit right behind the decimal point,
        // before the exponent is added: `123.4` gives 3, `0.5` gives 0, `0.002` gives -2. So
        // `1e400` sums to 401 and is too large, while `0.002e-400` sums to -402 and is merely
        // tiny.
        long magnitude = 0;
        if (literal[i] != '0') {
            while (i < literal.size() && literal[i] >= '0' && literal[i] <= '9') {
                ++magnitude;
                ++i;
            }
        } else {
            ++i;
            if (i < literal.size() && literal[i] == '.') {
                ++i;
                while (i < literal.size() && literal[i] == '0') {
                    --magnitude;
                    ++i;
                }
            }
        }
        size_t e = literal.find_first_of("eE");
        long exponent = 0;
        if (e != std::string_view::npos) {
            size_t k = e + 1;
            bool negative = literal[k] == '-';
            if (literal[k] == '+' || literal[k] == '-') ++k;
            // The cap stops after at most six significant digits, so a very long exponent cannot
            // overflow the variable.
            for (; k < literal.size() && exponent < 100000; ++k) exponent = exponent * 10 + (literal[k] - '0');
            if (negative) exponent = -exponent;
        }
        return magnitude + exponent > 0;
    }

    // A string literal with its escapes and UTF-8 checked; `hasEscape` tells whether it needs decoding.
    bool String(bool* hasEscape = nullptr) {
        ++pos;  // '"'
        while (pos < text.size()) {
            // Unsigned, because with a signed char the bytes from 0x80 up would be negative and
            // fail the control character test below.
            auto c = static_cast<unsigned char>(text[pos]);
            if (c == '"') {
                ++pos;
                return true;
            }
            if (c < 0x20) return Fail("not JSON");
            if (c == '\\') {
                if (hasEscape) *hasEscape = true;
                if (!Escape()) return Fail("not JSON");
                continue;
            }
            if (c < 0x80) {
                ++pos;
                continue;
            }
            if (!Utf8()) return Fail("not JSON");
        }
        return Fail("not JSON");
    }

    bool Ok() const { return problem.empty(); }
    // Index of the next unread byte. ReadObject and ReadArray read it before and after a rule to
    // cut out the raw text.
    size_t pos = 0;
    std::string problem;

private:
    bool Digit() const { return Peek() >= '0' && Peek() <= '9'; }

    bool Fail(const char* why) {
        // Keeps the first reason, so "nested too deeply" is not replaced by a general one while
        // the calls unwind.
        if (problem.empty()) problem = why;
        return false;
    }

    // Reads four hex digits, or returns -1 and leaves `pos` alone. Real values run from 0 to
    // 0xFFFF, so -1 cannot be mistaken for one.
    int Hex4() {
        if (pos + 4 > text.size()) return -1;
        int value = 0;
        for (int i = 0; i < 4; ++i) {
            char c = text[pos + i];
            value <<= 4;
            if (c >= '0' && c <= '9') {
                value |= c - '0';
            } else if (c >= 'a' && c <= 'f') {
                value |= c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                value |= c - 'A' + 10;
            } else {
                return -1;
            }
        }
        pos += 4;
        return value;
    }

    bool Escape() {
        ++pos;  // '\'
        if (pos >= text.size()) return false;
        char c = text[pos++];
        switch (c) {
            case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't': return true;
            case 'u': {
                int unit = Hex4();
                if (unit < 0) return false;
                if (unit >= 0xDC00 && unit <= 0xDFFF) return false;  // a lone low surrogate
                // A high surrogate must be followed at once by an escaped low one. StringValue
                // relies on this when it takes the second escape without looking.
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    if (text.substr(pos, 2) != "\\u") return false;
                    pos += 2;
                    int low = Hex4();
                    return low >= 0xDC00 && low <= 0xDFFF;
                }
                return true;
            }
            default: return false;
        }
    }

    bool Utf8() {
        auto at = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
        unsigned char c = at(pos);
        size_t length = 0;
        // Bounds of the second byte, narrowed for some lead bytes. After E0 it starts at A0 and
        // after F0 at 90, which refuses codes written longer than needed; after F4 it ends at 8F,
        // which stops at U+10FFFF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (pos + length > text.size()) return false;
        unsigned char second = at(pos + 1);
        if (second < low || second > high) return false;
        for (size_t i = 2; i < length; ++i) {
            if (at(pos + i) < 0x80 || at(pos + i) > 0xBF) return false;
        }
        pos += length;
        return true;
    }

    std::string_view text;
};

// Splits the code into groups of six bits from the low end, with the lead byte taking the rest.
// For U+00E9, 0xC0 | 3 gives C3 and 0x80 | 0x29 gives A9.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Checks neither bounds nor digits, so it may run only on text that Cursor::String has accepted.
// `| 0x20` turns A to F into lower case: 'F' becomes 'f' and counts 15.
uint32_t HexAt(std::string_view s, size_t i) {
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) {
        char c = s[i + k];
        v = (v << 4) | static_cast<uint32_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return v;
}

}  // namespace

bool HubJsonReader::ReadObject(std::string_view text, std::vector<Member>& members, std::string* problem) {
    members.clear();
    Cursor cursor(text);
    cursor.SkipSpace();
    if (cursor.Peek() != '{') {
        // Only chooses the message: a second cursor reads the whole text to tell valid JSON of
        // another kind, such as `[1]`, from text that is not JSON.
        Cursor probe(text);
        const bool valid = probe.Value(0) && (probe.SkipSpace(), probe.AtEnd());
        if (problem) *problem = valid ? "not a JSON object" : (probe.problem.empty() ? "not JSON" : probe.problem);
        return false;
    }
    ++cursor.pos;
    cursor.SkipSpace();
    bool ok = true;
    if (cursor.Peek() == '}') {
        ++cursor.pos;
    } else {
        while (true) {
            cursor.SkipSpace();
            if (cursor.Peek() != '"') {
                ok = false;
                break;
            }
            // The name is cut without its quotes. In `{"a":1}` the opening quote is at 1, so the
            // name starts at 2; String stops at 4, so it ends before 3.
            const size_t nameStart = cursor.pos + 1;
            bool escaped = false;
            if (!cursor.String(&escaped)) {
                ok = false;
                break;
            }
            const size_t nameEnd = cursor.pos - 1;
            cursor.SkipSpace();
            if (cursor.Peek() != ':') {
                ok = false;
                break;
            }
            ++cursor.pos;
            cursor.SkipSpace();
            const size_t valueStart = cursor.pos;
            // Starts at depth 1, because the outer object walked here is already one open
            // container.
            if (!cursor.Value(1)) {
                ok = false;
                break;
            }
            // A repeated name is not merged or refused; both members are listed in text order.
            members.push_back(Member{text.substr(nameStart, nameEnd - nameStart),
                                     text.substr(valueStart, cursor.pos - valueStart), escaped});
            cursor.SkipSpace();
            if (cursor.Peek() == ',') {
                ++cursor.pos;
                continue;
            }
            if (cursor.Peek() == '}') {
                ++cursor.pos;
                break;
            }
            ok = false;
            break;
        }
    }
    if (ok) {
        cursor.SkipSpace();
        ok = cursor.AtEnd();
    }
    if (!ok) {
        if (problem) *problem = cursor.problem.empty() ? "not JSON" : cursor.problem;
        // Members read before the error are dropped, so a caller never sees part of a broken
        // record.
        members.clear();
        return false;
    }
    return true;
}

// Meant for slices that were checked before: it returns at the closing bracket without looking at
// what follows. On false, `elements` may still hold the parts read so far.
bool HubJsonReader::ReadArray(std::string_view array, std::vector<std::string_view>& elements) {
    elements.clear();
    Cursor cursor(array);
    cursor.SkipSpace();
    if (cursor.Peek() != '[') return false;
    ++cursor.pos;
    cursor.SkipSpace();
    if (cursor.Peek() == ']') return true;
    while (true) {
        cursor.SkipSpace();
        const size_t start = cursor.pos;
        if (!cursor.Value(1)) return false;
        elements.push_back(array.substr(start, cursor.pos - start));
        cursor.SkipSpace();
        if (cursor.Peek() == ',') {
            ++cursor.pos;
            continue;
        }
        return cursor.Peek() == ']';
    }
}

std::optional<std::string> HubJsonReader::StringValue(std::string_view raw) {
    if (raw.size() < 2 || raw.front() != '"') return std::nullopt;
    Cursor check(raw);
    bool escaped = false;
    // The closing quote must be the last character, so `"a"b` is not taken for a string. The check
    // also makes the unchecked indexing below valid.
    if (!check.String(&escaped) || check.pos != raw.size()) return std::nullopt;
    std::string_view body = raw.substr(1, raw.size() - 2);
    // Without escapes the raw bytes are the value already, so one copy is enough.
    if (!escaped) return std::string(body);
    std::string out;
    out.reserve(body.size());
    for (size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        char e = body[++i];
        switch (e) {
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'u': {
                // `i` stands on the `u`, with the digits at i + 1 to i + 4; adding 4 leaves it on
                // the last digit, and the loop steps past it.
                uint32_t unit = HexAt(body, i + 1);
                i += 4;
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    uint32_t low = HexAt(body, i + 3);
                    i += 6;
                    // Each half carries ten bits. D83D and DE00 give 0x10000 + (0x3D << 10) +
                    // 0x200 = 0x1F600.
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(out, unit);
                break;
            }
            default: out.push_back(e); break;  // " \ /
        }
    }
    return out;
}

// The scan lets only digits after an optional minus through, so `1.0` and `1e3` give nothing even
// though their value is whole.
std::optional<int64_t> HubJsonReader::IntegerValue(std::string_view raw) {
    if (raw.empty()) return std::nullopt;
    size_t digits = raw.front() == '-' ? 1 : 0;
    if (digits >= raw.size()) return std::nullopt;
    for (size_t i = digits; i < raw.size(); ++i) {
        if (raw[i] < '0' || raw[i] > '9') return std::nullopt;
    }
    int64_t value = 0;
    auto [p, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), value);
    // Out of range ends here: 9223372036854775807 is returned, one more gives nothing.
    if (ec != std::errc() || p != raw.data() + raw.size()) return std::nullopt;
    return value;
}

std::optional<std::string> HubJsonReader::AsText(std::string_view raw) {
    // Compares the raw text, so only the bare literal counts as null; the string `"null"` still
    // has its quotes here and comes back as the text null.
    if (raw == "null") return std::nullopt;
    if (!raw.empty() && raw.front() == '"') return StringValue(raw);
    return std::string(raw);
}

}  // namespace Engine
