// Natives of com/zembrix/utility/ImageIO: images read from and written to files, encoded bytes and
// Base64 text.
#include <string>

#include "JNIArray.h"
#include "JNIException.h"
#include "JNIString.h"
#include "JNIText.h"
#include "Utility_JNIImages.h"
#include "com_zembrix_utility_ImageIO.h"

using namespace zembrix_jni;
using namespace zembrix_utility_jni;
using zembrix::basic_structures::CCoreModule;
using zembrix::utility::CImageIO;
using zembrix::utility::ImageFileFormat;

namespace {

// Every native checks its handle through here, so each failure names the argument "instance".
CImageIO* Instance(jlong instance) { return CheckHandle<CImageIO>(instance, "instance"); }

// Adopts a buffer or text that the SDK allocated for the caller; freed on every path.
template <typename T>
RetainedPtr<T> AdoptBuffer(T* buffer) {
    // The deleter returns the memory through CCoreModule::FreeBytes, not delete, when the retainer
    // goes.
    return RetainExistPtr(buffer, [](T* held) { CCoreModule::FreeBytes(held); });
}

} // namespace

JNIEXPORT jlong JNICALL Java_com_zembrix_utility_ImageIO_nativeCreateInstance(JNIEnv* env, jclass) {
    // The new IO object's address is the handle that Java keeps.
    return JNINativeFrame(env, [] { return PointerToHandle(new CImageIO()); });
}

JNIEXPORT void JNICALL Java_com_zembrix_utility_ImageIO_nativeDestroyInstance(JNIEnv*, jclass, jlong instance) {
    // Not wrapped in a frame, and the handle dangles once this returns.
    delete HandleToPointer<CImageIO>(instance);
}

JNIEXPORT void JNICALL Java_com_zembrix_utility_ImageIO_nativeSaveToFile(JNIEnv* env, jclass, jlong instance,
                                                                          jobject image, jstring filePath,
                                                                          jboolean overWrite) {
    JNINativeFrame(env, [&] {
        CImageIO* io = Instance(instance);
        SharedPtr<CImageData> input = ShareImage(env, image);
        const JNIUTFString path = MakeInplaceJNIUTFString(env, filePath, "filePath");
        // Any non-zero jboolean counts as overwrite, and a non-zero code from SaveToFile raises
        // UtilityException.
        CheckUtilityCode(io->SaveToFile(input.get(), path.data(), overWrite != JNI_FALSE));
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_utility_ImageIO_nativeReadFromFile(JNIEnv* env, jclass, jlong instance,
                                                                              jstring filePath) {
    return JNINativeFrame(env, [&]() -> jobject {
        CImageIO* io = Instance(instance);
        const JNIUTFString path = MakeInplaceJNIUTFString(env, filePath, "filePath");
        // Initialised, so ImageWithCode never reads an undefined value when the SDK leaves it
        // unset.
        int errorCode = 0;
        CImageData* image = io->ReadFromFile(path.data(), &errorCode);
        // The image is adopted before the code is checked, so a failed read that still returned an
        // image is freed.
        return ImageWithCode(env, image, errorCode);
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_utility_ImageIO_nativeReadFromMemory(JNIEnv* env, jclass, jlong instance,
                                                                                jbyteArray fileBytes) {
    return JNINativeFrame(env, [&]() -> jobject {
        CImageIO* io = Instance(instance);
        // The byte view lives until the lambda ends, so it covers the whole SDK call.
        auto bytes = MakeStandardUniqueArrayViewFromJArray(env, fileBytes, JNI_FALSE);
        int errorCode = 0;
        // The jbyte data is read as unsigned bytes, and the length is narrowed to the int the SDK
        // takes.
        CImageData* image = io->ReadFromMemory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                               static_cast<int>(bytes.size()), &errorCode);
        return ImageWithCode(env, image, errorCode);
    });
}

JNIEXPORT jbyteArray JNICALL Java_com_zembrix_utility_ImageIO_nativeSaveToMemory(JNIEnv* env, jclass, jlong instance,
                                                                                 jobject image, jint format) {
    return JNINativeFrame(env, [&]() -> jbyteArray {
        CImageIO* io = Instance(instance);
        SharedPtr<CImageData> input = ShareImage(env, image);
        unsigned char* buffer = nullptr;
        int length = 0;
        // The Java int is cast straight to ImageFileFormat; its range is not checked here.
        const int errorCode = io->SaveToMemory(input.get(), static_cast<ImageFileFormat>(format), &buffer, &length);
        // Adopted before the code is checked, so the buffer is also freed when CheckUtilityCode
        // raises.
        RetainedPtr<unsigned char> bytes = AdoptBuffer(buffer);
        CheckUtilityCode(errorCode);
        // A null buffer or a non-positive length gives an empty Java array. For example, a length
        // of -1 gives a count of 0, where a direct conversion to size_t would give a huge count.
        const std::size_t count = bytes != nullptr && length > 0 ? static_cast<std::size_t>(length) : 0;
        // The bytes are copied into a new Java array. The native buffer is freed when bytes goes
        // out of scope after this.
        jbyteArray array = MakeJArrayFromCArray<jbyteArray>(env, Span<const unsigned char>(bytes.get(), count), nullptr);
        // A Java exception left while the array was made is raised here, instead of returning its
        // result.
        CheckPendingException(env);
        return array;
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_utility_ImageIO_nativeReadFromBase64String(JNIEnv* env, jclass,
                                                                                      jlong instance,
                                                                                      jstring base64String) {
    return JNINativeFrame(env, [&]() -> jobject {
        CImageIO* io = Instance(instance);
        const JNIUTFString text = MakeInplaceJNIUTFString(env, base64String, "base64String");
        int errorCode = 0;
        CImageData* image = io->ReadFromBase64String(text.data(), &errorCode);
        return ImageWithCode(env, image, errorCode);
    });
}

JNIEXPORT jstring JNICALL Java_com_zembrix_utility_ImageIO_nativeSaveToBase64String(JNIEnv* env, jclass,
                                                                                    jlong instance, jobject image,
                                                                                    jint format) {
    return JNINativeFrame(env, [&]() -> jstring {
        CImageIO* io = Instance(instance);
        SharedPtr<CImageData> input = ShareImage(env, image);
        char* buffer = nullptr;
        const int errorCode = io->SaveToBase64String(input.get(), static_cast<ImageFileFormat>(format), &buffer);
        // Adopted before the code is checked, so the text is freed on both paths.
        RetainedPtr<char> text = AdoptBuffer(buffer);
        CheckUtilityCode(errorCode);
        // A zero code with no text gives Java null rather than an exception.
        if (text == nullptr) return nullptr;
        // The text is copied into a Java string before the SDK's buffer is freed at the lambda's
        // end.
        jstring result = NewJavaString(env, text.get());
        CheckPendingException(env);
        return result;
    });
}
