// Any bytes: the reader either rejects them or gives a value that both writers
// write back into text that reads as the same value and writes the same again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/data/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::Json;
    using engine::Value;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Value v;
    if (!Json::parse(text, v)) return 0;
    for (auto write : {&Json::writeIndented, &Json::writeCompact}) {
        std::string once = write(v);
        Value again;
        if (!Json::parse(once, again) || again != v) std::abort();
        if (write(again) != once) std::abort();
    }
    return 0;
}
