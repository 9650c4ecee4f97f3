// Natives of com/zembrix/utility/ImageDrawer: shapes drawn on a copy of an image.
#include <vector>

#include "JNIArray.h"
#include "JNIException.h"
#include "Utility_JNIImages.h"
#include "com_zembrix_utility_ImageDrawer.h"

using namespace zembrix_jni;
using namespace zembrix_utility_jni;
using zembrix::utility::CImageDrawer;

namespace {

// The shared shape of the five draw natives. The count tells which of colour and thickness Java
// gave: 3 neither, 4 the colour, 5 both; any other count draws nothing. A shape that its converter
// cannot read raises its exception, and nothing is drawn.
template <typename Convert>
jobject Draw(JNIEnv* env, jlong instance, jobject image, jobjectArray shapes, jint colour, jint thickness,
             jint count, Convert convert) {
    // Everything runs inside JNINativeFrame, and the lambda's result is what the native returns to
    // Java.
    return JNINativeFrame(env, [&]() -> jobject {
        // The handle is checked before the image or the shapes are touched, so a bad handle fails
        // first.
        CImageDrawer* drawer = CheckHandle<CImageDrawer>(instance, "instance");
        // Per ShareImage, a null image gives an empty pointer, and that null is what DrawOnImage
        // receives.
        SharedPtr<CImageData> input = ShareImage(env, image);
        // All shapes are converted up front, each through the native's converter, so a failed
        // conversion raises here, before DrawOnImage is called.
        const auto values = ConvertJArrayToCArray(env, shapes, [&](jobject shape) { return convert(env, shape); });
        // DrawOnImage takes the count as int, so the vector's size is narrowed here.
        const int size = static_cast<int>(values.size());
        // Stays empty when the count matches no case, and ToJavaImage then returns null to Java.
        RetainedPtr<CImageData> drawn;
        switch (count) {
            // The overload decides which of colour and thickness reach the drawer. A value Java
            // did not give is never forwarded, even though it still arrives as an int.
            case 3: drawn = AdoptImage(drawer->DrawOnImage(input.get(), values.data(), size)); break;
            case 4: drawn = AdoptImage(drawer->DrawOnImage(input.get(), values.data(), size, colour)); break;
            case 5: drawn = AdoptImage(drawer->DrawOnImage(input.get(), values.data(), size, colour, thickness)); break;
            default: break;
        }
        // The drawn image is adopted as soon as the SDK returns it, then handed to Java without a
        // copy.
        return ToJavaImage(env, std::move(drawn));
    });
}

} // namespace

JNIEXPORT jlong JNICALL Java_com_zembrix_utility_ImageDrawer_nativeCreateInstance(JNIEnv* env, jclass) {
    // The new drawer's address is the handle that Java keeps and passes back as instance.
    return JNINativeFrame(env, [] { return PointerToHandle(new CImageDrawer()); });
}

JNIEXPORT void JNICALL Java_com_zembrix_utility_ImageDrawer_nativeDestroyInstance(JNIEnv*, jclass, jlong instance) {
    // Not wrapped in a frame, and the handle names freed memory once this returns.
    delete HandleToPointer<CImageDrawer>(instance);
}

JNIEXPORT jobject JNICALL Java_com_zembrix_utility_ImageDrawer_nativeDrawOnImageQuads(
    JNIEnv* env, jclass, jlong instance, jobject image, jobjectArray quads, jint colour, jint thickness, jint count) {
    // The draw natives differ only in their converter, which reads one Java shape into the SDK
    // type that DrawOnImage takes; here, quadrilaterals.
    return Draw(env, instance, image, quads, colour, thickness, count, &zembrix_hyx_jni::MakeCQuadrilateral);
}

JNIEXPORT jobject JNICALL Java_com_zembrix_utility_ImageDrawer_nativeDrawOnImageLines(
    JNIEnv* env, jclass, jlong instance, jobject image, jobjectArray lines, jint colour, jint thickness, jint count) {
    // Same path, with line segments.
    return Draw(env, instance, image, lines, colour, thickness, count, &zembrix_hyx_jni::MakeCLineSegment);
}

JNIEXPORT jobject JNICALL Java_com_zembrix_utility_ImageDrawer_nativeDrawOnImageContours(
    JNIEnv* env, jclass, jlong instance, jobject image, jobjectArray contours, jint colour, jint thickness,
    jint count) {
    // Same path, with contours.
    return Draw(env, instance, image, contours, colour, thickness, count, &zembrix_hyx_jni::MakeCContour);
}

JNIEXPORT jobject JNICALL Java_com_zembrix_utility_ImageDrawer_nativeDrawOnImageCorners(
    JNIEnv* env, jclass, jlong instance, jobject image, jobjectArray corners, jint colour, jint thickness,
    jint count) {
    // Same path, with corners.
    return Draw(env, instance, image, corners, colour, thickness, count, &zembrix_hyx_jni::MakeCCorner);
}

JNIEXPORT jobject JNICALL Java_com_zembrix_utility_ImageDrawer_nativeDrawOnImageEdges(
    JNIEnv* env, jclass, jlong instance, jobject image, jobjectArray edges, jint colour, jint thickness, jint count) {
    // Same path, with edges.
    return Draw(env, instance, image, edges, colour, thickness, count, &zembrix_hyx_jni::MakeCEdge);
}
