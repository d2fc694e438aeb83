#include "vision/Resources.h"

#include <algorithm>

namespace tavrin {

std::span<const std::uint8_t> FindResource(int id) {
    const auto table = EmbeddedResources();
    const auto it = std::lower_bound(table.begin(), table.end(), id,
                                     [](const EmbeddedResource& r, int v) { return r.id < v; });
    if (it == table.end() || it->id != id) return {};
    return {it->data, it->size};
}

std::vector<int> ResourceIds() {
    std::vector<int> ids;
    for (const EmbeddedResource& r : EmbeddedResources()) ids.push_back(r.id);
    return ids;
}

}  // namespace tavrin
