/*
 * Reads one text with the tree reader, its ordered twin, the flat reader and the hub reader, and
 * requires their answers to agree. The tree serves as the reference: its members go through the
 * lookup helpers, it is written out and parsed again, and the hub reader's raw members are
 * compared with it one at a time.
 */
#include "fuzz/JsonFuzzTarget.h"

#include <charconv>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"
#include "engine/net/HubJsonReader.h"
#include "fuzz/FuzzCheck.h"

namespace Fuzz {
namespace {

using nlohmann::json;

// An upper bound of the nesting (brackets inside strings counted too): the hub reader stops at its own limit,
// which the tree reader does not have.
int BracketDepth(std::string_view text) {
    // Closing brackets are not subtracted, so [[],[]] counts 3 although it nests only 2 deep. A
    // closing bracket inside a string therefore cannot pull the result below the real nesting.
    int depth = 0;
    int deepest = 0;
    for (char c : text) {
        if (c == '{' || c == '[') deepest = std::max(deepest, ++depth);
    }
    return deepest;
}

void MemberHelpers(const json& object) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        const json* found = Engine::Json::Member(object, key);
        // Compares addresses, so an equal value held by another member does not pass.
        FuzzCheck::That(found == &it.value(), "an exact member name finds its own member");
        (void)Engine::Json::String(object, key);
        (void)Engine::Json::Int(object, key);
        (void)Engine::Json::Bool(object, key);
        if (auto d = Engine::Json::Double(object, key)) {
            // A number's text reads back as the same number in every locale.
            if (std::isfinite(*d)) {
                std::string text = Engine::Json::NumberText(*d);
                double back = 0;
                auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
                // The whole text must be consumed, so a number followed by stray characters fails
                // even if its value matches.
                FuzzCheck::That(ec == std::errc() && end == text.data() + text.size() && back == *d,
                                "NumberText reads back as the same number");
            }
        }
    }
}

// The hub reader against the tree reader, on texts both can judge.
void HubReaderAgrees(std::string_view text, const std::optional<json>& tree) {
    // Deeper texts are skipped, as the hub reader may refuse them for depth alone while the tree
    // reader accepts them.
    if (BracketDepth(text) > Engine::HubJsonReader::MaxDepth / 2) return;
    std::vector<Engine::HubJsonReader::Member> members;
    std::string problem;
    const bool hubOk = Engine::HubJsonReader::ReadObject(text, members, &problem);
    // The hub reader takes objects only, so for a valid array such as [1] both sides must be
    // false.
    const bool treeOk = tree && tree->is_object();
    FuzzCheck::That(hubOk == treeOk, hubOk ? "the hub reader accepts what the tree reader refuses"
                                           : "the hub reader refuses an object the tree reader accepts");
    if (!hubOk || !treeOk) return;
    std::map<std::string, int> seen;
    std::vector<std::string> names;
    for (const auto& member : members) {
        auto name = Engine::HubJsonReader::StringValue("\"" + std::string(member.name) + "\"");
        FuzzCheck::That(name.has_value(), "a member name decodes");
        // One name is added per member, even if decoding failed, because the loop below uses the
        // same index for both lists.
        names.push_back(name.value_or(""));
        ++seen[names.back()];
    }
    // Counts distinct names: {"a":1,"a":2} gives two hub members but one name, and the tree holds
    // one as well.
    FuzzCheck::That(seen.size() == tree->size(), "both readers see the same member names");
    for (size_t i = 0; i < members.size(); ++i) {
        const auto& name = names[i];
        auto it = tree->find(name);
        FuzzCheck::That(it != tree->end(), "a member the hub reader sees is in the tree");
        // The tree keeps a single value for a repeated name, so there is nothing to compare each
        // duplicate with.
        if (it == tree->end() || seen[name] != 1) continue;
        const std::string_view raw = members[i].value;
        auto value = Engine::Json::Parse(raw);
        FuzzCheck::That(value.has_value() && *value == *it, "a member's raw text is its value");
        if (it->is_string()) {
            auto text = Engine::HubJsonReader::StringValue(raw);
            FuzzCheck::That(text == it->get<std::string>(), "a string member decodes to the same text");
        }
        if (it->is_number_integer()) {
            auto number = Engine::HubJsonReader::IntegerValue(raw);
            // The library stores non-negative integers as unsigned. 9223372036854775807 must still
            // read, while 9223372036854775808 does not fit a signed 64-bit value and must be
            // refused.
            if (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(INT64_MAX)) {
                FuzzCheck::That(!number, "an integer past 64 bits is refused");
            } else {
                FuzzCheck::That(number == it->get<int64_t>(), "an integer member reads as the same number");
            }
        }
        if (it->is_array()) {
            std::vector<std::string_view> elements;
            FuzzCheck::That(Engine::HubJsonReader::ReadArray(raw, elements) && elements.size() == it->size(),
                            "an array member has the same elements");
        }
    }
}

}  // namespace

void JsonFuzzTarget::Run(std::span<const uint8_t> data) {
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    std::string error;
    auto tree = Engine::Json::Parse(text, &error);
    auto ordered = Engine::Json::ParseOrdered(text);
    FuzzCheck::That(tree.has_value() == ordered.has_value(), "both tree readers agree");
    FuzzCheck::That(tree.has_value() || !error.empty(), "a refusal says why");
    if (tree && tree->is_object()) MemberHelpers(*tree);
    // The strict handler throws on invalid UTF-8, so a damaged string accepted by the parser would
    // show up while writing.
    if (tree) {
        // What was read is written back as JSON that reads as the same value.
        auto again = Engine::Json::Parse(tree->dump(-1, ' ', false, json::error_handler_t::strict));
        FuzzCheck::That(again && *again == *tree, "a value written back reads the same");
    }
    auto flat = Engine::Json::ReadFlatTextObject(text);
    if (flat) FuzzCheck::That(tree && tree->is_object() && flat->size() == tree->size(), "a flat object keeps every member");
    // Also run when there is no tree, since the hub reader must then refuse the text too.
    HubReaderAgrees(text, tree);
}

}  // namespace Fuzz
