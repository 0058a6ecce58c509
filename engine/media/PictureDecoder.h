#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Subscription.h"
#include "engine/media/ImageCodec.h"

namespace Engine {

class MainLoop;

// Decodes downloaded picture bytes on a worker thread, so that a large or hostile picture never stalls a frame,
// and hands each result back on the main thread: the callback runs from the loop's per-frame update, never
// inside Decode, and the texture is made there. Only the decode itself runs on the worker; it touches no
// object of the app. Pictures are decoded one after another, in the order they were given.
class PictureDecoder {
public:
    using Done = std::function<void(DecodedImage picture)>;

    explicit PictureDecoder(MainLoop& loop);
    // Waits for the decode under way (bounded by its limits); pictures not yet delivered are dropped without
    // their callbacks.
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    void Decode(std::vector<uint8_t> bytes, DecodeLimits limits, Done done);

    // Pictures given and not yet delivered.
    size_t Pending() const;

private:
    struct Job {
        std::vector<uint8_t> bytes;
        DecodeLimits limits;
        Done done;
        DecodedPixels result;
    };

    void Work();
    void Deliver();

    mutable std::mutex lock;
    std::condition_variable wake;
    std::deque<std::unique_ptr<Job>> waiting;
    std::deque<std::unique_ptr<Job>> finished;
    size_t pending = 0;
    bool stopping = false;
    std::thread worker;
    Subscription pump;
};

}  // namespace Engine
