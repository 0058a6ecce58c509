/*
 * Turns value trees into readable text and keeps text files under the data folder, next to the
 * toast test commands and the debug flag set in Awake. PrintToTXT collects entries in one shared
 * string and passes the whole of it to WriteToTXT, which replaces the file each time. DebugString
 * and Quote only build strings and touch no state.
 */
#include "frame/delivery/devtools/DebugToolsDisplayer.h"

#include <filesystem>
#include <fstream>

#include "engine/core/DataFolder.h"
#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "frame/entity/GameFlags.h"
#include "frame/interactor/IShowToast.h"

namespace Korvane::Delivery {
namespace {

constexpr Engine::TaggedLog ClassLog{"DebugTools"};

// Built on first use and shared by every caller until the process ends; 500 is only the starting
// capacity, and the text grows past it.
std::string& PrintLog() {
    static std::string sb = [] {
        std::string s;
        s.reserve(500);
        return s;
    }();
    return sb;
}
}  // namespace

void DebugToolsDisplayer::Awake() { Entity::GameFlags::SetDebugMode(debugMode); }

void DebugToolsDisplayer::Inject(Engine::Resolver& resolve) { showToast = resolve.TryGet<Interactor::IShowToast>(); }

void DebugToolsDisplayer::ShowToast() {
    if (showToast) showToast->Show(toastPositive, toastmessage);
}

void DebugToolsDisplayer::ShowToastIcon() {
    if (showToast) showToast->ShowWithIcon(toastPositive, icon, toastmessage);
}

// Recurses with two more spaces per level, and each entry ends in a comma, the last included. A
// dictionary with lives = 3 gives an opening brace, then the line "lives": (Int32) 3, indented by
// two, then the closing brace.
std::string DebugToolsDisplayer::DebugString(const DebugValue& o, const std::string& indent) {
    switch (o.GetKind()) {
        case DebugValue::Kind::Null:
            return "null";
        case DebugValue::Kind::Dictionary: {
            std::string out = "{\n";
            for (const auto& [key, value] : o.Entries()) {
                out += indent + "  " + Quote(key) + ": " + DebugString(value, indent + "  ") + ",\n";
            }
            return out + "}";
        }
        case DebugValue::Kind::String:
            return Quote(o.Text());
        case DebugValue::Kind::List: {
            std::string out = "[\n";
            for (const auto& item : o.Items()) out += indent + "  " + DebugString(item, indent + "  ") + ",\n";
            return out + "]";
        }
        case DebugValue::Kind::Other:
            break;
    }
    return "(" + o.TypeName() + ") " + o.Text();
}

// The text a"b comes out as "a\"b", and a line feed becomes a backslash and n, so one value stays
// on one line.
std::string DebugToolsDisplayer::Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += "\\\"";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out + "\"";
}

bool DebugToolsDisplayer::WriteToTXT(const std::string& input, const std::string& filename) {
    std::string safe = Engine::DataFolder::SafeFileName(filename);
    if (safe.empty()) {
        ClassLog.Warning("Refused to write a file without a usable name");
        return false;
    }
    std::filesystem::path folder = Engine::DataFolder::Path() / "Data";
    std::error_code ec;
    // The error code overload reports failure without throwing; if the folder is missing as a
    // result, opening the file fails and is caught below.
    std::filesystem::create_directories(folder, ec);
    std::ofstream out(folder / (safe + ".txt"), std::ios::binary | std::ios::trunc);
    if (out) out << input;
    // One check covers both a failed open and a failed write to the stream.
    if (!out) {
        ClassLog.Warning("Could not write " + safe + ".txt");
        return false;
    }
    return true;
}

void DebugToolsDisplayer::PrintToTXT(const std::string& addendum, const std::string& identification) {
    auto& sb = PrintLog();
    sb += "\n\n" + identification + "\n" + addendum;
    // The file is truncated on each write, so the full log is passed, not just the new entry.
    WriteToTXT(sb, "stringPrinter");
}

std::string DebugToolsDisplayer::ReadFromTXT(const std::string&) { return {}; }

}  // namespace Korvane::Delivery
