/*
 * Replaces "<key=...>" tags in share texts in one pass from left to right. ExchangeTags first
 * refreshes the dictionary, then copies plain characters and asks TagLengthAt at each '<' whether
 * a complete tag starts there.
 */
#include "frame/entity/CopyTags.h"

#include "frame/entity/UnicodeText.h"
#include "frame/gateway/IPlayerNameSource.h"

namespace Korvane::Entity {
namespace {

constexpr std::string_view TagStart = "<key=";

// The length of the tag "<key=" [\w\s]* ">" that starts at `at`, or 0 when none starts there.
size_t TagLengthAt(std::string_view text, size_t at) {
    // A return of 0 makes the caller copy the '<' as plain text and go on with the next character.
    // In "<key=a<key=username>" the first try stops at the second '<', and the inner tag is still
    // found.
    if (text.substr(at, TagStart.size()) != TagStart) return 0;
    size_t i = at + TagStart.size();
    while (i < text.size()) {
        if (text[i] == '>') return i + 1 - at;
        // One code point at a time; a byte sequence that is not UTF-8 ends the tag.
        size_t length = 1;
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0) length = 4;
        else if (lead >= 0xE0) length = 3;
        else if (lead >= 0xC0) length = 2;
        auto decoded = UnicodeText::Decode(text.substr(i, length));
        if (!decoded || decoded->size() != 1) return 0;
        char32_t c = (*decoded)[0];
        if (!UnicodeText::IsWordCharacter(c) && !UnicodeText::IsWhiteSpace(c)) return 0;
        i += length;
    }
    return 0;
}

}  // namespace

void CopyTags::Inject(Engine::Resolver& resolve) { Inject(resolve.TryGet<Gateway::IPlayerNameSource>()); }

// Keeps a plain pointer, so the source must outlive its use here. Null is allowed and leads to the
// placeholder name.
void CopyTags::Inject(const Gateway::IPlayerNameSource* source) { playerName = source; }

void CopyTags::RebuildTags() {
    // Rebuilt for every exchange, so a changed display name or appLink shows in the next text.
    tagDict.clear();
    std::string username = "tempUsername";
    if (playerName) {
        if (auto name = playerName->PlayerDisplayName()) username = *name;
    }
    tagDict[std::string(TagStart) + "username>"] = username;
    tagDict[std::string(TagStart) + "applink>"] = appLink;
}

std::string CopyTags::ExchangeTags(std::string_view input) {
    RebuildTags();
    std::string out;
    out.reserve(input.size());
    size_t i = 0;
    while (i < input.size()) {
        size_t length = input[i] == '<' ? TagLengthAt(input, i) : 0;
        if (length == 0) {
            out += input[i++];
            continue;
        }
        auto tag = input.substr(i, length);
        auto known = tagDict.find(tag);
        if (known != tagDict.end()) {
            out += known->second;
        } else {
            out += "[unknown tag: ";
            out += tag;
            out += "]";
        }
        // Moves past the tag in the input only. Inserted values are not scanned again, so a
        // display name that looks like a tag stays as it is.
        i += length;
    }
    return out;
}

}  // namespace Korvane::Entity
