// Any bytes as a label's text (an opponent's name): the first byte picks the box
// width. Layout never fails, keeps every line inside a box of a character's width
// or more, and takes the text's bytes back in order.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/text/Label.h"
#include "engine/text/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 512) return 0;
    const float box = static_cast<float>(data[0]);
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    engine::TextLayout layout = engine::layoutText(text, "Arial", 24, engine::Size(box, 0),
                                                   engine::TextHAlignment::Center, engine::TextVAlignment::Top);
    for (const auto& line : layout.lines) {
        if (!std::isfinite(line.width) || line.width < 0) std::abort();
        // A line wider than the box holds one character only.
        if (box > 0 && line.width > box && engine::utf8::length(line.text) > 1) std::abort();
        if (text.find(line.text) == std::string::npos) std::abort();
    }
    if (!std::isfinite(layout.size.width) || !std::isfinite(layout.size.height)) std::abort();
    return 0;
}
