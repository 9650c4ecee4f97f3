// Owning and shared handles for native objects.
//
// RetainedPtr owns one object (or array) together with a deleter chosen at run time, so one handle
// type serves objects that the bridge made, objects that the SDK handed over and objects that are
// only borrowed. SharedPtr shares one RetainedPtr between threads through an atomic count.
#pragma once

#include <jni.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace zembrix_jni {

// Native objects cross to Java as a jlong holding their address.
inline jlong PointerToHandle(const void* pointer) noexcept {
    return static_cast<jlong>(reinterpret_cast<std::intptr_t>(pointer));
}
template <typename T>
T* HandleToPointer(jlong handle) noexcept {
    return reinterpret_cast<T*>(static_cast<std::intptr_t>(handle));
}

template <typename T>
class RetainedPtr;

namespace handle_detail {

// Calls an owner's deleter with the pointer cast back from the new owner's type to its own.
template <typename To, typename From>
struct CastBackDeleter {
    std::function<void(From*)> inner;
    void operator()(To* pointer) const {
        if (inner) inner(static_cast<From*>(const_cast<std::remove_cv_t<To>*>(pointer)));
    }
};

template <typename From, typename To>
constexpr bool kConvertible = std::is_convertible_v<From*, To*> && !std::is_same_v<From, To> &&
                              !std::is_array_v<From> && !std::is_array_v<To>;

} // namespace handle_detail

template <typename T>
class RetainedPtr {
public:
    using element_type = std::remove_extent_t<T>;
    using pointer = element_type*;
    using deleter_type = std::function<void(element_type*)>;

    RetainedPtr() noexcept = default;
    RetainedPtr(std::nullptr_t) noexcept {}
    // The deleter is taken by value: an lvalue is copied, an rvalue moved.
    RetainedPtr(pointer object, deleter_type deleter) noexcept : object(object), deleter(std::move(deleter)) {}

    // Wraps the unique pointer's own deleter; when wrapping fails the unique pointer keeps its object.
    template <typename D>
    RetainedPtr(std::unique_ptr<T, D>&& source) : deleter(std::move(source.get_deleter())) {
        object = source.release();
    }

    // Takes over an owner of a derived (or less const) type; the old deleter gets back its own
    // pointer type. When the wrapping fails the source keeps its object and deleter.
    template <typename U, typename = std::enable_if_t<handle_detail::kConvertible<U, T>>>
    RetainedPtr(RetainedPtr<U>&& source) {
        if (source.get() == nullptr) {
            source.get_deleter() = nullptr;
            return;
        }
        deleter_type wrapped = handle_detail::CastBackDeleter<element_type, U>{};
        wrapped.template target<handle_detail::CastBackDeleter<element_type, U>>()->inner =
            std::move(source.get_deleter());
        source.get_deleter() = nullptr;
        deleter = std::move(wrapped);
        object = source.release();
    }

    RetainedPtr(RetainedPtr&& other) noexcept : object(other.object), deleter(std::move(other.deleter)) {
        other.object = nullptr;
    }

    RetainedPtr& operator=(RetainedPtr&& other) noexcept {
        if (this == &other) return *this;
        reset();
        object = other.object;
        deleter = std::move(other.deleter);
        other.object = nullptr;
        return *this;
    }

    RetainedPtr& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }

    RetainedPtr(const RetainedPtr&) = delete;
    RetainedPtr& operator=(const RetainedPtr&) = delete;

    // A deleter that throws here ends the process.
    ~RetainedPtr() { reset(); }

    void reset() noexcept {
        if (object == nullptr) return;
        pointer held = object;
        deleter_type release = std::move(deleter);
        object = nullptr;
        deleter = nullptr;
        if (release) release(held);
    }

    // Gives up the object without deleting it; whoever takes the pointer frees it.
    pointer release() noexcept {
        pointer held = object;
        object = nullptr;
        return held;
    }

    pointer get() const noexcept { return object; }
    deleter_type& get_deleter() noexcept { return deleter; }
    const deleter_type& get_deleter() const noexcept { return deleter; }

    template <typename U = T, typename = std::enable_if_t<!std::is_array_v<U>>>
    U* operator->() const noexcept {
        return object;
    }
    template <typename U = T, typename = std::enable_if_t<!std::is_array_v<U>>>
    U& operator*() const noexcept {
        return *object;
    }
    template <typename U = T, typename = std::enable_if_t<std::is_array_v<U>>>
    element_type& operator[](std::size_t index) const noexcept {
        return object[index];
    }

    explicit operator bool() const noexcept { return object != nullptr; }

private:
    pointer object = nullptr;
    deleter_type deleter;
};

template <typename T>
bool operator==(const RetainedPtr<T>& handle, std::nullptr_t) noexcept {
    return handle.get() == nullptr;
}
template <typename T>
bool operator==(std::nullptr_t, const RetainedPtr<T>& handle) noexcept {
    return handle.get() == nullptr;
}
template <typename T>
bool operator!=(const RetainedPtr<T>& handle, std::nullptr_t) noexcept {
    return handle.get() != nullptr;
}
template <typename T>
bool operator!=(std::nullptr_t, const RetainedPtr<T>& handle) noexcept {
    return handle.get() != nullptr;
}

// A new object owned with plain deletion.
template <typename T, typename... Args, typename = std::enable_if_t<!std::is_array_v<T>>>
RetainedPtr<T> MakeRetained(Args&&... args) {
    std::unique_ptr<T> object;
    if constexpr (std::is_constructible_v<T, Args&&...>) {
        object.reset(new T(std::forward<Args>(args)...));
    } else {
        object.reset(new T{std::forward<Args>(args)...});
    }
    return RetainedPtr<T>(std::move(object));
}

// `count` value-initialised elements owned with array deletion.
template <typename T, typename = std::enable_if_t<std::is_array_v<T> && std::extent_v<T> == 0>>
RetainedPtr<T> MakeRetained(std::size_t count) {
    std::unique_ptr<T> array(new std::remove_extent_t<T>[count]());
    return RetainedPtr<T>(std::move(array));
}

// Adopts an object made elsewhere; `release` is called once with it when the handle lets go.
// A null pointer gives an empty handle whose deleter never runs. When the handle cannot be made
// the object is let go at once, so it never leaks.
template <typename T, typename F>
RetainedPtr<T> RetainExistPtr(T* object, F&& release) {
    if (object == nullptr) return RetainedPtr<T>();
    typename RetainedPtr<T>::deleter_type deleter;
    try {
        deleter = std::forward<F>(release);
    } catch (...) {
        release(object);
        throw;
    }
    return RetainedPtr<T>(object, std::move(deleter));
}

// Borrows an object: the handle never frees it.
template <typename T>
RetainedPtr<T> RetainExistPtr(T* object) noexcept {
    if (object == nullptr) return RetainedPtr<T>();
    return RetainedPtr<T>(object, [](T*) {});
}

// Turns an owner of a derived object into an owner of its base; the derived deleter still runs.
// When the new deleter cannot be made the source keeps its object and deleter.
template <typename Base, typename Derived>
RetainedPtr<Base> StaticWrapRetainer(RetainedPtr<Derived>&& source) {
    if constexpr (std::is_same_v<Base, Derived>) {
        return std::move(source);
    } else {
        if (source.get() == nullptr) return RetainedPtr<Base>();
        using Wrap = handle_detail::CastBackDeleter<Base, Derived>;
        typename RetainedPtr<Base>::deleter_type deleter = Wrap{};
        deleter.template target<Wrap>()->inner = std::move(source.get_deleter());
        Base* object = source.release();
        return RetainedPtr<Base>(object, std::move(deleter));
    }
}

// Shares one RetainedPtr. Copies may be made, reset and destroyed on different threads; the last
// handle destroys the block, and with it the object through its deleter.
template <typename T>
class SharedPtr {
public:
    struct Data {
        RetainedPtr<T> object;
        std::atomic<std::uint64_t> count{0};
        void (*destroy)(Data*) = nullptr;
    };

    SharedPtr() noexcept = default;
    SharedPtr(std::nullptr_t) noexcept {}

    // An empty source gives an empty handle and no block. The block is made before the source is
    // touched, so a failed allocation leaves the source holding its object.
    SharedPtr(RetainedPtr<T>&& source) {
        if (source.get() == nullptr) return;
        Data* data = new Data();
        data->object = std::move(source);
        data->count.store(1, std::memory_order_relaxed);
        data->destroy = &Destroy;
        block = data;
    }

    SharedPtr(const SharedPtr& other) noexcept : block(other.block) { Acquire(); }
    SharedPtr(SharedPtr&& other) noexcept : block(other.block) { other.block = nullptr; }

    SharedPtr& operator=(const SharedPtr& other) noexcept {
        if (block == other.block) return *this;
        reset();
        block = other.block;
        Acquire();
        return *this;
    }

    SharedPtr& operator=(SharedPtr&& other) noexcept {
        if (block == other.block) return *this;
        reset();
        block = other.block;
        other.block = nullptr;
        return *this;
    }

    SharedPtr& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }

    ~SharedPtr() { reset(); }

    void reset() noexcept {
        Data* data = block;
        if (data == nullptr) return;
        block = nullptr;
        if (data->count.fetch_sub(1, std::memory_order_release) == 1) {
            // Every other owner's use of the object happens before its destruction.
            std::atomic_thread_fence(std::memory_order_acquire);
            data->destroy(data);
        }
    }

    T* get() const noexcept { return block != nullptr ? block->object.get() : nullptr; }
    T* operator->() const noexcept { return block->object.get(); }
    T& operator*() const noexcept { return *block->object.get(); }

    // Whether the handle has a block; after extract_retained() it has one while get() is null.
    bool has_value() const noexcept { return block != nullptr; }
    std::uint64_t ref_count() const noexcept { return block != nullptr ? block->count.load() : 0; }

    // Takes the object and its deleter out of the block. For a sole owner only: every handle of
    // the block sees a null object afterwards.
    RetainedPtr<T> extract_retained() noexcept {
        if (block == nullptr) return RetainedPtr<T>();
        return std::move(block->object);
    }

private:
    static void Destroy(Data* data) noexcept { delete data; }

    void Acquire() noexcept {
        if (block != nullptr) block->count.fetch_add(1, std::memory_order_relaxed);
    }

    Data* block = nullptr;
};

template <typename T>
bool operator==(const SharedPtr<T>& handle, std::nullptr_t) noexcept {
    return !handle.has_value();
}
template <typename T>
bool operator==(std::nullptr_t, const SharedPtr<T>& handle) noexcept {
    return !handle.has_value();
}
template <typename T>
bool operator!=(const SharedPtr<T>& handle, std::nullptr_t) noexcept {
    return handle.has_value();
}
template <typename T>
bool operator!=(std::nullptr_t, const SharedPtr<T>& handle) noexcept {
    return handle.has_value();
}

template <typename T, typename... Args>
SharedPtr<T> MakeShared(Args&&... args) {
    return SharedPtr<T>(MakeRetained<T>(std::forward<Args>(args)...));
}

// One handle, moved in and out by value, so that handles can cross functions of C linkage.
template <typename Handle>
class HandleRecord {
public:
    HandleRecord() noexcept = default;
    HandleRecord(Handle&& handle) noexcept : handle(std::move(handle)) {}
    HandleRecord(HandleRecord&&) noexcept = default;
    HandleRecord& operator=(HandleRecord&&) noexcept = default;
    HandleRecord(const HandleRecord&) = delete;
    HandleRecord& operator=(const HandleRecord&) = delete;

    Handle& ptr() noexcept { return handle; }

private:
    Handle handle;
};

} // namespace zembrix_jni
