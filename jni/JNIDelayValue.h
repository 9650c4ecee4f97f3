// Values computed once by an initialiser that needs a JVM environment.
#pragma once

#include <jni.h>

#include <functional>
#include <mutex>

#include "JNIHandle.h"

namespace zembrix_jni {

class DelayJNIValueBase {
public:
    // Runs `init` once with an environment of the calling thread. Without an environment it
    // throws JNINoClassDefFoundException; any failure leaves it undone, to be tried again.
    void InitOnce() const;

    std::function<void(JNIEnv*)> init;

private:
    mutable std::once_flag onceFlag;
};

template <typename T>
class DelayJNIValue;

// The head of a group of delayed values, which share one initialiser.
template <>
class DelayJNIValue<void> {
public:
    DelayJNIValue() : base(MakeShared<DelayJNIValueBase>()) {}

    DelayJNIValue& operator=(std::function<void(JNIEnv*)> initializer) {
        base->init = std::move(initializer);
        return *this;
    }

    // Whether the group is initialised, now or earlier; failures answer false.
    bool try_init() const noexcept;

private:
    template <typename>
    friend class DelayJNIValue;
    SharedPtr<DelayJNIValueBase> base;
};

// A long of a group, stored by the group's initialiser.
template <>
class DelayJNIValue<long> {
public:
    explicit DelayJNIValue(const DelayJNIValue<void>& head) : base(head.base) {}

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
    SharedPtr<DelayJNIValueBase> base;
};

} // namespace zembrix_jni
