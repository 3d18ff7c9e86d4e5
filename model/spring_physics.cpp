/*
 * Simulates soft balls as particle rings joined by springs, pushed against each other and against
 * polygon obstacles such as the flippers. A BlobBall builds its SoftBody with addParticle,
 * addSpring and addEdge. SpringWorld::step, for one ball at a time, records the centroid,
 * integrates with Verlet and relaxes the springs once. It then pushes rim particles out of nearby
 * balls and to the allowed side of each obstacle, and marks the ball lost when it falls away or
 * stops being finite. Flipper turns within its swing and rewrites its obstacle's corners on every
 * call.
 */
#include "model/spring_physics.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// Shorter springs are skipped in relaxation, so no length near zero is divided by.
constexpr double kShortestSpring = 1e-6;

bool ValidIndex(const SoftBody& body, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < body.positions.size();
}

// The outward normal of the side from a to b of a polygon listed counter-clockwise on screen
// (the normal of atan2(a.x - b.x, a.y - b.y) + pi/2). False for a side of no length.
bool SideNormal(Point2 a, Point2 b, Point2& normal) {
    // Writing the test as !(length > 0) also rejects a NaN length.
    const float dx = a.x - b.x, dy = a.y - b.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0f)) return false;
    // Example: a = (0, 0), b = (10, 0) gives dx = -10, dy = 0 and normal (0, 1).
    normal = {dy / length, -dx / length};
    return true;
}

// How far p must go along the side's normal to reach the side, if the ray of kPushRay
// meets it with both parameters within the slack.
bool PushDistance(Point2 p, Point2 a, Point2 b, double slack, Point2& normal, double& distance) {
    if (!SideNormal(a, b, normal)) return false;
    const Point2 end{p.x + SpringWorld::kPushRay * normal.x, p.y + SpringWorld::kPushRay * normal.y};
    double t = 0.0, u = 0.0;
    if (!IntersectSegments(p, end, a, b, t, u)) return false;
    // The slack still counts a point just past a side's end; body contacts use 0.01 and obstacles
    // 0.0001.
    if (t < -slack || t > 1.0 + slack || u < -slack || u > 1.0 + slack) return false;
    // t is the fraction of the ray travelled, so multiplying by its length gives units.
    distance = t * SpringWorld::kPushRay;
    return true;
}

bool Finite(Point2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }
}  // namespace

void addParticle(SoftBody& body, float x, float y, float vx, float vy) {
    body.positions.push_back({x, y});
    // The previous position lies one velocity behind, so the first Verlet step moves the particle
    // by (vx, vy) plus gravity.
    body.previousPositions.push_back({x - vx, y - vy});
    body.accelerations.push_back({0.0f, 0.0f});
}

void addSpring(SoftBody& body, int32_t a, int32_t b, double stiffness) {
    if (!ValidIndex(body, a) || !ValidIndex(body, b)) return;
    const Point2 pa = body.positions[a], pb = body.positions[b];
    // The rest length is the distance at the moment of adding, so the built shape is the resting
    // shape.
    body.springs.push_back({a, b, static_cast<double>(Distance(pa.x, pa.y, pb.x, pb.y)), stiffness});
}

void addEdge(SoftBody& body, int32_t a, int32_t b) {
    if (!ValidIndex(body, a) || !ValidIndex(body, b)) return;
    body.edges.push_back({a, b, 0});
}

void Obstacle::refreshBox() {
    if (corners.empty()) {
        boxLeft = boxTop = boxRight = boxBottom = 0.0;
        return;
    }
    double left = corners[0].x, top = corners[0].y, right = left, bottom = top;
    for (const Point2& c : corners) {
        left = std::min(left, static_cast<double>(c.x));
        top = std::min(top, static_cast<double>(c.y));
        right = std::max(right, static_cast<double>(c.x));
        bottom = std::max(bottom, static_cast<double>(c.y));
    }
    // Each side of the box is widened by 30.
    boxLeft = left - 30.0;
    boxTop = top - 30.0;
    boxRight = right + 30.0;
    boxBottom = bottom + 30.0;
}

bool IntersectSegments(Point2 p1, Point2 p2, Point2 p3, Point2 p4, double& t, double& u) {
    const double den = double(p2.x - p1.x) * (p4.y - p3.y) - double(p4.x - p3.x) * (p2.y - p1.y);
    // When this returns false, t and u are left unchanged.
    if (den == 0.0) return false;  // parallel, or collinear
    // t runs along p1-p2 and u along p3-p4; the segments cross when both lie in 0 to 1.
    t = (double(p1.y - p3.y) * (p4.x - p3.x) - double(p1.x - p3.x) * (p4.y - p3.y)) / den;
    u = (double(p2.x - p1.x) * (p1.y - p3.y) - double(p1.x - p3.x) * (p2.y - p1.y)) / den;
    return true;
}

BlobBall::BlobBall(int32_t id, float x, float y, float vx, float vy) : id_(id) {
    const double pi = 3.14159265358979;
    for (int i = 0; i < kRimParticles; ++i) {
        // Each rim particle is 0.2 pi further round; particle 0 starts at (x, y + kRadius).
        addParticle(body_, x + kRadius * static_cast<float>(std::sin(i * pi * 0.2)),
                    y + kRadius * static_cast<float>(std::cos(i * pi * 0.2)), vx, vy);
    }
    // The centre is added after the rim; addSpring skips kCentre unless it names an existing
    // particle.
    addParticle(body_, x, y, vx, vy);
    for (int k = 0; k < kRimParticles; ++k) {
        // Joining each rim particle to the next three round the ring stiffens the ring against
        // folding.
        for (int reach = 1; reach <= 3; ++reach) addSpring(body_, k, (k + reach) % kRimParticles, kStiffness);
    }
    for (int k = 0; k < kRimParticles; ++k) {
        addSpring(body_, k, kCentre, kStiffness);
        // The first ends of the edges give the outline that collideWithBody tests against; the
        // second ends are the particles it pushes.
        addEdge(body_, k, (k + 1) % kRimParticles);
    }
    Point2 sum{0.0f, 0.0f};
    for (const Point2& p : body_.positions) {
        sum.x += p.x;
        sum.y += p.y;
    }
    const float count = static_cast<float>(body_.positions.size());
    body_.centroid = {sum.x / count, sum.y / count};
}

BlobBall& SpringWorld::addBall(float x, float y, float vx, float vy) {
    // Each ball gets the next id; the returned reference stays valid until removeLostBalls erases
    // that ball.
    balls_.push_back(std::make_unique<BlobBall>(nextBallId_++, x, y, vx, vy));
    return *balls_.back();
}

void SpringWorld::stepBalls() {
    // Balls are stepped in order, so a later ball collides with earlier ones already moved this
    // step.
    for (const std::unique_ptr<BlobBall>& ball : balls_) step(*ball);
}

void SpringWorld::step(BlobBall& ball) {
    SoftBody& body = ball.body();
    const size_t count = body.positions.size();
    if (count == 0) return;

    // Forces: only the downward pull. The centroid is taken before the particles move.
    Point2 sum{0.0f, 0.0f};
    for (const Point2& p : body.positions) {
        sum.x += p.x;
        sum.y += p.y;
    }
    const Point2 centroid{sum.x / static_cast<float>(count), sum.y / static_cast<float>(count)};
    // On the first step the previous centroid equals the current one.
    body.previousCentroid = body.stepped ? body.centroid : centroid;
    body.centroid = centroid;
    body.stepped = true;
    for (Point2& a : body.accelerations) a = {0.0f, kGravity};

    // Verlet integration.
    const float dt2 = static_cast<float>(body.timeStep * body.timeStep);
    for (size_t i = 0; i < count; ++i) {
        Point2& p = body.positions[i];
        Point2& previous = body.previousPositions[i];
        // Velocity is implicit: next = p + (p - previous) + a * dt^2.
        const Point2 next{p.x + (p.x - previous.x) + dt2 * body.accelerations[i].x,
                          p.y + (p.y - previous.y) + dt2 * body.accelerations[i].y};
        previous = p;
        p = next;
    }

    // One relaxation pass, last spring first.
    for (auto s = body.springs.rbegin(); s != body.springs.rend(); ++s) {
        Point2& a = body.positions[s->first];
        Point2& b = body.positions[s->second];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        // Also skips a NaN length.
        if (!(length >= kShortestSpring)) continue;
        const double c = (length - s->restLength) / length * s->stiffness;
        a.x += static_cast<float>(c * dx);
        a.y += static_cast<float>(c * dy);
        b.x -= static_cast<float>(c * dx);
        b.y -= static_cast<float>(c * dy);
    }

    for (const std::unique_ptr<BlobBall>& other : balls_) {
        if (other.get() == &ball) continue;
        const Point2 oc = other->body().centroid;
        // The other ball's centroid is the one from its own last step, or from construction.
        if (!WithinRadius(kBodyReach, body.centroid.x, body.centroid.y, oc.x, oc.y)) continue;
        collideWithBody(body, other->body());
    }
    for (const Obstacle& obstacle : obstacles_) collideWithObstacle(body, obstacle);

    // The ball is only marked here; removeLostBalls erases it.
    if (!Finite(body.centroid) || !Finite(ball.centre()) || body.centroid.y > BlobBall::kLostBelow) ball.markLost();
}

void SpringWorld::collideWithBody(SoftBody& body, SoftBody& other) {
    std::array<Point2, kMaxOutline> outline;
    // Fewer than three corners cannot enclose a point.
    const int corners = static_cast<int>(std::min<size_t>(other.edges.size(), kMaxOutline));
    if (corners < 3) return;
    for (int k = 0; k < corners; ++k) outline[k] = other.positions[other.edges[k].first];

    // All contacts are flagged before any particle moves, so the pushes below do not change which
    // particles are handled.
    for (Edge& edge : body.edges) {
        const Point2 p = body.positions[edge.second];
        edge.contact = PointInPolygon(corners, outline.data(), p.x, p.y) ? 1 : 0;
    }
    for (const Edge& edge : body.edges) {
        if (!edge.contact) continue;
        Point2& p = body.positions[edge.second];
        const Edge* nearest = nullptr;
        Point2 push{0.0f, 0.0f};
        double nearestDistance = 0.0;
        for (int k = 0; k < corners; ++k) {
            const Edge& side = other.edges[k];
            Point2 normal;
            double distance = 0.0;
            if (!PushDistance(p, other.positions[side.first], other.positions[side.second], 0.01, normal, distance)) {
                continue;
            }
            if (!nearest || distance < nearestDistance) {
                nearest = &side;
                nearestDistance = distance;
                push = normal;
            }
        }
        if (!nearest) continue;
        // The particle moves half the push distance, and each end of the nearest side moves half
        // back.
        const float half = static_cast<float>(nearestDistance * 0.5);
        p.x += half * push.x;
        p.y += half * push.y;
        for (int32_t end : {nearest->first, nearest->second}) {
            other.positions[end].x -= half * push.x;
            other.positions[end].y -= half * push.y;
        }
    }
}

void SpringWorld::collideWithObstacle(SoftBody& body, const Obstacle& obstacle) {
    const int corners = static_cast<int>(obstacle.corners.size());
    if (corners < 3) return;
    const Point2* polygon = obstacle.corners.data();
    for (const Edge& edge : body.edges) {
        Point2& p = body.positions[edge.second];
        const bool inside = PointInPolygon(corners, polygon, p.x, p.y);
        // With insideFlag set, particles must stay inside the polygon; otherwise outside. A
        // particle already on its allowed side is left alone.
        if (inside == (obstacle.insideFlag != 0)) continue;
        bool found = false;
        Point2 push{0.0f, 0.0f};
        double nearest = 0.0;
        for (int i = 0; i < corners; ++i) {
            Point2 normal;
            double distance = 0.0;
            if (!PushDistance(p, polygon[i], polygon[(i + 1) % corners], 0.0001, normal, distance)) continue;
            if (!found || distance < nearest) {
                found = true;
                nearest = distance;
                push = normal;
            }
        }
        if (!found) continue;
        // The obstacle does not move, so the particle takes the whole push.
        p.x += static_cast<float>(nearest) * push.x;
        p.y += static_cast<float>(nearest) * push.y;
    }
}

int SpringWorld::removeLostBalls() {
    const size_t before = balls_.size();
    // Remaining balls keep their order; erased balls are destroyed.
    balls_.erase(std::remove_if(balls_.begin(), balls_.end(),
                                [](const std::unique_ptr<BlobBall>& ball) { return ball->lost(); }),
                 balls_.end());
    return static_cast<int>(before - balls_.size());
}

void Flipper::move(bool pressed, Obstacle& obstacle) {
    angle += (pressed ? direction : -direction) * kTurnPerStep;
    // Example: rest 0.5, swing 1, direction -1 keeps the angle within -0.5 to 0.5.
    const float low = direction > 0.0f ? restAngle : restAngle - swing;
    const float high = direction > 0.0f ? restAngle + swing : restAngle;
    angle = std::clamp(angle, low, high);
    placeCorners(obstacle);
}

void Flipper::placeCorners(Obstacle& obstacle) const {
    // The outline at angle 0, relative to the pivot: a bar 66 long pointing right.
    static constexpr float kShape[kCorners][2] = {{-10, 0}, {0, 10}, {60, 6}, {66, 0}, {60, -6}, {0, -10}};
    obstacle.corners.resize(kCorners);
    for (int i = 0; i < kCorners; ++i) {
        // Using atan2(x, y) with sin for x and cos for y rebuilds kShape at angle 0: the tip (66,
        // 0) lands at (pivotX + 66, pivotY).
        const float theta = std::atan2(kShape[i][0], kShape[i][1]);
        const float radius = std::sqrt(kShape[i][0] * kShape[i][0] + kShape[i][1] * kShape[i][1]);
        obstacle.corners[i] = {pivotX + radius * std::sin(theta + angle), pivotY + radius * std::cos(theta + angle)};
    }
    // The box is recomputed after every corner move.
    obstacle.refreshBox();
}
