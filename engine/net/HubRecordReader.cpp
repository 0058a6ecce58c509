#include "engine/net/HubRecordReader.h"

namespace Engine {

bool HubRecordReader::Feed(std::string_view bytes, std::vector<std::string>& records) {
    size_t start = 0;
    while (start < bytes.size()) {
        size_t sep = bytes.find(Separator, start);
        if (sep == std::string_view::npos) {
            if (pending.size() + (bytes.size() - start) > maxRecordBytes) {
                pending.clear();
                return false;
            }
            pending.append(bytes.substr(start));
            return true;
        }
        if (pending.size() + (sep - start) > maxRecordBytes) {
            pending.clear();
            return false;
        }
        if (pending.empty()) {
            records.emplace_back(bytes.substr(start, sep - start));
        } else {
            pending.append(bytes.substr(start, sep - start));
            records.push_back(std::move(pending));
            pending.clear();
        }
        start = sep + 1;
    }
    return true;
}

}  // namespace Engine
