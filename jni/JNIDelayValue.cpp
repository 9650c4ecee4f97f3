/*
 * Runs a group's shared initialiser under its ReentrantOnce with an environment from
 * MakeJNIThreadContext; try_init turns any failure into false rather than an exception.
 */
#include "JNIDelayValue.h"

#include "JNICommon.h"
#include "JNIException.h"

namespace zembrix_jni {

void DelayJNIValueBase::InitOnce() const {
    once.Run([this] {
        JNIThreadContext context = MakeJNIThreadContext();
        if (!context.IsAttached()) throw JNINoClassDefFoundException();
        // An initialiser never installed throws bad_function_call: not done.
        init(context.GetEnv());
    });
}

bool DelayJNIValue<void>::try_init() const noexcept {
    try {
        base->InitOnce();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace zembrix_jni
