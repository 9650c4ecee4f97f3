// Values computed once by an initialiser that needs a JVM environment.
#pragma once

#include <jni.h>

#include <functional>
#include <type_traits>

#include "JNICommon.h"

namespace zembrix_jni {

// The shared part of a group: its initialiser and its one-time state. Made by the group's head
// and kept for the life of the process, so that a group in static storage outlives exit-time
// destruction.
class DelayJNIValueBase {
public:
    // Runs `init` once with an environment of the calling thread. Without an environment it
    // throws JNINoClassDefFoundException; any failure leaves it undone, to be tried again.
    void InitOnce() const;

    std::function<void(JNIEnv*)> init;

private:
    ReentrantOnce once;
};

template <typename T>
class DelayJNIValue;

// The head of a group of delayed values, which share one initialiser.
template <>
class DelayJNIValue<void> {
public:
    DelayJNIValue() : base(new DelayJNIValueBase()) {}
    DelayJNIValue(const DelayJNIValue&) = delete;
    DelayJNIValue& operator=(const DelayJNIValue&) = delete;

    DelayJNIValue& operator=(std::function<void(JNIEnv*)> initializer) {
        base->init = std::move(initializer);
        return *this;
    }

    // Whether the group is initialised, now or earlier; failures answer false.
    bool try_init() const noexcept;

private:
    template <typename>
    friend class DelayJNIValue;
    DelayJNIValueBase* base;
};

// A long of a group, stored by the group's initialiser.
template <>
class DelayJNIValue<long> {
public:
    explicit DelayJNIValue(const DelayJNIValue<void>& head) : base(head.base) {}
    DelayJNIValue(const DelayJNIValue&) = delete;

    DelayJNIValue& operator=(long newValue) {
        value = newValue;
        return *this;
    }

    // Runs the group's initialiser first if it has not completed.
    operator long() const {
        base->InitOnce();
        return value;
    }

private:
    long value = 0;
    DelayJNIValueBase* base;
};

static_assert(std::is_trivially_destructible_v<DelayJNIValue<void>> &&
                  std::is_trivially_destructible_v<DelayJNIValue<long>>,
              "delayed values must outlive exit-time destruction");

} // namespace zembrix_jni
