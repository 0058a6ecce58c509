#include "engine/core/Redaction.h"

#include "engine/core/AsciiText.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace Engine {
namespace {

bool IEquals(std::string_view a, std::string_view b) { return AsciiText::EqualsIgnoreCase(a, b); }

size_t IFind(std::string_view haystack, std::string_view needle, size_t from) {
    return AsciiText::FindIgnoreCase(haystack, needle, from);
}

// Query or form members whose values are secrets: name=value up to '&', whitespace or a quote.
// The camel-case forms travel in hub negotiation replies ({"url": ..., "accessToken": ...}).
constexpr std::array<std::string_view, 7> SecretMembers = {"access_token", "refresh_token", "client_secret",
                                                           "password",     "id_token",      "accessToken",
                                                           "refreshToken"};

void MaskMemberValues(std::string& text) {
    for (auto name : SecretMembers) {
        size_t pos = 0;
        while ((pos = IFind(text, name, pos)) != std::string::npos) {
            size_t after = pos + name.size();
            bool boundaryBefore = pos == 0 || !(std::isalnum(static_cast<unsigned char>(text[pos - 1])) ||
                                                text[pos - 1] == '_');
            if (!boundaryBefore || after >= text.size()) {
                pos = after;
                continue;
            }
            size_t valueStart = std::string::npos;
            if (text[after] == '=') {
                valueStart = after + 1;
            } else if (text[after] == '"' || text[after] == '\'') {
                // JSON member: "access_token": "value"
                size_t colon = text.find_first_not_of(" \t", after + 1);
                if (colon != std::string::npos && text[colon] == ':') {
                    size_t q = text.find_first_not_of(" \t", colon + 1);
                    if (q != std::string::npos && (text[q] == '"' || text[q] == '\'')) {
                        size_t end = text.find(text[q], q + 1);
                        if (end == std::string::npos) end = text.size();
                        text.replace(q + 1, end - q - 1, Redaction::Mask);
                        pos = q + 1 + Redaction::Mask.size();
                        continue;
                    }
                }
            } else {
                // "name: value" or "name = value"; a plain word after the name ("password sent") is no value.
                size_t sep = text.find_first_not_of(" \t", after);
                if (sep != std::string::npos && (text[sep] == ':' || text[sep] == '=')) {
                    size_t v = text.find_first_not_of(" \t", sep + 1);
                    if (v != std::string::npos) valueStart = v;
                }
            }
            if (valueStart == std::string::npos) {
                pos = after;
                continue;
            }
            size_t end = valueStart;
            while (end < text.size() && text[end] != '&' && text[end] != '"' && text[end] != '\'' &&
                   !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != ',' && text[end] != ';' &&
                   text[end] != '}' && text[end] != ')') {
                ++end;
            }
            if (end > valueStart) text.replace(valueStart, end - valueStart, Redaction::Mask);
            pos = valueStart + Redaction::Mask.size();
        }
    }
}

// "Authorization: Bearer xyz", "Authorization=Bearer xyz", "\"Authorization\":\"Bearer xyz\"", also a bare
// "Bearer xyz" anywhere.
void MaskAuthorization(std::string& text) {
    size_t pos = 0;
    while ((pos = IFind(text, "bearer ", pos)) != std::string::npos) {
        size_t start = pos + 7;
        size_t end = start;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '"' &&
               text[end] != '\'' && text[end] != ',' && text[end] != '&' && text[end] != ';' && text[end] != '}') {
            ++end;
        }
        if (end > start && text.compare(start, end - start, Redaction::Mask) != 0) {
            text.replace(start, end - start, Redaction::Mask);
        }
        pos = start + Redaction::Mask.size();
    }
    pos = 0;
    while ((pos = IFind(text, "authorization", pos)) != std::string::npos) {
        size_t v = pos + 13;
        while (v < text.size() && (text[v] == '"' || text[v] == '\'' || text[v] == ':' || text[v] == '=' ||
                                   text[v] == ' ' || text[v] == '\t')) {
            ++v;
        }
        if (IFind(text.substr(v, 7), "bearer ", 0) == 0) {  // handled above
            pos = v;
            continue;
        }
        size_t end = v;
        while (end < text.size() && text[end] != '\n' && text[end] != '"' && text[end] != '\'' && text[end] != ',' &&
               text[end] != '&' && text[end] != ';' && text[end] != '}') {
            ++end;
        }
        if (end > v && text.compare(v, end - v, Redaction::Mask) != 0) text.replace(v, end - v, Redaction::Mask);
        pos = v + Redaction::Mask.size();
    }
}

}  // namespace

std::string Redaction::MaskSecrets(std::string_view input) {
    std::string text(input);
    MaskAuthorization(text);
    MaskMemberValues(text);
    return text;
}

std::string Redaction::MaskAddress(std::string_view address) { return MaskSecrets(address); }

std::vector<std::pair<std::string, std::string>> Redaction::MaskHeaders(
    const std::vector<std::pair<std::string, std::string>>& headers) {
    auto out = headers;
    for (auto& [name, value] : out) {
        if (IEquals(name, "Authorization")) {
            value = IFind(value, "bearer ", 0) == 0 ? "Bearer " + std::string(Mask) : std::string(Mask);
        } else {
            value = MaskSecrets(value);
        }
    }
    return out;
}

std::string Redaction::MaskValue(std::string_view value) { return value.empty() ? std::string() : std::string(Mask); }

}  // namespace Engine
