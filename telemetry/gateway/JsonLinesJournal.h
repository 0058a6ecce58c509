#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace Korvane::Gateway {

// An append-only file of JSON lines in the app's data folder (mode 0600): the desktop stand-in for a
// service library that would send what it is given. Past its size limit the older half of its lines goes.
class JsonLinesJournal {
public:
    static constexpr std::uintmax_t DefaultLimitBytes = 4u * 1024u * 1024u;

    JsonLinesJournal(std::filesystem::path file, std::uintmax_t limitBytes = DefaultLimitBytes);

    // Appends one line (a JSON text without line breaks); false when the file could not be written.
    bool Append(const std::string& line);
    const std::filesystem::path& File() const { return file; }

private:
    void DropOlderHalf();

    std::filesystem::path file;
    std::uintmax_t limitBytes;
};

}  // namespace Korvane::Gateway
