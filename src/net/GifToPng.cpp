/*
 * Reads a whole GIF into a list of images and extensions in file order, then writes each image as
 * a PNG over the path it came from, so that the PNG of the last image is what stays on disk. The
 * LZW decoder stores palette indices, not colours, and graphic control data wait aside until the
 * next image takes them. Writing first works out a plan for an image, then runs libpng from it; it
 * recodes the stored pixels in place, so an image can be written only once. The interlace setting,
 * memory limit and decoding switch are process-wide and shared by all conversions.
 */
#include "src/net/GifToPng.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Codes are at most 12 bits wide, so the tables need entries 0 to 4095; once they are full the
// code width stays at 12.
constexpr int kMaxLzwBits = 12;
constexpr int kLzwTableSize = 1 << kMaxLzwBits;
// Twice the table size: a prefix chain that visits no entry twice has at most 4096 steps, so
// reaching this depth means that the chain loops.
constexpr int kLzwStackSize = 8192;
constexpr size_t kGrowStep = 8192;

// The kinds are the GIF's own bytes: 0x2C is the ',' that opens an image, the others are extension
// labels, which lets readGifExtension switch on them directly.
constexpr uint8_t kKindImage = 0x2C;
constexpr uint8_t kKindGraphicControl = 0xF9;
constexpr uint8_t kKindComment = 0xFE;
constexpr uint8_t kKindApplication = 0xFF;

// Interlace method of the PNGs written in this run: 2 follows the first image.
int gInterlaceSetting = 2;
// Bounds bytesHeld_, which counts the element array, image records, pixels and extension bytes of
// one conversion, but not the decoder tables.
size_t gMemoryLimit = kGifConvertMemoryLimit;
bool gRunDecoding = true;

struct Rgb {
    uint8_t r, g, b;
};

bool isGreyColor(const Rgb& c) { return c.r == c.g && c.g == c.b; }

// Values shared by the images of a file. ReadGIF fills map and bitPixel even without a global map,
// because an image that has no local map takes both from here.
struct GifScreen {
    int width = 0;
    int height = 0;
    Rgb map[256] = {};
    bool hasGlobalMap = false;
    int bitPixel = 0;
    int colorResolution = 0;
    int background = -1;
    int aspect = 0;
};

// Values waiting for the next image. Only transparent is copied into its GifImage; disposal, input
// flag and delay reach the PNG through a stored element.
struct GraphicControl {
    int transparent = -1;
    int delay = -1;
    int inputFlag = -1;
    int disposal = 0;
};

// Holds its own copy of the colours, since ReadGIF reuses one buffer for the local maps of
// successive images.
struct GifImage {
    Rgb map[256];
    bool used[256];  // the index occurs in the pixels
    int left, top, width, height;
    int transparent;
    bool interlaced;
};

// One image or stored extension; bytes are malloc'd and owned by the list.
struct GifElement {
    uint8_t kind;
    uint8_t* bytes;
    // size is what the writer sees; capacity is what was allocated and charged to bytesHeld_. For
    // a finished comment capacity is larger, as the terminating zero lies past size.
    size_t size;
    size_t capacity;
    GifImage* image;
};

// Code-page 437 to ISO 8859-1, for comment text.
const uint8_t kCp437ToLatin1[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, ' ', ' ',
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, ' ', 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    '*', '%', '#', '|', '+', '+', '+', '+', '+', '+', '+', '|', '+', '+', '+', '+',
    '+', '+', '+', '+', '-', '+', '+', '+', '+', '+', '+', '+', '+', '=', '+', '+',
    '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', ' ', ' ', ' ', ' ', ' ',
    ' ', 0xDF, ' ', ' ', ' ', ' ', 0xB5, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    ' ', 0xB1, ' ', ' ', ' ', ' ', 0xF7, ' ', 0xB0, ' ', 0xB7, ' ', ' ', 0xB2, ' ', 0xA0,
};

uint8_t cp437ToLatin1(uint8_t c) {
    if (c >= 128) return kCp437ToLatin1[c - 128];
    // In code page 437 codes 20 and 21 show as the paragraph and section signs, which Latin-1 has
    // at 182 and 167.
    if (c == 20) return 182;
    if (c == 21) return 167;
    return c;
}

// Built-in colours when a GIF has no global map.
void fillDefaultMap(Rgb* map) {
    // Bits 1, 2 and 4 of a pattern switch red, green and blue on, and each group of eight entries
    // shares one brightness. Entry 0 is black, entry 1 is (248, 248, 248), entry 9 is (240, 240,
    // 240), and the last group uses 4.
    static const int kPattern[8] = {0, 7, 1, 2, 4, 3, 5, 6};
    for (int i = 0; i < 256; ++i) {
        int bits = kPattern[i % 8];
        uint8_t v = i < 248 ? uint8_t((255 - i) & 0xF8) : 4;
        map[i].r = (bits & 1) ? v : 0;
        map[i].g = (bits & 2) ? v : 0;
        map[i].b = (bits & 4) ? v : 0;
    }
}

// Gives the position in the file of display row `row` of an interlaced GIF, whose rows come in
// four passes: every 8th from 0, every 8th from 4, every 4th from 2, then the odd ones. With
// height 10 the file holds rows 0 8 4 2 6 1 3 5 7 9, so row 6 gives 2 + 1 + 1 = 4.
int interlace_line(int height, int row) {
    int h = height;
    if (row % 8 == 0) return row / 8;
    if (row % 8 == 4) return (h + 7) / 8 + (row - 4) / 8;
    if (row % 4 == 2) return (h + 7) / 8 + (h + 3) / 8 + (row - 2) / 4;
    return (h + 7) / 8 + (h + 3) / 8 + (h + 1) / 4 + (row - 1) / 2;
}

// Smallest PNG bit depth that can hold the index `highest`: 1 gives 1 bit, 3 gives 2, 15 gives 4
// and 16 gives 8.
int depthFor(int highest) {
    if (highest >= 16) return 8;
    if (highest >= 4) return 4;
    if (highest >= 2) return 2;
    return 1;
}

// Everything libpng is asked to write for one image, worked out before the
// jump target is set.
struct PngPlan {
    int width;
    int height;
    int depth;
    int colorType;
    int interlace;
    bool phys;
    png_uint_32 physY;
    bool offs;
    png_int_32 left;
    png_int_32 top;
    bool bkgd;
    png_color_16 background;
    bool trns;
    png_color_16 trnsGrey;
    // One entry is enough because planPng moves the transparent colour to palette index 0; PNG
    // takes palette entries without an alpha value as opaque.
    png_byte trnsAlpha[1];
    int paletteSize;
    png_color palette[256];
    // When set, each pixel is replaced by remapTable[pixel] before it is written. The table holds
    // either grey samples or a swap of two palette indices.
    bool remap;
    uint8_t remapTable[256];
};

enum class WriteResult { Written, Failed, OutOfMemory };

class GifConversion {
public:
    ~GifConversion() { emptyList(); }

    int ReadGIF(FILE* file);
    WriteResult writePngImage(size_t start, size_t imageIndex, FILE* out, bool last);

    bool outOfMemory() const { return outOfMemory_; }
    size_t elementCount() const { return count_; }
    const GifElement& element(size_t i) const { return elements_[i]; }
    void emptyList();

private:
    void resetGraphicControl() { control_ = GraphicControl(); }
    bool readBytes(void* buf, size_t n) { return fread(buf, 1, n, in_) == n; }
    bool readGifColorTable(int n, Rgb* map);
    int readGifExtension(int label);
    bool readGifImageData(int left, int top, int width, int height, int mapSize, const Rgb* map, bool interlaced);
    int readGifSubBlock(uint8_t* buf);
    void skipGifSubBlocks();
    void initLzwDecoder(int minCodeSize);
    void resetLzwTables();
    int decodeLzwByte();
    int decodeLzwCode(int code);
    inline void addLzwEntry(bool run, size_t start, size_t length);
    size_t decodeLzwRuns(uint8_t* out, size_t pixels, int mapSize, bool* used, int& failure);
    inline int readLzwCode(int width);
    int reportReadError(bool partial);

    bool reserveBytes(size_t extra);
    GifElement* appendElement(uint8_t kind);
    bool appendBytes(GifElement& e, const uint8_t* data, size_t n);
    void trimElement(GifElement& e);
    void dropLastElement();

    static void planPng(const GifScreen& screen, const GifImage& image, PngPlan& plan);
    WriteResult writeWithLibpng(const PngPlan* plan, size_t start, size_t end, FILE* out);

    FILE* in_ = nullptr;
    GifScreen screen_;
    GraphicControl control_;
    int imagesRead_ = 0;
    bool errorReported_ = false;
    // Once set it stays set. ReadGIF gives up on it, and gifConvertPng then writes nothing.
    bool outOfMemory_ = false;

    GifElement* elements_ = nullptr;
    size_t count_ = 0;
    size_t slots_ = 0;
    size_t bytesHeld_ = 0;

    struct Lzw {
        bool invalid;
        int setCodeSize, codeSize, clearCode, endCode, maxCode, maxCodeSize;
        // Entry c stands for the string of prefix[c] followed by the value suffix[c]. Below
        // clearCode, suffix[c] is c itself and the chain ends.
        uint16_t prefix[kLzwTableSize];
        uint16_t suffix[kLzwTableSize];
        // Where the string of a table entry already stands in the pixels, for
        // entries made while `generation` held (0 never holds): it is copied
        // from there instead of walked.
        uint32_t runStart[kLzwTableSize];
        uint16_t runLength[kLzwTableSize];
        uint32_t runGeneration[kLzwTableSize];
        // Raised on each table reset, which makes all runs noted before it stale without clearing
        // the run arrays.
        uint32_t generation;
        // The string of oldCode as the last code put it in the pixels, when it did.
        bool lastRunValid;
        size_t lastRunStart, lastRunLength;
        // Values of the current code in reverse, the last one at the bottom, so that popping
        // yields them in pixel order.
        int stack[kLzwStackSize];
        int sp;
        // The previous code and the first value of the string last decoded; the next table entry
        // is built from these two.
        int firstCode, oldCode;
        uint32_t bits;
        int bitCount;
        uint8_t block[256];
        int blockLen, blockPos;
        // done stops further reads from the file for this image. fresh makes the first
        // decodeLzwByte act as if a clear code had come, which is what fills the tables.
        bool done, fresh;
    } lzw_ = {};
    // True when the last sub-block read was the empty terminator. The end-code branch relies on it
    // to avoid reading into the next block of the file.
    bool zeroDataBlock_ = false;
};

// ---- element list ----

bool GifConversion::reserveBytes(size_t extra) {
    // While the limit is not lowered during a conversion, bytesHeld_ stays at or below it and this
    // subtraction cannot wrap, whereas bytesHeld_ + extra could.
    if (extra > gMemoryLimit - bytesHeld_) {
        outOfMemory_ = true;
        return false;
    }
    bytesHeld_ += extra;
    return true;
}

// The returned pointer holds only until the next append, which may move the array. Callers
// therefore finish one element before they start another.
GifElement* GifConversion::appendElement(uint8_t kind) {
    if (count_ == slots_) {
        size_t slots = slots_ ? slots_ * 2 : 16;
        if (!reserveBytes((slots - slots_) * sizeof(GifElement))) return nullptr;
        auto* grown = static_cast<GifElement*>(realloc(elements_, slots * sizeof(GifElement)));
        if (!grown) {
            outOfMemory_ = true;
            return nullptr;
        }
        elements_ = grown;
        slots_ = slots;
    }
    GifElement& e = elements_[count_++];
    e = GifElement{kind, nullptr, 0, 0, nullptr};
    return &e;
}

bool GifConversion::appendBytes(GifElement& e, const uint8_t* data, size_t n) {
    if (n > e.capacity - e.size) {
        if (n > SIZE_MAX - e.size) {
            outOfMemory_ = true;
            return false;
        }
        size_t need = e.size + n;
        // Grows by half the capacity, at least by kGrowStep, so that many small sub-blocks cost
        // few reallocations: 0 becomes 8192, and 32768 becomes 49152.
        size_t want = e.capacity + (e.capacity / 2 > kGrowStep ? e.capacity / 2 : kGrowStep);
        // Near the memory limit, or when the sum wraps, ask for the exact size, so that spare room
        // alone never causes a failure.
        if (want < need || want - e.capacity > gMemoryLimit - bytesHeld_) want = need;
        if (!reserveBytes(want - e.capacity)) return false;
        auto* grown = static_cast<uint8_t*>(realloc(e.bytes, want));
        if (!grown) {
            // The old block is still valid and owned by the element, so only the new charge is
            // taken back.
            bytesHeld_ -= want - e.capacity;
            outOfMemory_ = true;
            return false;
        }
        e.bytes = grown;
        e.capacity = want;
    }
    if (n) memcpy(e.bytes + e.size, data, n);
    e.size += n;
    return true;
}

void GifConversion::trimElement(GifElement& e) {
    // An empty element is left alone because realloc to size 0 has no dependable result. If
    // shrinking fails, the larger block and its charge simply stay.
    if (e.size == e.capacity || e.size == 0) return;
    if (auto* trimmed = static_cast<uint8_t*>(realloc(e.bytes, e.size))) {
        bytesHeld_ -= e.capacity - e.size;
        e.bytes = trimmed;
        e.capacity = e.size;
    }
}

void GifConversion::dropLastElement() {
    GifElement& e = elements_[--count_];
    // Takes back exactly what was charged for the element. This also works for one that is half
    // built, as capacity and image are set only after their allocation succeeds.
    bytesHeld_ -= e.capacity + (e.image ? sizeof(GifImage) : 0);
    free(e.bytes);
    free(e.image);
}

void GifConversion::emptyList() {
    while (count_ > 0) dropLastElement();
    free(elements_);
    elements_ = nullptr;
    slots_ = 0;
    bytesHeld_ = 0;
}

// ---- reading ----

int GifConversion::reportReadError(bool partial) {
    // Returns -1 in every case, so that callers can return its result directly. It prints at most
    // once per ReadGIF, and stays silent when there is neither a complete image nor a partial one
    // to tell of.
    if (errorReported_ || (imagesRead_ == 0 && !partial)) return -1;
    errorReported_ = true;
    fprintf(stderr, "gifconv: image reading error, not recovering ");
    if (imagesRead_ > 0) fprintf(stderr, "%d complete image%s ", imagesRead_, imagesRead_ > 1 ? "s" : "");
    if (imagesRead_ > 0 && partial) fprintf(stderr, "and ");
    if (partial) fprintf(stderr, "partial data of a broken image");
    fprintf(stderr, "\n");
    return -1;
}

bool GifConversion::readGifColorTable(int n, Rgb* map) {
    uint8_t rgb[3];
    for (int i = 0; i < n; ++i) {
        if (!readBytes(rgb, 3)) {
            fprintf(stderr, "gifconv: bad colormap\n");
            return false;
        }
        map[i] = Rgb{rgb[0], rgb[1], rgb[2]};
    }
    // Black fills the rest, so that planPng can scan all 256 entries whatever the size of the map.
    for (int i = n; i < 256; ++i) map[i] = Rgb{0, 0, 0};
    return true;
}

// buf must have room for 255 bytes, the most a length byte can announce. Returns that length, 0
// for the terminator and -1 when the file ends or cannot be read.
int GifConversion::readGifSubBlock(uint8_t* buf) {
    int count = getc(in_);
    if (count == EOF) {
        fprintf(stderr, "gifconv: error in getting DataBlock size\n");
        return -1;
    }
    zeroDataBlock_ = count == 0;
    if (count > 0 && !readBytes(buf, size_t(count))) {
        fprintf(stderr, "gifconv: error in reading DataBlock\n");
        return -1;
    }
    return count;
}

void GifConversion::skipGifSubBlocks() {
    uint8_t buf[256];
    while (readGifSubBlock(buf) > 0) {
    }
}

// Returns 0 when ReadGIF may go on with the next block. With 1 it stops: memory ran out or the
// label is unknown.
int GifConversion::readGifExtension(int label) {
    uint8_t buf[256];
    switch (label) {
    case 0x01:
        // No element is stored for this label, and a graphic control that came before it must not
        // pass on to the next image.
        resetGraphicControl();
        skipGifSubBlocks();
        return 0;
    case kKindGraphicControl: {
        memset(buf, 0, 4);
        int n = readGifSubBlock(buf);
        if (n < 0) return 0;
        // Bytes a short block lacks read as 0.
        control_.disposal = (buf[0] >> 2) & 7;
        control_.inputFlag = (buf[0] >> 1) & 1;
        control_.delay = buf[1] + 256 * buf[2];
        if (buf[0] & 1) control_.transparent = buf[3];
        if (n == 0) return 0;  // that was the terminator: the extension has ended
        // A control that sets at most a transparent colour needs no element of its own, because
        // control_ carries that colour into the image.
        if (control_.disposal == 0 && control_.inputFlag == 0 && control_.delay == 0) {
            skipGifSubBlocks();
            return 0;
        }
        GifElement* e = appendElement(kKindGraphicControl);
        // A short first block is padded to four bytes with the zeros set above, so the writer
        // finds the flags and both delay bytes.
        if (!e || !appendBytes(*e, buf, size_t(n < 4 ? 4 : n))) return 1;
        while ((n = readGifSubBlock(buf)) > 0) {
            if (!appendBytes(*e, buf, size_t(n))) return 1;
        }
        trimElement(*e);
        return 0;
    }
    case kKindComment: {
        GifElement* e = appendElement(kKindComment);
        if (!e) return 1;
        // Declared outside the loop because a CR and its LF may fall into different sub-blocks. CR
        // LF and a CR followed by another character both give one LF: CR CR A becomes LF LF A.
        bool pendingCr = false;
        // An input byte yields at most two output bytes, so 255 of them need 510.
        uint8_t out[512];
        int n;
        while ((n = readGifSubBlock(buf)) > 0) {
            size_t used = 0;
            for (int i = 0; i < n; ++i) {
                uint8_t c = buf[i];
                if (pendingCr) {
                    pendingCr = false;
                    if (c != '\n') out[used++] = '\n';
                }
                if (c == '\r') {
                    pendingCr = true;
                    continue;
                }
                out[used++] = cp437ToLatin1(c);
            }
            if (!appendBytes(*e, out, used)) return 1;
        }
        // Keep a terminating zero behind the text for the writer.
        static const uint8_t kZero = 0;
        if (!appendBytes(*e, &kZero, 1)) return 1;
        // The order matters: trimming after the size is lowered would cut off the zero that the
        // writer depends on.
        trimElement(*e);
        --e->size;
        return 0;
    }
    case kKindApplication: {
        GifElement* e = appendElement(kKindApplication);
        if (!e) return 1;
        int n;
        // The sub-blocks are joined without their length bytes, so the identifier and the data
        // form one run of bytes.
        while ((n = readGifSubBlock(buf)) > 0) {
            if (!appendBytes(*e, buf, size_t(n))) return 1;
        }
        trimElement(*e);
        return 0;
    }
    default:
        skipGifSubBlocks();
        return 1;
    }
}

// Needs clearCode and setCodeSize from initLzwDecoder. The two codes after the colours are the
// clear and end codes, so new entries start at clearCode + 2.
void GifConversion::resetLzwTables() {
    Lzw& d = lzw_;
    for (int i = 0; i < kLzwTableSize; ++i) {
        d.prefix[i] = 0;
        d.suffix[i] = i < d.clearCode ? uint16_t(i) : 0;
    }
    d.codeSize = d.setCodeSize + 1;
    d.maxCodeSize = 2 * d.clearCode;
    d.maxCode = d.clearCode + 2;
    d.sp = 0;
    ++d.generation;
    d.lastRunValid = false;
}

void GifConversion::initLzwDecoder(int minCodeSize) {
    Lzw& d = lzw_;
    // A clear code of 4096 or more leaves no room in the tables.
    d.invalid = minCodeSize >= kMaxLzwBits;
    d.setCodeSize = d.invalid ? kMaxLzwBits : minCodeSize;
    d.codeSize = d.setCodeSize + 1;
    d.clearCode = 1 << d.setCodeSize;
    d.endCode = d.clearCode + 1;
    d.maxCode = d.clearCode + 2;
    d.maxCodeSize = 2 * d.clearCode;
    d.bits = 0;
    d.bitCount = 0;
    d.blockLen = 0;
    d.blockPos = 0;
    d.done = false;
    d.fresh = true;
    d.sp = 0;
    d.firstCode = d.oldCode = 0;
    d.lastRunValid = false;
}

// Takes as many sub-blocks as the code needs; -1 when the data end first.
inline int GifConversion::readLzwCode(int width) {
    Lzw& d = lzw_;
    while (d.bitCount < width) {
        if (d.blockPos < d.blockLen) {
            // Codes are packed from the lowest bit up. With width 3, the byte 0x8C gives 4, then
            // 1, and leaves two bits for the next code. At most 11 bits wait when a byte is added,
            // so 32 bits are ample.
            d.bits |= uint32_t(d.block[d.blockPos++]) << d.bitCount;
            d.bitCount += 8;
            continue;
        }
        // After the end of the data the file stands at the next GIF block, and further calls must
        // not consume any of it.
        if (d.done) return -1;
        int n = readGifSubBlock(d.block);
        if (n <= 0) {
            d.done = true;
            d.blockLen = 0;
            return -1;
        }
        d.blockLen = n;
        d.blockPos = 0;
    }
    int code = int(d.bits & ((1u << width) - 1));
    d.bits >>= width;
    d.bitCount -= width;
    return code;
}

int GifConversion::decodeLzwByte() {
    Lzw& d = lzw_;
    if (d.invalid) return -2;
    int code;
    if (d.fresh) {
        d.fresh = false;
        code = d.clearCode;
    } else {
        // Values of the last code come first; a new code is read only when the stack is empty.
        if (d.sp > 0) return d.stack[--d.sp];
        code = readLzwCode(d.codeSize);
    }
    return decodeLzwCode(code);
}

inline void GifConversion::addLzwEntry(bool run, size_t start, size_t length) {
    Lzw& d = lzw_;
    if (d.maxCode >= kLzwTableSize) return;
    d.prefix[d.maxCode] = uint16_t(d.oldCode);
    d.suffix[d.maxCode] = uint16_t(d.firstCode);
    // A run counts only if its text is in the pixels and its length fits 16 bits; generation 0
    // sends the code through the tables instead. The start fits 32 bits, as 65535 x 65535 pixels
    // is 4294836225.
    d.runGeneration[d.maxCode] = run && length < 0xFFFF ? d.generation : 0;
    d.runStart[d.maxCode] = uint32_t(start);
    d.runLength[d.maxCode] = uint16_t(length);
    ++d.maxCode;
    // With a minimum code size of 2, entries start at 6 and codes have 3 bits. Adding entry 7
    // brings maxCode to 8, so from then on codes have 4 bits. At 4096 the width no longer grows.
    if (d.maxCode >= d.maxCodeSize && d.maxCodeSize < kLzwTableSize) {
        d.maxCodeSize *= 2;
        ++d.codeSize;
    }
}

// One code, walked through the tables onto the stack: its first value, or a
// negative number at the end of the data.
int GifConversion::decodeLzwCode(int code) {
    Lzw& d = lzw_;
    // Values from here go onto the stack, so the caller has no complete run to build the next
    // entry from.
    d.lastRunValid = false;
    for (;;) {
        if (code < 0) return code;
        if (code == d.clearCode) {
            resetLzwTables();
            // Several clear codes may follow each other. The first other code adds no table entry,
            // since there is no string before it.
            do {
                code = readLzwCode(d.codeSize);
            } while (code == d.clearCode);
            if (code < 0) return code;
            if (code == d.endCode) continue;  // the image data end here
            d.firstCode = d.oldCode = code;
            return code;
        }
        if (code == d.endCode) {
            // Skip what is left of the sub-blocks, so that ReadGIF continues at the next block of
            // the file.
            if (!zeroDataBlock_) {
                uint8_t buf[256];
                int n;
                while ((n = readGifSubBlock(buf)) > 0) {
                }
                if (n < 0) fprintf(stderr, "gifconv: missing EOD in data stream (common occurrence)\n");
            }
            d.done = true;
            d.blockLen = d.blockPos = 0;
            return -2;
        }
        int incode = code;
        // This code names the entry about to be made: the previous string plus its own first
        // value. With clear code 4, the codes 1 and 6 after a clear give 1, then 1 1, and entry 6
        // becomes 1 followed by 1.
        if (code >= d.maxCode) {
            d.stack[d.sp++] = d.firstCode;  // the stack is empty here
            code = d.oldCode;
        }
        while (code >= d.clearCode) {
            if (d.sp >= kLzwStackSize) {
                fprintf(stderr, "gifconv: circular table STACK OVERFLOW!\n");
                return code;
            }
            d.stack[d.sp++] = d.suffix[code];
            // Codes beyond maxCode are accepted too, and may become the prefix of an entry before
            // they are defined. Such a chain can lead back into itself; this check and the stack
            // limit end the walk.
            if (code == d.prefix[code]) {
                fprintf(stderr, "gifconv: circular table entry BIG ERROR\n");
                return code;
            }
            code = d.prefix[code];
        }
        if (d.sp >= kLzwStackSize) {
            fprintf(stderr, "gifconv: circular table STACK OVERFLOW!\n");
            return code;
        }
        d.firstCode = d.suffix[code];
        d.stack[d.sp++] = d.firstCode;
        addLzwEntry(false, 0, 0);
        // The code as read is kept, not the one the walk ended on, because the next entry extends
        // the whole string.
        d.oldCode = incode;
        if (d.sp > 0) return d.stack[--d.sp];
        code = readLzwCode(d.codeSize);
    }
}

// Decodes up to `pixels` values into out, each a colour of the map; returns how
// many, with the value that stopped it early (negative at the end of the data)
// in failure. A code whose string already stands in out is copied from there;
// any other goes through the tables one value at a time, with the same result.
size_t GifConversion::decodeLzwRuns(uint8_t* out, size_t pixels, int mapSize, bool* used, int& failure) {
    Lzw& d = lzw_;
    size_t i = 0;
    while (i < pixels) {
        // Finish the values of a walked code first; they belong before the string of the next
        // code.
        while (d.sp > 0 && i < pixels) {
            const int v = d.stack[--d.sp];
            if (v >= mapSize) {
                failure = v;
                return i;
            }
            used[v] = true;
            out[i++] = uint8_t(v);
        }
        if (i == pixels) break;
        int v;
        bool cleared = d.fresh;
        if (d.invalid || d.fresh || !gRunDecoding) {
            v = decodeLzwByte();
        } else {
            const int code = readLzwCode(d.codeSize);
            const size_t room = pixels - i;
            // The code's string of `length` values now stands at i (as much as fits).
            auto placed = [&](size_t length) {
                d.oldCode = code;
                d.lastRunStart = i;
                d.lastRunLength = length;
                // A string cut off by the end of the image must not serve as a source for later
                // copies.
                d.lastRunValid = length <= room;
                i += length < room ? length : room;
            };
            if (code >= 0 && code < d.clearCode && code < mapSize) {
                // A colour of its own.
                d.firstCode = code;
                // The last string and this code's first value stand side by side, so together they
                // already spell the new entry. After clear code 4, the codes 1, 2, 6 put 1 at 0
                // and 2 at 1, note entry 6 as start 0, length 2, and then copy 1 2 to position 2.
                addLzwEntry(d.lastRunValid, d.lastRunStart, d.lastRunLength + 1);
                used[code] = true;
                out[i] = uint8_t(code);
                placed(1);
                continue;
            }
            if (code > d.endCode && code < d.maxCode && d.runGeneration[code] == d.generation) {
                // A string met before: copied from where it stands.
                const size_t length = d.runLength[code];
                // The source ends at or before i, since an entry is noted only with text already
                // placed or being placed by an earlier code, so the ranges do not overlap. No
                // colour check is needed, as these values passed it when first written.
                memcpy(out + i, out + d.runStart[code], length < room ? length : room);
                d.firstCode = out[d.runStart[code]];
                addLzwEntry(d.lastRunValid, d.lastRunStart, d.lastRunLength + 1);
                placed(length);
                continue;
            }
            // Same case as code >= maxCode in decodeLzwCode, but limited to the exact next entry
            // with its last string in the pixels; anything else is walked.
            if (code == d.maxCode && d.maxCode < kLzwTableSize && d.lastRunValid) {
                // The last string and its own first value.
                const size_t length = d.lastRunLength + 1;
                memcpy(out + i, out + d.lastRunStart, d.lastRunLength < room ? d.lastRunLength : room);
                if (length <= room) out[i + d.lastRunLength] = uint8_t(d.firstCode);
                d.firstCode = out[d.lastRunStart];
                addLzwEntry(length <= room, i, length);
                placed(length);
                continue;
            }
            cleared = code == d.clearCode;
            v = decodeLzwCode(code);
        }
        if (v < 0 || v >= mapSize) {
            failure = v;
            return i;
        }
        // A code above the end code can also come first after a clear and pass the map check. It
        // is not a plain colour, so v < clearCode keeps it from being noted as a run.
        if (cleared && d.sp == 0 && v < d.clearCode) {
            // The colour after a clear code starts the strings afresh.
            d.lastRunStart = i;
            d.lastRunLength = 1;
            d.lastRunValid = true;
        }
        used[v] = true;
        out[i++] = uint8_t(v);
    }
    return i;
}

bool GifConversion::readGifImageData(int left, int top, int width, int height, int mapSize, const Rgb* map,
                                     bool interlaced) {
    int c = getc(in_);
    if (c == EOF) {
        fprintf(stderr, "gifconv: EOF / read error on image data\n");
        return false;
    }
    initLzwDecoder(c);

    // e stays valid to the end of this method because decoding appends no element. On failure the
    // half-built element stays in the list, and ReadGIF drops it.
    GifElement* e = appendElement(kKindImage);
    if (!e) return false;
    if (!reserveBytes(sizeof(GifImage))) return false;
    e->image = static_cast<GifImage*>(malloc(sizeof(GifImage)));
    if (!e->image) {
        bytesHeld_ -= sizeof(GifImage);
        outOfMemory_ = true;
        return false;
    }
    // 64 bits are needed since both sides go up to 65535. The limit is checked before the value is
    // narrowed to size_t.
    uint64_t pixels = uint64_t(width) * uint64_t(height);
    if (pixels > gMemoryLimit - bytesHeld_) {
        outOfMemory_ = true;
        return false;
    }
    if (pixels > 0) {
        bytesHeld_ += size_t(pixels);
        e->bytes = static_cast<uint8_t*>(malloc(size_t(pixels)));
        if (!e->bytes) {
            bytesHeld_ -= size_t(pixels);
            outOfMemory_ = true;
            return false;
        }
        e->capacity = size_t(pixels);
    }
    GifImage& img = *e->image;
    memcpy(img.map, map, sizeof(img.map));
    memset(img.used, 0, sizeof(img.used));
    img.left = left;
    img.top = top;
    img.width = width;
    img.height = height;
    img.transparent = control_.transparent;
    img.interlaced = interlaced;

    int failure = 0;
    const size_t decoded = decodeLzwRuns(e->bytes, size_t(pixels), mapSize, img.used, failure);
    // Too few pixels drop the whole image. An error is reported only if some had been decoded, and
    // ReadGIF still goes on to the following blocks.
    if (decoded < size_t(pixels)) {
        if (failure >= mapSize) fprintf(stderr, "gifconv: reference to undefined colormap entry\n");
        if (decoded > 0) reportReadError(true);
        return false;
    }
    e->size = size_t(pixels);
    // The values left up to the end code are dropped.
    for (;;) {
        // Emptying the stack makes each call read a new code, so this runs to the end code or
        // terminator and leaves the file at the next block.
        lzw_.sp = 0;
        if (decodeLzwByte() < 0) break;
    }
    resetGraphicControl();
    return true;
}

// Returns the number of complete images, or -1 on any error that stops reading. The end of file
// without the ';' trailer also gives -1, even after good images.
int GifConversion::ReadGIF(FILE* file) {
    in_ = file;
    imagesRead_ = 0;
    errorReported_ = false;
    resetGraphicControl();
    zeroDataBlock_ = false;

    uint8_t buf[16];
    if (!readBytes(buf, 6)) {
        fprintf(stderr, "gifconv: error reading magic number\n");
        return -1;
    }
    if (memcmp(buf, "GIF", 3) != 0) {
        fprintf(stderr, "gifconv: not a GIF file\n");
        return -1;
    }
    if (memcmp(buf + 3, "87a", 3) != 0 && memcmp(buf + 3, "89a", 3) != 0)
        fprintf(stderr, "gifconv: bad version number, not '87a' or '89a', trying anyway\n");

    if (!readBytes(buf, 7)) {
        fprintf(stderr, "gifconv: failed to read screen descriptor\n");
        return -1;
    }
    screen_.width = buf[0] | (buf[1] << 8);
    screen_.height = buf[2] | (buf[3] << 8);
    // The low three bits give the map size as a power of two: 0 means 2 colours, 7 means 256.
    screen_.bitPixel = 2 << (buf[4] & 7);
    screen_.colorResolution = ((buf[4] >> 4) & 7) * 2 + 1;
    screen_.hasGlobalMap = (buf[4] & 0x80) != 0;
    screen_.background = screen_.hasGlobalMap ? buf[5] : -1;
    screen_.aspect = buf[6];
    if (screen_.hasGlobalMap) {
        if (!readGifColorTable(screen_.bitPixel, screen_.map)) {
            fprintf(stderr, "gifconv: error reading global colormap\n");
            return -1;
        }
    } else {
        fillDefaultMap(screen_.map);
    }

    Rgb localMap[256];
    for (;;) {
        if (outOfMemory_) return -1;
        int c = getc(in_);
        if (c == EOF) {
            fprintf(stderr, "gifconv: EOF / read error on image data\n");
            return reportReadError(false);
        }
        if (c == ';') return imagesRead_;
        if (c == '!') {
            int label = getc(in_);
            if (label == EOF) {
                fprintf(stderr, "gifconv: EOF / read error on extension function code\n");
                return reportReadError(false);
            }
            if (readGifExtension(label) != 0) return outOfMemory_ ? -1 : reportReadError(false);
            continue;
        }
        if (c == ',') {
            if (!readBytes(buf, 9)) {
                fprintf(stderr, "gifconv: couldn't read left/top/width/height\n");
                return reportReadError(false);
            }
            int left = buf[0] | (buf[1] << 8);
            int top = buf[2] | (buf[3] << 8);
            int width = buf[4] | (buf[5] << 8);
            int height = buf[6] | (buf[7] << 8);
            int packed = buf[8];
            const Rgb* map = screen_.map;
            int mapSize = screen_.bitPixel;
            if (packed & 0x80) {
                mapSize = 1 << ((packed & 7) + 1);
                if (!readGifColorTable(mapSize, localMap)) {
                    fprintf(stderr, "gifconv: error reading local colormap\n");
                    return reportReadError(false);
                }
                map = localMap;
            }
            // Remembering the count lets a failed image be removed whether or not its element had
            // been appended, so the list holds exactly imagesRead_ images.
            size_t before = count_;
            if (readGifImageData(left, top, width, height, mapSize, map, (packed & 0x40) != 0)) {
                ++imagesRead_;
            } else {
                while (count_ > before) dropLastElement();
            }
            if (outOfMemory_) return -1;
            resetGraphicControl();
            continue;
        }
        fprintf(stderr, "gifconv: bogus character 0x%02x\n", c);
        return reportReadError(false);
    }
}

// ---- writing ----

void GifConversion::planPng(const GifScreen& screen, const GifImage& image, PngPlan& plan) {
    memset(&plan, 0, sizeof(plan));
    const Rgb* map = image.map;
    int t = image.transparent;
    // A transparent index that no pixel has would only add a tRNS chunk and rule out greyscale for
    // nothing.
    if (t >= 0 && !image.used[t]) t = -1;

    int unused = 0;
    for (int i = 0; i < 256; ++i)
        if (!image.used[i]) ++unused;
    if (unused > 0) fprintf(stderr, "gifconv: %d unused colors\n", unused);

    bool grey = true;
    int highest = 0;
    for (int i = 0; i < 256; ++i) {
        if (!image.used[i]) continue;
        if (!isGreyColor(map[i])) grey = false;
        highest = i;
    }
    // Greyscale transparency names a sample value and not an index, so the transparent grey must
    // not occur in any other entry, used or not.
    if (grey && t != -1) {
        for (int i = 0; i < 256; ++i)
            if (i != t && map[i].r == map[t].r) grey = false;
    }
    int depth = depthFor(highest);

    uint8_t g[256];
    if (grey) {
        for (int i = 0; i < 256; ++i) g[i] = map[i].r;
        int gdepth = 8;
        // Tests whether every value is its low bits repeated, so that fewer bits lose nothing. 255
        // is 15 x 17, 15 is 3 x 5 and 3 is 1 x 3, so a map of just 0 and 255 ends at depth 1.
        // Unused entries count as well.
        auto all = [&g](int mask, int scale) {
            for (int i = 0; i < 256; ++i)
                if ((g[i] & mask) * scale != g[i]) return false;
            return true;
        };
        auto reduce = [&g](int mask) {
            for (int i = 0; i < 256; ++i) g[i] = uint8_t(g[i] & mask);
        };
        if (all(15, 17)) {
            reduce(15);
            gdepth = 4;
            if (all(3, 5)) {
                reduce(3);
                gdepth = 2;
                if (all(1, 3)) {
                    reduce(1);
                    gdepth = 1;
                }
            }
        }
        // Greyscale is chosen only if it needs no more bits than indices do. Four greys at indices
        // 0 to 3 take 2 bits as a palette, so values that need 8 bits keep the palette.
        if (gdepth <= depth) {
            depth = gdepth;
            plan.remap = true;
            memcpy(plan.remapTable, g, 256);
        } else {
            grey = false;
        }
    }

    plan.width = image.width;
    plan.height = image.height;
    plan.colorType = grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_PALETTE;
    // The first image planned settles the global, and the images after it follow, in later
    // conversions too, until gifConvertResetInterlace is called.
    if (gInterlaceSetting == 2) gInterlaceSetting = image.interlaced ? 1 : 0;
    plan.interlace = gInterlaceSetting == 1 ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE;

    // 0 gives no aspect, and 49 means (49 + 15) / 64 = 1, square pixels, so neither needs a chunk.
    if (screen.aspect != 0 && screen.aspect != 49) {
        plan.phys = true;
        // The aspect byte gives a pixel's width over its height as (aspect + 15) / 64.
        plan.physY = png_uint_32(screen.aspect + 15);
    }
    if (image.left > 0 && image.top > 0) {
        plan.offs = true;
        plan.left = image.left;
        plan.top = image.top;
    }

    int b = screen.background;
    int bkgdIndex = -1;
    if (b > 0) {
        const Rgb& bg = screen.map[b];
        if (grey) {
            if (isGreyColor(bg)) {
                plan.bkgd = true;
                plan.background.gray = g[b];
            }
        } else {
            for (int i = 0; i < 256; ++i) {
                if (map[i].r == bg.r && map[i].g == bg.g && map[i].b == bg.b) {
                    bkgdIndex = i;
                    // The background colour has to be inside the written palette even if no pixel
                    // uses it.
                    if (i > highest) highest = i;
                    break;
                }
            }
        }
    }

    if (t != -1) {
        plan.trns = true;
        if (grey) {
            plan.trnsGrey.gray = g[t];
        } else {
            plan.remap = true;
            // Swaps entries 0 and t: with t = 5, index 5 becomes 0 and 0 becomes 5. The swap is
            // its own inverse, so the same table serves for the pixels and for reordering the
            // palette below.
            for (int i = 0; i < 256; ++i) plan.remapTable[i] = uint8_t(i);
            plan.remapTable[0] = uint8_t(t);
            plan.remapTable[t] = 0;
            plan.trnsAlpha[0] = 0;
        }
    }

    if (!grey) {
        // The background entry may have raised the highest index.
        depth = depthFor(highest);
        plan.paletteSize = highest + 1;
        for (int i = 0; i <= highest; ++i) {
            const Rgb& c = map[plan.remap ? plan.remapTable[i] : i];
            plan.palette[i] = png_color{c.r, c.g, c.b};
        }
        if (bkgdIndex >= 0) {
            plan.bkgd = true;
            plan.background.index = png_byte(plan.remap ? plan.remapTable[bkgdIndex] : bkgdIndex);
        }
    }
    plan.depth = depth;
}

// No object with a destructor may live in this frame: libpng leaves it by longjmp.
WriteResult GifConversion::writeWithLibpng(const PngPlan* plan, size_t start, size_t end, FILE* out) {
    png_structp png = png_create_write_struct("1.6.2", nullptr, nullptr, nullptr);
    if (!png) return WriteResult::OutOfMemory;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return WriteResult::OutOfMemory;
    }
    // Errors inside libpng jump back here. png and info were set before setjmp and do not change
    // after it, so they are still valid for the cleanup; out stays open for the caller to close.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return WriteResult::Failed;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, png_uint_32(plan->width), png_uint_32(plan->height), plan->depth, plan->colorType,
                 plan->interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (plan->phys) png_set_pHYs(png, info, 64, plan->physY, PNG_RESOLUTION_UNKNOWN);
    if (plan->offs) png_set_oFFs(png, info, plan->left, plan->top, PNG_OFFSET_PIXEL);
    if (plan->bkgd) png_set_bKGD(png, info, &plan->background);
    if (plan->trns) {
        if (plan->colorType == PNG_COLOR_TYPE_GRAY)
            png_set_tRNS(png, info, nullptr, 0, &plan->trnsGrey);
        else
            png_set_tRNS(png, info, plan->trnsAlpha, 1, nullptr);
    }
    if (plan->colorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, plan->palette, plan->paletteSize);

    png_text software;
    memset(&software, 0, sizeof(software));
    software.compression = PNG_TEXT_COMPRESSION_NONE;
    software.key = const_cast<char*>("Software");
    software.text = const_cast<char*>("gifconv version");
    png_set_text(png, info, &software, 1);

    png_write_info(png, info);
    // Rows are stored with one byte per pixel; below 8 bits libpng has to pack them.
    if (plan->depth < 8) png_set_packing(png);

    for (size_t k = start; k < end; ++k) {
        const GifElement& e = elements_[k];
        switch (e.kind) {
        case kKindImage: {
            const GifImage& img = *e.image;
            // Adam7 takes seven passes over the full image, with each row handed over every time;
            // without interlacing there is one.
            int passes = png_set_interlace_handling(png);
            for (int pass = 0; pass < passes; ++pass) {
                for (int r = 0; r < img.height; ++r) {
                    // GIF and PNG interlace differently, so rows are always handed over in display
                    // order.
                    int stored = img.interlaced ? interlace_line(img.height, r) : r;
                    png_bytep row = e.bytes + size_t(stored) * size_t(img.width);
                    // The recoding changes the stored row itself. Doing it again in a later pass
                    // would map values that are already mapped.
                    if (pass == 0 && plan->remap) {
                        for (int x = 0; x < img.width; ++x) row[x] = plan->remapTable[row[x]];
                    }
                    png_write_row(png, row);
                }
            }
            break;
        }
        case kKindGraphicControl: {
            png_byte b[3] = {0, 0, 0};
            for (size_t i = 0; i < 3 && i < e.size; ++i) b[i] = e.bytes[i];
            // The GIF holds the delay low byte first, a PNG chunk high byte first, hence b[2]
            // before b[1].
            png_byte data[4] = {png_byte((b[0] >> 2) & 7), png_byte((b[0] >> 1) & 1), b[2], b[1]};
            png_write_chunk(png, reinterpret_cast<png_const_bytep>("gIFg"), data, 4);
            break;
        }
        case kKindComment: {
            size_t len = e.size;
            if (len > 0 && (e.bytes[len - 1] == 0 || e.bytes[len - 1] >= 0x80)) --len;
            png_text comment;
            memset(&comment, 0, sizeof(comment));
            comment.compression = len < 500 ? PNG_TEXT_COMPRESSION_NONE : PNG_TEXT_COMPRESSION_zTXt;
            comment.key = const_cast<char*>("Comment");
            // Comment bytes always carry a terminating zero past their size.
            comment.text = e.bytes ? reinterpret_cast<char*>(e.bytes) : const_cast<char*>("");
            // png_write_info has already run, so png_write_end writes this text, after the image
            // data even if the comment came before the image.
            png_set_text(png, info, &comment, 1);
            break;
        }
        case kKindApplication:
            png_write_chunk(png, reinterpret_cast<png_const_bytep>("gIFx"), e.bytes, e.size);
            break;
        default:
            fprintf(stderr, "gifconv internal error: encountered unused element type %c\n", e.kind);
            break;
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return WriteResult::Written;
}

WriteResult GifConversion::writePngImage(size_t start, size_t imageIndex, FILE* out, bool last) {
    PngPlan plan;
    planPng(screen_, *elements_[imageIndex].image, plan);
    // Extensions ahead of an image go into its PNG; those behind the final image have no image to
    // follow and go into the last one.
    return writeWithLibpng(&plan, start, last ? count_ : imageIndex + 1, out);
}

}  // namespace

void gifConvertResetInterlace() { gInterlaceSetting = 2; }

void gifConvertSetRunDecoding(bool on) { gRunDecoding = on; }

// Zero restores the default limit.
void gifConvertSetMemoryLimit(size_t bytes) { gMemoryLimit = bytes ? bytes : kGifConvertMemoryLimit; }

// Returns 0 when the last image was written and 1 otherwise. A read error returns before the path
// is opened for writing, so the GIF is then untouched.
int gifConvertPng(const char* path) {
    FILE* in = fopen(path, "rb");
    if (!in) return 1;
    // The decoder tables and stack make the object large, so it goes on the heap, and a failed
    // allocation is reported without an exception.
    std::unique_ptr<GifConversion> conv(new (std::nothrow) GifConversion);
    if (!conv) {
        fclose(in);
        fprintf(stderr, "gifconv: fatal error, out of memory\n");
        return 1;
    }
    int images = conv->ReadGIF(in);
    fclose(in);
    if (conv->outOfMemory()) {
        fprintf(stderr, "gifconv: fatal error, out of memory\n");
        return 1;
    }
    if (images <= 0) return 1;

    size_t start = 0;
    bool haveStart = false;
    int i = 0;
    for (size_t k = 0; k < conv->elementCount(); ++k) {
        if (!haveStart) {
            start = k;
            haveStart = true;
        }
        if (conv->element(k).kind != kKindImage) continue;
        ++i;
        // Opening truncates the file, first the GIF and then the PNG of the image before, so
        // everything needed must already be in memory.
        FILE* out = fopen(path, "wb+");
        if (!out) {
            perror(path);
            return 1;
        }
        bool last = i == images;
        WriteResult written = conv->writePngImage(start, k, out, last);
        bool closed = fclose(out) == 0;
        if (written == WriteResult::OutOfMemory) {
            fprintf(stderr, "gifconv: fatal error, out of memory\n");
            return 1;
        }
        // A failed PNG matters only for the last image, because the next one overwrites the
        // others. A failed fclose counts too, as buffered data may not have reached the disk.
        if (last && (written != WriteResult::Written || !closed)) {
            if (!closed) perror(path);
            return 1;
        }
        haveStart = false;
    }
    return 0;
}
