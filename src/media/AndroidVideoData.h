#pragma once
// A one-slot mailbox for the newest video frame of one direction (own camera
// or opponent). Shell threads store frames; the main thread takes them. A
// newer frame replaces one that was not taken yet. Every operation holds the
// slot's mutex for its whole run.
//
// Frames are I420: the Y plane of width x height bytes, then the U and V
// planes of a quarter of that each.
#include <cstdint>
#include <mutex>

class AndroidVideoData {
public:
    AndroidVideoData() = default;
    ~AndroidVideoData();
    AndroidVideoData(const AndroidVideoData&) = delete;
    AndroidVideoData& operator=(const AndroidVideoData&) = delete;

    // True when size bytes hold a whole I420 frame of width x height (both at
    // least 1; the sum is taken in 64 bits).
    static bool holdsI420Frame(std::int64_t size, std::int32_t width, std::int32_t height);

    // Stores a copy of the frame. A frame that does not hold a whole I420
    // picture of its size is dropped and the slot stays as it was.
    void setVideoData(const void* bytes, std::int32_t size, std::int32_t width, std::int32_t height,
                      std::int32_t rotation, bool flag);
    // Hands the waiting frame to the caller, who frees it with free(); false
    // (outputs untouched) when no frame waits.
    bool getVideoData(std::uint8_t*& buffer, std::int32_t& width, std::int32_t& height,
                      std::int32_t& rotation, bool& flag);
    // Frees the waiting frame, if any.
    void clearVideoData();

    // Byte size of the last stored frame, -1 before the first.
    std::int32_t lastSize() const;
    bool hasFrame() const;

private:
    std::uint8_t* data = nullptr;
    std::int32_t size = -1;
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t rotation = 0;
    bool flag = false;
    mutable std::mutex mutex;
};
