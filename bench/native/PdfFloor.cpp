// The floor of a PDF page's capture: the page rendered by MuPDF in this process, as plainly as
// MuPDF allows, and its pixels captured as an image by the same router that reads the document.
#include <jni.h>

#include <cstdint>
#include <string>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include "ZembrixOrvantaRouter.h"

namespace {

using zembrix::basic_structures::CImageData;
using zembrix::pul::CCapturedResult;
using zembrix::pul::COrvantaRouter;

constexpr float kDpi = 300;

void Throw(JNIEnv* env, const char* message) {
    jclass error = env->FindClass("java/lang/IllegalStateException");
    if (error != nullptr) env->ThrowNew(error, message);
}

// The first page of the PDF at the path, RGB at kDpi; null when it cannot be rendered. Only plain C
// data lives in this frame, as MuPDF's errors leave through it.
fz_pixmap* RenderFirstPage(fz_context* ctx, const char* path) {
    pdf_document* document = nullptr;
    fz_page* page = nullptr;
    fz_pixmap* pixmap = nullptr;
    fz_var(document);
    fz_var(page);
    fz_var(pixmap);
    fz_try(ctx) {
        document = pdf_open_document(ctx, path);
        page = fz_load_page(ctx, &document->super, 0);
        pixmap = fz_new_pixmap_from_page(ctx, page, fz_scale(kDpi / 72, kDpi / 72), fz_device_rgb(ctx), 0);
    }
    fz_always(ctx) {
        fz_drop_page(ctx, page);
        pdf_drop_document(ctx, document);
    }
    fz_catch(ctx) pixmap = nullptr;
    return pixmap;
}

} // namespace

extern "C" {

// The barcodes that the router's Capture of an image, with the default template, reads in the first
// page of the PDF at the path, rendered with a MuPDF context of its own as the document's reading has.
JNIEXPORT jint JNICALL Java_com_zembrix_bench_Floors_renderedPdfPage(JNIEnv* env, jclass, jlong jRouter,
                                                                    jstring jPath) {
    const char* chars = env->GetStringUTFChars(jPath, nullptr);
    if (chars == nullptr) return -1;
    const std::string path(chars);
    env->ReleaseStringUTFChars(jPath, chars);
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (ctx == nullptr) {
        Throw(env, "no MuPDF context");
        return -1;
    }
    fz_pixmap* pixmap = RenderFirstPage(ctx, path.c_str());
    if (pixmap == nullptr) {
        fz_drop_context(ctx);
        Throw(env, "MuPDF could not render the first page");
        return -1;
    }
    const int height = fz_pixmap_height(ctx, pixmap);
    const int stride = fz_pixmap_stride(ctx, pixmap);
    const CImageData image(static_cast<unsigned long>(stride) * static_cast<unsigned long>(height),
                           fz_pixmap_samples(ctx, pixmap), nullptr, fz_pixmap_width(ctx, pixmap), height, stride,
                           zembrix::basic_structures::IPF_RGB_888);
    auto* router = reinterpret_cast<COrvantaRouter*>(static_cast<std::intptr_t>(jRouter));
    CCapturedResult* result = router->Capture(&image);
    const int found = result->GetErrorCode() == 0 ? result->GetItemsCount() : -1;
    result->Release();
    fz_drop_pixmap(ctx, pixmap);
    fz_drop_context(ctx);
    return found;
}

} // extern "C"
