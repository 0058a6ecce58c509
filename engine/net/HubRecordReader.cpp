/*
 * Copies every record that FeedEach cuts out, because its views expire after each callback.
 */
#include "engine/net/HubRecordReader.h"

namespace Engine {

bool HubRecordReader::Feed(std::string_view bytes, std::vector<std::string>& records) {
    return FeedEach(bytes, [&records](std::string_view record) {
        records.emplace_back(record);
        return true;
    });
}

}  // namespace Engine
