// What a stand-in sibling library's entries were handed, for the tests to read back: each entry
// records "<implementation>:<argument>" and answers something derived from it.
#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>

namespace standin {

// Entries may be called from several threads at once.
inline std::mutex lastCallMutex;
inline std::string lastCall;

// The argument as the test recognises it: an address in decimal, or a Java string's text.
inline std::string Argument(const void* address) {
    return std::to_string(static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
}

inline std::string Argument(JNIEnv* env, jobject text) {
    if (text == nullptr) return "null";
    const char* chars = env->GetStringUTFChars(static_cast<jstring>(text), nullptr);
    if (chars == nullptr) return "?";
    std::string copy(chars);
    env->ReleaseStringUTFChars(static_cast<jstring>(text), chars);
    return copy;
}

inline std::string Record(const char* implementation, const std::string& argument) {
    std::string record = std::string(implementation) + ":" + argument;
    std::lock_guard<std::mutex> lock(lastCallMutex);
    lastCall = record;
    return record;
}

// What StandInLastCall answers: a copy of the last record, cut to fit. (No thread_local here:
// its destructors would keep the library from being unloaded.)
inline const char* LastCall() {
    static char copy[256];
    std::lock_guard<std::mutex> lock(lastCallMutex);
    const std::size_t length = lastCall.copy(copy, sizeof(copy) - 1);
    copy[length] = '\0';
    return copy;
}

// Records the call and answers the record as a Java string.
inline jobject AnswerRecord(JNIEnv* env, const char* implementation, const void* argument) {
    return env->NewStringUTF(Record(implementation, Argument(argument)).c_str());
}

// Records the call and answers the address that the Java string spells in decimal.
template <typename T>
T* AnswerAddress(JNIEnv* env, const char* implementation, jobject text) {
    const std::string argument = Argument(env, text);
    Record(implementation, argument);
    return reinterpret_cast<T*>(static_cast<std::uintptr_t>(std::strtoull(argument.c_str(), nullptr, 10)));
}

} // namespace standin

// Each stand-in defines it: the last call's record.
extern "C" JNIEXPORT const char* StandInLastCall();
