// Any bytes decode; Java's form never holds a 4-byte sequence or a zero byte,
// and it decodes back to the same units.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/jni/ModifiedUtf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string units = engine::mutf8::toUtf16(bytes);
    if (units.size() > bytes.size()) std::abort();
    const std::string java = engine::mutf8::fromUtf16(units);
    for (const char c : java) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0 || b >= 0xF0) std::abort();
    }
    if (engine::mutf8::toUtf16(java) != units) std::abort();
    return 0;
}
