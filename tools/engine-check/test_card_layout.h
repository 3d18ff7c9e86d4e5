#pragma once
// Where engine-check draws each part of its test card, so that its screenshot test knows where
// to look. Rectangles are left, top, right, bottom in screen pixels.

struct CardRect {
    int left, top, right, bottom;
};

inline constexpr int kCardBackground[3] = {0, 0, 30};

// Green panel with the colour-keyed picture centred on it and the same picture without key.
inline constexpr CardRect kCardPanel = {20, 20, 280, 140};
inline constexpr int kCardPanelColour[3] = {0, 160, 0};
inline constexpr int kCardKeyedX = 80, kCardKeyedY = 80;      // 64 × 64: black with a red 32 × 32 middle
inline constexpr int kCardUnkeyedX = 200, kCardUnkeyedY = 80;
inline constexpr int kCardKeyRed[3] = {220, 30, 30};

// A 32 × 32 picture of four coloured quadrants, drawn centred, stretched over a larger box
// (clamped: the last column and row run on) and as a nine-piece frame.
inline constexpr int kCardQuadrantColours[4][3] = {{250, 40, 40}, {40, 250, 40}, {40, 40, 250}, {250, 250, 250}};
inline constexpr int kCardCentredX = 60, kCardCentredY = 200;
inline constexpr CardRect kCardStretched = {110, 170, 174, 234};
inline constexpr CardRect kCardFrame = {20, 300, 220, 420};

// 64 × 32: left half yellow, right half cyan, turned a quarter counter-clockwise.
inline constexpr int kCardRotatedX = 240, kCardRotatedY = 210;
inline constexpr int kCardYellow[3] = {250, 250, 40};
inline constexpr int kCardCyan[3] = {40, 250, 250};

// A white horizontal line.
inline constexpr int kCardLineY = 450, kCardLineLeft = 20, kCardLineRight = 280;

// Grey patch with a burst of magenta additive particles in its middle.
inline constexpr CardRect kCardParticlePatch = {20, 470, 280, 590};
inline constexpr int kCardPatchGrey = 80;
inline constexpr int kCardBurstX = 150, kCardBurstY = 530;

// Text: one line per font slot, left aligned; a centred and a right-aligned line; a gradient.
inline constexpr int kCardSlotTops[7] = {20, 38, 60, 90, 125, 190, 230};  // slot n: kCardSlotTops[n] .. [n + 1]
inline constexpr int kCardTextLeft = 320, kCardTextRight = 780;
inline constexpr const char* kCardSlotText = "Slot %d: The quick brown fox 0123 $%%*_/";
inline constexpr CardRect kCardCentredBox = {320, 270, 780, 310};
inline constexpr const char* kCardCentredText = "Centred text";
inline constexpr CardRect kCardRightBox = {320, 320, 780, 360};
inline constexpr const char* kCardRightText = "Right aligned";
inline constexpr CardRect kCardGradientBox = {320, 380, 780, 450};
inline constexpr const char* kCardGradientText = "GRADIENT";
inline constexpr int kCardGradientTop[3] = {255, 0, 0};
inline constexpr int kCardGradientBottom[3] = {0, 0, 255};
// A clipped line: the box cuts the text off at its right edge.
inline constexpr CardRect kCardClippedBox = {320, 470, 420, 500};
inline constexpr const char* kCardClippedText = "Clipped text runs past the box";
