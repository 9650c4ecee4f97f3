// zxing-cpp's formats by the names the stand-in's decoder gives them, for reading the corpus with
// zxing-cpp directly beside the stand-in.
#pragma once

#include <ZXing/BarcodeFormat.h>

#include <string>

namespace zembrix_corpus {

// Gives the names that the corpus's format strings use, so zxing-cpp's results compare with the
// expected results as plain text.
inline std::string NameOf(ZXing::BarcodeFormat format) {
    switch (format) {
        case ZXing::BarcodeFormat::Code39: return "CODE_39";
        case ZXing::BarcodeFormat::Code93: return "CODE_93";
        case ZXing::BarcodeFormat::Code128: return "CODE_128";
        case ZXing::BarcodeFormat::Codabar: return "CODABAR";
        case ZXing::BarcodeFormat::ITF: return "ITF";
        case ZXing::BarcodeFormat::EAN8: return "EAN_8";
        case ZXing::BarcodeFormat::EAN13: return "EAN_13";
        case ZXing::BarcodeFormat::UPCA: return "UPC_A";
        case ZXing::BarcodeFormat::UPCE: return "UPC_E";
        // Both DataBar kinds that are not expanded, the omnidirectional and the stacked, come back
        // as DataBar and share this name.
        case ZXing::BarcodeFormat::DataBar: return "GS1_DATABAR";
        case ZXing::BarcodeFormat::DataBarExpanded: return "GS1_DATABAR_EXPANDED";
        case ZXing::BarcodeFormat::PDF417: return "PDF417";
        case ZXing::BarcodeFormat::QRCode: return "QR_CODE";
        case ZXing::BarcodeFormat::MicroQRCode: return "MICRO_QR";
        case ZXing::BarcodeFormat::DataMatrix: return "DATAMATRIX";
        case ZXing::BarcodeFormat::Aztec: return "AZTEC";
        case ZXing::BarcodeFormat::MaxiCode: return "MAXICODE";
        // Every enumerator without a case here, and any combination of format flags, maps to
        // OTHER, which matches no format in the corpus.
        default: return "OTHER";
    }
}

} // namespace zembrix_corpus
