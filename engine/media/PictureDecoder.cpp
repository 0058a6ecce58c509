/*
 * Moves picture decoding off the calling thread through two queues guarded by one mutex. Decode
 * puts a job in waiting, Work decodes it on the worker and moves it to finished, and Deliver, run
 * by the loop's pump, makes the image and calls back.
 */
#include "engine/media/PictureDecoder.h"

#include "engine/core/MainLoop.h"

namespace Engine {

PictureDecoder::PictureDecoder(MainLoop& loop) {
    pump = loop.AddPump(PumpOrder::Network, "PictureDecoder", [this] { Deliver(); });
    worker = std::thread([this] { Work(); });
}

PictureDecoder::~PictureDecoder() {
    pump.Dispose();
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    wake.notify_all();
    worker.join();
}

void PictureDecoder::Decode(std::vector<uint8_t> bytes, DecodeLimits limits, Done done) {
    auto job = std::make_unique<Job>();
    job->bytes = std::move(bytes);
    job->limits = limits;
    job->done = std::move(done);
    {
        std::lock_guard<std::mutex> hold(lock);
        waiting.push_back(std::move(job));
        ++pending;
    }
    wake.notify_one();
}

size_t PictureDecoder::Pending() const {
    std::lock_guard<std::mutex> hold(lock);
    return pending;
}

void PictureDecoder::Work() {
    for (;;) {
        std::unique_ptr<Job> job;
        {
            std::unique_lock<std::mutex> hold(lock);
            wake.wait(hold, [this] { return stopping || !waiting.empty(); });
            // Stopping is checked before the queue, so jobs still waiting are abandoned.
            if (stopping) return;
            job = std::move(waiting.front());
            waiting.pop_front();
        }
        // Decoded without the lock, so Decode, Pending and Deliver need not wait for a slow
        // picture.
        job->result = ImageCodec::DecodePixels(job->bytes, job->limits);
        job->bytes = {};
        std::lock_guard<std::mutex> hold(lock);
        finished.push_back(std::move(job));
    }
}

void PictureDecoder::Deliver() {
    std::deque<std::unique_ptr<Job>> ready;
    {
        std::lock_guard<std::mutex> hold(lock);
        // Taking the whole queue lets callbacks run unlocked; a callback may call Decode or
        // Pending, which lock the same non-recursive mutex.
        ready.swap(finished);
        pending -= ready.size();
    }
    for (auto& job : ready) {
        if (job->done) job->done(ImageCodec::ToImage(std::move(job->result)));
    }
}

}  // namespace Engine
