/*
 * Turns tagged label text into runs of one style each. Parse walks the text once, gathering plain
 * characters in a buffer, with open colours and sizes on stacks and bold and italic as counters.
 * ReadTag decides whether a bracketed piece is a tag, and what it refuses stays as text. Before a
 * style changes, the buffer is flushed under the old style. Literal wraps a value so that Parse
 * yields it unchanged, and StripTags joins the text of the runs Parse returns.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <cstdlib>

namespace Engine {
namespace {

// Gives 0 to 15, or -1 for a character that is no hex digit; ParseColor rules out -1 before
// combining digits.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters because std::tolower is undefined for negative values, which UTF-8 bytes
    // become where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips spaces and quotes in whatever order they come, without checking that quotes pair up. The
// result still points into the caller's text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '"' || s.front() == '\'')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '"' || s.back() == '\'')) s.remove_suffix(1);
    return s;
}

enum class TagKind { None, Color, ColorEnd, Size, SizeEnd, Bold, BoldEnd, Italic, ItalicEnd, Break, Sprite };

struct Tag {
    TagKind kind = TagKind::None;
    Color color;
    float size = 0;
    bool percent = false;
    std::string sprite;
};

// Reads the tag between '<' and '>' (exclusive); None when it is not one we interpret.
Tag ReadTag(std::string_view body) {
    Tag tag;
    std::string name;
    std::string_view value;
    size_t eq = body.find('=');
    size_t space = body.find(' ');
    // npos is the largest size_t, so the minimum is the first delimiter present, or npos when
    // there is none and the whole body is the name. For "size=20" the cut is at 4.
    size_t cut = std::min(eq, space);
    name = Lower(body.substr(0, cut));
    if (eq != std::string_view::npos) value = Trim(body.substr(eq + 1));
    // Opening bold and italic tags take no attributes: "b x" also yields the name "b", but its cut
    // is not npos, so it stays text.
    if (name == "b" && cut == std::string_view::npos) tag.kind = TagKind::Bold;
    else if (name == "/b") tag.kind = TagKind::BoldEnd;
    else if (name == "i" && cut == std::string_view::npos) tag.kind = TagKind::Italic;
    else if (name == "/i") tag.kind = TagKind::ItalicEnd;
    else if (name == "br" || name == "br/") tag.kind = TagKind::Break;
    else if (name == "/color") tag.kind = TagKind::ColorEnd;
    else if (name == "/size") tag.kind = TagKind::SizeEnd;
    else if (name == "color" && eq != std::string_view::npos) {
        // A colour that does not parse leaves the kind at None, so the whole tag is shown as text.
        if (RichText::ParseColor(value, tag.color)) tag.kind = TagKind::Color;
    } else if (name == "size" && eq != std::string_view::npos) {
        // strtof needs a terminated string, which a view does not promise, hence the copy.
        std::string v(value);
        bool percent = !v.empty() && v.back() == '%';
        if (percent) v.pop_back();
        char* end = nullptr;
        float n = std::strtof(v.c_str(), &end);
        // The number must use up the whole string: "12px" stops at the p and is refused, while
        // "50%" has already lost its sign and passes as 50.
        if (!v.empty() && end && *end == '\0' && n >= 0) {
            tag.kind = TagKind::Size;
            tag.size = n;
            tag.percent = percent;
        }
    } else if (name == "sprite") {
        // <sprite name="x">, <sprite="x"> or <sprite name=x>
        std::string_view rest = body.substr(6);
        std::string_view v;
        if (!rest.empty() && rest.front() == '=') {
            v = Trim(rest.substr(1));
        } else if (size_t at = rest.find("name="); at != std::string_view::npos) {
            v = rest.substr(at + 5);
            // A quoted name may contain spaces and runs to the matching quote; if that is absent
            // the name is empty and the tag stays text. An unquoted name ends at the first space.
            if (!v.empty() && (v.front() == '"' || v.front() == '\'')) {
                size_t stop = v.find(v.front(), 1);
                v = stop == std::string_view::npos ? std::string_view{} : v.substr(1, stop - 1);
            } else {
                v = v.substr(0, v.find(' '));
            }
        }
        if (!v.empty()) {
            tag.kind = TagKind::Sprite;
            tag.sprite = std::string(v);
        }
    }
    return tag;
}

}  // namespace

// Writes out only when it returns true, so on failure the caller's colour is unchanged.
bool RichText::ParseColor(std::string_view value, Color& out) {
    value = Trim(value);
    if (value.empty()) return false;
    if (value.front() == '#') {
        std::string_view hex = value.substr(1);
        for (char c : hex) {
            if (Hex(c) < 0) return false;
        }
        auto byte = [&](size_t i) { return static_cast<uint8_t>(Hex(hex[i]) * 16 + Hex(hex[i + 1])); };
        if (hex.size() == 3) {
            // Multiplying by 17 doubles the digit, as the short form means: f becomes 255 and 8
            // becomes 136, so "#f80" equals "#ff8800".
            out = Color::FromBytes(static_cast<uint8_t>(Hex(hex[0]) * 17), static_cast<uint8_t>(Hex(hex[1]) * 17),
                                   static_cast<uint8_t>(Hex(hex[2]) * 17));
            return true;
        }
        if (hex.size() == 6) {
            out = Color::FromBytes(byte(0), byte(2), byte(4));
            return true;
        }
        if (hex.size() == 8) {
            out = Color::FromBytes(byte(0), byte(2), byte(4), byte(6));
            return true;
        }
        return false;
    }
    std::string name = Lower(value);
    struct Named {
        const char* name;
        Color color;
    } static const names[] = {
        {"white", {1, 1, 1, 1}},       {"black", {0, 0, 0, 1}},     {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},       {"blue", {0, 0, 1, 1}},      {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}},   {"purple", {0.63f, 0.13f, 0.94f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},    {"magenta", {1, 0, 1, 1}},
        {"clear", {0, 0, 0, 0}},
    };
    for (const auto& n : names) {
        if (name == n.name) {
            out = n.color;
            return true;
        }
    }
    return false;
}

std::vector<TextRun> RichText::Parse(std::string_view text, const Style& base) {
    std::vector<TextRun> runs;
    // The bottom entry of each stack is the base style. Closing tags do not pop it, so back() is
    // valid even with surplus closing tags.
    std::vector<Color> colors{base.color};
    std::vector<float> sizes{base.size};
    // Counters let nested bold tags stay bold until the outer one closes; a bold base counts as
    // one open level.
    int bold = base.bold ? 1 : 0;
    int italic = base.italic ? 1 : 0;
    std::string pending;

    auto flush = [&] {
        if (pending.empty()) return;
        TextRun run{pending, colors.back(), sizes.back(), bold > 0, italic > 0, {}};
        // Merging with the previous run undoes splits made by tags that changed nothing: an empty
        // bold pair between "a" and "b" still gives the single run "ab". A sprite run is not
        // extended.
        if (!runs.empty() && !runs.back().IsSprite() && runs.back().color == run.color &&
            runs.back().size == run.size && runs.back().bold == run.bold && runs.back().italic == run.italic) {
            runs.back().text += pending;
        } else {
            runs.push_back(std::move(run));
        }
        pending.clear();
    };

    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        // Tested before ReadTag, which does not know this tag. The match is exact, so unlike the
        // other tag names it must be in lower case.
        if (c == '<' && text.compare(i, LiteralOpen.size(), LiteralOpen) == 0) {
            // A literal region: everything up to its end (or the end of the text) is shown as it is.
            const size_t start = i + LiteralOpen.size();
            const size_t end = text.find(LiteralClose, start);
            pending += text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
            i = end == std::string_view::npos ? text.size() : end + LiteralClose.size();
            continue;
        }
        if (c == '<') {
            size_t close = text.find('>', i + 1);
            size_t nextOpen = text.find('<', i + 1);
            // A '<' can open a tag only if a '>' comes before the next '<'. A lone "<" as in "1 <
            // 2" therefore stays text, and Literal relies on this rule.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close)) {
                Tag tag = ReadTag(text.substr(i + 1, close - i - 1));
                if (tag.kind != TagKind::None) {
                    // The flush must come before the stacks change, since it reads their tops. A
                    // break only adds a newline to the buffer, so it does not split the run.
                    if (tag.kind != TagKind::Break) flush();
                    switch (tag.kind) {
                        case TagKind::Color: colors.push_back(tag.color); break;
                        case TagKind::ColorEnd:
                            if (colors.size() > 1) colors.pop_back();
                            break;
                        case TagKind::Size:
                            // A percentage applies to the enclosing size, not the base: inside 36,
                            // "50%" gives 18, and another "50%" within that gives 9.
                            sizes.push_back(tag.percent ? sizes.back() * tag.size / 100 : tag.size);
                            break;
                        case TagKind::SizeEnd:
                            if (sizes.size() > 1) sizes.pop_back();
                            break;
                        case TagKind::Bold: ++bold; break;
                        case TagKind::BoldEnd:
                            if (bold > 0) --bold;
                            break;
                        case TagKind::Italic: ++italic; break;
                        case TagKind::ItalicEnd:
                            if (italic > 0) --italic;
                            break;
                        case TagKind::Break: pending += '\n'; break;
                        case TagKind::Sprite:
                            // The flush above has already emitted the text before the sprite, so
                            // the order is kept.
                            runs.push_back(TextRun{{}, colors.back(), sizes.back(), bold > 0, italic > 0, tag.sprite});
                            break;
                        case TagKind::None: break;
                    }
                    i = close + 1;
                    continue;
                }
            }
        }
        // After a refused '<' only that one character is consumed, and scanning resumes right
        // behind it. Copying byte by byte keeps UTF-8 intact, as '<' does not occur inside a
        // multibyte sequence.
        pending += c;
        ++i;
    }
    flush();
    return runs;
}

std::string RichText::Literal(std::string_view value) {
    // The region cannot hold its own end tag: at each one the region ends, a '<' that starts no tag (another
    // '<' follows before any '>') stands for it, and a new region carries the rest of that tag on.
    std::string out(LiteralOpen);
    size_t from = 0;
    for (size_t at = value.find(LiteralClose); at != std::string_view::npos; at = value.find(LiteralClose, from)) {
        out.append(value.substr(from, at - from));
        out.append(LiteralClose).append("<").append(LiteralOpen).append(LiteralClose.substr(1));
        // The search resumes behind the end tag just replaced, so the text added to out is not
        // scanned again.
        from = at + LiteralClose.size();
    }
    out.append(value.substr(from));
    out.append(LiteralClose);
    return out;
}

std::string RichText::StripTags(std::string_view text) {
    std::string out;
    // The style is irrelevant here, as only the text is kept. Break tags come out as newlines.
    for (const auto& run : Parse(text, Style{})) out += run.text;
    return out;
}

}  // namespace Engine
