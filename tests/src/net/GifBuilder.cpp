/*
 * Assembles GIF byte streams for tests by appending each part to one growing buffer. A normal file
 * calls screen() first, then extensions and images, then trailer(); nothing checks that order, so
 * a caller can also build damaged files. image() puts the rows in stored order, compresses them
 * with lzwEncode() and cuts the result with subBlocks(). Inside lzwEncode() a bit packer turns
 * codes of growing width into bytes.
 */
#include "tests/src/net/GifBuilder.h"

#include <stdexcept>
#include <unordered_map>

namespace giftest {

namespace {

// Packs codes lowest bit first, as GIF stores them: codes 1, 2 and 5 at three bits each give 0x51,
// 0x01. At most seven bits wait in acc_ between calls, so a 12-bit code still fits the 32 bits.
class BitWriter {
public:
    void put(int code, int width) {
        acc_ |= uint32_t(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            out_.push_back(uint8_t(acc_));
            acc_ >>= 8;
            count_ -= 8;
        }
    }
    Bytes finish() {
        // The last partial byte goes out with zero bits above the code.
        if (count_ > 0) out_.push_back(uint8_t(acc_));
        acc_ = 0;
        count_ = 0;
        return std::move(out_);
    }

private:
    Bytes out_;
    uint32_t acc_ = 0;
    int count_ = 0;
};

}  // namespace

// Pixels must be below 1 << minCodeSize; larger values would collide with the clear code, the end
// code or dictionary entries.
Bytes lzwEncode(const Bytes& pixels, int minCodeSize) {
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    BitWriter w;
    std::unordered_map<uint32_t, int> dict;
    int next = clear + 2;
    int width = minCodeSize + 1;
    // The decoder widens its codes one entry later than the encoder adds them.
    auto emit = [&](int code) {
        while (width < 12 && next - 1 >= (1 << width)) ++width;
        w.put(code, width);
    };
    auto reset = [&] {
        dict.clear();
        next = clear + 2;
        width = minCodeSize + 1;
    };
    w.put(clear, width);
    if (pixels.empty()) {
        w.put(end, width);
        return w.finish();
    }
    int prefix = pixels[0];
    bool first = true;
    for (size_t i = 1; i < pixels.size(); ++i) {
        int k = pixels[i];
        // The prefix is a code below 4096 and k a byte, so no two pairs share a key.
        uint32_t key = uint32_t(prefix) << 8 | uint32_t(k);
        auto it = dict.find(key);
        if (it != dict.end()) {
            prefix = it->second;
            continue;
        }
        if (first) {
            w.put(prefix, width);
            first = false;
        } else {
            emit(prefix);
        }
        dict[key] = next++;
        // Codes stop at 4095, the largest that 12 bits hold. The clear code makes both sides start
        // afresh, and the code after it adds no entry because it has no predecessor.
        if (next == 4096) {
            emit(clear);
            reset();
            first = true;
        }
        prefix = k;
    }
    if (first)
        w.put(prefix, width);
    else
        emit(prefix);
    if (!first) ++next;  // the decoder makes an entry for this last code
    emit(end);
    return w.finish();
}

// blockSize must be 1 to 255, since the length is one byte and the loop advances by it. Empty data
// gives just the terminator.
Bytes subBlocks(const Bytes& data, int blockSize) {
    Bytes out;
    for (size_t i = 0; i < data.size(); i += size_t(blockSize)) {
        size_t n = std::min(size_t(blockSize), data.size() - i);
        out.push_back(uint8_t(n));
        out.insert(out.end(), data.begin() + long(i), data.begin() + long(i + n));
    }
    out.push_back(0);
    return out;
}

// For 11 rows the order is 0, 8, then 4, then 2, 6, 10, then 1, 3, 5, 7, 9. pixels must hold width
// * height values.
Bytes interlaceRows(const Bytes& pixels, int width, int height) {
    Bytes out;
    static const int kStart[4] = {0, 4, 2, 1};
    static const int kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int r = kStart[pass]; r < height; r += kStep[pass])
            out.insert(out.end(), pixels.begin() + long(r) * width, pixels.begin() + long(r + 1) * width);
    return out;
}

std::vector<Rgb> greyRamp(int entries, int step) {
    std::vector<Rgb> map;
    for (int i = 0; i < entries; ++i) map.push_back(Rgb{uint8_t(i * step), uint8_t(i * step), uint8_t(i * step)});
    return map;
}

// Finds the size field of a colour map, where bits stands for 2 << bits entries: 4 entries give 1,
// 256 give 7. A size of 1 or 3 throws.
static int mapBits(size_t n) {
    int bits = 0;
    while ((size_t(2) << bits) < n) ++bits;
    if ((size_t(2) << bits) != n) throw std::invalid_argument("colour map size must be a power of two");
    return bits;
}

GifBuilder::GifBuilder(const char* version) {
    out_ = {'G', 'I', 'F'};
    for (int i = 0; i < 3; ++i) out_.push_back(uint8_t(version[i]));
}

void GifBuilder::put16(int v) {
    out_.push_back(uint8_t(v & 0xFF));
    out_.push_back(uint8_t((v >> 8) & 0xFF));
}

GifBuilder& GifBuilder::screen(int width, int height, const std::vector<Rgb>& globalMap, int background,
                               int aspect) {
    put16(width);
    put16(height);
    uint8_t packed = 0x70;  // colour resolution 8 bits
    if (!globalMap.empty()) packed |= uint8_t(0x80 | mapBits(globalMap.size()));
    out_.push_back(packed);
    out_.push_back(uint8_t(background));
    out_.push_back(uint8_t(aspect));
    for (const Rgb& c : globalMap) out_.insert(out_.end(), {c.r, c.g, c.b});
    return *this;
}

GifBuilder& GifBuilder::graphicControl(int disposal, bool userInput, int delay, int transparent) {
    // A negative transparent index clears the flag bit, and the index byte is then written as 0.
    uint8_t b0 = uint8_t((disposal & 7) << 2 | (userInput ? 2 : 0) | (transparent >= 0 ? 1 : 0));
    Bytes block = {b0, uint8_t(delay & 0xFF), uint8_t((delay >> 8) & 0xFF), uint8_t(transparent >= 0 ? transparent : 0)};
    return extension(0xF9, {block});
}

// An empty sub-block would write a length of 0, which reads as the terminator, so blocks should
// hold 1 to 255 bytes.
GifBuilder& GifBuilder::extension(uint8_t label, const std::vector<Bytes>& blocks) {
    out_.push_back('!');
    out_.push_back(label);
    for (const Bytes& b : blocks) {
        out_.push_back(uint8_t(b.size()));
        out_.insert(out_.end(), b.begin(), b.end());
    }
    out_.push_back(0);
    return *this;
}

GifBuilder& GifBuilder::comment(const std::vector<std::string>& blocks) {
    std::vector<Bytes> bytes;
    for (const std::string& s : blocks) bytes.emplace_back(s.begin(), s.end());
    return extension(0xFE, bytes);
}

GifBuilder& GifBuilder::image(const ImageSpec& frame) {
    out_.push_back(',');
    put16(frame.left);
    put16(frame.top);
    put16(frame.width);
    put16(frame.height);
    uint8_t packed = frame.interlaced ? 0x40 : 0;
    if (!frame.localMap.empty()) packed |= uint8_t(0x80 | mapBits(frame.localMap.size()));
    out_.push_back(packed);
    for (const Rgb& c : frame.localMap) out_.insert(out_.end(), {c.r, c.g, c.b});
    out_.push_back(uint8_t(frame.minCodeSize));
    Bytes stored = frame.interlaced ? interlaceRows(frame.pixels, frame.width, frame.height) : frame.pixels;
    // A minimum code size of 12 goes into the header byte unchanged, but the stream is made with
    // 11 so that its codes stay within 12 bits.
    Bytes data = subBlocks(lzwEncode(stored, frame.minCodeSize < 12 ? frame.minCodeSize : 11), frame.blockSize);
    out_.insert(out_.end(), data.begin(), data.end());
    return *this;
}

GifBuilder& GifBuilder::raw(const Bytes& bytes) {
    out_.insert(out_.end(), bytes.begin(), bytes.end());
    return *this;
}

GifBuilder& GifBuilder::trailer() {
    out_.push_back(';');
    return *this;
}

}  // namespace giftest
