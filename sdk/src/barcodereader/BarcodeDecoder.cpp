// The stand-in's barcode reading: every image a capture runs on is decoded with zxing-cpp.
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "ZembrixBarcodeReaderStandIn.h"

namespace zembrix {
namespace standin {

namespace {

using basic_structures::CImageData;
using basic_structures::ImagePixelFormat;
using kex::BarcodeFormat;

struct FormatName {
    ZXing::BarcodeFormat decoder;
    BarcodeFormat format;
    const char* name;
};

constexpr FormatName kFormats[] = {
    {ZXing::BarcodeFormat::Code39, kex::BF_CODE_39, "CODE_39"},
    {ZXing::BarcodeFormat::Code128, kex::BF_CODE_128, "CODE_128"},
    {ZXing::BarcodeFormat::Code93, kex::BF_CODE_93, "CODE_93"},
    {ZXing::BarcodeFormat::Codabar, kex::BF_CODABAR, "CODABAR"},
    {ZXing::BarcodeFormat::ITF, kex::BF_ITF, "ITF"},
    {ZXing::BarcodeFormat::EAN13, kex::BF_EAN_13, "EAN_13"},
    {ZXing::BarcodeFormat::EAN8, kex::BF_EAN_8, "EAN_8"},
    {ZXing::BarcodeFormat::UPCA, kex::BF_UPC_A, "UPC_A"},
    {ZXing::BarcodeFormat::UPCE, kex::BF_UPC_E, "UPC_E"},
    {ZXing::BarcodeFormat::DataBar, kex::BF_GS1_DATABAR, "GS1_DATABAR"},
    {ZXing::BarcodeFormat::DataBarExpanded, kex::BF_GS1_DATABAR_EXPANDED, "GS1_DATABAR_EXPANDED"},
    {ZXing::BarcodeFormat::PDF417, kex::BF_PDF417, "PDF417"},
    {ZXing::BarcodeFormat::QRCode, kex::BF_QR_CODE, "QR_CODE"},
    {ZXing::BarcodeFormat::DataMatrix, kex::BF_DATAMATRIX, "DATAMATRIX"},
    {ZXing::BarcodeFormat::Aztec, kex::BF_AZTEC, "AZTEC"},
    {ZXing::BarcodeFormat::MaxiCode, kex::BF_MAXICODE, "MAXICODE"},
    {ZXing::BarcodeFormat::MicroQRCode, kex::BF_MICRO_QR, "MICRO_QR"},
};

const FormatName* Find(ZXing::BarcodeFormat decoder) {
    for (const FormatName& entry : kFormats) {
        if (entry.decoder == decoder) return &entry;
    }
    return nullptr;
}

// The image as one byte of luminance per pixel, row after row; empty when its bytes cannot hold
// what its sizes say. Binary images have one bit per pixel, the highest bit first; a set bit is
// white, or black when inverted. Colour images hold their channels in the order of their names,
// 16-bit pixels in little-endian order; NV21 is read through its luminance plane.
std::vector<std::uint8_t> Luminance(const CImageData& image) {
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const int stride = image.GetStride();
    const unsigned char* bytes = image.GetBytes();
    if (bytes == nullptr || width <= 0 || height <= 0 || stride <= 0) return {};
    int bitsPerPixel = 8;
    switch (image.GetImagePixelFormat()) {
        case basic_structures::IPF_BINARY:
        case basic_structures::IPF_BINARYINVERTED: bitsPerPixel = 1; break;
        case basic_structures::IPF_GRAYSCALED:
        case basic_structures::IPF_NV21: bitsPerPixel = 8; break;
        case basic_structures::IPF_RGB_565:
        case basic_structures::IPF_RGB_555: bitsPerPixel = 16; break;
        case basic_structures::IPF_RGB_888: bitsPerPixel = 24; break;
        case basic_structures::IPF_ARGB_8888: bitsPerPixel = 32; break;
        default: return {};
    }
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bitsPerPixel + 7) / 8;
    if (static_cast<std::uint64_t>(stride) < rowBytes ||
        image.GetBytesLength() < static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(height)) {
        return {};
    }

    std::vector<std::uint8_t> gray(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = bytes + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
        std::uint8_t* out = gray.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            switch (image.GetImagePixelFormat()) {
                case basic_structures::IPF_BINARY:
                case basic_structures::IPF_BINARYINVERTED: {
                    const bool set = ((row[x / 8] >> (7 - x % 8)) & 1) != 0;
                    const bool white = image.GetImagePixelFormat() == basic_structures::IPF_BINARY ? set : !set;
                    out[x] = white ? 255 : 0;
                    break;
                }
                case basic_structures::IPF_RGB_565: {
                    const unsigned value = row[2 * x] | (row[2 * x + 1] << 8);
                    out[x] = ZXing::RGBToLum(((value >> 11) & 31) * 255 / 31, ((value >> 5) & 63) * 255 / 63,
                                             (value & 31) * 255 / 31);
                    break;
                }
                case basic_structures::IPF_RGB_555: {
                    const unsigned value = row[2 * x] | (row[2 * x + 1] << 8);
                    out[x] = ZXing::RGBToLum(((value >> 10) & 31) * 255 / 31, ((value >> 5) & 31) * 255 / 31,
                                             (value & 31) * 255 / 31);
                    break;
                }
                case basic_structures::IPF_RGB_888:
                    out[x] = ZXing::RGBToLum(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
                    break;
                case basic_structures::IPF_ARGB_8888:
                    out[x] = ZXing::RGBToLum(row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]);
                    break;
                default: out[x] = row[x]; break;
            }
        }
    }
    return gray;
}

int ErrorCorrectionLevel(const std::string& level) {
    static const std::string levels = "LMQH";
    const auto position = level.size() == 1 ? levels.find(level[0]) : std::string::npos;
    return position != std::string::npos ? static_cast<int>(position) : 0;
}

int Number(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return 0;
    }
}

// The details the decoder can tell; null for a symbology without a details class.
kex::CBarcodeDetails* MakeDetails(const ZXing::Result& result, BarcodeFormat format, const std::string& text) {
    if ((format & kex::BF_ONED) != 0) {
        auto* details = new kex::COneDCodeDetails();
        const bool hasCheckDigit = (format & (kex::BF_EAN_13 | kex::BF_EAN_8 | kex::BF_UPC_A | kex::BF_UPC_E)) != 0;
        if (hasCheckDigit && !text.empty()) {
            details->SetCheckDigitBytes(reinterpret_cast<const unsigned char*>(&text.back()), 1);
        }
        return details;
    }
    if (format == kex::BF_QR_CODE || format == kex::BF_MICRO_QR) {
        auto* details = new kex::CQRCodeDetails();
        details->errorCorrectionLevel = ErrorCorrectionLevel(result.ecLevel());
        if (result.isPartOfSequence() && result.sequenceSize() > 0) {
            details->page = result.sequenceIndex() + 1;
            details->totalPage = result.sequenceSize();
            details->parityData = static_cast<unsigned char>(Number(result.sequenceId()));
        }
        return details;
    }
    if (format == kex::BF_PDF417) {
        auto* details = new kex::CPDF417Details();
        details->errorCorrectionLevel = Number(result.ecLevel());
        return details;
    }
    if (format == kex::BF_DATAMATRIX) return new kex::CDataMatrixDetails();
    if (format == kex::BF_AZTEC) return new kex::CAztecDetails();
    return nullptr;
}

kex::CBarcodeResultItem* MakeItem(const ZXing::Result& result, const FormatName& format) {
    BarcodeItemValues values;
    values.format = format.format;
    values.formatString = format.name;
    values.text = result.text();
    const ZXing::ByteArray& bytes = result.bytes();
    values.bytes.assign(bytes.begin(), bytes.end());
    const ZXing::Position& position = result.position();
    for (int corner = 0; corner < 4; ++corner) {
        values.location.points[corner].Set(position[corner].x, position[corner].y);
    }
    values.confidence = 100;
    values.angle = (result.orientation() % 360 + 360) % 360;
    values.isMirrored = result.isMirrored();
    return MakeBarcodeResultItem(values, MakeDetails(result, format.format, values.text));
}

} // namespace

kex::CDecodedBarcodesResult* DecodeBarcodes(const CImageData* image, const char* hashId, unsigned long long formats) {
    if (image == nullptr) return nullptr;
    kex::CDecodedBarcodesResult* decoded = MakeDecodedBarcodesResult(hashId, image->GetImageTag());
    if (decoded == nullptr) return nullptr;
    try {
        ZXing::BarcodeFormats wanted;
        for (const FormatName& entry : kFormats) {
            if ((formats & entry.format) != 0) wanted |= entry.decoder;
        }
        const std::vector<std::uint8_t> gray = Luminance(*image);
        if (gray.empty() || wanted.empty()) return decoded;
        const ZXing::ImageView view(gray.data(), image->GetWidth(), image->GetHeight(), ZXing::ImageFormat::Lum);
        for (const ZXing::Result& result : ZXing::ReadBarcodes(view, ZXing::DecodeHints().setFormats(wanted))) {
            const FormatName* format = Find(result.format());
            if (!result.isValid() || format == nullptr) continue;
            kex::CBarcodeResultItem* item = MakeItem(result, *format);
            if (item == nullptr) continue;
            decoded->AddItem(item);
            item->Release();
        }
    } catch (const std::exception&) {
        // What was decoded before the failure stays in the result.
    }
    return decoded;
}

} // namespace standin
} // namespace zembrix
