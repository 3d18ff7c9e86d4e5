#pragma once
// The pinball table: its fixed outline, the shapes a level's table file adds, and the 25
// star targets scattered over it with the level's seed.
//
// A table file is plain text: repeat { kind; corner count n; n pairs "x y" }, ended by a
// kind of 0 or less or by the end of the file. Kind 3 shapes keep targets out; kind 4
// shapes do not. The ball stays outside both.

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/geometry.h"

inline constexpr int32_t kTableShapeBlocksTargets = 3;  // drawn as pinballObj2.png
inline constexpr int32_t kTableShapeBumper = 4;         // drawn as pinballObj1.png
inline constexpr int kTableShapeMinCorners = 3, kTableShapeMaxCorners = 100;
inline constexpr int kTableMaxShapes = 64;

struct TableShape {
    int32_t kind = kTableShapeBlocksTargets;
    std::vector<Point2> corners;
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;  // bounding box of the corners
};

// The outline the ball stays inside; the side from (341, 598) to (181, 598) is the drain.
inline constexpr int kPinballOutlineCorners = 14;
extern const Point2 kPinballOutline[kPinballOutlineCorners];

inline constexpr int kPinballTargets = 25;
struct PinballTarget {
    float x = 0.0f, y = 0.0f;
    bool collected = false;
};
using PinballTargets = std::array<PinballTarget, kPinballTargets>;

// The seed of each level's target layout (levels 1-10; others take the nearest).
int32_t PinballLevelSeed(int32_t level);
// "dat\l%d.tab" for the level.
std::string PinballTableName(int32_t level);

// Reads shapes until the list ends or a number fails to convert; a shape of a kind other
// than 3 or 4, of fewer than 3 or more than 100 corners, or with a coordinate that is not a
// finite number is dropped with a log line, and so is a shape cut short; at most 64 shapes.
std::vector<TableShape> ReadPinballTable(std::FILE* file);
// The same from a file; a missing file gives no shapes.
std::vector<TableShape> ReadPinballTableFile(const std::string& path);
// The text of a table file for the shapes (what the reader reads back).
std::string PinballTableText(const std::vector<TableShape>& shapes);
void ComputeShapeBox(TableShape& shape);

// Whether a target may stand at (x, y): inside the outline and outside every kind-3 shape.
bool TargetPlaceAllowed(const std::vector<TableShape>& shapes, float x, float y);

// The targets drawn with the generator seeded with the level's seed: x = r * 0.0244148,
// y = r * 0.0152593, redrawn until the place is allowed. After kTargetTries draws of one
// target, the last draw inside the outline is taken (with a log line), so shapes covering
// the table cannot hang the game.
inline constexpr int kTargetTries = 10000;
PinballTargets PlacePinballTargets(int32_t seed, const std::vector<TableShape>& shapes);

// Points of target i: 1 for 0-15, 5 for 16-22, 20 for 23 and 24.
int32_t PinballTargetPoints(int index);
