/*
 * Reads the identifier from its file, or makes a random one and stores it when the file is missing
 * or malformed. The value is usable either way; `stored` tells whether the next start can find it
 * again. ForThisInstall builds the object once and then serves the same string for the rest of the
 * process.
 */
#include "engine/device/DeviceIdentifier.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>

#include "engine/core/DataFolder.h"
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
        return;
    }
    value = MakeNew();
    stored = Write(file, value);
    if (!stored) ClassLog.Warning("The device identifier could not be stored; it lasts for this run only");
}

std::string DeviceIdentifier::ForThisInstall() {
    // One value per process even when the file cannot be written, so that every sign-in of a run agrees.
    static const std::string value = DeviceIdentifier(DataFolder::Path()).Value();
    return value;
}

// Upper-case digits and stray spaces fail too, and Read then gives nothing, so the constructor
// makes a new identifier.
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
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Written beside the final name and renamed over it, so a crash never leaves half an identifier.
    auto temp = file;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::string line = text + "\n";
    // A short write counts as a failure. In the next two lines the call stands before `&& ok`, so
    // the file is synced and closed even after an error.
    bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temp.c_str(), file.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

// Four 32-bit words give eight digits each, 32 in all, with the lowest four bits first: 0x1234abcd
// becomes "dcba4321".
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
