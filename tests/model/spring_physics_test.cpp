// The soft-body physics: free fall, a ball keeping its round shape, balls lost below the
// drain line or to numbers that are no longer numbers, the reach within which balls push
// each other, obstacles that keep particles out or in, segment crossings and the flippers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/spring_physics.h"

namespace {
float SpringLength(const SoftBody& body, const Spring& s) {
    const Point2 a = body.positions[s.first], b = body.positions[s.second];
    return Distance(a.x, a.y, b.x, b.y);
}

Obstacle Box(float left, float top, float right, float bottom, int32_t insideFlag) {
    Obstacle box;
    box.insideFlag = insideFlag;
    // Counter-clockwise on screen, so the sides' normals point away from the inside.
    box.corners = {{left, top}, {left, bottom}, {right, bottom}, {right, top}};
    box.refreshBox();
    return box;
}

TEST(SpringPhysics, ABallFallsFreelyAndKeepsItsCircle) {
    for (const int steps : {1, 10, 100, 400}) {
        SpringWorld world;
        BlobBall& ball = world.addBall(200.0f, 100.0f, 0.0f, 0.0f);
        ASSERT_EQ(ball.body().positions.size(), 11u);
        ASSERT_EQ(ball.body().springs.size(), 40u);
        ASSERT_EQ(ball.body().edges.size(), 10u);
        for (int i = 0; i < steps; ++i) world.step(ball);
        // Within 1 %: the positions are floats, and the velocity is their difference.
        const float expected = 0.001f * static_cast<float>(steps) * static_cast<float>(steps + 1) / 2.0f;
        EXPECT_NEAR(ball.centre().y - 100.0f, expected, std::max(1e-4f, expected * 0.01f)) << steps << " steps";
        EXPECT_FLOAT_EQ(ball.centre().x, 200.0f);
        // Every spring still at its rest length: the shape never changed.
        for (const Spring& s : ball.body().springs) {
            EXPECT_NEAR(SpringLength(ball.body(), s), s.restLength, 1e-3)
                << steps << " steps, " << s.first << "-" << s.second;
        }
        EXPECT_FALSE(ball.lost());
    }
}

TEST(SpringPhysics, ASquashedBallSpringsBackTowardsItsCircle) {
    SpringWorld world;
    BlobBall& ball = world.addBall(200.0f, 200.0f, 0.0f, 0.0f);
    SoftBody& body = ball.body();
    for (int i = 0; i < BlobBall::kRimParticles; ++i) {
        body.positions[i].y = 200.0f + (body.positions[i].y - 200.0f) * 0.5f;
        body.previousPositions[i] = body.positions[i];
    }
    auto worst = [&] {
        double error = 0.0;
        for (const Spring& s : body.springs) error = std::max(error, std::fabs(SpringLength(body, s) - s.restLength));
        return error;
    };
    const double squashed = worst();
    for (int i = 0; i < 200; ++i) world.step(ball);
    EXPECT_LT(worst(), squashed * 0.2);
    // Two particles in one place: that spring has no direction and is left alone.
    body.positions[1] = body.positions[0];
    world.step(ball);
    for (const Point2& p : body.positions) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(SpringPhysics, ABallIsLostBelowTheDrainLineOrWhenItsCentreIsNoNumber) {
    struct Case {
        const char* name;
        float y, vy;
        int steps;
        bool lost;
    };
    for (const Case c : {Case{"above the line", 570.0f, 0.0f, 10, false},
                         Case{"centroid crosses 585 last step", 580.0f, 1.0f, 6, true},
                         Case{"one step short", 580.0f, 1.0f, 5, false},
                         Case{"far below", 900.0f, 0.0f, 1, true}}) {
        SpringWorld world;
        BlobBall& ball = world.addBall(261.0f, c.y, 0.0f, c.vy);
        for (int i = 0; i < c.steps; ++i) world.step(ball);
        EXPECT_EQ(ball.lost(), c.lost) << c.name << ": centroid " << ball.body().centroid.y;
    }
    SpringWorld world;
    BlobBall& broken = world.addBall(261.0f, 300.0f, 0.0f, 0.0f);
    world.addBall(100.0f, 100.0f, 0.0f, 0.0f);
    broken.body().positions[3].x = std::numeric_limits<float>::quiet_NaN();
    world.stepBalls();
    EXPECT_TRUE(broken.lost());
    EXPECT_EQ(world.removeLostBalls(), 1);
    ASSERT_EQ(world.balls().size(), 1u);
    EXPECT_FALSE(world.balls()[0]->lost());
    // Balls take running ids.
    EXPECT_EQ(world.addBall(0, 0, 0, 0).id(), 2);
}

// Ball B is pulled into a thin spike that reaches through ball A's lowest rim particle; how
// far its other particles sit decides whether the centroids are within reach.
TEST(SpringPhysics, BallsPushEachOtherOnlyWithinReach) {
    struct Case {
        float farX;
        bool pushed;
    };
    for (const Case c : {Case{520.0f, true}, Case{560.0f, false}, Case{900.0f, false}}) {
        SpringWorld world;
        BlobBall& a = world.addBall(300.0f, 290.0f, 0.0f, 0.0f);
        BlobBall& b = world.addBall(c.farX, 300.0f, 0.0f, 0.0f);
        SoftBody& body = b.body();
        for (int i = 0; i < 10; ++i) {
            body.positions[i] = {c.farX, 300.0f - static_cast<float>(i - 4) * 4.0f};  // upwards: counter-clockwise
        }
        body.positions[9] = {250.0f, 300.5f};  // the spike's tip, left of A's rim particle 0
        body.positions[10] = {c.farX + 10.0f, 300.0f};
        Point2 sum{0, 0};
        for (const Point2& p : body.positions) {
            sum.x += p.x;
            sum.y += p.y;
        }
        body.centroid = {sum.x / 11.0f, sum.y / 11.0f};
        Point2 outline[10];
        for (int k = 0; k < 10; ++k) outline[k] = body.positions[body.edges[k].first];
        const Point2 rim0 = a.body().positions[0];
        ASSERT_TRUE(PointInPolygon(10, outline, rim0.x, rim0.y + 0.001f)) << c.farX;
        const bool withinReach = Distance(body.centroid.x, body.centroid.y, 300.0f, 290.0f) < 230.0f;
        ASSERT_EQ(withinReach, c.pushed) << c.farX;

        world.step(a);
        const float moved = Distance(a.body().positions[0].x, a.body().positions[0].y, rim0.x, rim0.y);
        if (c.pushed) {
            EXPECT_EQ(a.body().edges[9].contact, 1) << c.farX;  // edge 9 ends at particle 0
            EXPECT_GT(moved, 0.05f) << c.farX;
        } else {
            for (const Edge& e : a.body().edges) EXPECT_EQ(e.contact, 0) << c.farX;
            EXPECT_LT(moved, 0.01f) << c.farX;
        }
    }
}

TEST(SpringPhysics, ObstaclesKeepParticlesOutOrIn) {
    struct Case {
        const char* name;
        int32_t insideFlag;
        float ballX, ballY;  // a ball poking through the box's right side at x 100
    };
    for (const Case c : {Case{"inside obstacle, ball poking out", 1, 94.0f, 50.0f},
                         Case{"outside obstacle, ball poking in", 0, 106.0f, 50.0f}}) {
        SpringWorld world;
        world.obstacles().push_back(Box(0.0f, 0.0f, 100.0f, 100.0f, c.insideFlag));
        BlobBall& ball = world.addBall(c.ballX, c.ballY, 0.0f, 0.0f);
        world.step(ball);
        for (const Edge& e : ball.body().edges) {
            const Point2 p = ball.body().positions[e.second];
            // Back on the right side, within a hair: the nearest side wins.
            if (c.insideFlag == 1) {
                EXPECT_LE(p.x, 100.001f) << c.name;
            } else {
                EXPECT_GE(p.x, 99.999f) << c.name;
            }
            EXPECT_GT(p.y, 35.0f) << c.name;
            EXPECT_LT(p.y, 65.0f) << c.name;
        }
    }
    // The table's clockwise outline keeps a ball that falls onto its slanted floor inside.
    SpringWorld world;
    Obstacle outline;
    outline.insideFlag = 1;
    outline.corners = {{14, 100}, {31, 60}, {71, 20}, {111, 3}, {411, 3}, {451, 20}, {491, 60},
                       {508, 100}, {508, 400}, {341, 560}, {341, 598}, {181, 598}, {181, 560}, {14, 400}};
    world.obstacles().push_back(outline);
    BlobBall& ball = world.addBall(60.0f, 400.0f, 0.0f, 0.0f);
    for (int frame = 0; frame < 300; ++frame) {
        for (int i = 0; i < 10; ++i) world.step(ball);
        const Point2 centre = ball.centre();
        ASSERT_TRUE(PointInPolygon(14, outline.corners.data(), centre.x, centre.y)) << "frame " << frame;
    }
    EXPECT_GT(ball.centre().x, 100.0f);  // it rolled down the slope toward the drain
}

TEST(SpringPhysics, SegmentsCrossWhereBothParametersSaySo) {
    struct Case {
        Point2 p1, p2, p3, p4;
        bool crosses;
        double t, u;
    };
    for (const Case c : {Case{{0, 0}, {10, 0}, {5, -5}, {5, 5}, true, 0.5, 0.5},
                         Case{{0, 0}, {10, 0}, {2, 5}, {2, 15}, true, 0.2, -0.5},  // the lines meet off the second
                         Case{{0, 0}, {10, 0}, {0, 3}, {10, 3}, false, 0, 0},     // parallel
                         Case{{0, 0}, {10, 0}, {12, 0}, {20, 0}, false, 0, 0}}) {  // collinear
        double t = -1, u = -1;
        EXPECT_EQ(IntersectSegments(c.p1, c.p2, c.p3, c.p4, t, u), c.crosses);
        if (c.crosses) {
            EXPECT_NEAR(t, c.t, 1e-9);
            EXPECT_NEAR(u, c.u, 1e-9);
        }
    }
}

TEST(SpringPhysics, AFlipperRisesAQuarterTurnInFourFramesAndFallsBack) {
    struct Case {
        const char* name;
        Flipper flipper;
        float tipXAtRest;  // the tip's side of the pivot
    };
    Flipper left;
    left.kind = 1;
    left.pivotX = 181.0f;
    left.pivotY = 570.0f;
    left.restAngle = left.angle = -0.1f;
    left.direction = 1.0f;
    Flipper right = left;
    right.kind = 2;
    right.pivotX = 341.0f;
    right.restAngle = right.angle = kPi + 0.1f;
    right.direction = -1.0f;
    for (Case c : {Case{"left", left, 181.0f + 65.67f}, Case{"right", right, 341.0f - 65.67f}}) {
        Flipper& f = c.flipper;
        Obstacle obstacle;
        f.placeCorners(obstacle);
        ASSERT_EQ(obstacle.corners.size(), 6u);
        EXPECT_NEAR(obstacle.corners[3].x, c.tipXAtRest, 0.05f) << c.name;
        EXPECT_NEAR(obstacle.corners[3].y, 570.0f + 6.59f, 0.05f) << c.name;  // dipping below the pivot
        const float top = f.restAngle + f.direction * Flipper::kSwing;
        for (int step = 0; step < 30; ++step) f.move(true, obstacle);
        EXPECT_GT(std::fabs(f.angle - top), 0.1f) << c.name << ": not up after three frames";
        for (int step = 0; step < 10; ++step) f.move(true, obstacle);
        EXPECT_FLOAT_EQ(f.angle, top) << c.name;
        for (int step = 0; step < 10; ++step) f.move(true, obstacle);
        EXPECT_FLOAT_EQ(f.angle, top) << c.name << ": held up, it stays";
        EXPECT_LT(obstacle.corners[3].y, 570.0f - 40.0f) << c.name;  // the tip is raised
        for (int step = 0; step < 40; ++step) f.move(false, obstacle);
        EXPECT_FLOAT_EQ(f.angle, f.restAngle) << c.name;
        EXPECT_NEAR(obstacle.corners[3].y, 570.0f + 6.59f, 0.05f) << c.name;
        // Corners stay counter-clockwise on screen, so the push-out works at every angle.
        double area = 0.0;
        for (int i = 0; i < 6; ++i) {
            const Point2 p = obstacle.corners[i], q = obstacle.corners[(i + 1) % 6];
            area += double(p.x) * q.y - double(q.x) * p.y;
        }
        EXPECT_LT(area, 0.0) << c.name;
    }
}

TEST(SpringPhysics, ARaisedFlipperThrowsABallUpwards) {
    SpringWorld world;
    Flipper flipper;
    flipper.pivotX = 181.0f;
    flipper.pivotY = 570.0f;
    flipper.restAngle = flipper.angle = -0.1f;
    world.obstacles().emplace_back();
    flipper.placeCorners(world.obstacles()[0]);
    BlobBall& ball = world.addBall(225.0f, 560.0f, 0.0f, 0.0f);
    for (int i = 0; i < 100; ++i) world.step(ball);  // settle on the flipper
    const float before = ball.centre().y;
    for (int i = 0; i < 40; ++i) {
        flipper.move(true, world.obstacles()[0]);
        world.step(ball);
    }
    const float speed = ball.body().positions[10].y - ball.body().previousPositions[10].y;
    EXPECT_LT(ball.centre().y, before - 10.0f);
    EXPECT_LT(speed, -0.5f);  // moving up
}
}  // namespace
