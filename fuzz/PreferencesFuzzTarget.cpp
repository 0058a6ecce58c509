/*
 * Writes the input out as a preferences file, opens the store on it, reads and sets a value, and
 * opens the store again if it was writable. Each store lives in its own scope, so the first is
 * gone before the second opens.
 */
#include "fuzz/PreferencesFuzzTarget.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferences.h"
#include "fuzz/FuzzCheck.h"

namespace Fuzz {
namespace {

namespace fs = std::filesystem;

// One folder per process, made for every input and removed after it, so each run starts from the input's file
// alone and nothing is left behind.
const fs::path& Folder() {
    // The process id keeps fuzzers running side by side out of each other's folder.
    static const fs::path folder = fs::temp_directory_path() / ("korvane-fuzz-prefs-" + std::to_string(::getpid()));
    return folder;
}

}  // namespace

void PreferencesFuzzTarget::Run(std::span<const uint8_t> data) {
    if (data.size() > 256 * 1024) return;
    Engine::Log::SetDiagnosticSinkEnabled(false);
    std::error_code ec;
    // Clears what an interrupted run may have left. The error code overloads report failure
    // without throwing.
    fs::remove_all(Folder(), ec);
    fs::create_directories(Folder(), ec);
    const fs::path file = Folder() / "preferences.db";
    {
        // The scope closes the stream, so the bytes are flushed before the store opens the file.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    bool writable = false;
    {
        Engine::SqlitePreferences preferences(file, std::chrono::milliseconds(0));
        // Reading whatever the file held never fails.
        (void)preferences.GetString("RefreshToken");
        (void)preferences.GetInt("serverType");
        const bool stored = preferences.SetString("RefreshToken", "kept");
        writable = preferences.CurrentMode() == Engine::SqlitePreferences::Mode::ReadWrite;
        FuzzCheck::That(stored == writable, "a value is stored exactly when the store is writable");
        // Checked in either mode: a store that cannot write must still remember the value while it
        // is open.
        FuzzCheck::That(preferences.GetString("RefreshToken") == "kept", "a value set reads back in the same run");
    }
    if (writable) {
        Engine::SqlitePreferences again(file, std::chrono::milliseconds(0));
        FuzzCheck::That(again.GetString("RefreshToken") == "kept", "a value stored is there when the store opens again");
    }
    fs::remove_all(Folder(), ec);
    Engine::Log::SetDiagnosticSinkEnabled(true);
}

}  // namespace Fuzz
