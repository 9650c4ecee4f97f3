// The counted items of a result, one reference each. The item a getter answered stays valid for the
// thread that asked until it asks again or ends, whichever thread removes it meanwhile (LentAnswers);
// a removed item is given back at once otherwise. The caller locks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "LentAnswers.h"

namespace zembrix {
namespace standin {

template <typename Item>
class ResultItems {
public:
    ResultItems() = default;
    ResultItems(const ResultItems&) = delete;
    ResultItems& operator=(const ResultItems&) = delete;
    ~ResultItems() {
        for (Item* item : items) item->Release();
    }

    std::size_t Size() const { return items.size(); }
    // The item at the index, held for the calling thread; null for an index out of range, and when
    // memory runs out for the hold.
    Item* At(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return nullptr;
        Item* item = items[static_cast<std::size_t>(index)];
        return lent.Lend(CountedHold<Item>(item)) ? item : nullptr;
    }
    template <typename Other>
    bool Has(const Other* item) const {
        return std::find(items.begin(), items.end(), item) != items.end();
    }

    // Lists the item and retains it; may throw std::bad_alloc, having changed nothing.
    void Add(Item* item) {
        // Listed before it is retained, so that a failure to list it takes no reference.
        items.push_back(item);
        item->Retain();
    }

    // Whether the item was listed; its reference goes with it.
    template <typename Other>
    bool Remove(const Other* item) {
        const auto where = std::find(items.begin(), items.end(), item);
        if (where == items.end()) return false;
        Item* removed = *where;
        items.erase(where);
        removed->Release();
        return true;
    }

private:
    std::vector<Item*> items;
    mutable LentAnswers<CountedHold<Item>> lent;
};

} // namespace standin
} // namespace zembrix
