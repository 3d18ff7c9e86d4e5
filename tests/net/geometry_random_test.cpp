/*
 * Pins the behaviour of the geometry helpers: turning and wrapping headings, distances, clamps,
 * rectangle normalisation, Catmull-Rom interpolation and point-in-polygon tests. It then pins the
 * exact sequences of a Park-Miller stream and a 15-bit linear congruential generator, including a
 * shared instance used from several threads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "base/c_random.h"
#include "base/geometry.h"
#include "base/random_stream.h"

TEST(Geometry, TurnToward) {
    // With a positive step, TurnToward returns the signed turn toward the target, clamped to the
    // step. A target straight along +x has heading pi/2, so here the full turn of pi/2 is cut to
    // 0.1.
    EXPECT_FLOAT_EQ(TurnToward(0, 0, 10, 0, 0.0f, 0.1f), 0.1f);
    EXPECT_FLOAT_EQ(TurnToward(0, 0, 10, 0, 0.0f, 0.0f), kPi / 2);
    // A target along +y has heading pi, which is -pi as seen from -3. The turn is therefore -pi +
    // 3, about -0.1416, which is smaller than the step of 1 and so is returned whole.
    const float turn = TurnToward(0, 0, 0, 10, -3.0f, 1.0f);
    EXPECT_NEAR(turn, -0.1416f, 1e-3);
    // Step 0 returns the heading within pi of the current one.
    const float heading = TurnToward(0, 0, 0, 10, -3.0f, 0.0f);
    EXPECT_NEAR(heading, -kPi, 1e-5);
    // Along -x the heading is -pi/2, and since the step of 5 is larger, the whole turn is
    // returned.
    EXPECT_FLOAT_EQ(TurnToward(0, 0, -10, 0, 0.0f, 5.0f), -kPi / 2);
    // Current several turns around: the turn is still the short one.
    EXPECT_NEAR(TurnToward(0, 0, 10, 0, 4 * kTwoPi, 0.5f), 0.5f, 1e-4);
    // The current heading wraps to pi and the target is pi/2, so the turn is -pi/2 even with a
    // step of 10.
    EXPECT_NEAR(TurnToward(0, 0, 10, 0, -4 * kTwoPi + kPi, 10.0f), -kPi / 2, 1e-4);
}

TEST(Geometry, WrapAngles) {
    // WrapAngle2Pi maps into [0, 2pi) and WrapAnglePi into (-pi, pi], so -pi comes out as +pi.
    EXPECT_FLOAT_EQ(WrapAngle2Pi(-0.5f), kTwoPi - 0.5f);
    EXPECT_FLOAT_EQ(WrapAngle2Pi(kTwoPi), 0.0f);
    EXPECT_NEAR(WrapAngle2Pi(3 * kTwoPi + 1.0f), 1.0f, 1e-5);
    EXPECT_FLOAT_EQ(WrapAnglePi(kPi), kPi);
    EXPECT_FLOAT_EQ(WrapAnglePi(-kPi), kPi);
    EXPECT_FLOAT_EQ(WrapAnglePi(kPi + 1.0f), kPi + 1.0f - kTwoPi);
}

TEST(Geometry, HostileAnglesReturnPromptly) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Huge, infinite and NaN angles must still come back inside the wrapped ranges and give a
    // finite turn.
    for (float a : {1e30f, -1e30f, inf, -inf, nan}) {
        const float w = WrapAngle2Pi(a);
        EXPECT_GE(w, 0.0f);
        EXPECT_LT(w, kTwoPi);
        const float p = WrapAnglePi(a);
        EXPECT_GT(p, -kPi);
        EXPECT_LE(p, kPi);
        EXPECT_TRUE(std::isfinite(TurnToward(0, 0, 1, 1, a, 0.1f)));
    }
}

TEST(Geometry, DistanceRadiusClampRect) {
    EXPECT_FLOAT_EQ(Distance(0, 0, 3, 4), 5.0f);
    // WithinRadius takes the radius first and is strict: a distance of exactly 5 is not within
    // radius 5.
    EXPECT_FALSE(WithinRadius(5.0f, 0, 0, 3, 4));
    EXPECT_TRUE(WithinRadius(5.001f, 0, 0, 3, 4));
    EXPECT_EQ(ClampInt(-3, 0, 10), 0);
    EXPECT_EQ(ClampInt(30, 0, 10), 10);
    EXPECT_EQ(ClampInt(5, 10, 0), 0);  // low > high: the result is high
    EXPECT_FLOAT_EQ(ClampFloat(0.5f, 1.0f, 2.0f), 1.0f);
    IntRect r{10, 20, 0, 5};
    // NormalizeRect reorders the values so that left <= right and top <= bottom.
    NormalizeRect(r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 10);
    EXPECT_EQ(r.top, 5);
    EXPECT_EQ(r.bottom, 20);
}

TEST(Geometry, CatmullRomEndsAtItsInnerPoints) {
    const Point2 p0{0, 0}, p1{1, 2}, p2{3, 5}, p3{7, 1};
    // At t = 0 and t = 1 the curve passes through the two inner points, p1 and p2.
    const Point2 a = CatmullRomPoint(0.0f, p0, p1, p2, p3);
    const Point2 b = CatmullRomPoint(1.0f, p0, p1, p2, p3);
    EXPECT_FLOAT_EQ(a.x, 1.0f);
    EXPECT_FLOAT_EQ(a.y, 2.0f);
    EXPECT_FLOAT_EQ(b.x, 3.0f);
    EXPECT_FLOAT_EQ(b.y, 5.0f);
    // Collinear, evenly spaced points give the straight midpoint.
    const Point2 m = CatmullRomPoint(0.5f, {0, 0}, {1, 1}, {2, 2}, {3, 3});
    EXPECT_FLOAT_EQ(m.x, 1.5f);
    EXPECT_FLOAT_EQ(m.y, 1.5f);
}

TEST(Geometry, PointInPolygon) {
    const Point2 square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The vertex count comes first, and a count of 0 has no inside.
    EXPECT_TRUE(PointInPolygon(4, square, 5, 5));
    EXPECT_FALSE(PointInPolygon(4, square, 15, 5));
    EXPECT_FALSE(PointInPolygon(4, square, 5, -1));
    // A concave "U": the notch is outside.
    const Point2 u[] = {{0, 0}, {3, 0}, {3, 10}, {2, 10}, {2, 2}, {1, 2}, {1, 10}, {0, 10}};
    EXPECT_TRUE(PointInPolygon(8, u, 0.5f, 5));
    EXPECT_FALSE(PointInPolygon(8, u, 1.5f, 5));
    // Below the notch, between y 0 and 2, the bar joining the two legs is inside.
    EXPECT_TRUE(PointInPolygon(8, u, 1.5f, 1));
    EXPECT_FALSE(PointInPolygon(0, u, 1, 1));
}

TEST(RandomStream, ParkMillerSequence) {
    RandomStream r(1);
    r.Next();
    // Each Next multiplies the seed by 16807 modulo 2^31 - 1. From 1 the states are 16807 and then
    // 16807 * 16807 = 282475249, and Next returns the new state times about 1/(2^31 - 1).
    EXPECT_EQ(r.Seed(), 16807);
    EXPECT_FLOAT_EQ(static_cast<float>(16807 * 4.656612875e-10), RandomStream(1).Next());
    r.Next();
    EXPECT_EQ(r.Seed(), 282475249);
    RandomStream s(1);
    for (int i = 0; i < 10000; ++i) s.Next();
    // The state after 10000 steps pins the whole sequence.
    EXPECT_EQ(s.Seed(), 1043618065);
}

TEST(RandomStream, SeedsAndFill) {
    // A negative seed acts as its absolute value, and the values fall in (0, 1].
    RandomStream a(-5), b(5);
    float va[8], vb[8];
    a.Fill(8, va);
    b.Fill(8, vb);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(va[i], vb[i]);
        EXPECT_GT(va[i], 0.0f);
        EXPECT_LE(va[i], 1.0f);
    }
    RandomStream zero(0);
    // Seed 0 is a fixed point of the multiplication: it stays 0 and yields 0.
    EXPECT_EQ(zero.Next(), 0.0f);
    EXPECT_EQ(zero.Seed(), 0);
    RandomStream lowest(-2147483647 - 1);
    // The lowest int32 has no positive counterpart, so it is replaced by 1.
    EXPECT_EQ(lowest.Seed(), 1);
}

TEST(CRandom, ClassicFifteenBitSequence) {
    // The first values of the classic rule from seed 1.
    CRandom r(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int e : expected) EXPECT_EQ(r.Next(), e);
    // Values stay within [0, kCRandomMax] even for a seed with every bit set.
    CRandom big(0xFFFFFFFFu);
    for (int i = 0; i < 1000; ++i) {
        const int v = big.Next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, kCRandomMax);
    }
}

TEST(CRandom, SharedGeneratorIsSeededAndSafeAcrossThreads) {
    SeedSharedRandom(1);
    EXPECT_EQ(SharedRandom(), 41);
    SeedSharedRandom(1);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 1000; ++i) SharedRandom();
        });
    }
    for (auto& t : threads) t.join();
    CRandom reference(1);
    for (int i = 0; i < 4000; ++i) reference.Next();
    // After reseeding, 4000 calls from four threads must advance the shared state exactly as 4000
    // calls on a private generator, so no call is lost or repeated by a race.
    EXPECT_EQ(SharedRandom(), reference.Next());
}
