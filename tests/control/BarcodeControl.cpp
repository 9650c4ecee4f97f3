/*
 * Renders barcode images with the ZXing writer and exposes them to Java through JNI natives, along
 * with natives that build, combine, release and count barcode result objects. EncodeBarcode finds
 * the requested format in a fixed table, which gives the ZXing writer format and a default size.
 * It turns the content into wide text, either byte for byte or decoded from UTF-8, and returns one
 * byte per pixel. The natives hand objects to Java as jlong values made by ToHandle and turn them
 * back with FromHandle, so each handle passed in must come from the matching create native.
 */
#include "BarcodeControl.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <jni.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "ControlJni.h"
#include "ZembrixBarcodeReaderStandIn.h"

namespace zembrix_test_control {

namespace {

using zembrix::kex::BarcodeFormat;

// Links a kex format to its ZXing writer format and to the pixel size used when the caller asks
// for a width or height of zero or less.
struct Symbology {
    BarcodeFormat format;
    ZXing::BarcodeFormat writer;
    int width;
    int height;
};

// Sizes that leave several pixels a module.
constexpr Symbology kSymbologies[] = {
    {zembrix::kex::BF_QR_CODE, ZXing::BarcodeFormat::QRCode, 240, 240},
    {zembrix::kex::BF_DATAMATRIX, ZXing::BarcodeFormat::DataMatrix, 160, 160},
    {zembrix::kex::BF_PDF417, ZXing::BarcodeFormat::PDF417, 400, 160},
    {zembrix::kex::BF_AZTEC, ZXing::BarcodeFormat::Aztec, 160, 160},
    {zembrix::kex::BF_CODE_128, ZXing::BarcodeFormat::Code128, 400, 100},
    {zembrix::kex::BF_CODE_39, ZXing::BarcodeFormat::Code39, 400, 100},
    {zembrix::kex::BF_EAN_13, ZXing::BarcodeFormat::EAN13, 400, 100},
    {zembrix::kex::BF_EAN_8, ZXing::BarcodeFormat::EAN8, 300, 100},
    {zembrix::kex::BF_UPC_A, ZXing::BarcodeFormat::UPCA, 400, 100},
    {zembrix::kex::BF_UPC_E, ZXing::BarcodeFormat::UPCE, 300, 100},
    {zembrix::kex::BF_CODE_93, ZXing::BarcodeFormat::Code93, 400, 100},
    {zembrix::kex::BF_ITF, ZXing::BarcodeFormat::ITF, 400, 100},
    {zembrix::kex::BF_CODABAR, ZXing::BarcodeFormat::Codabar, 400, 100},
};

// UTF-8 to the writer's wide text, one character per code point.
std::wstring Wide(const std::string& utf8) {
    std::wstring wide;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte sets how many continuation bytes follow: below 0x80 none, below 0xE0 one,
        // below 0xF0 two, otherwise three.
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        // For example "é" is 0xC3 0xA9: extra is 1 and the mask 0x3F >> 1 = 0x1F leaves 0x03, then
        // (0x03 << 6) | (0xA9 & 0x3F) = 0xC0 | 0x29 = 0xE9.
        std::uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        // The bound on i + k stops a sequence cut short at the end of the string, so the code
        // point is built only from the bytes that are present.
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        wide.push_back(static_cast<wchar_t>(code));
        // This can step past the end on a cut-short sequence, and the loop test then ends the
        // loop.
        i += static_cast<std::size_t>(extra) + 1;
    }
    return wide;
}

} // namespace

// Zero width and height make the other overload use the table's size for the format.
EncodedImage EncodeBarcode(BarcodeFormat format, const std::string& content, bool binary) {
    return EncodeBarcode(format, content, 0, 0, binary);
}

EncodedImage EncodeBarcode(BarcodeFormat format, const std::string& content, int width, int height, bool binary) {
    // The first table entry with this format is used, and a format with no entry throws, which
    // nativeEncode reports as IllegalArgumentException.
    for (const Symbology& symbology : kSymbologies) {
        if (symbology.format != format) continue;
        ZXing::MultiFormatWriter writer(symbology.writer);
        writer.setMargin(10);
        std::wstring text;
        // In binary mode each byte becomes one character from 0 to 255, so the BINARY encoding
        // writes the raw byte values rather than UTF-8.
        if (binary) {
            writer.setEncoding(ZXing::CharacterSet::BINARY);
            for (unsigned char byte : content) text.push_back(static_cast<wchar_t>(byte));
        } else {
            writer.setEncoding(ZXing::CharacterSet::UTF8);
            text = Wide(content);
        }
        // The size is read back from the matrix rather than from the request, because the writer
        // sets the final dimensions.
        const ZXing::Matrix<std::uint8_t> matrix =
            ZXing::ToMatrix<std::uint8_t>(writer.encode(text, width > 0 ? width : symbology.width,
                                                        height > 0 ? height : symbology.height));
        EncodedImage image;
        image.width = matrix.width();
        image.height = matrix.height();
        // Copies the pixels row by row, width times height bytes.
        image.pixels.assign(matrix.data(), matrix.data() + matrix.size());
        return image;
    }
    throw std::invalid_argument("no writer for the format");
}

} // namespace zembrix_test_control

// --- natives of com.zembrix.test.BarcodeControl ---

namespace {

using namespace zembrix_test_control;
namespace standin = zembrix::standin;
using zembrix::kex::CBarcodeResultItem;
using zembrix::kex::CDecodedBarcodesResult;

} // namespace

extern "C" {

// The pixels, with the width and height written into `size`; null with IllegalArgumentException
// when the format cannot hold the content.
// `size` gives the width and height wanted (0: the format's own) and receives those made.
JNIEXPORT jbyteArray JNICALL Java_com_zembrix_test_BarcodeControl_nativeEncode(JNIEnv* env, jclass, jlong format,
                                                                              jbyteArray content, jboolean binary,
                                                                              jintArray size) {
    EncodedImage image;
    try {
        jint wanted[2] = {0, 0};
        // wanted[0] is the width and wanted[1] the height, and a zero keeps the table default.
        env->GetIntArrayRegion(size, 0, 2, wanted);
        image = EncodeBarcode(static_cast<BarcodeFormat>(format), Text(env, content), wanted[0], wanted[1],
                              binary != JNI_FALSE);
    } catch (const std::exception& e) {
        // Covers the unknown-format throw and any std::exception raised while reading the content
        // or encoding it, for example content the format cannot hold.
        env->ThrowNew(env->FindClass("java/lang/IllegalArgumentException"), e.what());
        return nullptr;
    }
    // The size that was actually produced goes back into the caller's array.
    const jint sizes[2] = {image.width, image.height};
    env->SetIntArrayRegion(size, 0, 2, sizes);
    // If allocation fails, the null array is returned as it is.
    jbyteArray pixels = env->NewByteArray(static_cast<jsize>(image.pixels.size()));
    if (pixels != nullptr) {
        env->SetByteArrayRegion(pixels, 0, static_cast<jsize>(image.pixels.size()),
                                reinterpret_cast<const jbyte*>(image.pixels.data()));
    }
    return pixels;
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_BarcodeControl_decode(JNIEnv* env, jclass, jbyteArray bytes, jint width,
                                                                   jint height, jint stride, jint format) {
    // The unique_ptr deletes the image when this native returns, so only the decoded result
    // outlives the call.
    std::unique_ptr<zembrix::basic_structures::CImageData> image(
        MakeImage(Bytes(env, bytes), width, height, stride, format));
    return ToHandle(standin::DecodeBarcodes(image.get(), "decoded"));
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_BarcodeControl_nativeMakeItem(JNIEnv* env, jclass, jlong format,
                                                                           jbyteArray formatString, jbyteArray text,
                                                                           jbyteArray bytes, jint confidence) {
    standin::BarcodeItemValues values;
    values.format = static_cast<BarcodeFormat>(format);
    values.formatString = Text(env, formatString);
    values.text = Text(env, text);
    // The raw bytes are read with the same Text helper as the string fields.
    values.bytes = Text(env, bytes);
    values.confidence = confidence;
    return ToHandle(standin::MakeBarcodeResultItem(values, nullptr));
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_BarcodeControl_nativeMakeResult(JNIEnv* env, jclass, jbyteArray hashId) {
    return ToHandle(standin::MakeDecodedBarcodesResult(Text(env, hashId).c_str()));
}

JNIEXPORT jboolean JNICALL Java_com_zembrix_test_BarcodeControl_addItem(JNIEnv*, jclass, jlong result, jlong item) {
    // An AddItem code of 0 counts as success, and any other code gives false.
    return FromHandle<CDecodedBarcodesResult>(result)->AddItem(FromHandle<CBarcodeResultItem>(item)) == 0 ? JNI_TRUE
                                                                                                          : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_zembrix_test_BarcodeControl_releaseItem(JNIEnv*, jclass, jlong item) {
    // Drops one reference on the item behind the handle.
    FromHandle<CBarcodeResultItem>(item)->Release();
}

JNIEXPORT void JNICALL Java_com_zembrix_test_BarcodeControl_releaseResult(JNIEnv*, jclass, jlong result) {
    // Drops one reference on the result behind the handle.
    FromHandle<CDecodedBarcodesResult>(result)->Release();
}

JNIEXPORT jint JNICALL Java_com_zembrix_test_BarcodeControl_itemReferenceCount(JNIEnv*, jclass, jlong item) {
    // Gives the item's current reference count, for checking that each add and release is
    // balanced.
    return standin::BarcodeReferenceCount(FromHandle<const CBarcodeResultItem>(item));
}

JNIEXPORT jint JNICALL Java_com_zembrix_test_BarcodeControl_resultReferenceCount(JNIEnv*, jclass, jlong result) {
    // Gives the result's current reference count, in the same way as for items.
    return standin::BarcodeReferenceCount(FromHandle<const CDecodedBarcodesResult>(result));
}

// Counts how many barcode result items are still alive.
JNIEXPORT jlong JNICALL Java_com_zembrix_test_BarcodeControl_liveItems(JNIEnv*, jclass) {
    return standin::LiveBarcodeResultItemCount();
}

// Counts how many decoded-results objects are still alive.
JNIEXPORT jlong JNICALL Java_com_zembrix_test_BarcodeControl_liveResults(JNIEnv*, jclass) {
    return standin::LiveDecodedBarcodesResultCount();
}

JNIEXPORT jlong JNICALL Java_com_zembrix_test_BarcodeControl_liveDetails(JNIEnv*, jclass) {
    // Counts how many barcode details objects are still alive, alongside the item and result
    // counts.
    return standin::LiveBarcodeDetailsCount();
}

} // extern "C"
