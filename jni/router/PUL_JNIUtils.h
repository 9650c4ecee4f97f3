// Helpers of the router natives, and the router-table entry that reads a Java router.
#pragma once

#include <jni.h>

#include "PUL_JNICommon.h"
#include "ZembrixOrvantaRouter.h"

// The native router of a Java OrvantaRouter: null for a null object, else its mInstance.
// A failure raises its Java exception and gives null.
extern "C" zembrix::pul::COrvantaRouter* GetCOrvantaRouterImpl(JNIEnv* env, jobject router);

namespace zembrix_pul_jni {

// The router behind a native's handle; 0 raises NullPointerException "instance is null".
zembrix::pul::COrvantaRouter* Router(jlong instance);

// Warnings pass; any other non-zero code raises OrvantaException with the SDK's text for the code,
// or with `message`, the text that the SDK wrote into the call's buffer.
void CheckRouterCode(int errorCode);
void CheckRouterCode(int errorCode, const char* message);

// The router's buffered-items manager goes with its router: its Java object is forgotten, so that
// a router made later at the same address gets a new one.
void ForgetBufferedItemsManager(JNIEnv* env, const zembrix::pul::CBufferedItemsManager* manager) noexcept;

// The 1024-byte buffer into which the SDK writes a message or a name. It is zeroed before
// every call and its last byte is forced to NUL before it is read, so an SDK that writes
// nothing, or writes no terminator, still yields a defined text.
class MessageBuffer {
public:
    static constexpr int kSize = 1024;

    MessageBuffer() noexcept : text{} {}
    MessageBuffer(const MessageBuffer&) = delete;
    MessageBuffer& operator=(const MessageBuffer&) = delete;

    char* Data() noexcept { return text; }
    const char* Text() noexcept {
        text[kSize - 1] = '\0';
        return text;
    }

private:
    char text[kSize];
};

// The router's rule for the natives that return an OrvantaError: a warning becomes the error
// object with `message`, any other non-zero code raises OrvantaException with `message`;
// success gives code 0 and a null message.
jobject MakeErrorResult(JNIEnv* env, int errorCode, const char* message);

} // namespace zembrix_pul_jni
