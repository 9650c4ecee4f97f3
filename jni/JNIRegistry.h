// Locked process-wide registries: counts of the references Java holds on counted SDK objects,
// and two-way maps between native objects and their Java objects.
#pragma once

#include <cstdint>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <unordered_map>
#include <utility>

namespace zembrix_jni {

// A T built in place and never destroyed. Process-wide registries in static storage are declared
// this way, so that a thread still inside a native at exit (a daemon thread, an SDK thread) finds
// them intact after exit-time destruction. Reached through -> and *.
template <typename T>
class NeverDestroyed {
public:
    template <typename... Args>
    explicit NeverDestroyed(Args&&... args) {
        new (storage) T(std::forward<Args>(args)...);
    }
    NeverDestroyed(const NeverDestroyed&) = delete;
    NeverDestroyed& operator=(const NeverDestroyed&) = delete;

    T* Get() noexcept { return std::launder(reinterpret_cast<T*>(storage)); }
    T* operator->() noexcept { return Get(); }
    T& operator*() noexcept { return *Get(); }

private:
    alignas(T) unsigned char storage[sizeof(T)];
};

// A value reachable only together with a lock on its reader-writer mutex.
template <typename Value, typename Mutex = std::shared_mutex>
class LockableWrapper {
public:
    template <typename... Args>
    explicit LockableWrapper(Args&&... args) : value(std::forward<Args>(args)...) {}
    LockableWrapper(const LockableWrapper&) = delete;
    LockableWrapper& operator=(const LockableWrapper&) = delete;

    // The lock is held until the pair goes, or until its holder unlocks it earlier.
    std::pair<Value&, std::unique_lock<Mutex>> GetValueWithLockUnique() {
        std::unique_lock<Mutex> lock(mutex);
        return {value, std::move(lock)};
    }
    std::pair<Value&, std::shared_lock<Mutex>> GetValueWithLockShared() {
        std::shared_lock<Mutex> lock(mutex);
        return {value, std::move(lock)};
    }

private:
    Value value;
    Mutex mutex;
};

// Keys with a count of at least one; a count that would reach zero removes its key.
template <typename K>
class CountSet {
public:
    using Map = std::unordered_map<K, std::uint64_t>;
    using iterator = typename Map::iterator;

    std::pair<iterator, bool> add(const K& key) {
        auto [position, inserted] = counts.try_emplace(key, 0);
        ++position->second;
        return {position, true};
    }

    std::pair<iterator, bool> remove(const K& key) {
        auto position = counts.find(key);
        if (position == counts.end()) return {counts.end(), false};
        if (position->second < 2) return {counts.erase(position), true};
        --position->second;
        return {position, true};
    }

    Map swap_out() {
        Map taken;
        taken.swap(counts);
        return taken;
    }

private:
    Map counts;
};

// Two maps kept in step: (k, v) is in the first exactly when (v, k) is in the second.
template <typename K, typename V>
class BiMap {
public:
    using ByKey = std::unordered_map<K, V>;
    using ByValue = std::unordered_map<V, K>;
    using iterator = typename ByKey::iterator;
    using value_iterator = typename ByValue::iterator;

    // A key already present leaves both maps as they are, whatever the value.
    std::pair<iterator, bool> insert(const std::pair<K, V>& entry) {
        auto result = byKey.insert(entry);
        if (result.second) byValue.emplace(entry.second, entry.first);
        return result;
    }

    iterator find(const K& key) { return byKey.find(key); }
    iterator find_by_key(const K& key) { return byKey.find(key); }
    iterator end() { return byKey.end(); }
    iterator end_by_key() { return byKey.end(); }
    value_iterator find_by_value(const V& value) { return byValue.find(value); }
    value_iterator end_by_value() { return byValue.end(); }

    void erase(const K& key) { erase_by_key(key); }
    void erase_by_key(const K& key) {
        auto position = byKey.find(key);
        if (position == byKey.end()) return;
        byValue.erase(position->second);
        byKey.erase(position);
    }
    // Erases every pair for which `test(key, value)` holds.
    template <typename Test>
    void erase_if(Test&& test) {
        for (auto position = byKey.begin(); position != byKey.end();) {
            if (test(position->first, position->second)) {
                byValue.erase(position->second);
                position = byKey.erase(position);
            } else {
                ++position;
            }
        }
    }
    void erase_by_value(const V& value) {
        auto position = byValue.find(value);
        if (position == byValue.end()) return;
        byKey.erase(position->second);
        byValue.erase(position);
    }

private:
    ByKey byKey;
    ByValue byValue;
};

// The references Java holds on counted SDK objects of type T. The SDK's Retain, Clone and
// Release run outside the lock: a release may destroy the object and run SDK code that comes
// back here. An allocation failure while counting ends the process.
template <typename T>
class RetainablesManager {
public:
    // Keeps one counted reference on an object while something that belongs to it is in use.
    class RetainGuard {
    public:
        RetainGuard() noexcept = default;
        RetainGuard(RetainablesManager* manager, T* object) noexcept
            : manager(manager), object(manager->Retain(object)) {}
        RetainGuard(RetainGuard&& other) noexcept : manager(other.manager), object(other.object) {
            other.manager = nullptr;
            other.object = nullptr;
        }
        RetainGuard& operator=(RetainGuard&& other) noexcept {
            if (this != &other) {
                Reset();
                manager = other.manager;
                object = other.object;
                other.manager = nullptr;
                other.object = nullptr;
            }
            return *this;
        }
        RetainGuard(const RetainGuard&) = delete;
        RetainGuard& operator=(const RetainGuard&) = delete;
        ~RetainGuard() { Reset(); }

        void Reset() noexcept {
            if (manager != nullptr) manager->Release(object);
            manager = nullptr;
            object = nullptr;
        }
        T* Get() const noexcept { return object; }

    private:
        RetainablesManager* manager = nullptr;
        T* object = nullptr;
    };

    // Process-wide registries are declared NeverDestroyed<RetainablesManager<T>>.
    RetainablesManager() = default;
    RetainablesManager(const RetainablesManager&) = delete;
    RetainablesManager& operator=(const RetainablesManager&) = delete;

    // p is not null. Returns what the SDK's Retain returned, counted unless null.
    T* Retain(T* p) noexcept {
        T* retained = p->Retain();
        if (retained != nullptr) Count(retained);
        return retained;
    }

    // p is not null. Returns the new object, counted unless null.
    T* Clone(T* p) noexcept {
        T* clone = p->Clone();
        if (clone != nullptr) Count(clone);
        return clone;
    }

    // Counts a reference that the caller already owns.
    T* Add(T* p) noexcept {
        Count(p);
        return p;
    }

    // Gives one counted reference back; a pointer that holds no count is left alone.
    void Release(T* p) noexcept {
        bool counted = false;
        {
            auto [counts, lock] = registry.GetValueWithLockUnique();
            counted = counts.remove(p).second;
        }
        if (counted) p->Release();
    }

    // Gives back every counted reference and leaves the registry empty.
    void Clear() noexcept {
        typename CountSet<T*>::Map taken;
        {
            auto [counts, lock] = registry.GetValueWithLockUnique();
            taken = counts.swap_out();
        }
        for (auto& [object, count] : taken) {
            for (std::uint64_t i = 0; i < count; ++i) object->Release();
        }
    }

    RetainGuard MakeRetain(T* p) noexcept { return RetainGuard(this, p); }

private:
    void Count(T* p) noexcept {
        auto [counts, lock] = registry.GetValueWithLockUnique();
        counts.add(p);
    }

    // Only exclusive locks are taken here, so a plain mutex serves.
    LockableWrapper<CountSet<T*>, std::mutex> registry;
};

} // namespace zembrix_jni
