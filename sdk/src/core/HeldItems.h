// The counted items of a result, one reference each. An item removed stays held until the result
// goes, and comes back with that reference when added again: an item that a getter answered stays
// valid while the result lives, whichever thread removes it meanwhile. The caller locks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace zembrix {
namespace standin {

template <typename Item>
class HeldItems {
public:
    HeldItems() = default;
    HeldItems(const HeldItems&) = delete;
    HeldItems& operator=(const HeldItems&) = delete;
    ~HeldItems() {
        for (Item* item : items) item->Release();
        for (Item* item : removed) item->Release();
    }

    std::size_t Size() const { return items.size(); }
    Item* At(int index) const {
        return index >= 0 && static_cast<std::size_t>(index) < items.size() ? items[static_cast<std::size_t>(index)]
                                                                             : nullptr;
    }
    template <typename Other>
    bool Has(const Other* item) const {
        return std::find(items.begin(), items.end(), item) != items.end();
    }

    // Lists the item, retaining it unless it was removed before; may throw std::bad_alloc, having
    // changed nothing.
    void Add(Item* item) {
        const auto back = std::find(removed.begin(), removed.end(), item);
        if (back != removed.end()) {
            items.push_back(*back);
            removed.erase(back);
            return;
        }
        // Listed before it is retained, so that a failure to list it takes no reference.
        items.push_back(item);
        item->Retain();
    }

    // Whether the item was listed; may throw std::bad_alloc, having changed nothing.
    template <typename Other>
    bool Remove(const Other* item) {
        const auto where = std::find(items.begin(), items.end(), item);
        if (where == items.end()) return false;
        // Kept first, so that a failure leaves the item held.
        removed.push_back(*where);
        items.erase(where);
        return true;
    }

private:
    std::vector<Item*> items;
    std::vector<Item*> removed;
};

} // namespace standin
} // namespace zembrix
