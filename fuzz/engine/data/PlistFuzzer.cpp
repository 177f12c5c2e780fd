// Any bytes: the property-list reader either rejects them or gives a value whose
// written form reads back as the same value and writes the same again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/data/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::PropertyList;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::optional<engine::Value> v = PropertyList::parse(bytes);
    if (!v) return 0;
    std::string once = PropertyList::serialize(*v);
    std::optional<engine::Value> again = PropertyList::parse(once);
    if (!again || *again != *v) std::abort();
    if (PropertyList::serialize(*again) != once) std::abort();
    return 0;
}
