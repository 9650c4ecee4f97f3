// The floors that the bridge's figures are measured against, and the native fixtures of the
// benchmarks: natives of com.zembrix.bench.Floors, written as plainly as JNI allows.
#include <jni.h>

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "BarcodeImages.h"
#include "ZembrixBarcodeReaderStandIn.h"

namespace {

using zembrix::basic_structures::CQuadrilateral;
using zembrix::kex::CBarcodeResultItem;
using zembrix::kex::CDecodedBarcodesResult;

// Turns a handle made by ToHandle back into a pointer; going through std::intptr_t keeps the round
// trip exact where pointers are narrower than jlong. The handle is used as given, so it must come
// from ToHandle for a live object of type T.
template <typename T>
T* FromHandle(jlong handle) {
    return reinterpret_cast<T*>(static_cast<std::intptr_t>(handle));
}

// The inverse of FromHandle: the pointer's bits as a jlong that Java keeps as an opaque handle.
jlong ToHandle(const void* pointer) { return static_cast<jlong>(reinterpret_cast<std::intptr_t>(pointer)); }

// Only leaves an IllegalStateException pending; every caller returns straight after, and Java
// ignores the value returned. If FindClass fails, its own pending error is what Java sees.
void Throw(JNIEnv* env, const char* message) {
    jclass error = env->FindClass("java/lang/IllegalStateException");
    if (error != nullptr) env->ThrowNew(error, message);
}

// The classes and constructors that items() needs, looked up once at load so that converting many
// items does no lookups per item.
struct ItemClasses {
    jclass item = nullptr;
    jmethodID itemConstructor = nullptr;
    jclass point = nullptr;
    jmethodID pointConstructor = nullptr;
};
// Filled by JNI_OnLoad; items() reads it on any thread, as the global references stay valid on
// every thread.
ItemClasses g_classes;

} // namespace

extern "C" {

// Runs when the library is loaded; returning JNI_ERR makes the Java load call fail, so no native
// here runs with g_classes unset.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) != JNI_OK) return JNI_ERR;
    jclass item = env->FindClass("com/zembrix/bench/Floors$Item");
    jclass point = env->FindClass("com/zembrix/bench/Floors$Point");
    if (item == nullptr || point == nullptr) return JNI_ERR;
    // FindClass gives local references that die when JNI_OnLoad returns, so global ones are kept
    // for the library's lifetime.
    g_classes.item = static_cast<jclass>(env->NewGlobalRef(item));
    g_classes.point = static_cast<jclass>(env->NewGlobalRef(point));
    // The signature must match Item(String, long, Point[]) in Java; a mismatch yields null and
    // fails the load below.
    g_classes.itemConstructor =
        env->GetMethodID(item, "<init>", "(Ljava/lang/String;J[Lcom/zembrix/bench/Floors$Point;)V");
    g_classes.pointConstructor = env->GetMethodID(point, "<init>", "(II)V");
    env->DeleteLocalRef(item);
    env->DeleteLocalRef(point);
    if (g_classes.itemConstructor == nullptr || g_classes.pointConstructor == nullptr) return JNI_ERR;
    return JNI_VERSION_1_8;
}

// --- the getter: a static native that reads one value of the SDK item ---

JNIEXPORT jint JNICALL Java_com_zembrix_bench_Floors_confidence(JNIEnv*, jclass, jlong item) {
    // The smallest crossing measured: one call through the handle, no objects made. The handle
    // must come from itemOf on a result not yet released.
    return FromHandle<const CBarcodeResultItem>(item)->GetConfidence();
}

// --- items: a result of `count` barcode items, and one call that converts them all ---

JNIEXPORT jlong JNICALL Java_com_zembrix_bench_Floors_makeResult(JNIEnv* env, jclass, jint count) {
    // The result is returned to Java as a handle it owns; releaseResult frees it.
    CDecodedBarcodesResult* result = zembrix::standin::MakeDecodedBarcodesResult("bench");
    if (result == nullptr) {
        Throw(env, "out of memory");
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        zembrix::standin::BarcodeItemValues values;
        values.format = zembrix::kex::BF_QR_CODE;
        values.formatString = "QR_CODE";
        char text[32];
        // For i = 7 the text is "ITEM-0007-ABCDEFGHIJKLMN", 24 characters; past 9999 the number
        // widens and still fits the 32 bytes. The text and bytes values point into this buffer.
        std::snprintf(text, sizeof text, "ITEM-%04d-ABCDEFGHIJKLMN", i);
        values.text = text;
        values.bytes = text;
        // Items lie in rows of ten 80-pixel squares at a 100-pixel pitch: i = 23 gives x = 300, y
        // = 200, and corners (300,200), (380,200), (380,280), (300,280), clockwise from the top
        // left.
        const int x = (i % 10) * 100;
        const int y = (i / 10) * 100;
        values.location.points[0].Set(x, y);
        values.location.points[1].Set(x + 80, y);
        values.location.points[2].Set(x + 80, y + 80);
        values.location.points[3].Set(x, y + 80);
        // Confidence runs 90 to 99, repeating every ten items; i = 23 gives 93.
        values.confidence = 90 + i % 10;
        CBarcodeResultItem* item = zembrix::standin::MakeBarcodeResultItem(values, nullptr);
        // The result built so far is released before the exception, so a failed call leaves
        // nothing allocated behind.
        if (item == nullptr) {
            result->Release();
            Throw(env, "out of memory");
            return 0;
        }
        result->AddItem(item);
        // Drops this function's own reference once the result holds the item.
        item->Release();
    }
    return ToHandle(result);
}

JNIEXPORT void JNICALL Java_com_zembrix_bench_Floors_releaseResult(JNIEnv*, jclass, jlong result) {
    // Any item handle taken from this result by itemOf must not be used after this call.
    FromHandle<CDecodedBarcodesResult>(result)->Release();
}

JNIEXPORT jlong JNICALL Java_com_zembrix_bench_Floors_itemOf(JNIEnv*, jclass, jlong result, jint index) {
    // No bounds check here: index must lie in 0 to GetItemsCount() - 1.
    return ToHandle(FromHandle<const CDecodedBarcodesResult>(result)->GetItem(index));
}

// Every item with its text, format and four points, built in one call.
JNIEXPORT jobjectArray JNICALL Java_com_zembrix_bench_Floors_items(JNIEnv* env, jclass, jlong handle) {
    const auto* result = FromHandle<const CDecodedBarcodesResult>(handle);
    const int count = result->GetItemsCount();
    // Starts as count nulls, filled in order below; a count of 0 returns an empty array.
    jobjectArray items = env->NewObjectArray(count, g_classes.item, nullptr);
    // Each null return below leaves the JNI call's own exception (such as OutOfMemoryError)
    // pending.
    if (items == nullptr) return nullptr;
    for (int i = 0; i < count; ++i) {
        const CBarcodeResultItem* item = result->GetItem(i);
        // NewStringUTF reads the text as modified UTF-8.
        jstring text = env->NewStringUTF(item->GetText());
        if (text == nullptr) return nullptr;
        jobjectArray points = env->NewObjectArray(4, g_classes.point, nullptr);
        if (points == nullptr) return nullptr;
        const CQuadrilateral location = item->GetLocation();
        for (int corner = 0; corner < 4; ++corner) {
            // points[corner][0] and [1] are the corner's x and y, passed to Point(int, int).
            jobject point = env->NewObject(g_classes.point, g_classes.pointConstructor, location.points[corner][0],
                                           location.points[corner][1]);
            if (point == nullptr) return nullptr;
            env->SetObjectArrayElement(points, corner, point);
            // Per-element local references are deleted in the loop, as the JVM guarantees only a
            // small local reference table and a large count would otherwise overflow it.
            env->DeleteLocalRef(point);
        }
        jobject converted = env->NewObject(g_classes.item, g_classes.itemConstructor, text,
                                           static_cast<jlong>(item->GetFormat()), points);
        if (converted == nullptr) return nullptr;
        env->SetObjectArrayElement(items, i, converted);
        env->DeleteLocalRef(converted);
        env->DeleteLocalRef(points);
        env->DeleteLocalRef(text);
    }
    return items;
}

// --- copies: a native buffer into a new Java array ---

JNIEXPORT jlong JNICALL Java_com_zembrix_bench_Floors_allocate(JNIEnv* env, jclass, jint length) {
    // std::nothrow turns a failed allocation into a null pointer and a Java exception, rather than
    // a C++ exception crossing into the JVM.
    auto* buffer = new (std::nothrow) unsigned char[static_cast<std::size_t>(length)];
    if (buffer == nullptr) {
        Throw(env, "out of memory");
        return 0;
    }
    // Each byte is i * 31 cut to its low 8 bits: i = 9 gives 279, stored as 23.
    for (jint i = 0; i < length; ++i) buffer[i] = static_cast<unsigned char>(i * 31);
    return ToHandle(buffer);
}

JNIEXPORT void JNICALL Java_com_zembrix_bench_Floors_free(JNIEnv*, jclass, jlong buffer) {
    // delete[] matches the new[] in allocate; the handle must come from allocate.
    delete[] FromHandle<unsigned char>(buffer);
}

JNIEXPORT jbyteArray JNICALL Java_com_zembrix_bench_Floors_copy(JNIEnv* env, jclass, jlong buffer, jint length) {
    jbyteArray array = env->NewByteArray(length);
    if (array == nullptr) return nullptr;
    // length must not exceed the length given to allocate for this buffer.
    env->SetByteArrayRegion(array, 0, length, FromHandle<const jbyte>(buffer));
    return array;
}

// --- decoding: a PNG file's bytes read by libpng, then by the stand-in's own zxing-cpp reading ---

// The number of barcodes found. The reading is the stand-in barcode library's, called directly:
// zxing-cpp as the stand-in drives it (linear symbols a row at a time), without router or bridge.
JNIEXPORT jint JNICALL Java_com_zembrix_bench_Floors_decode(JNIEnv* env, jclass, jbyteArray file) {
    const jsize length = env->GetArrayLength(file);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
    // The whole file is copied out of the Java array first, as libpng reads from native memory.
    env->GetByteArrayRegion(file, 0, length, reinterpret_cast<jbyte*>(bytes.data()));
    // The simplified libpng API requires a zeroed png_image with its version set before
    // begin_read.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0) {
        // On failure png.message holds libpng's text of the error.
        Throw(env, png.message);
        return -1;
    }
    // Asking for PNG_FORMAT_GRAY makes libpng convert any colour type to one byte per pixel, so a
    // row is exactly width bytes, the stride passed below.
    png.format = PNG_FORMAT_GRAY;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(png));
    // A row stride of 0 asks for the packed stride, and a null background is enough for grey
    // output.
    if (png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr) == 0) {
        Throw(env, png.message);
        return -1;
    }
    const int width = static_cast<int>(png.width);
    const int height = static_cast<int>(png.height);
    // A view over the vector with no deleter: the vector outlives the decoding, as the result is
    // released before return.
    const zembrix::basic_structures::CImageData image(static_cast<unsigned long>(pixels.size()), pixels.data(),
                                                      nullptr, width, height, width,
                                                      zembrix::basic_structures::IPF_GRAYSCALED, 0, nullptr);
    CDecodedBarcodesResult* decoded = zembrix::standin::DecodeBarcodes(&image);
    if (decoded == nullptr) {
        Throw(env, "out of memory");
        return -1;
    }
    // The count is read before Release frees the result.
    const int found = decoded->GetItemsCount();
    decoded->Release();
    return found;
}

// --- fixtures ---

// A white grey PNG of the given size holding one QR code of `text` in its middle.
JNIEXPORT jbyteArray JNICALL Java_com_zembrix_bench_Floors_qrPng(JNIEnv* env, jclass, jstring jText, jint width,
                                                                jint height, jint size) {
    const char* chars = env->GetStringUTFChars(jText, nullptr);
    if (chars == nullptr) return nullptr;
    // The characters are copied and released at once, so no later return or exception has to
    // release them.
    const std::string text(chars);
    env->ReleaseStringUTFChars(jText, chars);
    // Exceptions from the image code must not cross into the JVM, so they are turned into a
    // pending Java exception.
    try {
        zembrix_images::GrayImage page = zembrix_images::Canvas(width, height);
        const zembrix_images::GrayImage symbol =
            zembrix_images::Encode(ZXing::BarcodeFormat::QRCode, text, size, size, 4);
        // Centred: a 640-pixel page and a 200-pixel symbol give x = 220; a symbol larger than the
        // page gets a negative offset, which Paste clips.
        zembrix_images::Paste(page, symbol, (width - symbol.width) / 2, (height - symbol.height) / 2);
        const std::vector<unsigned char> png = zembrix_images::EncodePng(page);
        jbyteArray array = env->NewByteArray(static_cast<jsize>(png.size()));
        if (array == nullptr) return nullptr;
        env->SetByteArrayRegion(array, 0, static_cast<jsize>(png.size()), reinterpret_cast<const jbyte*>(png.data()));
        return array;
    } catch (const std::exception& e) {
        Throw(env, e.what());
        return nullptr;
    }
}

// Writes a PDF (or TIFF) of `pages` pages of `width` by `height` pixels at 300 dpi, page N holding a
// QR code of its number an inch from its top left corner.
JNIEXPORT void JNICALL Java_com_zembrix_bench_Floors_writeDocument(JNIEnv* env, jclass, jstring jPath, jboolean pdf,
                                                                  jint width, jint height, jint pages) {
    const char* chars = env->GetStringUTFChars(jPath, nullptr);
    if (chars == nullptr) return;
    const std::string path(chars);
    env->ReleaseStringUTFChars(jPath, chars);
    // Pages count from 0, but the text ends in index + 1, so the first page's symbol holds 1; 300
    // pixels is one inch at 300 dpi.
    const auto symbol = [](int index) {
        return zembrix_images::Encode(ZXing::BarcodeFormat::QRCode,
                                      "https://zembrix.example/bench/page/" + std::to_string(index + 1), 300, 300);
    };
    try {
        // Any non-zero jboolean selects PDF.
        if (pdf != JNI_FALSE) {
            zembrix_images::WritePdf(path, width, height, pages, symbol);
        } else {
            zembrix_images::WriteTiff(path, width, height, pages, symbol);
        }
    } catch (const std::exception& e) {
        // Nothing is returned either way, so Java learns of a failed write only from this
        // exception.
        Throw(env, e.what());
    }
}

} // extern "C"
