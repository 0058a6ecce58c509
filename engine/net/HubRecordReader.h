#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Cuts the text stream of a hub connection into records ended by the record separator 0x1E. A record may
// come split over several frames and a frame may hold several records; what follows the last separator waits
// for the next frame. A record that grows past the limit without its separator is an error: the stream can
// no longer be trusted.
class HubRecordReader {
public:
    static constexpr char Separator = '\x1e';
    static constexpr size_t DefaultMaxRecordBytes = 4 * 1024 * 1024;

    explicit HubRecordReader(size_t maxRecordBytes = DefaultMaxRecordBytes) : maxRecordBytes(maxRecordBytes) {}

    // Appends the bytes and hands out every record completed by them (without its separator), in order.
    // Returns false when the unfinished record exceeds the limit; the reader is then empty again.
    bool Feed(std::string_view bytes, std::vector<std::string>& records);
    // The same without copies: calls onRecord(std::string_view) for each completed record (valid during the
    // call) until it answers false; what is left of the bytes is then dropped.
    template <class F>
    bool FeedEach(std::string_view bytes, F&& onRecord);
    void Clear() { pending.clear(); }
    size_t PendingBytes() const { return pending.size(); }

private:
    size_t maxRecordBytes;
    std::string pending;
};

template <class F>
bool HubRecordReader::FeedEach(std::string_view bytes, F&& onRecord) {
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t sep = bytes.find(Separator, start);
        const size_t end = sep == std::string_view::npos ? bytes.size() : sep;
        if (pending.size() + (end - start) > maxRecordBytes) {
            pending.clear();
            return false;
        }
        if (sep == std::string_view::npos) {
            pending.append(bytes.substr(start));
            return true;
        }
        bool goOn = true;
        if (pending.empty()) {
            goOn = onRecord(bytes.substr(start, sep - start));
        } else {
            pending.append(bytes.substr(start, sep - start));
            std::string record = std::move(pending);
            pending.clear();
            goOn = onRecord(std::string_view(record));
        }
        if (!goOn) return true;
        start = sep + 1;
    }
    return true;
}

}  // namespace Engine
