// Writes the sample image that scripts/read-barcodes.sh reads when it is given no file: a few
// barcodes of different formats on one page.
#include <cstdio>
#include <exception>
#include <fstream>

#include "BarcodeImages.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    try {
        using ZXing::BarcodeFormat;
        // zxing-cpp looks for an Aztec symbol from the middle of the page out.
        zembrix_images::GrayImage page = zembrix_images::Canvas(1000, 700);
        zembrix_images::Paste(page, zembrix_images::Encode(BarcodeFormat::QRCode, "https://zembrix.example/hello", 260, 260), 40, 40);
        zembrix_images::Paste(page, zembrix_images::Encode(BarcodeFormat::Aztec, "ZEMBRIX-AZTEC-0042", 220, 220), 390, 240);
        zembrix_images::Paste(page, zembrix_images::Encode(BarcodeFormat::Code128, "CODE128-SAMPLE", 420, 120), 40, 540);
        zembrix_images::Paste(page, zembrix_images::Encode(BarcodeFormat::EAN13, "590123412345", 300, 120), 660, 540);
        const std::vector<unsigned char> png = zembrix_images::EncodePng(page);
        std::ofstream out(argv[1], std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot make the sample image: %s\n", e.what());
        return 1;
    }
    return 0;
}
