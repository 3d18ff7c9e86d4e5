// The pet renderer against the recording device: where part quads land (clamps, mirror
// images, the blink), which pictures are drawn in which order, the outline pictures, and the
// sanitising of designs that arrive from the network.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "client/pet_renderer.h"
#include "engine/game_files.h"
#include "engine/picture.h"
#include "tests/support/headless_drawing.h"

namespace {

// Builds one design part; the casts narrow type, texture and flags to 8 bits and the offsets to 16
// bits, so test values must fit those ranges to reach the renderer unchanged.
PetDesignPart Part(int type, int texture, int x, int y, float scale = 1.0f, float rotation = 0.0f,
                   float shade = 1.0f, int flags = 0) {
    PetDesignPart part;
    part.type_ = static_cast<int8_t>(type);
    part.texture_ = static_cast<int8_t>(texture);
    part.flags_ = static_cast<int8_t>(flags);
    part.x_ = static_cast<int16_t>(x);
    part.y_ = static_cast<int16_t>(y);
    part.scale_ = scale;
    part.rotation_ = rotation;
    part.shade_ = shade;
    return part;
}

struct Box {
    float left, top, right, bottom;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
    float centreX() const { return (left + right) / 2; }
};

// Bounds of all vertices of one draw; the ±1e9 start lets the first vertex set every side, and a
// draw without vertices keeps the inverted start box.
Box BoxOf(const RecordedDraw& draw) {
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const ScreenVertex& v : draw.vertices) {
        box.left = std::min(box.left, v.x);
        box.top = std::min(box.top, v.y);
        box.right = std::max(box.right, v.x);
        box.bottom = std::max(box.bottom, v.y);
    }
    return box;
}

class PetRendererTest : public ::testing::Test {
protected:
    // Pictures load from the source tree during each test, and the directory is emptied afterwards
    // so no later test inherits it.
    void SetUp() override { SetGameDirectory(WENLOW_SOURCE_DIR); }
    void TearDown() override { SetGameDirectory(""); }

    // Draws a pet of the given parts still (frame 0) or at a frame, at (400, 300), scale 1.
    void Draw(std::initializer_list<PetDesignPart> parts, int frame = 0, int facing = 1) {
        // A fresh pet each time, so earlier parts, names or flags never leak into this draw; parts
        // fill the design slots from 0 in the order given.
        pet_ = ClientPet{};
        int i = 0;
        for (const PetDesignPart& part : parts) pet_.design.parts_[i++] = part;
        pet_.x = 400;
        pet_.y = 300;
        pet_.facing = facing;
        pet_.red = red_;
        // Leaves only this call's draws to inspect through Of.
        drawing_.device.draws.clear();
        renderer_.drawPet(pet_, frame);
    }
    // The draws of one picture file, in order.
    std::vector<const RecordedDraw*> Of(const std::string& name) {
        return drawing_.device.DrawsOf("dat\\" + name);
    }
    int WidthOf(const std::string& name) { return drawing_.context.GetPicture("dat\\" + name)->Width(); }
    int HeightOf(const std::string& name) { return drawing_.context.GetPicture("dat\\" + name)->Height(); }

    HeadlessDrawing drawing_;
    PetRenderer renderer_{drawing_.context};
    ClientPet pet_;
    int32_t red_ = 204;
};

TEST_F(PetRendererTest, StoredPartsAreClampedInTheDesignAndDrawnThere) {
    struct Case {
        PetDesignPart part;
        int x, y;
        float scale;
    };
    // Expected stored values: the head's x is held to -240..230, y to -160..200 and scale to
    // 0.2..3, while a body may shrink to 0.02; e.g. x 300 is stored as 230 and drawn centred at
    // 630.
    const Case cases[] = {
        {Part(kPartHead, 0, 300, 0), 230, 0, 1.0f},
        {Part(kPartHead, 0, -500, -400), -240, -160, 1.0f},
        {Part(kPartHead, 0, 0, 900, 5.0f), 0, 200, 3.0f},
        {Part(kPartBody, 0, 0, 0, 0.01f), 0, 0, 0.02f},
        {Part(kPartHead, 0, 0, 0, 0.01f), 0, 0, 0.2f},
    };
    for (const Case& c : cases) {
        Draw({c.part});
        const PetDesignPart& stored = pet_.design.parts_[0];
        EXPECT_EQ(stored.x_, c.x);
        EXPECT_EQ(stored.y_, c.y);
        EXPECT_FLOAT_EQ(stored.scale_, c.scale);
        // substr(4) drops the "dat\" prefix, which Of adds back.
        const std::string base = PetRenderer::PartPictureName(c.part.type_, 0, false).substr(4);
        auto draws = Of(base);
        ASSERT_EQ(draws.size(), 1u) << base;
        const Box box = BoxOf(*draws[0]);
        EXPECT_NEAR(box.centreX(), 400 + c.x, 1.0f);
        // The drawn width is the scale times the picture width rounded down to even, e.g. a
        // 75-wide picture counts as 74.
        EXPECT_NEAR(box.width(), c.scale * (WidthOf(base) / 2 * 2), 2.0f);
    }
}

// Facing -1 reflects every vertex about the pet's x of 400 and keeps y and the texture u; flag 1
// leaves the geometry alone and turns each u into 1 - u.
TEST_F(PetRendererTest, FacingLeftIsTheMirrorImageAndTheMirrorFlagOnlyFlipsThePicture) {
    Draw({Part(kPartEar, 1, 60, -20, 1.0f, 0.3f)}, 0, 1);
    const RecordedDraw right = *Of("npEar010.png")[0];
    Draw({Part(kPartEar, 1, 60, -20, 1.0f, 0.3f)}, 0, -1);
    const RecordedDraw left = *Of("npEar010.png")[0];
    for (size_t i = 0; i < right.vertices.size(); ++i) {
        EXPECT_NEAR(left.vertices[i].x - 400, -(right.vertices[i].x - 400), 0.01f);
        EXPECT_NEAR(left.vertices[i].y, right.vertices[i].y, 0.01f);
        EXPECT_EQ(left.vertices[i].u, right.vertices[i].u);
    }
    Draw({Part(kPartEar, 1, 60, -20, 1.0f, 0.3f, 1.0f, 1)});
    const RecordedDraw mirrored = *Of("npEar010.png")[0];
    for (size_t i = 0; i < right.vertices.size(); ++i) {
        EXPECT_FLOAT_EQ(mirrored.vertices[i].x, right.vertices[i].x);
        EXPECT_FLOAT_EQ(mirrored.vertices[i].u, 1.0f - right.vertices[i].u);
    }
}

TEST_F(PetRendererTest, EyesBlinkEveryHundredFiftyFramesAndNeverWhenStill) {
    const float full = static_cast<float>(HeightOf("npEye000.png"));
    struct Case {
        int frame;
        float factor;
    };
    // Frames 150, 151 and 152 squash the eye to half, a tenth and half its height, and 153 opens
    // it again. Frame 301 is a tenth again, as 301 = 2 × 150 + 1. Frame 0 draws the pet still, so
    // the eye is full.
    for (Case c : {Case{0, 1.0f}, Case{149, 1.0f}, Case{150, 0.5f}, Case{151, 0.1f}, Case{152, 0.5f},
                   Case{153, 1.0f}, Case{301, 0.1f}}) {
        Draw({Part(kPartEye, 0, 0, 0)}, c.frame);
        auto draws = Of("npEye000.png");
        ASSERT_EQ(draws.size(), 1u);
        // The expected height is the scaled height truncated, then rounded down to even, e.g. 41
        // at 0.5 gives 20 and at 0.1 gives 4.
        const float expected = static_cast<float>(static_cast<int>(full * c.factor) / 2 * 2);
        EXPECT_NEAR(BoxOf(*draws[0]).height(), expected, 1.0f) << c.frame;
    }
}

TEST_F(PetRendererTest, MouthsAndEyesLieOnTopAndTakeTheTintOfTheLastPart) {
    red_ = 200;
    Draw({Part(kPartEye, 0, 0, 0), Part(kPartMouth, 0, 0, 30), Part(kPartHead, 0, 0, 0, 1.0f, 0.0f, 0.5f),
          Part(kPartBody, 0, 0, 80)});
    const auto names = drawing_.device.DrawnNames();
    // position is the index of a name's first draw; last walks from the end, so base() - begin() -
    // 1 is the index of its final draw, or -1 when never drawn.
    const auto position = [&](const std::string& name) {
        return std::find(names.begin(), names.end(), "dat\\" + name) - names.begin();
    };
    const auto last = [&](const std::string& name) {
        return std::find(names.rbegin(), names.rend(), "dat\\" + name).base() - names.begin() - 1;
    };
    EXPECT_GT(position("npEye000.png"), last("npBody001.png"));
    EXPECT_GT(position("npMouth001.png"), last("npHead001.png"));
    EXPECT_EQ(Of("npMouth000.png").size(), 0u);  // a mouth is its detail picture only
    EXPECT_EQ(Of("npHead001.png").size(), 2u);   // other parts draw their detail twice
    // The body came last in the first pass (shade 1): the eye takes its tint, not the head's.
    const uint32_t eyeColour = Of("npEye000.png")[0]->vertices[0].colour;
    // Colours are ARGB: 0xC8 is the red of 200, with green and blue at full.
    EXPECT_EQ(eyeColour, 0xFFC8FFFFu);
    // 0x64 and 0x7F are the halved channels truncated, 127.5 becoming 127.
    EXPECT_EQ(Of("npHead000.png")[0]->vertices[0].colour, 0xFF647F7Fu);  // 200, 255, 255 at half shade
    EXPECT_EQ(Of("npEye001.png")[0]->vertices[0].colour, 0xFFFFFFFFu);
}

TEST_F(PetRendererTest, WingsFlapAboutTheirHingeAndFeetStepInOppositePhaseOnlyWhenAnimated) {
    Draw({Part(kPartWing, 0, 0, 0), Part(kPartFoot, 0, -30, 100), Part(kPartFoot, 0, 30, 100)}, 0);
    const Box stillWing = BoxOf(*Of("npWing000.png")[0]);
    const auto stillFeet = Of("npFoot000.png");
    const Box stillLeft = BoxOf(*stillFeet[0]), stillRight = BoxOf(*stillFeet[1]);
    Draw({Part(kPartWing, 0, 0, 0), Part(kPartFoot, 0, -30, 100), Part(kPartFoot, 0, 30, 100)}, 6);
    const Box flapWing = BoxOf(*Of("npWing000.png")[0]);
    EXPECT_GT(std::fabs(flapWing.top - stillWing.top) + std::fabs(flapWing.left - stillWing.left), 1.0f);
    const auto feet = Of("npFoot000.png");
    const float leftShift = BoxOf(*feet[0]).left - stillLeft.left;
    const float rightShift = BoxOf(*feet[1]).left - stillRight.left;
    // At frame 6 the feet are expected to move by 5 × sin(2), about +4.55, and 5 × sin(π + 2),
    // about -4.55: equal steps in opposite directions.
    EXPECT_NEAR(leftShift, 5.0f * std::sin(2.0f), 0.01f);
    EXPECT_NEAR(rightShift, 5.0f * std::sin(3.14159265f + 2.0f), 0.01f);
    // A wing number without a hinge never flaps.
    float x = 0, y = 0;
    // Wing numbers run 0 to 4, so 5 and -1 have no hinge.
    EXPECT_FALSE(PetRenderer::WingHinge(5, x, y));
    EXPECT_FALSE(PetRenderer::WingHinge(-1, x, y));
}

TEST_F(PetRendererTest, OutlineOfASmallPictureFramesItsOpaqueTexels) {
    // A 4 x 4 picture with one opaque texel at (1, 1) and one black (empty) texel at (2, 2).
    std::vector<uint32_t> texels(16, 0);
    texels[1 * 4 + 1] = 0xFF804020u;
    texels[2 * 4 + 2] = 0xFF000000u;
    drawing_.context.KeepPicture("dat\\tiny.png", Picture::FromTexels(drawing_.context, 4, 4, texels));
    Picture* outline = renderer_.makeOutlinePicture("dat\\tiny.png");
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(renderer_.makeOutlinePicture("dat\\tiny.png"), outline);  // made once, then cached
    // Expected: the opaque texel and its four edge neighbours are yellow. Diagonals and everything
    // around the black texel stay empty.
    const char* expected[4] = {
        ".Y..",
        "YYY.",  // x 1's right neighbour paints x 2; x + 2 and x + 3 only while x < width - 3
        ".Y..",
        "....",
    };
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Any texel that is not yellow must be fully transparent.
            const bool yellow = outline->Texel(x, y) == 0xFFFFFF00u;
            EXPECT_EQ(yellow, expected[y][x] == 'Y') << x << "," << y;
            if (!yellow) {
                EXPECT_EQ(outline->Texel(x, y) >> 24, 0u);
            }
        }
    }
}

// For a player's pet the name plate is drawn once per call, and the administrator's badge only
// when adminFlag is non-zero.
TEST_F(PetRendererTest, PlayersPetsShowTheirNamePlateAndTheAdministratorsBadge) {
    for (int admin : {0, 1}) {
        pet_ = ClientPet{};
        pet_.design.parts_[0] = Part(kPartHead, 0, 0, 0);
        pet_.playersPet = true;
        pet_.name = "Walker";
        pet_.adminFlag = admin;
        drawing_.device.draws.clear();
        renderer_.drawPet(pet_, 1, PetRenderer::kNoOverride, 0, 1, 1.0f, true);
        EXPECT_EQ(Of("nameplate.png").size(), 1u);
        EXPECT_EQ(Of("nameplateAdmin.png").size(), admin ? 1u : 0u);
    }
}

// Sanitising keeps each part but replaces bad fields. Types 14 and -2 become nothing, a wing
// texture of 9 is cut to the top number 4, and a negative texture becomes 0. NaN or infinite
// scale, rotation and shade fall back to 1, 0 and 1.
TEST(DesignSanitising, BadTypesTexturesAndNumbersFromTheNetworkAreMadeSafe) {
    PetDesign design;
    design.parts_[0] = Part(14, 3, 0, 0);
    design.parts_[1] = Part(-2, 3, 0, 0);
    design.parts_[2] = Part(kPartWing, 9, 0, 0);  // wings have numbers 0-4
    design.parts_[3] = Part(kPartEye, -5, 0, 0, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity());
    // The name is filled with no terminator, so sanitising must write one into the last byte.
    std::fill(std::begin(design.name_), std::end(design.name_), 'x');
    SanitiseReceivedDesign(design);
    EXPECT_EQ(design.parts_[0].type_, kPartNothing);
    EXPECT_EQ(design.parts_[1].type_, kPartNothing);
    EXPECT_EQ(design.parts_[2].texture_, 4);
    EXPECT_EQ(design.parts_[3].texture_, 0);
    EXPECT_FLOAT_EQ(design.parts_[3].scale_, 1.0f);
    EXPECT_FLOAT_EQ(design.parts_[3].rotation_, 0.0f);
    EXPECT_FLOAT_EQ(design.parts_[3].shade_, 1.0f);
    EXPECT_EQ(design.name_[kDesignNameSize - 1], '\0');
}

}  // namespace
