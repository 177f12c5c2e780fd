// Any bytes (a downloaded avatar, say): the decoder either refuses them with a
// reason or gives a picture whose pixel buffer matches its size.
#include <cstdint>
#include <cstdlib>

#include "engine/graphics/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::RefPtr<engine::Image> img = engine::RefPtr<engine::Image>::adopt(new engine::Image());
    if (!img->initWithImageData(data, size)) {
        if (img->getLastError().empty() || img->getWidth() != 0) std::abort();
        return 0;
    }
    const auto w = static_cast<size_t>(img->getWidth()), h = static_cast<size_t>(img->getHeight());
    if (w == 0 || h == 0 || w * h > static_cast<size_t>(engine::Image::kMaxPixels)) std::abort();
    if (img->getData().size() != w * h * 4) std::abort();
    return 0;
}
