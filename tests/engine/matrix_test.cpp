// The transform helpers: turning directions, the order of Multiply, and the perspective's depth.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera3d.h"
#include "engine/matrix4.h"

namespace {

constexpr float kPi = 3.1415927f;

// TransformPoint fills four components; only the first three are returned, and they are not
// divided by the fourth.
Vector3 Apply(const Matrix4& m, const Vector3& p) {
    float out[4];
    TransformPoint(m, p, out);
    return {out[0], out[1], out[2]};
}

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(EngineMatrixTest, RotationsTurnLeftHandedAndMultiplyAppliesTheFirstFirst) {
    ExpectNear(Apply(RotationYMatrix(kPi / 2), {0, 0, 1}), {1, 0, 0});  // z towards x
    ExpectNear(Apply(RotationXMatrix(kPi / 2), {0, 1, 0}), {0, 0, 1});  // y towards z
    // Multiply(a, b) applies a first. Turning (0,0,1) gives (1,0,0), and then moving gives
    // (11,0,0). The other order moves first to (10,0,1), and turning that gives (1,0,-10).
    const Matrix4 turnThenMove = Multiply(RotationYMatrix(kPi / 2), TranslationMatrix(10, 0, 0));
    const Matrix4 moveThenTurn = Multiply(TranslationMatrix(10, 0, 0), RotationYMatrix(kPi / 2));
    ExpectNear(Apply(turnThenMove, {0, 0, 1}), {11, 0, 0});
    ExpectNear(Apply(moveThenTurn, {0, 0, 1}), {1, 0, -10});
    ExpectNear(Apply(Multiply(ScalingMatrix(2, 3, 4), IdentityMatrix()), {1, 1, 1}), {2, 3, 4});
    ExpectNear(Normalise({3, 0, 4}), {0.6f, 0, 0.8f});
    // A zero vector must normalise to zero rather than to NaN.
    ExpectNear(Normalise({0, 0, 0}), {0, 0, 0});
}

TEST(EngineMatrixTest, PerspectiveKeepsDepthBetweenZeroAndW) {
    const Matrix4 p = Camera3D().Projection();
    for (float z : {1.0f, 10.0f, 500.0f, 1000.0f}) {
        float clip[4];
        TransformPoint(p, {0, 0, z}, clip);
        // The projection puts the view depth z into w.
        EXPECT_FLOAT_EQ(clip[3], z);
        // The margin grows with z, allowing float rounding at the near plane.
        EXPECT_GE(clip[2], -1e-4f * z);
        EXPECT_LE(clip[2], clip[3] * (1 + 1e-6f));
    }
    // Nearer points get smaller depths.
    float nearClip[4], farClip[4];
    TransformPoint(p, {0, 0, 8}, nearClip);
    TransformPoint(p, {0, 0, 12}, farClip);
    // The ratio compared is depth after the divide by w.
    EXPECT_LT(nearClip[2] / nearClip[3], farClip[2] / farClip[3]);
}

}  // namespace
