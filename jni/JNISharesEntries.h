// The entry lists of the cross-module function tables.
//
// Each table header lists its entries once, in table order, one line per entry:
//   ENTRY(result, entry, implementation, (parameters, the JNIEnv first), (arguments))
// and the lists are expanded into the public wrappers, the implementations' C-linkage
// declarations and the tables' function pointers, so the three cannot disagree.
#pragma once

#include <jni.h>

#include "JNIHandle.h"

namespace zembrix_jni {

namespace shares_detail {

// Framework handles cross an implementation inside their one-handle records.
template <typename T>
struct Crossing {
    using type = T;
};
template <typename T>
struct Crossing<RetainedPtr<T>> {
    using type = HandleRecord<RetainedPtr<T>>;
};
template <typename T>
struct Crossing<SharedPtr<T>> {
    using type = HandleRecord<SharedPtr<T>>;
};

template <typename Signature>
struct Implementation;
template <typename Result, typename... Args>
struct Implementation<Result(Args...)> {
    using type = typename Crossing<Result>::type(typename Crossing<Args>::type...);
};

} // namespace shares_detail

// The implementation's function type for a wrapper's: handles become their records.
template <typename Signature>
using ImplSignature = typename shares_detail::Implementation<Signature>::type;

// An entry's function pointer.
template <typename Signature>
using ImplPointer = ImplSignature<Signature>*;

} // namespace zembrix_jni

#define ZEMBRIX_SHARES_ARGS(...) __VA_ARGS__

// Declares an entry's public wrapper.
#define ZEMBRIX_SHARES_DECLARE_WRAPPER(Result, Entry, Impl, Params, Args) Result Entry Params;

// Implementations have C linkage only for their unmangled names, which the sibling libraries
// export and the lazy binders look up. Many return a C++ class by value (a handle record, an SDK
// value such as CRect); no C code ever calls them: every call comes from C++ through a pointer
// of the same function type, and the platform ABIs return a class alike whatever the linkage. So
// the compilers' warning against C callers is turned off for these declarations alone.
#if defined(__clang__)
#define ZEMBRIX_SHARES_IMPL_DECLARATIONS_BEGIN \
    _Pragma("clang diagnostic push") _Pragma("clang diagnostic ignored \"-Wreturn-type-c-linkage\"")
#define ZEMBRIX_SHARES_IMPL_DECLARATIONS_END _Pragma("clang diagnostic pop")
#elif defined(_MSC_VER)
#define ZEMBRIX_SHARES_IMPL_DECLARATIONS_BEGIN __pragma(warning(push)) __pragma(warning(disable : 4190))
#define ZEMBRIX_SHARES_IMPL_DECLARATIONS_END __pragma(warning(pop))
#else
#define ZEMBRIX_SHARES_IMPL_DECLARATIONS_BEGIN
#define ZEMBRIX_SHARES_IMPL_DECLARATIONS_END
#endif

// Declares an entry's implementation, a plain C-linkage function that takes and returns handle
// records where the wrapper shows handles. Its definition elsewhere must match, and must come
// after this declaration.
#define ZEMBRIX_SHARES_DECLARE_IMPL(Result, Entry, Impl, Params, Args) \
    ZEMBRIX_SHARES_IMPL_DECLARATIONS_BEGIN                           \
    extern "C" zembrix_jni::ImplSignature<Result Params> Impl;       \
    ZEMBRIX_SHARES_IMPL_DECLARATIONS_END

// Defines an entry's function pointer, empty until bound.
#define ZEMBRIX_SHARES_DEFINE_POINTER(Result, Entry, Impl, Params, Args) \
    zembrix_jni::ImplPointer<Result Params> func##Impl = nullptr;

// Hands an entry's function pointer and its implementation's name to `visit`, in a lazily bound
// table's ForEachEntry.
#define ZEMBRIX_SHARES_VISIT_POINTER(Result, Entry, Impl, Params, Args) visit(func##Impl, #Impl);

// Defines an entry's public wrapper: asks the table's loader check, then calls the entry through
// the table's binder. A table file forwards its entry list here with its own check and binder.
#define ZEMBRIX_SHARES_DEFINE_WRAPPER(LoaderCheck, Binder, Result, Entry, Impl, Params, Args)               \
    Result Entry Params {                                                                                    \
        LoaderCheck(env);                                                                                    \
        return zembrix_jni::CallEntry<Result>(#Entry, Binder, func##Impl, ZEMBRIX_SHARES_ARGS Args);         \
    }
