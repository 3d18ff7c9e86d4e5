// Pinball table files and target placement: what the reader keeps of good and bad files,
// the text the table tool writes reading back the same, and the seeded targets with their
// cap on tries when shapes cover the table.

#include <gtest/gtest.h>

#include <string>

#include "base/debug_output.h"
#include "model/pinball_table.h"
#include "tests/model/text_file.h"

namespace {
// Reads shapes from a string by way of TextFile.
std::vector<TableShape> Read(const std::string& text) {
    TextFile file(text);
    return ReadPinballTable(file.get());
}

// A kind-3 triangle with one corner per line and a kind-4 square with all its corners on one line:
// both read the same way.
const std::string kTriangle = "3 3\n100 100\n100 150\n150 150\n";
const std::string kSquare = "4 4\n200 200 200 220 220 220 220 200\n";

TEST(PinballTable, TheReaderKeepsWholeGoodShapesAndStopsAtTheFirstFault) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> kinds;  // of the shapes kept
    };
    // One corner more than a hundred, so this shape ends the list.
    const std::string hundredAndOne = [] {
        std::string t = "3 101\n";
        for (int i = 0; i < 101; ++i) t += "1 1\n";
        return t;
    }();
    for (const Case& c : {
             // Faults split two ways. An end mark, a negative kind, a word where a number belongs
             // or a bad corner count ends the list and drops everything after it. A NaN or
             // infinite corner, or a kind other than 3 or 4, drops only its own shape, and reading
             // goes on.
             Case{"two shapes and the end mark", kTriangle + kSquare + "0\n" + kTriangle, {3, 4}},
             Case{"no end mark", kTriangle + kSquare, {3, 4}},
             Case{"a negative kind ends the list", kTriangle + "-1\n" + kSquare, {3}},
             Case{"empty", "", {}},
             Case{"a shape cut short is dropped", kTriangle + "4 4\n1 1 2 2 3", {3}},
             Case{"a word where a number belongs", kTriangle + "4 4\n1 1 two 2 3 3 4 4\n" + kSquare, {3}},
             Case{"two corners end the list", "3 2\n1 1 2 2\n" + kTriangle, {}},
             Case{"a hundred and one corners end the list", kTriangle + hundredAndOne + kSquare, {3}},
             Case{"a corner that is no number drops its shape", "3 3\n1 1 nan 2 3 3\n" + kSquare, {4}},
             Case{"an infinite corner drops its shape", "4 3\n1 1 inf 2 3 3\n" + kTriangle, {3}},
             Case{"kinds other than 3 and 4 are dropped", "1 3\n1 1 1 2 2 2\n7 3\n1 1 1 2 2 2\n" + kSquare, {4}},
         }) {
        const std::vector<TableShape> shapes = Read(c.text);
        std::vector<int> kinds;
        for (const TableShape& s : shapes) kinds.push_back(s.kind);
        EXPECT_EQ(kinds, c.kinds) << c.name;
    }
    // Corners, and each shape's bounding box.
    const std::vector<TableShape> shapes = Read(kTriangle + kSquare);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0].corners.size(), 3u);
    EXPECT_EQ(shapes[1].corners[1].y, 220.0f);
    EXPECT_EQ(shapes[0].left, 100.0f);
    EXPECT_EQ(shapes[0].top, 100.0f);
    EXPECT_EQ(shapes[0].right, 150.0f);
    EXPECT_EQ(shapes[0].bottom, 150.0f);
    // No file, no shapes.
    EXPECT_TRUE(ReadPinballTableFile("/nonexistent/l1.tab").empty());
    EXPECT_TRUE(ReadPinballTable(nullptr).empty());
}

TEST(PinballTable, AtMostSixtyFourShapesAreRead) {
    std::string text;
    // 200 squares, of which only the first kTableMaxShapes are kept.
    for (int i = 0; i < 200; ++i) text += kSquare;
    EXPECT_EQ(Read(text).size(), static_cast<size_t>(kTableMaxShapes));
}

TEST(PinballTable, TheWrittenTextReadsBackTheSame) {
    std::vector<TableShape> shapes = Read(kTriangle + kSquare);
    // Quarter values print exactly, so the written text must give back the same floats, not merely
    // close ones.
    shapes[0].corners[1] = {100.25f, 149.75f};
    const std::vector<TableShape> back = Read(PinballTableText(shapes));
    ASSERT_EQ(back.size(), shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i) {
        EXPECT_EQ(back[i].kind, shapes[i].kind);
        ASSERT_EQ(back[i].corners.size(), shapes[i].corners.size());
        for (size_t k = 0; k < shapes[i].corners.size(); ++k) {
            EXPECT_EQ(back[i].corners[k].x, shapes[i].corners[k].x);
            EXPECT_EQ(back[i].corners[k].y, shapes[i].corners[k].y);
        }
    }
}

TEST(PinballTable, TargetsKeepOutOfKindThreeShapesAndRepeatPerSeed) {
    // A kind-3 block over the upper middle of the table, and a kind-4 one beside it.
    const std::vector<TableShape> shapes =
        Read("3 4\n150 50 150 300 350 300 350 50\n4 4\n400 100 400 300 500 300 500 100\n");
    const PinballTargets targets = PlacePinballTargets(PinballLevelSeed(1), shapes);
    int inBumper = 0;
    for (const PinballTarget& t : targets) {
        EXPECT_TRUE(TargetPlaceAllowed(shapes, t.x, t.y)) << t.x << "," << t.y;
        // The kind-3 block spans x 150..350 and y 50..300, and the kind-4 block x 400..500 and y
        // 100..300. Both checks use strict bounds.
        EXPECT_FALSE(t.x > 150 && t.x < 350 && t.y > 50 && t.y < 300) << t.x << "," << t.y;
        EXPECT_FALSE(t.collected);
        inBumper += t.x > 400 && t.x < 500 && t.y > 100 && t.y < 300 ? 1 : 0;
    }
    EXPECT_GT(inBumper, 0);  // kind 4 does not keep targets out
    const PinballTargets again = PlacePinballTargets(PinballLevelSeed(1), shapes);
    const PinballTargets other = PlacePinballTargets(PinballLevelSeed(2), shapes);
    // The same seed gives the same targets, and a different seed moves at least the first one.
    EXPECT_EQ(again[24].x, targets[24].x);
    EXPECT_EQ(again[24].y, targets[24].y);
    EXPECT_NE(other[0].x, targets[0].x);
    // The seeds by level; levels outside 1-10 take the nearest.
    const int32_t seeds[10] = {7, 9, 26, 32, 47, 49, 52, 76, 100, 169};
    for (int level = 1; level <= 10; ++level) EXPECT_EQ(PinballLevelSeed(level), seeds[level - 1]);
    EXPECT_EQ(PinballLevelSeed(0), 7);
    EXPECT_EQ(PinballLevelSeed(11), 169);
    // Table file names use a backslash separator and the level number as written.
    EXPECT_EQ(PinballTableName(10), "dat\\l10.tab");
    // Points by target.
    EXPECT_EQ(PinballTargetPoints(15), 1);
    EXPECT_EQ(PinballTargetPoints(16), 5);
    EXPECT_EQ(PinballTargetPoints(22), 5);
    EXPECT_EQ(PinballTargetPoints(23), 20);
    int sum = 0;
    for (int i = 0; i < kPinballTargets; ++i) sum += PinballTargetPoints(i);
    EXPECT_EQ(sum, 91);
}

TEST(PinballTable, AShapeCoveringTheTableCannotHangThePlacement) {
    std::string logged;
    // Captures debug output into logged. The lambda captures nothing, so it can serve as a plain
    // function hook, and the string travels through the context pointer.
    SetDebugHook([](const char* text, void* context) { *static_cast<std::string*>(context) += text; }, &logged);
    const std::vector<TableShape> cover = Read("3 4\n0 0 0 600 600 600 600 0\n");
    const PinballTargets targets = PlacePinballTargets(7, cover);
    // The hook is removed before any check, so no later output writes into this test's local
    // string.
    SetDebugHook(nullptr, nullptr);
    for (const PinballTarget& t : targets) {
        // With every inner place blocked, placement must still stop after its capped tries, keep
        // each target inside the table outline, and log that target 24 found no free place.
        EXPECT_TRUE(PointInPolygon(kPinballOutlineCorners, kPinballOutline, t.x, t.y)) << t.x << "," << t.y;
    }
    EXPECT_NE(logged.find("pinball target 24 found no free place"), std::string::npos) << logged;
}
}  // namespace
