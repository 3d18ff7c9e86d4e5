#pragma once
// A small 2D soft-body simulator: a body is point particles joined by springs, with an
// outline of edges. Bodies move by Verlet integration under a constant downward pull, keep
// their shape by one relaxation pass over the springs a step, and are pushed out of each
// other and out of (or back into) fixed polygon obstacles. Coordinates are screen pixels,
// x to the right and y downwards; one step is one time unit.
//
// Angles follow the project's rule: a direction at angle a is (sin a, cos a).

#include <cstdint>
#include <memory>
#include <vector>

#include "base/geometry.h"

struct Spring {
    int32_t first = 0, second = 0;
    double restLength = 0.0;
    double stiffness = 0.0;
};

struct Edge {
    int32_t first = 0, second = 0;
    int32_t contact = 0;  // the second particle lay inside another body's outline this step
};

struct SoftBody {
    std::vector<Point2> positions;
    std::vector<Point2> previousPositions;  // velocity = position - previous position
    std::vector<Point2> accelerations;
    std::vector<Spring> springs;
    std::vector<Edge> edges;
    Point2 centroid{-10000.0f, -10000.0f};
    Point2 previousCentroid{-10000.0f, -10000.0f};
    double timeStep = 1.0;
    bool stepped = false;
};

void addParticle(SoftBody& body, float x, float y, float vx, float vy);
// The rest length is the particles' distance now. Indices outside the body are ignored.
void addSpring(SoftBody& body, int32_t a, int32_t b, double stiffness);
void addEdge(SoftBody& body, int32_t a, int32_t b);

// A fixed polygon. insideFlag 0: particles stay outside it; 1: they stay inside it.
struct Obstacle {
    int32_t kind = 0;
    int32_t insideFlag = 0;
    std::vector<Point2> corners;
    // Smallest corner minus 30 and largest plus 30; refreshed by whoever moves the corners.
    double boxLeft = 0.0, boxTop = 0.0, boxRight = 0.0, boxBottom = 0.0;
    void refreshBox();
};

// Where segment p1-p2 meets segment p3-p4: t along the first, u along the second. False
// for parallel or collinear segments.
bool IntersectSegments(Point2 p1, Point2 p2, Point2 p3, Point2 p4, double& t, double& u);

// The squashy ball: ten particles on a circle of radius 10 and one in the middle (index 10),
// every rim particle tied to its next three and to the middle.
class BlobBall {
public:
    static constexpr int kRimParticles = 10, kCentre = 10;
    static constexpr float kRadius = 10.0f;
    static constexpr double kStiffness = 0.45;
    static constexpr float kLostBelow = 585.0f;

    BlobBall(int32_t id, float x, float y, float vx, float vy);

    int32_t id() const { return id_; }
    bool lost() const { return lost_; }
    void markLost() { lost_ = true; }
    SoftBody& body() { return body_; }
    const SoftBody& body() const { return body_; }
    Point2 centre() const { return body_.positions[kCentre]; }

private:
    SoftBody body_;
    int32_t id_;
    bool lost_ = false;
};

// The obstacles and the balls that move among them.
class SpringWorld {
public:
    static constexpr float kGravity = 0.001f;
    static constexpr float kBodyReach = 230.0f;   // centroids farther apart never test each other
    static constexpr float kPushRay = 200.0f;
    static constexpr int kMaxOutline = 100;       // corners of an outline tested against

    std::vector<Obstacle>& obstacles() { return obstacles_; }
    const std::vector<Obstacle>& obstacles() const { return obstacles_; }
    const std::vector<std::unique_ptr<BlobBall>>& balls() const { return balls_; }

    BlobBall& addBall(float x, float y, float vx, float vy);
    // One step of every ball, in the order they were made.
    void stepBalls();
    // One step of one ball: forces, integration, springs, collisions; then lost when its
    // centroid is below the drain line or is no longer a number.
    void step(BlobBall& ball);
    // Removes the lost balls; how many went.
    int removeLostBalls();
    void clearBalls() { balls_.clear(); }

private:
    void collideWithBody(SoftBody& body, SoftBody& other);
    void collideWithObstacle(SoftBody& body, const Obstacle& obstacle);

    std::vector<Obstacle> obstacles_;
    std::vector<std::unique_ptr<BlobBall>> balls_;
    int32_t nextBallId_ = 0;
};

// A flipper: an obstacle of six corners swung about a pivot. The left one turns up with
// growing angle (direction +1), the right one with falling angle (direction -1).
struct Flipper {
    static constexpr float kSwing = kPi / 4.0f;
    static constexpr float kTurnPerStep = 0.02f;
    static constexpr int kCorners = 6;

    int32_t kind = 1;
    float pivotX = 0.0f, pivotY = 0.0f;
    float angle = 0.0f, restAngle = 0.0f;
    float swing = kSwing;
    float direction = 1.0f;

    // Turns one step up (pressed) or back, within rest and rest + swing (left) or rest - swing
    // and rest (right), and rewrites the obstacle's corners at the new angle.
    void move(bool pressed, Obstacle& obstacle);
    void placeCorners(Obstacle& obstacle) const;
};
