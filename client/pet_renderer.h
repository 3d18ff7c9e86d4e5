#pragma once
// Draws a pet from its design: every part a pair of pictures (a coloured base tinted with the
// pet's colour and shade, and an untinted detail), placed, scaled, turned and mirrored as the
// design says, in two passes so that mouths and eyes lie on top; with the animation frame,
// eyes blink, wings flap and feet step. Also makes the yellow outline pictures the designer
// shows around the part under the mouse.

#include <cstdint>
#include <string>
#include <unordered_set>

#include "client/client_pet.h"

class DrawContext;
class Picture;

// The pictures of one part quad, and the factor its height is drawn at (the blink).
struct PartPictures {
    Picture* base = nullptr;    // drawn with the part's tint
    Picture* detail = nullptr;  // drawn white
    float heightFactor = 1.0f;
};

// Where and how a pet is drawn this time.
struct PetPlacement {
    float x0 = 0, y0 = 0, scale = 1;
    int facing = 1;
};

class PetRenderer {
public:
    static constexpr float kNoOverride = -4444.0f;

    explicit PetRenderer(DrawContext& context) : context_(context) {}

    // Draws the pet; animationFrame 0 draws it still. With overrideX other than kNoOverride,
    // the pet is drawn at (overrideX, overrideY) with the given facing and scale instead of its
    // own. Part positions and scales outside their limits are corrected in the design itself.
    void drawPet(ClientPet& pet, int animationFrame, float overrideX = kNoOverride, float overrideY = 0,
                 int overrideFacing = 1, float overrideScale = 1.0f, bool withNamePlate = false);

    // One part quad: the base picture with the colour, then the detail picture white.
    void drawPart(const PartPictures& pictures, uint32_t colour, const PetPlacement& placement, float partX,
                  float partY, float partScale, float rotation, bool mirror);

    // The yellow outline of a part picture, made once and kept in the picture cache.
    Picture* makeOutlinePicture(const std::string& pictureFileName);

    // Limits a stored part to where and how large a part may be drawn.
    static void ClampPart(PetDesignPart& part);
    // "dat\npEye050.png": the base (detail = false) or detail picture of a part.
    static std::string PartPictureName(int type, int number, bool detail);
    // The flap hinge of a wing, in picture pixels from the part's centre; false for a wing
    // number without one (it does not flap).
    static bool WingHinge(int wingNumber, float& hingeX, float& hingeY);

private:
    PartPictures picturesOf(const PetDesignPart& part, float heightFactor);
    Picture* partPicture(const std::string& name);
    PetPlacement placementOf(const ClientPet& pet, float overrideX, float overrideY, int overrideFacing,
                             float overrideScale) const;
    void setPetStates();
    void drawNamePlate(const ClientPet& pet, const PetPlacement& placement);

    DrawContext& context_;
    float flapAngle_ = 0.0f;
    float hingeX_ = 0.0f, hingeY_ = 0.0f;
    std::unordered_set<std::string> missing_;  // part pictures that did not load
};
