// Capture natives of com/zembrix/pul/OrvantaRouter: from a file, from bytes, from an image, and the
// multi-page forms.
#include <cstdint>

#include "HYX_JNIShares.h"
#include "JNIArray.h"
#include "JNIException.h"
#include "JNIHandle.h"
#include "JNIString.h"
#include "PUL_JNIShares.h"
#include "PUL_JNIUtils.h"
#include "ZembrixOrvantaRouter.h"
#include "com_zembrix_pul_OrvantaRouter.h"

using namespace zembrix_jni;
using namespace zembrix_pul_jni;
using zembrix::basic_structures::CImageData;

namespace {

// The template name a capture passes on: "" when the Java caller gave none (count 2), otherwise the
// Java name as given. With count 3 a null name is refused before anything else is read.
class TemplateName {
public:
    // The name is read only when given: with count 2, text stays empty and the Java string is
    // never touched, so a null name does no harm there.
    TemplateName(JNIEnv* env, jstring name, jint count) : given(count != 2) {
        if (given) text = MakeInplaceJNIUTFString(env, name, "templateName");
    }

    // Each capture calls this right after the handle check and before reading the path, bytes or
    // image, so a null name with count 3 is the first error reported; with any other count it does
    // nothing.
    static void Check(jstring name, jint count) {
        if (count == 3) CheckNull(name, "templateName");
    }

    // The pointer comes from text, so it is valid only while this object lives; each capture
    // therefore builds the object in an inner block that spans just the capture call. With count 2
    // the answer is "", and with count 3 and name "A" it is "A".
    operator const char*() const noexcept { return given ? text.data() : ""; }

private:
    // Set once at construction: true for every count except 2.
    bool given;
    // Stays empty when the name is not given.
    JNIUTFString text;
};

// Adopts the reference that a capture answers; it is given back when the native returns.
template <typename T>
RetainedPtr<T> Adopt(T* answer) {
    // Takes over the reference the capture answered without adding one, and calls Release when the
    // RetainedPtr goes. The Java wrapper made from it takes its own reference, so this native's
    // share ends when the native returns.
    return RetainExistPtr(answer, [](T* held) { held->Release(); });
}

// Reads the Java array's signed bytes as the unsigned buffer that the SDK's byte overloads take;
// reinterpret_cast makes no copy.
template <typename View>
const unsigned char* Data(const View& bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

} // namespace

// Checks run in this order: the handle, then a null name for count 3, then the path. A null answer
// from Capture gives null to Java instead of an exception.
JNIEXPORT jobject JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeCaptureFromFile(JNIEnv* env, jobject,
                                                                                   jlong instance, jstring filePath,
                                                                                   jstring templateName, jint count) {
    return JNINativeFrame(env, [&]() -> jobject {
        COrvantaRouter* router = Router(instance);
        TemplateName::Check(templateName, count);
        JNIUTFString path = MakeInplaceJNIUTFString(env, filePath, "filePath");
        RetainedPtr<CCapturedResult> result;
        {
            TemplateName name(env, templateName, count);
            result = Adopt(router->Capture(path.data(), name));
        }
        if (result == nullptr) return nullptr;
        return MakeJCapturedResult(env, result.get());
    });
}

// A Java array length is a jint, so the size cast loses nothing. The byte view lives until the
// lambda returns, which is after the Capture call that reads it.
JNIEXPORT jobject JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeCaptureFromBytes(JNIEnv* env, jobject,
                                                                                    jlong instance,
                                                                                    jbyteArray fileBytes,
                                                                                    jstring templateName, jint count) {
    return JNINativeFrame(env, [&]() -> jobject {
        COrvantaRouter* router = Router(instance);
        TemplateName::Check(templateName, count);
        auto bytes = MakeStandardUniqueArrayViewFromJArray(env, fileBytes, JNI_FALSE);
        RetainedPtr<CCapturedResult> result;
        {
            TemplateName name(env, templateName, count);
            result = Adopt(router->Capture(Data(bytes), static_cast<int>(bytes.size()), name));
        }
        if (result == nullptr) return nullptr;
        return MakeJCapturedResult(env, result.get());
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeCaptureFromImageData(JNIEnv* env, jobject,
                                                                                        jlong instance,
                                                                                        jobject imageData,
                                                                                        jstring templateName,
                                                                                        jint count) {
    return JNINativeFrame(env, [&]() -> jobject {
        COrvantaRouter* router = Router(instance);
        TemplateName::Check(templateName, count);
        // A null image would reach the SDK as a null pointer; refuse it here.
        CheckNull(imageData, "image");
        // If the conversion fails with a pending Java exception, the next check stops there and
        // that exception reaches Java. Only a null image with nothing pending gets the "image"
        // error.
        SharedPtr<CImageData> image = zembrix_hyx_jni::MakeCImageDataForNative(env, imageData);
        CheckPendingException(env);
        CheckNull(image.get(), "image");
        RetainedPtr<CCapturedResult> result;
        {
            TemplateName name(env, templateName, count);
            // The SDK gets a raw pointer, and the SharedPtr keeps the converted image alive until
            // the lambda returns.
            result = Adopt(router->Capture(image.get(), name));
        }
        if (result == nullptr) return nullptr;
        return MakeJCapturedResult(env, result.get());
    });
}

// Each result in the answered array becomes one Java CapturedResult, in array order; an array of
// three results gives a Java array of three.
JNIEXPORT jobjectArray JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeCaptureMultiPagesFromFile(
    JNIEnv* env, jobject, jlong instance, jstring filePath, jstring templateName, jint count) {
    return JNINativeFrame(env, [&]() -> jobjectArray {
        COrvantaRouter* router = Router(instance);
        TemplateName::Check(templateName, count);
        JNIUTFString path = MakeInplaceJNIUTFString(env, filePath, "filePath");
        RetainedPtr<CCapturedResultArray> results;
        {
            TemplateName name(env, templateName, count);
            results = Adopt(router->CaptureMultiPages(path.data(), name));
        }
        if (results == nullptr) return nullptr;
        return MakeJCapturedResultArray(env, results.get());
    });
}

// The byte form of the multi-page capture. It has the same check order and null handling as the
// file form above.
JNIEXPORT jobjectArray JNICALL Java_com_zembrix_pul_OrvantaRouter_nativeCaptureMultiPagesFormBytes(
    JNIEnv* env, jobject, jlong instance, jbyteArray fileBytes, jstring templateName, jint count) {
    return JNINativeFrame(env, [&]() -> jobjectArray {
        COrvantaRouter* router = Router(instance);
        TemplateName::Check(templateName, count);
        auto bytes = MakeStandardUniqueArrayViewFromJArray(env, fileBytes, JNI_FALSE);
        RetainedPtr<CCapturedResultArray> results;
        {
            TemplateName name(env, templateName, count);
            results = Adopt(router->CaptureMultiPages(Data(bytes), static_cast<int>(bytes.size()), name));
        }
        if (results == nullptr) return nullptr;
        return MakeJCapturedResultArray(env, results.get());
    });
}
