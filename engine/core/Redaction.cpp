/*
 * Replaces credentials in log texts, addresses and header lists with a fixed mask. MaskSecrets
 * copies the registered values under a lock and hands them to a Masker, which walks the text once
 * and tries the registered values first, then the named rules where a word starts. A rule that
 * matches writes its own output and returns the position where the walk goes on; 0 means that it
 * wrote nothing. MaskHeaders already knows each header's name, so it masks whole values itself and
 * passes only the values of ordinary headers to MaskSecrets.
 */
#include "engine/core/Redaction.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>

#include "engine/core/AsciiText.h"

namespace Engine {
namespace {

enum class Kind {
    Member,         // name=value, "name":"value", name: value
    CookieLine,     // like a member, but a bare value runs to the end of the line (cookie attributes included)
    Bearer,         // "Bearer", spaces, a token
    Authorization,  // Authorization: <scheme and credentials>
    QueryId,        // ?id=value or &id=value in an address
};

struct Rule {
    std::string_view name;
    Kind kind;
};

// Names are matched whole and without regard to case, so at most one entry fits a given position
// and the order of the entries does not matter.
constexpr std::array<Rule, 17> Rules = {{
    {"access_token", Kind::Member},
    {"refresh_token", Kind::Member},
    {"id_token", Kind::Member},
    {"client_secret", Kind::Member},
    {"password", Kind::Member},
    {"newPassword", Kind::Member},
    {"token", Kind::Member},
    {"accessToken", Kind::Member},
    {"refreshToken", Kind::Member},
    {"idToken", Kind::Member},
    {"clientSecret", Kind::Member},
    {"connectionToken", Kind::Member},
    {"x-api-key", Kind::Member},
    {"set-cookie", Kind::CookieLine},
    {"bearer", Kind::Bearer},
    {"authorization", Kind::Authorization},
    {"id", Kind::QueryId},
}};

// Header names whose whole value is a credential.
constexpr std::array<std::string_view, 4> SecretHeaders = {"Authorization", "Set-Cookie", "Cookie", "x-api-key"};

// Guards the list below. SecretValues does not lock, so its callers must hold this while they use
// the returned reference.
std::mutex secretValuesLock;
std::vector<std::string>& SecretValues() {
    static std::vector<std::string> values;
    return values;
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
// The dash belongs to a name, so "x-api-key" and "set-cookie" are whole names and a word joined to
// others by a dash is not matched by itself.
bool IsNameChar(char c) { return IsWordChar(c) || c == '-'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The backslash is a stop so that, in JSON written inside a JSON text, the escaped quote after a
// bare value is kept.
bool EndsBareValue(char c) {
    return std::isspace(static_cast<unsigned char>(c)) || c == '&' || c == '"' || c == '\'' || c == ',' || c == ';' ||
           c == '}' || c == ')' || c == ']' || c == '\\';
}
bool EndsBearerToken(char c) {
    return std::isspace(static_cast<unsigned char>(c)) || c == '"' || c == '\'' || c == ',' || c == '&' || c == ';' ||
           c == '}' || c == '\\';
}
// Blanks do not stop here, because one stands between the scheme and the credentials: "Basic abc"
// is masked as one value.
bool EndsCredentials(char c) {
    return c == '\n' || c == '\r' || c == '"' || c == '\'' || c == ',' || c == '&' || c == ';' || c == '}' ||
           c == '\\';
}
bool EndsLine(char c) { return c == '\n' || c == '\r'; }

// One pass over the text: each byte is copied or masked once, and the names are tried only where a word starts,
// so the cost grows with the length of the text alone.
class Masker {
public:
    // The known list is held by reference and must outlive the Masker. Its values must be
    // non-empty and in lower case, since KnownValueAt compares value[0] with a lowered byte.
    Masker(std::string_view text, size_t limit, const std::vector<std::string>& known)
        : text(text), end(std::min(limit, text.size())), known(known) {
        // Marks the first letter of each rule name, so a word such as "hello" is passed over with
        // one lookup instead of a try of each rule.
        for (const auto& rule : Rules) firstChars[static_cast<unsigned char>(AsciiText::Lower(rule.name[0]))] = true;
        out.reserve(end + 16);
    }

    // Each turn moves i forward: by a known value's length, to the position a rule returns, which
    // lies beyond i, or by one byte.
    std::string Run() {
        size_t i = 0;
        while (i < end) {
            // Registered values come before the word-start test because they may also begin in the
            // middle of a word. A match may reach past end; the loop then stops with the whole
            // value masked.
            if (size_t length = KnownValueAt(i)) {
                out += Redaction::Mask;
                i += length;
                continue;
            }
            if ((i == 0 || !IsNameChar(text[i - 1])) && firstChars[static_cast<unsigned char>(AsciiText::Lower(text[i]))]) {
                if (size_t next = TryRules(i)) {
                    i = next;
                    continue;
                }
            }
            out.push_back(text[i++]);
        }
        return std::move(out);
    }

private:
    size_t KnownValueAt(size_t i) const {
        for (const auto& value : known) {
            if (text.size() - i >= value.size() && AsciiText::Lower(text[i]) == value[0] &&
                AsciiText::EqualsIgnoreCase(text.substr(i, value.size()), value)) {
                return value.size();
            }
        }
        return 0;
    }

    // Looks at the full text rather than stopping at end, so a name cut by the limit is still
    // judged by the byte that really follows it. The rules check end themselves before they read a
    // value.
    bool NameAt(size_t i, std::string_view name) const {
        if (text.size() - i < name.size() || !AsciiText::EqualsIgnoreCase(text.substr(i, name.size()), name)) {
            return false;
        }
        size_t after = i + name.size();
        return after == text.size() || !IsNameChar(text[after]);
    }

    size_t SkipBlanks(size_t k) const {
        while (k < end && IsBlank(text[k])) ++k;
        return k;
    }

    // Copies text[from, valueStart) and the mask for text[valueStart, valueEnd); where to go on.
    size_t Emit(size_t from, size_t valueStart, size_t valueEnd) {
        out.append(text.substr(from, valueStart - from));
        // An empty value gets no mask, so password="" is copied as it stands and still shows that
        // nothing was set.
        if (valueEnd > valueStart) out += Redaction::Mask;
        return valueEnd;
    }

    // The end of a quoted value opened at `open` (the quote), escapes honoured: the closing quote's place, or the
    // end of what is read.
    size_t QuotedEnd(size_t open) const {
        char quote = text[open];
        size_t m = open + 1;
        while (m < end && text[m] != quote) m += text[m] == '\\' ? 2 : 1;
        // A backslash as the last byte read makes the loop step over end by one, so the result is
        // brought back.
        return std::min(m, end);
    }

    template <typename Stop>
    size_t BareEnd(size_t k, Stop stop) const {
        while (k < end && !stop(text[k])) ++k;
        return k;
    }

    // Returns the position after the masked value, or 0 with the output untouched, in which case
    // Run copies the byte at i as ordinary text.
    size_t TryRules(size_t i) {
        for (const auto& rule : Rules) {
            if (!NameAt(i, rule.name)) continue;
            size_t next = 0;
            switch (rule.kind) {
                case Kind::Member: next = MemberValue(i, rule.name.size(), EndsBareValue); break;
                case Kind::CookieLine: next = MemberValue(i, rule.name.size(), EndsLine); break;
                case Kind::Bearer: next = BearerToken(i); break;
                case Kind::Authorization: next = Credentials(i); break;
                case Kind::QueryId: next = QueryId(i); break;
            }
            if (next) return next;
        }
        return 0;
    }

    // Finds the separator after the name, then masks the value by its form: quoted, escaped-quoted
    // or bare. For "token=abc&x=1" the name ends at 5, the value runs from 6 to 9, "token=***" is
    // written and 9 is returned, so Run goes on at the "&".
    template <typename Stop>
    size_t MemberValue(size_t i, size_t nameLength, Stop stop) {
        size_t k = i + nameLength;
        bool quotedName = false;
        if (k + 1 < end && text[k] == '\\' && text[k + 1] == '"') {
            k += 2;
            quotedName = true;
        } else if (k < end && (text[k] == '"' || text[k] == '\'')) {
            ++k;
            quotedName = true;
        }
        k = SkipBlanks(k);
        if (k >= end || (text[k] != ':' && text[k] != '=')) return 0;
        k = SkipBlanks(k + 1);
        if (k >= end) return 0;
        // The mask starts after the opening quote, and the closing quote is left for Run to copy,
        // so the JSON around the value keeps its shape.
        if (text[k] == '"' || text[k] == '\'') return Emit(i, k + 1, QuotedEnd(k));
        if (k + 1 < end && text[k] == '\\' && text[k + 1] == '"') {
            // A member of JSON written inside a JSON text: the value runs to the next escaped quote.
            size_t m = k + 2;
            while (m < end && text[m] != '"') ++m;
            // Steps back over the backslash so that the closing escaped quote is copied whole:
            // \"token\":\"abc\" becomes \"token\":\"***\".
            if (m < end && text[m - 1] == '\\') --m;
            return Emit(i, k + 2, m);
        }
        if (quotedName) return 0;  // null, a number or true: no secret to hide
        size_t m = BareEnd(k, stop);
        return m > k ? Emit(i, k, m) : 0;
    }

    // The 6 is the length of "bearer". At least one blank must follow, so "Bearer abc" becomes
    // "Bearer ***" while "bearer=abc" does not match this rule.
    size_t BearerToken(size_t i) {
        size_t k = i + 6;
        if (k >= end || !IsBlank(text[k])) return 0;
        k = SkipBlanks(k);
        size_t m = BareEnd(k, EndsBearerToken);
        return m > k ? Emit(i, k, m) : 0;
    }

    // The 13 is the length of "authorization". Quotes, blanks and backslashes may surround the
    // separator, but a colon or an equals sign must be among them, so "authorization failed" stays
    // readable. "Authorization: Basic abc" becomes "Authorization: ***".
    size_t Credentials(size_t i) {
        size_t k = i + 13;
        bool separated = false;
        while (k < end && (text[k] == '"' || text[k] == '\'' || text[k] == ':' || text[k] == '=' || IsBlank(text[k]) ||
                           text[k] == '\\')) {
            separated = separated || text[k] == ':' || text[k] == '=';
            ++k;
        }
        if (!separated || k >= end) return 0;
        if (NameAt(k, "bearer")) {
            // The token after the scheme is masked by the bearer rule where the loop goes on.
            out.append(text.substr(i, k - i));
            return k;
        }
        size_t m = BareEnd(k, EndsCredentials);
        return m > k ? Emit(i, k, m) : 0;
    }

    // A name as short as "id" counts only directly after "?" or "&" and before "=". In
    // "?id=abc&x=1" i is 1, the value runs from 4 to 7, and the result is "?id=***&x=1".
    size_t QueryId(size_t i) {
        if (i == 0 || (text[i - 1] != '?' && text[i - 1] != '&') || i + 2 >= end || text[i + 2] != '=') return 0;
        size_t m = BareEnd(i + 3, EndsBareValue);
        return m > i + 3 ? Emit(i, i + 3, m) : 0;
    }

    std::string_view text;
    size_t end;
    const std::vector<std::string>& known;
    std::array<bool, 256> firstChars{};
    std::string out;
};

}  // namespace

std::string Redaction::MaskSecrets(std::string_view text) { return MaskSecrets(text, text.size()); }

std::string Redaction::MaskSecrets(std::string_view text, size_t maxInputBytes) {
    // The copy keeps the lock short and lets other threads change the list while this text is
    // masked.
    std::vector<std::string> known;
    {
        std::lock_guard<std::mutex> hold(secretValuesLock);
        known = SecretValues();
    }
    return Masker(text, maxInputBytes, known).Run();
}

std::string Redaction::MaskAddress(std::string_view address) { return MaskSecrets(address); }

bool Redaction::IsSecretHeader(std::string_view name) {
    return std::any_of(SecretHeaders.begin(), SecretHeaders.end(),
                       [&](std::string_view secret) { return AsciiText::EqualsIgnoreCase(name, secret); });
}

std::vector<std::pair<std::string, std::string>> Redaction::MaskHeaders(
    const std::vector<std::pair<std::string, std::string>>& headers) {
    auto out = headers;
    for (auto& [name, value] : out) {
        if (AsciiText::EqualsIgnoreCase(name, "Authorization")) {
            // The scheme stays visible for bearer tokens only: "bearer abc" becomes "Bearer ***",
            // and "Basic abc" becomes "***".
            value = AsciiText::FindIgnoreCase(value, "bearer ", 0) == 0 ? "Bearer " + std::string(Mask) : std::string(Mask);
        } else if (IsSecretHeader(name)) {
            value = std::string(Mask);
        } else {
            value = MaskSecrets(value);
        }
    }
    return out;
}

std::string Redaction::MaskValue(std::string_view value) { return value.empty() ? std::string() : std::string(Mask); }

// Values are stored in lower case, as KnownValueAt needs, and the length check also keeps empty
// ones out. A value added twice is held once, so a single RemoveSecretValue drops it.
void Redaction::AddSecretValue(std::string_view value) {
    if (value.size() < MinimumSecretValueLength) return;
    std::lock_guard<std::mutex> hold(secretValuesLock);
    auto lower = AsciiText::ToLower(value);
    auto& values = SecretValues();
    if (std::find(values.begin(), values.end(), lower) == values.end()) values.push_back(std::move(lower));
}

void Redaction::RemoveSecretValue(std::string_view value) {
    std::lock_guard<std::mutex> hold(secretValuesLock);
    auto lower = AsciiText::ToLower(value);
    auto& values = SecretValues();
    values.erase(std::remove(values.begin(), values.end(), lower), values.end());
}

}  // namespace Engine
