// What the getters of one owner answered, held for each thread that asked: an answer stays valid
// until the thread that got it asks the same owner again, or the owner goes, whichever thread edits
// the owner meanwhile. So what removal and replacement take away can be given back at once, unless
// a thread's last answer still holds it, and a loop of replacements on one owner runs in flat memory.
// One entry a thread that asked; the caller locks.
#pragma once

#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace zembrix {
namespace standin {

template <typename Hold>
class LentAnswers {
public:
    // Holds `answer` for the calling thread in place of what it held before; false, having changed
    // nothing, when memory runs out for a thread's first answer: the getter then answers nothing.
    bool Lend(Hold answer) noexcept {
        const std::thread::id self = std::this_thread::get_id();
        for (auto& entry : entries) {
            if (entry.first == self) {
                entry.second = std::move(answer);
                return true;
            }
        }
        try {
            entries.emplace_back(self, std::move(answer));
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

private:
    std::vector<std::pair<std::thread::id, Hold>> entries;
};

// A counted reference on one item, element or unit, given back when the hold goes.
template <typename Object>
class CountedHold {
public:
    CountedHold() noexcept = default;
    explicit CountedHold(Object* object) noexcept : object(object) {
        if (object != nullptr) object->Retain();
    }
    CountedHold(CountedHold&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
    CountedHold& operator=(CountedHold&& other) noexcept {
        if (this != &other) {
            if (object != nullptr) object->Release();
            object = std::exchange(other.object, nullptr);
        }
        return *this;
    }
    CountedHold(const CountedHold&) = delete;
    CountedHold& operator=(const CountedHold&) = delete;
    ~CountedHold() {
        if (object != nullptr) object->Release();
    }

private:
    Object* object = nullptr;
};

} // namespace standin
} // namespace zembrix
