// Scoped read-only views of Java arrays, and conversions between Java arrays and native ranges.
#pragma once

#include <jni.h>

#include <climits>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "JNICommon.h"
#include "JNIException.h"

namespace zembrix_jni {

// A Java array that holds fewer elements than a fixed-size read needs.
class ArrayTooShortException : public IllegalArgumentJNIException {
public:
    ArrayTooShortException(std::size_t length, std::size_t required)
        : IllegalArgumentJNIException("Java array has " + std::to_string(length) + " elements, at least " +
                                      std::to_string(required) + " are required") {}
};

// A pointer and a count over a native buffer that it does not own.
template <typename T>
class Span {
public:
    Span() noexcept = default;
    Span(T* data, std::size_t count) noexcept : pointer(data), count(count) {}

    T* begin() const noexcept { return pointer; }
    T* end() const noexcept { return pointer + count; }
    T* data() const noexcept { return pointer; }
    std::size_t size() const noexcept { return count; }

private:
    T* pointer = nullptr;
    std::size_t count = 0;
};

template <typename JArray>
struct JArrayTraits;

#define ZEMBRIX_PRIMITIVE_ARRAY(JArrayType, Element, Name)                                                   \
    template <>                                                                                              \
    struct JArrayTraits<JArrayType> {                                                                        \
        using element_type = Element;                                                                        \
        static JArrayType New(JNIEnv* env, jsize count) { return env->New##Name##Array(count); }            \
        static Element* Get(JNIEnv* env, JArrayType array, jboolean* isCopy) {                               \
            return env->Get##Name##ArrayElements(array, isCopy);                                             \
        }                                                                                                    \
        static void Release(JNIEnv* env, JArrayType array, Element* elements) noexcept {                     \
            env->Release##Name##ArrayElements(array, elements, JNI_ABORT);                                   \
        }                                                                                                    \
        static void SetRegion(JNIEnv* env, JArrayType array, jsize count, const Element* values) {          \
            env->Set##Name##ArrayRegion(array, 0, count, values);                                            \
        }                                                                                                    \
    };

ZEMBRIX_PRIMITIVE_ARRAY(jintArray, jint, Int)
ZEMBRIX_PRIMITIVE_ARRAY(jlongArray, jlong, Long)
ZEMBRIX_PRIMITIVE_ARRAY(jbyteArray, jbyte, Byte)
ZEMBRIX_PRIMITIVE_ARRAY(jfloatArray, jfloat, Float)
ZEMBRIX_PRIMITIVE_ARRAY(jdoubleArray, jdouble, Double)
#undef ZEMBRIX_PRIMITIVE_ARRAY

template <>
struct JArrayTraits<jobjectArray> {
    using element_type = jobject;
};

// Gives Java's elements back without copying anything into the Java array.
template <typename JArray>
struct PrimitiveArrayRelease {
    JNIEnv* env = nullptr;
    JArray array = nullptr;
    void operator()(typename JArrayTraits<JArray>::element_type* elements, std::size_t) const noexcept {
        JArrayTraits<JArray>::Release(env, array, elements);
    }
};

// Deletes the references an object-array view holds, then its buffer.
struct ObjectArrayRelease {
    JNIEnv* env = nullptr;
    bool global = false;
    void operator()(jobject* references, std::size_t count) const noexcept;
};

// Owns the elements taken from a Java array and gives them back once. Read-only: what is written
// through it never reaches Java.
template <typename T, typename R>
class UniqueArrayView {
public:
    UniqueArrayView() noexcept = default;
    UniqueArrayView(T* elements, std::size_t count, R release) noexcept
        : elements(elements), count(count), release(std::move(release)) {}
    UniqueArrayView(UniqueArrayView&& other) noexcept
        : elements(other.elements), count(other.count), release(std::move(other.release)) {
        other.elements = nullptr;
        other.count = 0;
    }
    UniqueArrayView& operator=(UniqueArrayView&& other) noexcept {
        if (this != &other) {
            reset();
            elements = other.elements;
            count = other.count;
            release = std::move(other.release);
            other.elements = nullptr;
            other.count = 0;
        }
        return *this;
    }
    UniqueArrayView(const UniqueArrayView&) = delete;
    UniqueArrayView& operator=(const UniqueArrayView&) = delete;
    ~UniqueArrayView() { reset(); }

    void reset() noexcept {
        if (elements == nullptr) return;
        T* held = elements;
        const std::size_t heldCount = count;
        elements = nullptr;
        count = 0;
        if constexpr (std::is_same_v<R, std::function<void(T*, std::size_t)>>) {
            if (!release) return;
        }
        release(held, heldCount);
    }

    T* begin() const noexcept { return elements; }
    T* end() const noexcept { return elements + count; }
    T* data() const noexcept { return elements; }
    std::size_t size() const noexcept { return count; }
    std::size_t length() const noexcept { return count; }
    T& operator[](std::size_t index) const noexcept { return elements[index]; }

private:
    T* elements = nullptr;
    std::size_t count = 0;
    R release{};
};

template <typename JArray, bool ErasedDeleter>
using ArrayViewOf = UniqueArrayView<
    typename JArrayTraits<JArray>::element_type,
    std::conditional_t<ErasedDeleter,
                       std::function<void(typename JArrayTraits<JArray>::element_type*, std::size_t)>,
                       std::conditional_t<std::is_same_v<JArray, jobjectArray>, ObjectArrayRelease,
                                          PrimitiveArrayRelease<JArray>>>>;

namespace array_detail {

// The Java exception of a failed JNI call, or out of memory when the JVM left none.
[[noreturn]] void ThrowJNIFailure(JNIEnv* env);

// Reads the length; a fixed-size read (`required` elements by position) of a shorter array raises.
std::size_t CheckedLength(JNIEnv* env, jarray array, std::size_t required);

// Takes `count` elements as local (or global) references into a new buffer.
jobject* TakeObjectElements(JNIEnv* env, jobjectArray array, std::size_t count, bool global);

} // namespace array_detail

// A view of a Java array. A null array, or one without elements, gives an empty view and no error.
//  - WithLength: the count is the array's length. Without it the view serves fixed-size reads by
//    position: the array must hold at least `required` elements, or ArrayTooShortException is
//    raised before any element is read.
//  - ErasedDeleter: the release function is stored as a std::function.
//  - flag: for object arrays, true holds global references instead of local ones; for primitive
//    arrays it only receives the JVM's copy indicator.
template <bool WithLength, bool ErasedDeleter, typename JArray>
ArrayViewOf<JArray, ErasedDeleter> MakeUniqueArrayViewFromJArray(JNIEnv* env, JArray array, jboolean flag,
                                                                  std::size_t required = 0) {
    using View = ArrayViewOf<JArray, ErasedDeleter>;
    if (array == nullptr) return View();
    const std::size_t count = array_detail::CheckedLength(env, array, WithLength ? 0 : required);
    if (count == 0) return View();
    if constexpr (std::is_same_v<JArray, jobjectArray>) {
        const bool global = flag != JNI_FALSE;
        jobject* references = array_detail::TakeObjectElements(env, array, count, global);
        return View(references, count, ObjectArrayRelease{env, global});
    } else {
        jboolean isCopy = flag;
        auto* elements = JArrayTraits<JArray>::Get(env, array, &isCopy);
        if (elements == nullptr) array_detail::ThrowJNIFailure(env);
        return View(elements, count, PrimitiveArrayRelease<JArray>{env, array});
    }
}

template <typename JArray>
ArrayViewOf<JArray, false> MakeStandardUniqueArrayViewFromJArray(JNIEnv* env, JArray array, jboolean flag) {
    return MakeUniqueArrayViewFromJArray<true, false>(env, array, flag);
}

// For fixed-size fields read by position: the array must hold at least `required` elements.
template <typename JArray>
ArrayViewOf<JArray, false> MakeSimpleUniqueArrayViewFromJArray(JNIEnv* env, JArray array, jboolean flag,
                                                                std::size_t required) {
    return MakeUniqueArrayViewFromJArray<false, false>(env, array, flag, required);
}

// Copies min(array length, N) ints into `target`, converted to its element type; the rest of the
// target keeps its contents. Returns the position after the last element written.
template <typename T, std::size_t N>
T* TransformJArrayToCArray(JNIEnv* env, jintArray array, T (&target)[N], std::nullptr_t = nullptr) {
    if (array == nullptr) return target;
    auto view = MakeStandardUniqueArrayViewFromJArray(env, array, JNI_FALSE);
    const std::size_t count = view.size() < N ? view.size() : N;
    for (std::size_t i = 0; i < count; ++i) target[i] = static_cast<T>(view[i]);
    return target + count;
}

// A new Java array of `count` elements; the class and initial element matter for object arrays
// only. Null when the JVM fails, with its exception pending.
template <typename JArray>
JArray MakeJArray(JNIEnv* env, int count, jclass elementClass = nullptr, jobject initialElement = nullptr) {
    if constexpr (std::is_same_v<JArray, jobjectArray>) {
        return env->NewObjectArray(count, elementClass, initialElement);
    } else {
        return JArrayTraits<JArray>::New(env, count);
    }
}

namespace array_detail {

template <typename Source, typename Element>
constexpr bool kSameRepresentation =
    sizeof(Source) == sizeof(Element) &&
    ((std::is_floating_point_v<Source> && std::is_floating_point_v<Element>) ||
     ((std::is_integral_v<Source> || std::is_enum_v<Source>) && std::is_integral_v<Element>));

template <typename JArray, typename S, typename Fn>
JArray MakeJArrayFromRange(JNIEnv* env, const S* source, std::size_t count, Fn&& function, jclass elementClass,
                           jobject initialElement) {
    if (count > static_cast<std::size_t>(INT_MAX)) throw std::bad_alloc();
    const jsize length = static_cast<jsize>(count);
    JArray array = MakeJArray<JArray>(env, length, elementClass, initialElement);
    if (array == nullptr) return nullptr;
    LocalRef<JArray> arrayGuard(env, array);
    if constexpr (std::is_same_v<JArray, jobjectArray>) {
        static_assert(!std::is_same_v<std::decay_t<Fn>, std::nullptr_t>, "object arrays need an element function");
        for (jsize i = 0; i < length; ++i) {
            // The function yields a new local reference (or null); a Java exception stops here.
            LocalRef<> element(env, function(source[i]));
            if (env->ExceptionCheck()) return nullptr;
            env->SetObjectArrayElement(array, i, element.get());
            if (env->ExceptionCheck()) return nullptr;
        }
    } else {
        static_assert(std::is_same_v<std::decay_t<Fn>, std::nullptr_t>, "primitive arrays are copied whole");
        using Element = typename JArrayTraits<JArray>::element_type;
        if (length > 0) {
            if constexpr (kSameRepresentation<S, Element>) {
                JArrayTraits<JArray>::SetRegion(env, array, length, reinterpret_cast<const Element*>(source));
            } else {
                std::vector<Element> converted(count);
                for (std::size_t i = 0; i < count; ++i) converted[i] = static_cast<Element>(source[i]);
                JArrayTraits<JArray>::SetRegion(env, array, length, converted.data());
            }
        }
    }
    return arrayGuard.take();
}

} // namespace array_detail

// A new Java array holding a native range: primitive arrays are filled in one region copy
// (element function nullptr); object arrays store what the element function makes of each
// element, a new local reference that is deleted once stored. Null when the array cannot be made
// or an element leaves a Java exception pending (the exception stays pending).
template <typename JArray, typename S, std::size_t N, typename Fn>
JArray MakeJArrayFromCArray(JNIEnv* env, const S (&source)[N], Fn&& function, jclass elementClass = nullptr,
                            jobject initialElement = nullptr) {
    return array_detail::MakeJArrayFromRange<JArray>(env, source, N, std::forward<Fn>(function), elementClass,
                                                     initialElement);
}

template <typename JArray, typename S, typename Fn>
JArray MakeJArrayFromCArray(JNIEnv* env, Span<S> source, Fn&& function, jclass elementClass = nullptr,
                            jobject initialElement = nullptr) {
    return array_detail::MakeJArrayFromRange<JArray>(env, static_cast<const S*>(source.data()), source.size(),
                                                     std::forward<Fn>(function), elementClass, initialElement);
}

template <typename JArray, typename S, typename A, typename Fn>
JArray MakeJArrayFromCArray(JNIEnv* env, const std::vector<S, A>& source, Fn&& function,
                            jclass elementClass = nullptr, jobject initialElement = nullptr) {
    return array_detail::MakeJArrayFromRange<JArray>(env, source.data(), source.size(), std::forward<Fn>(function),
                                                     elementClass, initialElement);
}

// What `function` makes of each element, in order; a null or empty array gives an empty vector.
// Object elements are handed to the function as local references that are deleted after the call,
// so the function must not keep them. An element whose conversion leaves a Java exception pending
// stops the conversion with JNIEnvException.
template <typename JArray, typename Fn>
auto ConvertJArrayToCArray(JNIEnv* env, JArray array, Fn&& function) {
    using Element = typename JArrayTraits<JArray>::element_type;
    using Result = std::decay_t<std::invoke_result_t<Fn&, Element&>>;
    std::vector<Result> results;
    if (array == nullptr) return results;
    if constexpr (std::is_same_v<JArray, jobjectArray>) {
        const jsize length = env->GetArrayLength(array);
        results.reserve(static_cast<std::size_t>(length));
        for (jsize i = 0; i < length; ++i) {
            LocalRef<> element(env, env->GetObjectArrayElement(array, i));
            CheckPendingException(env);
            results.push_back(function(element.get()));
            CheckPendingException(env);
        }
    } else {
        auto view = MakeStandardUniqueArrayViewFromJArray(env, array, JNI_FALSE);
        results.reserve(view.size());
        for (Element& element : view) {
            results.push_back(function(element));
            CheckPendingException(env);
        }
    }
    return results;
}

} // namespace zembrix_jni
