/*
 * Adds lines to a journal file and keeps its size near a limit. Append opens, writes and closes
 * the file within each call, so no descriptor is held in between; when a successful write takes
 * the file past the limit, DropOlderHalf rewrites it.
 */
#include "telemetry/gateway/JsonLinesJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace Korvane::Gateway {

JsonLinesJournal::JsonLinesJournal(std::filesystem::path f, std::uintmax_t limit) : file(std::move(f)), limitBytes(limit) {}

bool JsonLinesJournal::Append(const std::string& line) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    ::fchmod(fd, 0600);
    std::string text = line + "\n";
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    // On error file_size returns the largest uintmax_t, which would pass as too big, so ec is
    // tested after the comparison.
    if (ok && std::filesystem::file_size(file, ec) > limitBytes && !ec) DropOlderHalf();
    return ok;
}

void JsonLinesJournal::DropOlderHalf() {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
    in.close();
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    std::string kept;
    // Of 5 lines, 5 / 2 = 2, so indexes 2, 3 and 4 stay.
    for (size_t i = lines.size() / 2; i < lines.size(); ++i) kept += lines[i] + "\n";
    bool ok = ::write(fd, kept.data(), kept.size()) == static_cast<ssize_t>(kept.size());
    ::close(fd);
    std::error_code ec;
    // The rename swaps in the whole new file at once; if writing or renaming fails, the old file
    // stays.
    if (ok) std::filesystem::rename(temporary, file, ec);
    if (!ok || ec) std::filesystem::remove(temporary, ec);
}

}  // namespace Korvane::Gateway
