// Geometry across the Java boundary: the natives of Point, Contour, LineSegment and Quadrilateral,
// and the core table's geometry converters.
//
// A failed conversion stops whatever called it: the converters and natives here check for a pending
// Java exception after every nested conversion and Java call, and change or keep nothing after one.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "com_zembrix_core_basic_structures_Contour.h"
#include "com_zembrix_core_basic_structures_LineSegment.h"
#include "com_zembrix_core_basic_structures_Point.h"
#include "com_zembrix_core_basic_structures_Quadrilateral.h"

#include "HYX_JNICommon.h"
#include "HYX_JNIShares.h"
#include "JNIArray.h"
#include "JNIException.h"
#include "ZembrixCore.h"

using namespace zembrix_jni;
using namespace zembrix_hyx_jni;
using Point = ZBPoint_<int>;

namespace {

// The name CheckHandle gets for any handle taken from a nativeValue field or parameter, so its
// errors name the Java field.
constexpr const char* kNativeValue = "nativeValue";
// The minimum element count that nativeTransformCoordinate demands of its matrix array.
constexpr std::size_t kMatrixSize = 9;
// Both quadrilateral converters read and write exactly this many points, even when the Java array
// is longer.
constexpr std::size_t kQuadrilateralPoints = 4;
// The number of ints read from Vector4.value and passed to ctor_IIII.
constexpr std::size_t kVectorSize = 4;

// A Java object that the converter made and that owns native memory: closed instead of being left
// to the collector when the scope is left by a failure before the object was handed on.
class ClosedOnFailure {
public:
    // failuresAtStart is taken here from the exception count at construction. The destructor
    // compares against it to tell a failure raised inside this scope from one that was already
    // unwinding.
    ClosedOnFailure(JNIEnv* env, jobject reference) noexcept : env(env), reference(env, reference) {}
    ClosedOnFailure(const ClosedOnFailure&) = delete;
    ClosedOnFailure& operator=(const ClosedOnFailure&) = delete;
    // Closes only when the reference is non-null, ownership was not handed on, and more exceptions
    // are in flight than at construction. For example, made with 0 in flight, a
    // CheckPendingException that throws gives 1 > 0 and closes; a normal return gives 0 > 0 and
    // nothing happens. The LocalRef member is destroyed after this body, so Close still sees a
    // live reference.
    ~ClosedOnFailure() {
        if (reference.get() != nullptr && closeOnFailure && std::uncaught_exceptions() > failuresAtStart) Close();
    }

    // Borrows the reference without giving up ownership or the close-on-failure duty.
    jobject get() const noexcept { return reference.get(); }
    // Hands the reference on: nothing is deleted or closed here any more.
    jobject take() noexcept { return reference.take(); }
    // The object now belongs to another Java object, which closes it.
    void HandedOn() noexcept { closeOnFailure = false; }

private:
    // Runs close() with the failure's Java exception set aside, then raises that exception again.
    void Close() noexcept {
        // JNI calls such as GetMethodID must not be made while an exception is pending, so the
        // failure's exception is saved and cleared first.
        LocalRef<jthrowable> pending(env, env->ExceptionOccurred());
        env->ExceptionClear();
        // close is looked up at run time on the object's own class, so an override in a subclass
        // is what runs.
        LocalRef<jclass> clazz(env, env->GetObjectClass(reference.get()));
        jmethodID close = env->GetMethodID(clazz.get(), "close", "()V");
        if (close != nullptr) env->CallVoidMethod(reference.get(), close);
        // Discards whatever close or the lookup raised, such as a missing method. Only the
        // original failure reaches Java.
        env->ExceptionClear();
        // A C++ failure with no Java exception behind it, such as bad_alloc, leaves pending null,
        // and nothing is rethrown.
        if (pending.get() != nullptr) env->Throw(pending.get());
    }

    JNIEnv* env;
    LocalRef<> reference;
    bool closeOnFailure = true;
    // Uses std::uncaught_exceptions so that an object made during unwinding does not treat the
    // unwinding already under way as its own failure.
    int failuresAtStart = std::uncaught_exceptions();
};

// A new object made through a constructor of a class table; a failure leaves its exception pending.
template <typename... Args>
jobject NewJavaObject(JNIEnv* env, const JClass& clazz, jmethodID constructor, Args... args) {
    // clazz converts to jclass through the table's conversion operator. An empty table therefore
    // fails at this point, naming the missing class.
    jobject object = env->NewObject(clazz, constructor, args...);
    // Checked before the null test so that an exception thrown by a Java constructor reaches the
    // caller as itself. Only a null with nothing pending becomes bad_alloc.
    CheckPendingException(env);
    if (object == nullptr) throw std::bad_alloc();
    return object;
}

// The frame of a MakeJ converter: null gives null; a failure is raised into Java and gives null.
template <typename T, typename Body>
jobject ConvertToJava(JNIEnv* env, const T* value, Body&& body) noexcept {
    // A null source becomes a Java null without entering the frame, so no exception is raised for
    // it.
    if (value == nullptr) return nullptr;
    return JNINativeFrame(env, [&]() -> jobject { return body(*value); });
}

// A MakeC conversion of a nested object field; its failure stops the caller.
template <typename Convert>
auto ConvertField(JNIEnv* env, jobject object, jfieldID field, Convert convert) {
    LocalRef value(env, env->GetObjectField(object, field));
    // MakeC converters report a failure as a pending exception and still return a value. The
    // checks after the read and after the conversion stop here before that value is used. A null
    // field reaches the converter, whose own null check raises.
    CheckPendingException(env);
    auto result = convert(env, value.get());
    CheckPendingException(env);
    return result;
}

// A MakeJ conversion stored in an object field of `owner`, which then owns what was made.
template <typename T, typename Convert>
void StoreField(JNIEnv* env, jobject owner, jfieldID field, const T* value, Convert convert) {
    // If convert fails, made holds null, and the check throws before anything is stored. A null
    // value pointer makes convert return null with nothing pending, so a Java null is stored.
    ClosedOnFailure made(env, convert(env, value));
    CheckPendingException(env);
    env->SetObjectField(owner, field, made.get());
    // Called only after the store, so from then on closing the owner covers this object, and it is
    // not closed twice.
    made.HandedOn();
}

// A native point that a Java call must not go on without: converted, or the caller stops.
Point ToNativePoint(JNIEnv* env, jobject jPoint) {
    // Turns the pending exception of a failed MakeCPoint into a throw inside the caller's frame,
    // so no value is built from a failed point.
    Point point = MakeCPoint(env, jPoint);
    CheckPendingException(env);
    return point;
}

// The deleter handed to CContour::SetPoints. It must pair with the new[] in nativeSetPoints, hence
// delete[].
void DeletePoints(Point* points) { delete[] points; }

} // namespace

// --- converters of the core table ---

namespace zembrix_hyx_jni {

// Returns a copy of the native point, so the result stays valid after the Java Point is closed.
extern "C" ZBPoint_<int> MakeCPointImpl(JNIEnv* env, jobject jPoint) {
    return JNINativeFrame(env, [&]() -> Point {
        CheckNull(jPoint, "jPoint");
        // A closed Java point holds 0.
        return *CheckHandle<const Point>(env->GetLongField(jPoint, JNIID_Point::nativeValue), kNativeValue);
    });
}

// The handle passed to ctor_J is the address of *point, which the caller keeps alive until the
// constructor returns.
extern "C" jobject MakeJPointImpl(JNIEnv* env, const ZBPoint_<int>* point) {
    // The Java constructor makes its own copy of the point.
    return ConvertToJava(env, point, [&](const Point& value) {
        return NewJavaObject(env, JNIID_Point::clazz, JNIID_Point::ctor_J, PointerToHandle(&value));
    });
}

// A null jRect raises inside the frame. Each field then comes from the table of the same name.
extern "C" CRect MakeCRectImpl(JNIEnv* env, jobject jRect) {
    return JNINativeFrame(env, [&]() -> CRect {
        CheckNull(jRect, "jRect");
        // By name: the SDK's field order differs from Java's.
        CRect rect;
        rect.left = env->GetIntField(jRect, JNIID_Rect::left);
        rect.top = env->GetIntField(jRect, JNIID_Rect::top);
        rect.right = env->GetIntField(jRect, JNIID_Rect::right);
        rect.bottom = env->GetIntField(jRect, JNIID_Rect::bottom);
        rect.id = env->GetIntField(jRect, JNIID_Rect::id);
        return rect;
    });
}

extern "C" jobject MakeJRectImpl(JNIEnv* env, const CRect* rect) {
    return ConvertToJava(env, rect, [&](const CRect& value) {
        // The new Rect starts empty from ctor; take() at the end releases it from the LocalRef so
        // it outlives this scope.
        LocalRef jRect(env, NewJavaObject(env, JNIID_Rect::clazz, JNIID_Rect::ctor));
        env->SetIntField(jRect.get(), JNIID_Rect::left, value.left);
        env->SetIntField(jRect.get(), JNIID_Rect::top, value.top);
        env->SetIntField(jRect.get(), JNIID_Rect::right, value.right);
        env->SetIntField(jRect.get(), JNIID_Rect::bottom, value.bottom);
        env->SetIntField(jRect.get(), JNIID_Rect::id, value.id);
        return jRect.take();
    });
}

// Copies the native contour through its copy constructor, so the result does not depend on the
// Java object staying open.
extern "C" CContour MakeCContourImpl(JNIEnv* env, jobject jContour) {
    return JNINativeFrame(env, [&]() -> CContour {
        CheckNull(jContour, "jContour");
        return CContour(
            *CheckHandle<const CContour>(env->GetLongField(jContour, JNIID_Contour::nativeValue), kNativeValue));
    });
}

// As with points, ctor_J receives the address of the caller's contour as a handle.
extern "C" jobject MakeJContourImpl(JNIEnv* env, const CContour* contour) {
    return ConvertToJava(env, contour, [&](const CContour& value) {
        return NewJavaObject(env, JNIID_Contour::clazz, JNIID_Contour::ctor_J, PointerToHandle(&value));
    });
}

extern "C" CVector4 MakeCVector4Impl(JNIEnv* env, jobject jVector4) {
    return JNINativeFrame(env, [&]() -> CVector4 {
        CheckNull(jVector4, "jVector4");
        // A null array raises under the name value, before any element is read.
        LocalRef array(env, env->GetObjectField(jVector4, JNIID_Vector4::value));
        CheckNull(array.get(), "value");
        auto values = MakeSimpleUniqueArrayViewFromJArray(env, static_cast<jintArray>(array.get()), JNI_FALSE,
                                                          kVectorSize);
        // For example, {1, 2, 3, 4, 5} gives CVector4(1, 2, 3, 4); a three-element array raises
        // inside the view call before any value is used.
        return CVector4(values[0], values[1], values[2], values[3]);
    });
}

extern "C" jobject MakeJVector4Impl(JNIEnv* env, const CVector4* vector) {
    return ConvertToJava(env, vector, [&](const CVector4& value) {
        // Passes the four components read through operator[] directly as the constructor's four
        // int arguments.
        return NewJavaObject(env, JNIID_Vector4::clazz, JNIID_Vector4::ctor_IIII, value[0], value[1], value[2],
                             value[3]);
    });
}

extern "C" CQuadrilateral MakeCQuadrilateralImpl(JNIEnv* env, jobject jQuadrilateral) {
    return JNINativeFrame(env, [&]() -> CQuadrilateral {
        CheckNull(jQuadrilateral, "jQuadrilateral");
        LocalRef array(env, env->GetObjectField(jQuadrilateral, JNIID_Quadrilateral::points));
        auto points = static_cast<jobjectArray>(CheckNull(array.get(), "points"));
        const jsize length = env->GetArrayLength(points);
        // For example, 3 elements throw ArrayTooShortException(3, 4); 5 elements pass, and the
        // fifth is never read.
        if (length < static_cast<jsize>(kQuadrilateralPoints)) {
            throw ArrayTooShortException(static_cast<std::size_t>(length), kQuadrilateralPoints);
        }
        CQuadrilateral quadrilateral;
        for (jsize i = 0; i < static_cast<jsize>(kQuadrilateralPoints); ++i) {
            // A null element reaches MakeCPoint, whose null check raises, and ToNativePoint then
            // stops the loop.
            LocalRef element(env, env->GetObjectArrayElement(points, i));
            CheckPendingException(env);
            quadrilateral.points[i] = ToNativePoint(env, element.get());
        }
        // id is read only after all four points have converted.
        quadrilateral.id = env->GetIntField(jQuadrilateral, JNIID_Quadrilateral::id);
        return quadrilateral;
    });
}

extern "C" jobject MakeJQuadrilateralImpl(JNIEnv* env, const CQuadrilateral* quadrilateral) {
    return ConvertToJava(env, quadrilateral, [&](const CQuadrilateral& value) {
        LocalRef jQuadrilateral(env, NewJavaObject(env, JNIID_Quadrilateral::clazz, JNIID_Quadrilateral::ctor));
        // The constructor made the array of four points: fill it rather than make another.
        LocalRef array(env, env->GetObjectField(jQuadrilateral.get(), JNIID_Quadrilateral::points));
        // A fresh array is made when the field is null or has fewer than four slots; otherwise the
        // constructor's array is filled in place.
        const bool ownArray = array.get() == nullptr ||
                              env->GetArrayLength(static_cast<jobjectArray>(array.get())) <
                                  static_cast<jsize>(kQuadrilateralPoints);
        if (ownArray) {
            array = LocalRef<jobject>(env, env->NewObjectArray(static_cast<jsize>(kQuadrilateralPoints), JNIID_Point::clazz,
                                                      nullptr));
            CheckPendingException(env);
        }
        // Until the quadrilateral is complete, the points made so far are closed again on a failure.
        std::optional<ClosedOnFailure> made[kQuadrilateralPoints];
        for (std::size_t i = 0; i < kQuadrilateralPoints; ++i) {
            // Each point is wrapped as soon as it is made. If point 3 fails, points 0 to 2 are
            // closed when made unwinds, even though the array already holds them.
            made[i].emplace(env, MakeJPoint(env, &value.points[i]));
            CheckPendingException(env);
            env->SetObjectArrayElement(static_cast<jobjectArray>(array.get()), static_cast<jsize>(i), made[i]->get());
        }
        // A new array is attached only once all four points are in it, so a failure never leaves a
        // half-filled array on the quadrilateral.
        if (ownArray) env->SetObjectField(jQuadrilateral.get(), JNIID_Quadrilateral::points, array.get());
        // After the array belongs to the quadrilateral, its points stop being closed here; the
        // quadrilateral now owns them.
        for (auto& point : made) point->HandedOn();
        env->SetIntField(jQuadrilateral.get(), JNIID_Quadrilateral::id, value.id);
        return jQuadrilateral.take();
    });
}

extern "C" CLineSegment MakeCLineSegmentImpl(JNIEnv* env, jobject jLineSegment) {
    return JNINativeFrame(env, [&]() -> CLineSegment {
        CheckNull(jLineSegment, "jLineSegment");
        // The start point converts first, so a bad start stops before the end field is read.
        const Point start = ConvertField(env, jLineSegment, JNIID_LineSegment::startPoint, &MakeCPoint);
        const Point end = ConvertField(env, jLineSegment, JNIID_LineSegment::endPoint, &MakeCPoint);
        // Java keeps no id: the segment has the SDK's default one.
        return CLineSegment(start, end);
    });
}

extern "C" jobject MakeJLineSegmentImpl(JNIEnv* env, const CLineSegment* segment) {
    return ConvertToJava(env, segment, [&](const CLineSegment& value) {
        // If the end point or the segment constructor fails, the points made so far are closed as
        // this scope unwinds.
        ClosedOnFailure start(env, MakeJPoint(env, &value.GetStartPoint()));
        CheckPendingException(env);
        ClosedOnFailure end(env, MakeJPoint(env, &value.GetEndPoint()));
        CheckPendingException(env);
        // The Java segment takes the two points over once it is made.
        jobject jSegment = NewJavaObject(env, JNIID_LineSegment::clazz, JNIID_LineSegment::ctor_LpointLpoint,
                                         start.get(), end.get());
        // Ownership passes only after NewJavaObject has returned without throwing.
        start.HandedOn();
        end.HandedOn();
        return jSegment;
    });
}

extern "C" CCorner MakeCCornerImpl(JNIEnv* env, jobject jCorner) {
    return JNINativeFrame(env, [&]() -> CCorner {
        CheckNull(jCorner, "jCorner");
        CCorner corner;
        // type is read first; the nested fields follow in order, and the first failure stops the
        // rest.
        corner.type = env->GetIntField(jCorner, JNIID_Corner::type);
        corner.intersection = ConvertField(env, jCorner, JNIID_Corner::intersection, &MakeCPoint);
        corner.line1 = ConvertField(env, jCorner, JNIID_Corner::line1, &MakeCLineSegment);
        corner.line2 = ConvertField(env, jCorner, JNIID_Corner::line2, &MakeCLineSegment);
        return corner;
    });
}

extern "C" jobject MakeJCornerImpl(JNIEnv* env, const CCorner* corner) {
    return ConvertToJava(env, corner, [&](const CCorner& value) {
        // Closing the corner closes what was stored in it so far.
        ClosedOnFailure jCorner(env, NewJavaObject(env, JNIID_Corner::clazz, JNIID_Corner::ctor));
        // If storing line2 fails, its converter returned null and only jCorner is closed, along
        // with the intersection and line1 already stored in it.
        env->SetIntField(jCorner.get(), JNIID_Corner::type, value.type);
        StoreField(env, jCorner.get(), JNIID_Corner::intersection, &value.intersection, &MakeJPoint);
        StoreField(env, jCorner.get(), JNIID_Corner::line1, &value.line1, &MakeJLineSegment);
        StoreField(env, jCorner.get(), JNIID_Corner::line2, &value.line2, &MakeJLineSegment);
        return jCorner.take();
    });
}

extern "C" CEdge MakeCEdgeImpl(JNIEnv* env, jobject jEdge) {
    return JNINativeFrame(env, [&]() -> CEdge {
        CheckNull(jEdge, "jEdge");
        CEdge edge;
        // Each corner goes through MakeCCorner and its own nested checks, and the start corner
        // stops the edge before the end corner is read.
        edge.startCorner = ConvertField(env, jEdge, JNIID_Edge::startCorner, &MakeCCorner);
        edge.endCorner = ConvertField(env, jEdge, JNIID_Edge::endCorner, &MakeCCorner);
        return edge;
    });
}

extern "C" jobject MakeJEdgeImpl(JNIEnv* env, const CEdge* edge) {
    return ConvertToJava(env, edge, [&](const CEdge& value) {
        // Built like the corner: each corner is stored and handed on in turn, and jEdge is closed
        // if any step fails.
        ClosedOnFailure jEdge(env, NewJavaObject(env, JNIID_Edge::clazz, JNIID_Edge::ctor));
        StoreField(env, jEdge.get(), JNIID_Edge::startCorner, &value.startCorner, &MakeJCorner);
        StoreField(env, jEdge.get(), JNIID_Edge::endCorner, &value.endCorner, &MakeJCorner);
        return jEdge.take();
    });
}

} // namespace zembrix_hyx_jni

// --- Point ---

JNIEXPORT jlong JNICALL Java_com_zembrix_core_basic_1structures_Point_nativeCreateInstance(JNIEnv* env, jclass,
                                                                                         jlong nativeValue, jint x,
                                                                                         jint y, jint count) {
    // count picks the constructor: 0 is the default, 1 copies the point behind nativeValue, and 3
    // builds from x and y. Any other count, such as 2, returns the handle 0 with no exception.
    return JNINativeFrame(env, [&]() -> jlong {
        switch (count) {
        case 0:
            return PointerToHandle(new Point());
        case 1:
            return PointerToHandle(new Point(*CheckHandle<const Point>(nativeValue, kNativeValue)));
        case 3:
            return PointerToHandle(new Point(x, y));
        default:
            return 0;
        }
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_basic_1structures_Point_nativeDestroyInstance(JNIEnv*, jclass,
                                                                                         jlong nativeValue) {
    // Runs without a frame or handle check. The handle must come from nativeCreateInstance and
    // must not have been destroyed already.
    delete HandleToPointer<Point>(nativeValue);
}

JNIEXPORT void JNICALL Java_com_zembrix_core_basic_1structures_Point_nativeSet(JNIEnv* env, jclass, jlong nativeValue,
                                                                             jint x, jint y) {
    // The non-const CheckHandle lets Set change the native point in place.
    JNINativeFrame(env, [&] { CheckHandle<Point>(nativeValue, kNativeValue)->Set(x, y); });
}

JNIEXPORT jint JNICALL Java_com_zembrix_core_basic_1structures_Point_nativeGetItem(JNIEnv* env, jclass,
                                                                                 jlong nativeValue, jint index) {
    return JNINativeFrame(env, [&]() -> jint {
        const Point* point = CheckHandle<const Point>(nativeValue, kNativeValue);
        // index is checked against 2 before the point's operator[] reads it.
        CheckIndex(index, 2);
        return (*point)[index];
    });
}

JNIEXPORT jdouble JNICALL Java_com_zembrix_core_basic_1structures_Point_nativeDistanceTo(JNIEnv* env, jclass,
                                                                                       jlong nativeValue,
                                                                                       jlong otherNativeValue) {
    return JNINativeFrame(env, [&] {
        const Point* point = CheckHandle<const Point>(nativeValue, kNativeValue);
        // The second handle is checked under its own name, so a bad argument is told apart from a
        // bad receiver.
        return point->DistanceTo(*CheckHandle<const Point>(otherNativeValue, "otherNativeValue"));
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_core_basic_1structures_Point_nativeTransformCoordinate(
    JNIEnv* env, jclass, jlong nativeValue, jdoubleArray jTransformationMatrix) {
    return JNINativeFrame(env, [&] {
        const Point* point = CheckHandle<const Point>(nativeValue, kNativeValue);
        CheckNull(jTransformationMatrix, "jTransformationMatrix");
        Point transformed;
        {
            // The SDK reads nine values: a shorter matrix raises before any is read.
            auto matrix = MakeSimpleUniqueArrayViewFromJArray(env, jTransformationMatrix, JNI_FALSE, kMatrixSize);
            // The braces end the array view before MakeJPoint calls into Java, and transformed is
            // still alive when its address is passed as a handle.
            transformed = Point::TransformCoordinates(*point, matrix.data());
        }
        return MakeJPoint(env, &transformed);
    });
}

// --- Contour ---

JNIEXPORT jlong JNICALL Java_com_zembrix_core_basic_1structures_Contour_nativeCreateInstance(JNIEnv* env, jclass,
                                                                                           jlong nativeValue,
                                                                                           jint count) {
    // Only counts 0 (default) and 1 (copy of the contour behind nativeValue) make a contour; any
    // other count returns 0.
    return JNINativeFrame(env, [&]() -> jlong {
        switch (count) {
        case 0:
            return PointerToHandle(new CContour());
        case 1:
            return PointerToHandle(new CContour(*CheckHandle<const CContour>(nativeValue, kNativeValue)));
        default:
            return 0;
        }
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_basic_1structures_Contour_nativeDestroyInstance(JNIEnv*, jclass,
                                                                                           jlong nativeValue) {
    delete HandleToPointer<CContour>(nativeValue);
}

JNIEXPORT void JNICALL Java_com_zembrix_core_basic_1structures_Contour_nativeSetPoints(JNIEnv* env, jclass,
                                                                                     jlong nativeValue,
                                                                                     jobjectArray jPoints) {
    JNINativeFrame(env, [&] {
        CContour* contour = CheckHandle<CContour>(nativeValue, kNativeValue);
        CheckNull(jPoints, "jPoints");
        // Stops at the first point that fails, before the contour changes.
        const std::vector<Point> points = ConvertJArrayToCArray(env, jPoints, [&](jobject jPoint) {
            return MakeCPoint(env, jPoint);
        });
        // An empty Java array gives size 0 and new Point[0], so SetPoints receives a count of 0
        // and a valid pointer.
        std::unique_ptr<Point[]> held(new Point[points.size()]);
        std::copy(points.begin(), points.end(), held.get());
        // held keeps ownership until the call itself, so a throw before that point frees the
        // array. From then on, DeletePoints frees it.
        contour->SetPoints(static_cast<int>(points.size()), held.release(), &DeletePoints);
    });
}

JNIEXPORT jint JNICALL Java_com_zembrix_core_basic_1structures_Contour_nativeGetPointsCount(JNIEnv* env, jclass,
                                                                                          jlong nativeValue) {
    // Returns the count straight from the native contour; the Java side keeps no count of its own.
    return JNINativeFrame(env, [&] { return CheckHandle<const CContour>(nativeValue, kNativeValue)->GetPointsCount(); });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_core_basic_1structures_Contour_nativeGetPoint(JNIEnv* env, jclass,
                                                                                       jlong nativeValue, jint index) {
    return JNINativeFrame(env, [&] {
        const CContour* contour = CheckHandle<const CContour>(nativeValue, kNativeValue);
        // index is checked against the current count before GetPoints()[index] is read.
        CheckIndex(index, contour->GetPointsCount(), [contour] { return contour->GetPointsCount(); });
        // A local copy is made, so the new Java Point gets a handle to the copy rather than into
        // the contour's storage.
        const Point point = contour->GetPoints()[index];
        return MakeJPoint(env, &point);
    });
}

// --- LineSegment ---

JNIEXPORT jlong JNICALL Java_com_zembrix_core_basic_1structures_LineSegment_nativeCreateInstance(
    JNIEnv* env, jclass, jlong nativeValue, jobject start, jobject end, jint id, jint count) {
    // count 0 and 1 work as for Point; count 3 and 4 convert start and end first, and only count 4
    // uses id.
    return JNINativeFrame(env, [&]() -> jlong {
        switch (count) {
        case 0:
            return PointerToHandle(new CLineSegment());
        case 1:
            return PointerToHandle(new CLineSegment(*CheckHandle<const CLineSegment>(nativeValue, kNativeValue)));
        case 3:
        case 4: {
            // A point that fails to convert stops here: no segment is made from a stand-in point.
            const Point startPoint = ToNativePoint(env, start);
            const Point endPoint = ToNativePoint(env, end);
            // For example, count 4 with id 7 gives a segment with id 7, while count 3 leaves the
            // constructor's own id.
            if (count == 3) return PointerToHandle(new CLineSegment(startPoint, endPoint));
            return PointerToHandle(new CLineSegment(startPoint, endPoint, id));
        }
        default:
            return 0;
        }
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_basic_1structures_LineSegment_nativeDestroyInstance(JNIEnv*, jclass,
                                                                                               jlong nativeValue) {
    // Runs without a frame or handle check, like the Point destroyer; the handle must still be
    // live.
    delete HandleToPointer<CLineSegment>(nativeValue);
}

JNIEXPORT jobject JNICALL Java_com_zembrix_core_basic_1structures_LineSegment_nativeGetStartPoint(JNIEnv* env, jclass,
                                                                                                jlong nativeValue) {
    return JNINativeFrame(env, [&] {
        // The address passed is that of the segment's own start point, not a copy made here.
        return MakeJPoint(env, &CheckHandle<const CLineSegment>(nativeValue, kNativeValue)->GetStartPoint());
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_core_basic_1structures_LineSegment_nativeGetEndPoint(JNIEnv* env, jclass,
                                                                                              jlong nativeValue) {
    return JNINativeFrame(env, [&] {
        return MakeJPoint(env, &CheckHandle<const CLineSegment>(nativeValue, kNativeValue)->GetEndPoint());
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_basic_1structures_LineSegment_nativeSetStartPoint(JNIEnv* env, jclass,
                                                                                             jlong nativeValue,
                                                                                             jobject start) {
    JNINativeFrame(env, [&] {
        CLineSegment* segment = CheckHandle<CLineSegment>(nativeValue, kNativeValue);
        // The null is checked here so that the error names start, not the jPoint of
        // MakeCPointImpl.
        CheckNull(start, "start");
        segment->SetStartPoint(ToNativePoint(env, start));
    });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_basic_1structures_LineSegment_nativeSetEndPoint(JNIEnv* env, jclass,
                                                                                           jlong nativeValue,
                                                                                           jobject end) {
    JNINativeFrame(env, [&] {
        CLineSegment* segment = CheckHandle<CLineSegment>(nativeValue, kNativeValue);
        // Same order as for the start point: the handle is checked first, then null, then the
        // point is converted.
        CheckNull(end, "end");
        segment->SetEndPoint(ToNativePoint(env, end));
    });
}

JNIEXPORT jint JNICALL Java_com_zembrix_core_basic_1structures_LineSegment_nativeGetId(JNIEnv* env, jclass,
                                                                                     jlong nativeValue) {
    // The id comes from the native segment, which is where nativeSetId stores it.
    return JNINativeFrame(env, [&] { return CheckHandle<const CLineSegment>(nativeValue, kNativeValue)->GetId(); });
}

JNIEXPORT void JNICALL Java_com_zembrix_core_basic_1structures_LineSegment_nativeSetId(JNIEnv* env, jclass,
                                                                                     jlong nativeValue, jint id) {
    JNINativeFrame(env, [&] { CheckHandle<CLineSegment>(nativeValue, kNativeValue)->SetId(id); });
}

// --- Quadrilateral ---

namespace {

// Converts the whole Java quadrilateral again on every call, so each native method sees its
// current points. A failure throws in the caller's frame.
CQuadrilateral ToNativeQuadrilateral(JNIEnv* env, jobject thiz) {
    CQuadrilateral quadrilateral = MakeCQuadrilateral(env, thiz);
    CheckPendingException(env);
    return quadrilateral;
}

} // namespace

JNIEXPORT jboolean JNICALL Java_com_zembrix_core_basic_1structures_Quadrilateral_nativeContains(JNIEnv* env, jclass,
                                                                                              jobject thiz,
                                                                                              jobject jPoint) {
    // The Java object arrives as thiz because the native is static (jclass); both null checks run
    // before any conversion, each under its own name.
    return JNINativeFrame(env, [&]() -> jboolean {
        CheckNull(thiz, "thiz");
        CheckNull(jPoint, "jPoint");
        const CQuadrilateral quadrilateral = ToNativeQuadrilateral(env, thiz);
        const Point point = ToNativePoint(env, jPoint);
        // Contains takes a pointer to the local point, which stays alive for the whole call.
        return quadrilateral.Contains(&point) ? JNI_TRUE : JNI_FALSE;
    });
}

JNIEXPORT jint JNICALL Java_com_zembrix_core_basic_1structures_Quadrilateral_nativeGetArea(JNIEnv* env, jclass,
                                                                                         jobject thiz) {
    return JNINativeFrame(env, [&] {
        CheckNull(thiz, "thiz");
        // The area is computed from a freshly converted copy, so nothing on the Java object is
        // cached or changed.
        return ToNativeQuadrilateral(env, thiz).GetArea();
    });
}

JNIEXPORT jobject JNICALL Java_com_zembrix_core_basic_1structures_Quadrilateral_nativeGetBoundingRect(JNIEnv* env,
                                                                                                    jclass,
                                                                                                    jobject thiz) {
    return JNINativeFrame(env, [&] {
        CheckNull(thiz, "thiz");
        const CRect rect = ToNativeQuadrilateral(env, thiz).GetBoundingRect();
        // On failure, MakeJRect returns null with the exception pending, and that null is returned
        // to Java as it is.
        return MakeJRect(env, &rect);
    });
}
