// The core table's geometry converters that no native reaches yet (rectangles, vectors, contours,
// corners and edges), round trips of all of them, and what a failed conversion leaves behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "HYX_JNIShares.h"
#include "JvmHarness.h"
#include "com_zembrix_core_basic_structures_Contour.h"
#include "com_zembrix_core_basic_structures_LineSegment.h"
#include "com_zembrix_core_basic_structures_Point.h"
#include "core/HYX_JNICommon.h"

using namespace zembrix_hyx_jni;
using zembrix_test::Env;
using zembrix_test::ExpectNoJavaException;
using zembrix_test::PendingException;
using zembrix_test::TakePendingException;
using Point = ZBPoint_<int>;

namespace {

// --- the Java classes' natives, bound to this binary's bridge, with live native points counted ---

int livePoints = 0;
// When set, RefusableSegmentCreate throws instead of building a segment. TearDown clears it, so a
// test that turns refusal on cannot leak it into later tests. livePoints rises and falls only
// through the two counted Point natives below.
bool refuseSegments = false;

// Wraps the bridge's Point constructor and counts only nonzero handles, so a failed create is
// never counted. Tests compare livePoints with pointsAtStart to show that every native point made
// during a conversion was destroyed again.
jlong JNICALL CountedPointCreate(JNIEnv* env, jclass clazz, jlong value, jint x, jint y, jint count) {
    const jlong made = Java_com_zembrix_core_basic_1structures_Point_nativeCreateInstance(env, clazz, value, x, y, count);
    if (made != 0) ++livePoints;
    return made;
}

// Decrements only for a nonzero handle, mirroring CountedPointCreate, but still forwards a zero
// handle to the bridge's destroy.
void JNICALL CountedPointDestroy(JNIEnv* env, jclass clazz, jlong value) {
    if (value != 0) --livePoints;
    Java_com_zembrix_core_basic_1structures_Point_nativeDestroyInstance(env, clazz, value);
}

// Stands for a segment constructor that fails, as one does when native memory runs out.
jlong JNICALL RefusableSegmentCreate(JNIEnv* env, jclass clazz, jlong value, jobject start, jobject end, jint id,
                                     jint count) {
    // The OutOfMemoryError stays pending when 0 is returned, so the Java constructor that called
    // this native sees the exception rather than a zero handle.
    if (refuseSegments) {
        jclass error = env->FindClass("java/lang/OutOfMemoryError");
        env->ThrowNew(error, "segment refused");
        env->DeleteLocalRef(error);
        return 0;
    }
    // With refusal off, the call goes to the real bridge constructor with every argument
    // unchanged.
    return Java_com_zembrix_core_basic_1structures_LineSegment_nativeCreateInstance(env, clazz, value, start, end, id,
                                                                                   count);
}

// ZEMBRIX_NATIVE binds a Java method name and signature to any C function. ZEMBRIX_BRIDGE builds
// the JNI-mangled bridge name, where basic_1structures is JNI's escape for the underscore in
// basic_structures.
#define ZEMBRIX_NATIVE(Class, name, signature, function) \
    JNINativeMethod { const_cast<char*>(#name), const_cast<char*>(signature), reinterpret_cast<void*>(&function) }
#define ZEMBRIX_BRIDGE(Class, name, signature) \
    ZEMBRIX_NATIVE(Class, name, signature, Java_com_zembrix_core_basic_1structures_##Class##_##name)

// Binds each class to this binary's bridge through the classes cached in JNIID_*. Point's create
// and destroy are replaced by the counting wrappers, and LineSegment's create by the refusable
// one.
void RegisterGeometryNatives(JNIEnv* env) {
    const JNINativeMethod point[] = {
        ZEMBRIX_NATIVE(Point, nativeCreateInstance, "(JIII)J", CountedPointCreate),
        ZEMBRIX_NATIVE(Point, nativeDestroyInstance, "(J)V", CountedPointDestroy),
        ZEMBRIX_BRIDGE(Point, nativeSet, "(JII)V"),
        ZEMBRIX_BRIDGE(Point, nativeGetItem, "(JI)I"),
    };
    const JNINativeMethod contour[] = {
        ZEMBRIX_BRIDGE(Contour, nativeCreateInstance, "(JI)J"),
        ZEMBRIX_BRIDGE(Contour, nativeDestroyInstance, "(J)V"),
        ZEMBRIX_BRIDGE(Contour, nativeGetPointsCount, "(J)I"),
    };
    const char* pointType = "Lcom/zembrix/core/basic_structures/Point;";
    // Builds
    // "(JLcom/zembrix/core/basic_structures/Point;Lcom/zembrix/core/basic_structures/Point;II)J".
    // The segment table keeps create.c_str(), so create must outlive the RegisterNatives call
    // below.
    const std::string create = std::string("(J") + pointType + pointType + "II)J";
    const JNINativeMethod segment[] = {
        ZEMBRIX_NATIVE(LineSegment, nativeCreateInstance, create.c_str(), RefusableSegmentCreate),
        ZEMBRIX_BRIDGE(LineSegment, nativeDestroyInstance, "(J)V"),
    };
    // Each count must equal its table's length: 4, 3 and 2. ASSERT_EQ returns from this void
    // function on the first failure, so later classes stay unregistered.
    ASSERT_EQ(env->RegisterNatives(JNIID_Point::clazz, point, 4), JNI_OK);
    ASSERT_EQ(env->RegisterNatives(JNIID_Contour::clazz, contour, 3), JNI_OK);
    ASSERT_EQ(env->RegisterNatives(JNIID_LineSegment::clazz, segment, 2), JNI_OK);
}

class GeometryConverters : public testing::Test {
protected:
    // Runs once, before the suite's first test, so every test already has natives bound.
    static void SetUpTestSuite() { RegisterGeometryNatives(Env()); }

    void SetUp() override {
        env = Env();
        // Every local reference a test makes lands in this frame and is dropped by PopLocalFrame
        // in TearDown. The livePoints snapshot is the baseline for each test's leak check.
        ASSERT_EQ(env->PushLocalFrame(64), JNI_OK);
        pointsAtStart = livePoints;
    }

    void TearDown() override {
        // A test that leaves a Java exception pending fails here.
        ExpectNoJavaException(env);
        env->PopLocalFrame(nullptr);
        refuseSegments = false;
    }

    jobject Field(jobject object, jfieldID field) { return env->GetObjectField(object, field); }

    // Looks close() up on the object's runtime class, so one helper serves every geometry class.
    // Closing frees the native instance the object holds, which for points goes through
    // CountedPointDestroy.
    void Close(jobject object) {
        jclass clazz = env->GetObjectClass(object);
        env->CallVoidMethod(object, env->GetMethodID(clazz, "close", "()V"));
        ExpectNoJavaException(env);
        env->DeleteLocalRef(clazz);
    }

    JNIEnv* env = nullptr;
    int pointsAtStart = 0;
};

void ExpectPoint(const Point& actual, const Point& expected, const std::string& where) {
    EXPECT_EQ(actual[0], expected[0]) << where;
    EXPECT_EQ(actual[1], expected[1]) << where;
}

// Compares only the end points; ids are expected to come back as a default segment's id.
void ExpectSegment(const CLineSegment& actual, const CLineSegment& expected, const std::string& where) {
    ExpectPoint(actual.GetStartPoint(), expected.GetStartPoint(), where + " start");
    ExpectPoint(actual.GetEndPoint(), expected.GetEndPoint(), where + " end");
    // The id does not cross: Java keeps none.
    EXPECT_EQ(actual.GetId(), CLineSegment().GetId()) << where;
}

void ExpectCorner(const CCorner& actual, const CCorner& expected, const std::string& where) {
    EXPECT_EQ(actual.type, expected.type) << where;
    ExpectPoint(actual.intersection, expected.intersection, where + " intersection");
    ExpectSegment(actual.line1, expected.line1, where + " line1");
    ExpectSegment(actual.line2, expected.line2, where + " line2");
}

// Gives every coordinate a distinct offset from base so a swapped field shows. For example, base
// 100 gives an intersection of (100,101), line1 (102,103)-(104,105) and line2 (106,107)-(108,109).
// Ids 77 and 78 are set to show that they are dropped.
CCorner MakeCorner(int type, int base) {
    CCorner corner;
    corner.type = type;
    corner.intersection = Point(base, base + 1);
    corner.line1 = CLineSegment(Point(base + 2, base + 3), Point(base + 4, base + 5), 77);
    corner.line2 = CLineSegment(Point(base + 6, base + 7), Point(base + 8, base + 9), 78);
    return corner;
}

} // namespace

TEST_F(GeometryConverters, RectanglesMapTheirFieldsByName) {
    // The fields are set in a different order from the one in which Java reads them, so the
    // mapping must go by field name, not by position.
    CRect rect;
    rect.top = 1;
    rect.left = 2;
    rect.right = 3;
    rect.bottom = 4;
    rect.id = 5;
    jobject jRect = MakeJRect(env, &rect);
    ASSERT_NE(jRect, nullptr);
    EXPECT_EQ(env->GetIntField(jRect, JNIID_Rect::left), 2);
    EXPECT_EQ(env->GetIntField(jRect, JNIID_Rect::top), 1);
    EXPECT_EQ(env->GetIntField(jRect, JNIID_Rect::right), 3);
    EXPECT_EQ(env->GetIntField(jRect, JNIID_Rect::bottom), 4);
    EXPECT_EQ(env->GetIntField(jRect, JNIID_Rect::id), 5);

    const CRect back = MakeCRect(env, jRect);
    EXPECT_EQ(back.top, 1);
    EXPECT_EQ(back.left, 2);
    EXPECT_EQ(back.right, 3);
    EXPECT_EQ(back.bottom, 4);
    EXPECT_EQ(back.id, 5);
}

TEST_F(GeometryConverters, VectorsRoundTripAndAShortValueRaisesBeforeAnyRead) {
    // INT32_MIN and INT32_MAX check that the full 32-bit range survives both ways.
    const CVector4 vector(-1, 2, INT32_MIN, INT32_MAX);
    jobject jVector = MakeJVector4(env, &vector);
    ASSERT_NE(jVector, nullptr);
    const CVector4 back = MakeCVector4(env, jVector);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(back[i], vector[i]) << i;

    // The field is final in Java; JNI can still leave it short or null.
    env->SetObjectField(jVector, JNIID_Vector4::value, env->NewIntArray(3));
    // The 3-element array is refused before any element is read, so the result stays all zeros
    // rather than holding three copied values.
    CVector4 fallback = MakeCVector4(env, jVector);
    PendingException raised = TakePendingException(env);
    EXPECT_EQ(raised.className, "java.lang.IllegalArgumentException");
    EXPECT_EQ(raised.message, "Java array has 3 elements, at least 4 are required");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(fallback[i], 0) << i;

    // A null array raises a NullPointerException that names the Java field, "value".
    env->SetObjectField(jVector, JNIID_Vector4::value, nullptr);
    fallback = MakeCVector4(env, jVector);
    raised = TakePendingException(env);
    EXPECT_EQ(raised.className, "java.lang.NullPointerException");
    EXPECT_EQ(raised.message, "value is null");
}

TEST_F(GeometryConverters, ContoursAreCopiedEachWay) {
    CContour contour;
    // SetPoints takes a count, the array and a deleter that frees it.
    contour.SetPoints(3, new Point[3]{Point(1, 2), Point(-3, 4), Point(5, -6)}, [](Point* points) { delete[] points; });
    jobject jContour = MakeJContour(env, &contour);
    ASSERT_NE(jContour, nullptr);
    // Java holds its own copy: changing the original does not reach it.
    contour.SetPoints(0, nullptr, nullptr);
    const CContour back = MakeCContour(env, jContour);
    ASSERT_EQ(back.GetPointsCount(), 3);
    ExpectPoint(back.GetPoints()[2], Point(5, -6), "point 2");

    // A closed contour holds 0 and is not read.
    Close(jContour);
    // After close() the Java object's handle is 0, so conversion stops at the handle check.
    const CContour closed = MakeCContour(env, jContour);
    const PendingException raised = TakePendingException(env);
    EXPECT_EQ(raised.className, "java.lang.NullPointerException");
    EXPECT_EQ(raised.message, "nativeValue is null");
    EXPECT_EQ(closed.GetPointsCount(), 0);
}

TEST_F(GeometryConverters, QuadrilateralsSegmentsCornersAndEdgesRoundTripEveryField) {
    CQuadrilateral quadrilateral;
    // Makes the points (0,0), (10,-10), (20,-20) and (30,-30).
    for (int i = 0; i < 4; ++i) quadrilateral.points[i] = Point(10 * i, -10 * i);
    quadrilateral.id = 42;
    jobject jQuadrilateral = MakeJQuadrilateral(env, &quadrilateral);
    ASSERT_NE(jQuadrilateral, nullptr);
    const CQuadrilateral quadBack = MakeCQuadrilateral(env, jQuadrilateral);
    for (int i = 0; i < 4; ++i) ExpectPoint(quadBack.points[i], quadrilateral.points[i], "corner " + std::to_string(i));
    EXPECT_EQ(quadBack.id, 42);

    const CLineSegment segment(Point(1, 2), Point(3, 4), 9);
    jobject jSegment = MakeJLineSegment(env, &segment);
    ASSERT_NE(jSegment, nullptr);
    ExpectSegment(MakeCLineSegment(env, jSegment), segment, "segment");

    const CCorner corner = MakeCorner(3, 100);
    jobject jCorner = MakeJCorner(env, &corner);
    ASSERT_NE(jCorner, nullptr);
    // The corner's type is read straight from the Java field, to show it is stored before the
    // round trip is checked.
    EXPECT_EQ(env->GetIntField(jCorner, JNIID_Corner::type), 3);
    ExpectCorner(MakeCCorner(env, jCorner), corner, "corner");

    CEdge edge;
    edge.startCorner = MakeCorner(1, 200);
    edge.endCorner = MakeCorner(2, 300);
    jobject jEdge = MakeJEdge(env, &edge);
    ASSERT_NE(jEdge, nullptr);
    const CEdge edgeBack = MakeCEdge(env, jEdge);
    ExpectCorner(edgeBack.startCorner, edge.startCorner, "start corner");
    ExpectCorner(edgeBack.endCorner, edge.endCorner, "end corner");

    // Every point made on the way belongs to the object that holds it.
    for (jobject made : {jQuadrilateral, jSegment, jCorner, jEdge}) Close(made);
    // The quadrilateral, segment, corner and edge each made counted points through MakeJ*. Closing
    // the four outer objects must destroy all of them.
    EXPECT_EQ(livePoints, pointsAtStart);
}

TEST_F(GeometryConverters, NullObjectsRaiseTheirNamesAndGiveTheDefaultsOrNull) {
    // Each case converts a null Java object and reports whether the result equals the
    // default-constructed value, judged by a sampled field.
    struct Case {
        const char* name;
        std::function<bool(JNIEnv*)> convertGivesDefault;
    };
    const Case cases[] = {
        {"jPoint", [](JNIEnv* e) { const Point p = MakeCPoint(e, nullptr); return p[0] == 0 && p[1] == 0; }},
        {"jRect",
         [](JNIEnv* e) {
             const CRect r = MakeCRect(e, nullptr);
             return r.top == 0 && r.left == 0 && r.right == 0 && r.bottom == 0 && r.id == 0;
         }},
        {"jContour", [](JNIEnv* e) { return MakeCContour(e, nullptr).GetPointsCount() == 0; }},
        {"jVector4", [](JNIEnv* e) { return MakeCVector4(e, nullptr)[3] == CVector4()[3]; }},
        {"jQuadrilateral",
         [](JNIEnv* e) {
             const CQuadrilateral q = MakeCQuadrilateral(e, nullptr);
             return q.id == 0 && q.points[3][0] == 0 && q.points[3][1] == 0;
         }},
        {"jLineSegment", [](JNIEnv* e) { return MakeCLineSegment(e, nullptr).GetId() == CLineSegment().GetId(); }},
        {"jCorner",
         [](JNIEnv* e) {
             const CCorner c = MakeCCorner(e, nullptr);
             return c.type == 0 && c.intersection[0] == 0 && c.line2.GetEndPoint()[1] == 0;
         }},
        {"jEdge", [](JNIEnv* e) { return MakeCEdge(e, nullptr).endCorner.type == 0; }},
    };
    // TakePendingException clears the exception, so each case starts with nothing pending. Each
    // message is the parameter name followed by " is null".
    for (const Case& c : cases) {
        EXPECT_TRUE(c.convertGivesDefault(env)) << c.name;
        const PendingException raised = TakePendingException(env);
        EXPECT_EQ(raised.className, "java.lang.NullPointerException") << c.name;
        EXPECT_EQ(raised.message, std::string(c.name) + " is null");
    }

    // The native-to-Java direction turns a null pointer into null without raising. TearDown's
    // ExpectNoJavaException checks that nothing was raised.
    EXPECT_EQ(MakeJPoint(env, nullptr), nullptr);
    EXPECT_EQ(MakeJRect(env, nullptr), nullptr);
    EXPECT_EQ(MakeJContour(env, nullptr), nullptr);
    EXPECT_EQ(MakeJVector4(env, nullptr), nullptr);
    EXPECT_EQ(MakeJQuadrilateral(env, nullptr), nullptr);
    EXPECT_EQ(MakeJLineSegment(env, nullptr), nullptr);
    EXPECT_EQ(MakeJCorner(env, nullptr), nullptr);
    EXPECT_EQ(MakeJEdge(env, nullptr), nullptr);
}

TEST_F(GeometryConverters, ANestedFailureStopsTheConversionWithItsException) {
    const CCorner corner = MakeCorner(5, 0);
    CEdge edge;
    edge.startCorner = corner;
    edge.endCorner = corner;
    jobject jEdge = MakeJEdge(env, &edge);
    ASSERT_NE(jEdge, nullptr);
    // These local references reach into the edge: its end corner, that corner's line2, and line2's
    // end point.
    jobject jCorner = Field(jEdge, JNIID_Edge::endCorner);
    jobject line2 = Field(jCorner, JNIID_Corner::line2);
    jobject closedPoint = Field(line2, JNIID_LineSegment::endPoint);

    struct Case {
        const char* name;
        std::function<void()> breakIt;
        const char* javaClass;
        const char* message;
    };
    // The cases run in order and each one breaks a level nearer the edge, so every later case also
    // carries the earlier breaks. The exception comes from the outermost broken level the
    // conversion reaches: the null corner wins over the null line beneath it.
    const Case cases[] = {
        {"closed end point", [&] { env->SetLongField(closedPoint, JNIID_Point::nativeValue, 0); },
         "java.lang.NullPointerException", "nativeValue is null"},
        {"null end point", [&] { env->SetObjectField(line2, JNIID_LineSegment::endPoint, nullptr); },
         "java.lang.NullPointerException", "jPoint is null"},
        {"null line", [&] { env->SetObjectField(jCorner, JNIID_Corner::line2, nullptr); },
         "java.lang.NullPointerException", "jLineSegment is null"},
        {"null corner", [&] { env->SetObjectField(jEdge, JNIID_Edge::endCorner, nullptr); },
         "java.lang.NullPointerException", "jCorner is null"},
    };
    // The native point whose Java point is made to look closed; freed here instead.
    auto* detached = zembrix_jni::HandleToPointer<Point>(env->GetLongField(closedPoint, JNIID_Point::nativeValue));
    // Each conversion must fail as a whole, with the exception of the case just applied.
    for (const Case& c : cases) {
        c.breakIt();
        const CEdge converted = MakeCEdge(env, jEdge);
        const PendingException raised = TakePendingException(env);
        EXPECT_EQ(raised.className, c.javaClass) << c.name;
        EXPECT_EQ(raised.message, c.message) << c.name;
        // The whole edge falls back to its default, not just the part that failed.
        EXPECT_EQ(converted.startCorner.type, 0) << c.name;
        EXPECT_EQ(converted.endCorner.type, 0) << c.name;
    }
    // The point was detached before the loop, because the first case zeroes its Java handle and
    // Java can no longer free it. CountedPointDestroy never sees it, so livePoints is lowered by
    // hand.
    delete detached;
    --livePoints;
    // What the edge no longer holds is closed apart.
    for (jobject detachedPart : {jCorner, line2}) Close(detachedPart);

    // A quadrilateral needs four points.
    CQuadrilateral quadrilateral;
    // A default quadrilateral, which gets four Java points.
    jobject jQuadrilateral = MakeJQuadrilateral(env, &quadrilateral);
    jobject three = env->NewObjectArray(3, JNIID_Point::clazz, nullptr);
    // The original four-point array is kept and restored afterwards, so the Close below still
    // frees those four points.
    jobject points = Field(jQuadrilateral, JNIID_Quadrilateral::points);
    env->SetObjectField(jQuadrilateral, JNIID_Quadrilateral::points, three);
    // Only the exception is checked; the converted value is discarded.
    MakeCQuadrilateral(env, jQuadrilateral);
    PendingException raised = TakePendingException(env);
    EXPECT_EQ(raised.className, "java.lang.IllegalArgumentException");
    EXPECT_EQ(raised.message, "Java array has 3 elements, at least 4 are required");
    env->SetObjectField(jQuadrilateral, JNIID_Quadrilateral::points, points);

    for (jobject made : {jEdge, jQuadrilateral}) Close(made);
    EXPECT_EQ(livePoints, pointsAtStart);
}

TEST_F(GeometryConverters, AJavaObjectThatCannotBeFinishedGivesBackThePointsMadeForIt) {
    // MakeJLineSegment makes both Java points before the segment constructor fails. The unchanged
    // count shows that both were destroyed on the failure path.
    refuseSegments = true;
    const CLineSegment segment(Point(1, 2), Point(3, 4));
    EXPECT_EQ(MakeJLineSegment(env, &segment), nullptr);
    PendingException raised = TakePendingException(env);
    EXPECT_EQ(raised.className, "java.lang.OutOfMemoryError");
    EXPECT_EQ(raised.message, "segment refused");
    EXPECT_EQ(livePoints, pointsAtStart);

    // The corner's intersection is stored before its first line fails.
    const CCorner corner = MakeCorner(1, 0);
    // Three points are made before the failure: the intersection and line1's two end points. All
    // of them must be destroyed.
    EXPECT_EQ(MakeJCorner(env, &corner), nullptr);
    raised = TakePendingException(env);
    EXPECT_EQ(raised.message, "segment refused");
    EXPECT_EQ(livePoints, pointsAtStart);

    const CEdge edge;
    // A default edge fails at the first segment inside its start corner, and any points made
    // before it must be given back.
    EXPECT_EQ(MakeJEdge(env, &edge), nullptr);
    raised = TakePendingException(env);
    EXPECT_EQ(raised.message, "segment refused");
    EXPECT_EQ(livePoints, pointsAtStart);
}

TEST_F(GeometryConverters, ASegmentFromAPointThatFailsIsNotMade) {
    const Point start(1, 1);
    jobject jStart = MakeJPoint(env, &start);
    ASSERT_NE(jStart, nullptr);
    for (jint count : {3, 4}) {
        for (bool nullFirst : {true, false}) {
            // The bridge constructor is called directly, with a null class and a handle of 0, with
            // one end point null in each order.
            const jlong made = Java_com_zembrix_core_basic_1structures_LineSegment_nativeCreateInstance(
                env, nullptr, 0, nullFirst ? nullptr : jStart, nullFirst ? jStart : nullptr, 7, count);
            const PendingException raised = TakePendingException(env);
            EXPECT_EQ(raised.message, "jPoint is null") << count;
            // Java never sees a handle when the constructor raises: one made here would be lost.
            EXPECT_EQ(made, 0) << count << (nullFirst ? " start" : " end");
        }
    }
    // Frees the native point behind jStart so that livePoints returns to its baseline.
    Close(jStart);
}
