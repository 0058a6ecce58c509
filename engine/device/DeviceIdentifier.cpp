#include "engine/device/DeviceIdentifier.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>

#include "engine/core/DataFolder.h"
#include "engine/core/PrivateFile.h"
#include "engine/core/Redaction.h"
#include "engine/core/TaggedLog.h"

namespace Engine {

namespace {
constexpr Engine::TaggedLog ClassLog{"Device"};
}  // namespace

DeviceIdentifier::DeviceIdentifier(std::filesystem::path folder) {
    auto file = folder / FileName;
    if (auto existing = Read(file)) {
        value = *existing;
        stored = true;
    } else {
        value = MakeNew();
        stored = Write(file, value);
        if (!stored) ClassLog.Warning("The device identifier could not be stored; it lasts for this run only");
    }
    // It signs the account in, so wherever a server echoes it (a log, a toast, telemetry) it is masked.
    Redaction::AddSecretValue(value);
}

std::string DeviceIdentifier::ForThisInstall() {
    // One value per process even when the file cannot be written, so that every sign-in of a run agrees.
    static const std::string value = DeviceIdentifier(DataFolder::Path()).Value();
    return value;
}

bool DeviceIdentifier::IsWellFormed(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::optional<std::string> DeviceIdentifier::Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::string text;
    std::getline(in, text);
    if (!IsWellFormed(text)) {
        ClassLog.Warning("The stored device identifier is unreadable; a new one is made");
        return std::nullopt;
    }
    return text;
}

bool DeviceIdentifier::Write(const std::filesystem::path& file, const std::string& text) {
    return PrivateFile::Write(file, text + "\n");
}

std::string DeviceIdentifier::MakeNew() {
    std::random_device entropy;  // the system's random source
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (int i = 0; i < 4; ++i) {
        uint32_t word = entropy();
        for (int n = 0; n < 8; ++n) {
            out.push_back(Hex[word & 0xF]);
            word >>= 4;
        }
    }
    return out;
}

}  // namespace Engine
