// The mechanism behind the cross-module function tables: one-time binders, the sibling library
// handles and the call through an entry's pointer.
#pragma once

#include <jni.h>

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "JNICommon.h"
#include "JNIException.h"
#include "JNISharesEntries.h"

namespace zembrix_jni {

// Runs a table's binder once, with no lock held (the binder calls Java and opens a library; a
// Java call that comes back through the same table binds it there). Concurrent first callers wait
// for it; a binder that throws has not run, and the next call tries again.
template <typename Fn>
class CallOnce {
    static_assert(std::is_same_v<Fn, void(JNIEnv*)>, "a binder takes the JNIEnv and returns nothing");

public:
    CallOnce() noexcept = default;
    CallOnce(const CallOnce&) = delete;
    CallOnce& operator=(const CallOnce&) = delete;

    template <typename F, typename = std::enable_if_t<std::is_convertible_v<F, Fn*>>>
    CallOnce& operator=(F binder) noexcept {
        function.store(binder, std::memory_order_release);
        return *this;
    }

    bool operator==(std::nullptr_t) const noexcept { return function.load(std::memory_order_acquire) == nullptr; }
    bool operator!=(std::nullptr_t) const noexcept { return !(*this == nullptr); }

    void operator()(JNIEnv* env) {
        if (once.IsDone()) return;
        Fn* binder = function.load(std::memory_order_acquire);
        if (binder == nullptr) return;
        once.Run([binder, env] { binder(env); });
    }

private:
    std::atomic<Fn*> function{nullptr};
    ReentrantOnce once;
};

// The platform handle of a sibling library; null when none is open.
struct ModuleHandle {
    void* handle = nullptr;

    ModuleHandle() noexcept = default;
    ModuleHandle(std::nullptr_t) noexcept {}
    explicit ModuleHandle(void* handle) noexcept : handle(handle) {}

    bool operator==(std::nullptr_t) const noexcept { return handle == nullptr; }
    bool operator!=(std::nullptr_t) const noexcept { return handle != nullptr; }
};

// The address a symbol lookup found, convertible to the entry's function pointer type.
struct IntPtrHandle {
    void* address = nullptr;

    template <typename F, typename = std::enable_if_t<std::is_function_v<std::remove_pointer_t<F>>>>
    operator F() const noexcept {
        return reinterpret_cast<F>(address);
    }
};

// POSIX: dlopen with lazy binding. A null path opens the program itself, whose global symbols the
// lookups then search (on Windows nothing is opened).
ModuleHandle OpenLibrary(const char* path) noexcept;
// Null for a null handle or a missing symbol.
IntPtrHandle GetFuncAddress(const ModuleHandle& module, const char* name) noexcept;
// Closes an open handle and forgets it.
void CloseLibrary(ModuleHandle& module) noexcept;

// The first steps of a lazily bound table's binder: asks the module's loader check, then the
// module's Java class for its library path (static getJniLibPathname), and opens that library.
// A false answer, a missing class or method, or a Java exception from the method gives a null
// handle; the binder's own Java exceptions are cleared.
ModuleHandle OpenModuleLibrary(JNIEnv* env, bool (*loaderCheck)(JNIEnv*), const char* moduleClass);

// A lazily bound table's binder: opens the module's library and looks up every entry through
// `forEachEntry(visit)`, which calls visit(pointer, implementation name) per entry.
template <typename ForEachEntry>
void BindFromModuleLibrary(JNIEnv* env, ModuleHandle& module, bool (*loaderCheck)(JNIEnv*), const char* moduleClass,
                           ForEachEntry&& forEachEntry) {
    ModuleHandle opened = OpenModuleLibrary(env, loaderCheck, moduleClass);
    // A call through the table from the Java calls above has bound it already.
    if (module != nullptr) {
        CloseLibrary(opened);
        return;
    }
    module = opened;
    if (module == nullptr) return;
    forEachEntry([&module](auto& function, const char* symbol) { function = GetFuncAddress(module, symbol); });
}

// A lazily bound table's releaser: empties the entries, so that no call can jump into the
// unmapped library, then closes it. Nothing happens when it is not open.
template <typename ForEachEntry>
void ReleaseModuleLibrary(ModuleHandle& module, ForEachEntry&& forEachEntry) {
    if (module == nullptr) return;
    forEachEntry([](auto& function, const char*) { function = nullptr; });
    CloseLibrary(module);
}

// Runs the table's binder once, then calls the entry; an unbound entry raises UnsatisfiedLinkError
// "<name> not found". `callee` is the entry's pointer, or a converter called directly.
template <typename Binder, typename Callee, typename... Args>
decltype(auto) InvokeFuncWithException(const char* name, Binder& binder, Callee& callee, JNIEnv* env,
                                       Args&&... args) {
    if (binder != nullptr) binder(env);
    if constexpr (std::is_pointer_v<Callee>) {
        Callee function = callee;
        if (function == nullptr) throw NullPointerFunctionException(name);
        return function(env, std::forward<Args>(args)...);
    } else {
        return callee(env, std::forward<Args>(args)...);
    }
}

// The body of an entry's public wrapper: calls the entry with the wrapper's arguments, moving each
// (a handle goes into its record), and hands a record result back as its bare handle.
template <typename Result, typename Binder, typename Callee, typename... Args>
Result CallEntry(const char* name, Binder& binder, Callee& callee, JNIEnv* env, Args&... args) {
    if constexpr (std::is_void_v<Result>) {
        InvokeFuncWithException(name, binder, callee, env, std::move(args)...);
    } else if constexpr (!std::is_same_v<typename shares_detail::Crossing<Result>::type, Result>) {
        return std::move(InvokeFuncWithException(name, binder, callee, env, std::move(args)...).ptr());
    } else {
        return InvokeFuncWithException(name, binder, callee, env, std::move(args)...);
    }
}

} // namespace zembrix_jni
