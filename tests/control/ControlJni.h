// What the control library's JNI surfaces share: native pointers passed to Java as longs, and the
// bytes of Java arrays (texts arrive as UTF-8 bytes, so that they reach the stand-in exactly).
#pragma once

#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zembrix_test_control {

template <typename T>
T* FromHandle(jlong handle) {
    return reinterpret_cast<T*>(static_cast<std::intptr_t>(handle));
}

inline jlong ToHandle(const void* pointer) { return static_cast<jlong>(reinterpret_cast<std::intptr_t>(pointer)); }

// A copy of the array's bytes; empty for null.
inline std::vector<unsigned char> Bytes(JNIEnv* env, jbyteArray array) {
    std::vector<unsigned char> bytes;
    if (array == nullptr) return bytes;
    bytes.resize(static_cast<std::size_t>(env->GetArrayLength(array)));
    if (!bytes.empty()) {
        env->GetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<jbyte*>(bytes.data()));
    }
    return bytes;
}

// The same bytes as a string.
inline std::string Text(JNIEnv* env, jbyteArray utf8) {
    const std::vector<unsigned char> bytes = Bytes(env, utf8);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace zembrix_test_control
