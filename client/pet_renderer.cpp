/*
 * Draws pet designs as textured quads through the DrawContext's render device. drawPet sets the
 * render states and works out the placement. It draws every part except mouths and eyes, then the
 * mouths and eyes, then optionally the name plate. drawPart rotates a quad about the part's
 * centre. For a flapping wing it also pivots the quad about a hinge, read from flapAngle_, hingeX_
 * and hingeY_, which drawPet sets before each wing and clears after it. Pictures that fail to load
 * are remembered in missing_. makeOutlinePicture builds yellow edge pictures and keeps them in the
 * context's cache.
 */
#include "client/pet_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/draw_context.h"
#include "engine/picture.h"

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

struct Hinge {
    float x, y;
};
// These are the hinges for wing texture numbers 0 to 4, looked up by WingHinge.
constexpr Hinge kWingHinges[] = {{60, -9}, {-66, 33}, {-85, 13}, {-77, 12}, {-58, 44}};

// Each channel of the pet's colour times the shade, truncated and cut to its low 8 bits.
uint32_t PartTint(const ClientPet& pet, float shade) {
    // For example, red 200 with shade 1.5 gives 300, which the mask cuts to 44.
    const auto channel = [shade](int32_t value) {
        return static_cast<uint32_t>(static_cast<int32_t>(static_cast<float>(value) * shade)) & 0xFFu;
    };
    return 0xFF000000u | (channel(pet.red) << 16) | (channel(pet.green) << 8) | channel(pet.blue);
}

// A texel is empty when its alpha is 0 or when its colour is pure black, whatever its alpha.
bool IsEmptyTexel(uint32_t argb) { return (argb >> 24) == 0 || (argb & 0xFFFFFF) == 0; }
}  // namespace

void PetRenderer::ClampPart(PetDesignPart& part) {
    part.y_ = static_cast<int16_t>(std::clamp<int>(part.y_, -160, 200));
    part.x_ = static_cast<int16_t>(std::clamp<int>(part.x_, -240, 230));
    // A body part may shrink to 0.02. Every other part type stops at 0.2.
    const float smallest = part.type_ == kPartBody ? 0.02f : 0.2f;
    if (!(part.scale_ >= smallest)) part.scale_ = smallest;  // also a scale that is not a number
    if (part.scale_ > 3.0f) part.scale_ = 3.0f;
}

std::string PetRenderer::PartPictureName(int type, int number, bool detail) {
    char name[64];
    // The number is printed with at least two digits, and the detail flag is appended as a final 0
    // or 1.
    std::snprintf(name, sizeof name, "dat\\%s%02d%d.png", PartTypeName(type), number, detail ? 1 : 0);
    return name;
}

bool PetRenderer::WingHinge(int wingNumber, float& hingeX, float& hingeY) {
    // Out-of-range wing numbers are rejected before the table is indexed.
    if (wingNumber < 0 || wingNumber >= static_cast<int>(std::size(kWingHinges))) return false;
    hingeX = kWingHinges[wingNumber].x;
    hingeY = kWingHinges[wingNumber].y;
    return true;
}

PartPictures PetRenderer::picturesOf(const PetDesignPart& part, float heightFactor) {
    PartPictures pictures;
    pictures.heightFactor = heightFactor;
    // Both pictures stay null in that case, so drawPart draws nothing for the part.
    if (PartTextureCount(part.type_) <= 0) return pictures;  // a type without pictures
    pictures.base = partPicture(PartPictureName(part.type_, part.texture_, false));
    pictures.detail = partPicture(PartPictureName(part.type_, part.texture_, true));
    return pictures;
}

Picture* PetRenderer::partPicture(const std::string& name) {
    // A name that failed once returns null again without asking the context.
    if (missing_.count(name)) return nullptr;
    Picture* picture = context_.GetPicture(name);
    if (!picture) missing_.insert(name);  // the loader has said why, once
    return picture;
}

PetPlacement PetRenderer::placementOf(const ClientPet& pet, float overrideX, float overrideY, int overrideFacing,
                                      float overrideScale) const {
    PetPlacement placement;
    // Only overrideX decides whether the override is used. The other override arguments are read
    // only in that case.
    if (overrideX != kNoOverride) {
        placement.x0 = overrideX;
        placement.y0 = overrideY;
        placement.facing = overrideFacing;
        placement.scale = overrideScale;
        return placement;
    }
    placement.scale = pet.scale;
    placement.facing = pet.facing;
    if (pet.playersPet) {
        const ScreenView& view = context_.View();
        placement.x0 = view.ScreenX(pet.x);
        // The pet is raised by the design offset times the scale. The (scale - 0.4) * 150 term
        // also shifts it: at the world scale of 0.3 that term is -15, which adds 15 to y0.
        placement.y0 = view.ScreenY(pet.y) - static_cast<float>(pet.design.offsetValue_) * pet.scale -
                       (pet.scale - 0.4f) * 150.0f;
    } else {
        // Farm pets' x and y are used directly as drawing coordinates.
        placement.x0 = pet.x;
        placement.y0 = pet.y;
    }
    return placement;
}

void PetRenderer::setPetStates() {
    // This copies the current states and changes only the fields below.
    RenderStates states = context_.States();
    states.blend = BlendMode::Alpha;
    states.alphaTest = false;  // the test is on with a comparison that always passes
    states.alphaRef = 8;
    states.filter = TextureFilter::LinearMip;
    context_.SetStates(states);
}

void PetRenderer::drawPet(ClientPet& pet, int animationFrame, float overrideX, float overrideY, int overrideFacing,
                          float overrideScale, bool withNamePlate) {
    setPetStates();
    const PetPlacement placement = placementOf(pet, overrideX, overrideY, overrideFacing, overrideScale);
    const bool animating = animationFrame != 0;
    const float frame = static_cast<float>(animationFrame);

    // Eyes take the tint of the last part of the first pass; a pet without one uses its colour.
    uint32_t lastTint = PartTint(pet, 1.0f);
    // This counts the feet drawn so far. Each further foot's step phase is offset by π, so
    // neighbouring feet move opposite.
    int feetDrawn = 0;
    for (PetDesignPart& part : pet.design.parts_) {
        // Mouths and eyes wait for the second pass so they lie on top. Parts of type nothing are
        // never drawn.
        if (part.type_ == kPartNothing || part.type_ == kPartMouth || part.type_ == kPartEye) continue;
        // ClampPart corrects the stored design itself, not a copy.
        ClampPart(part);
        const uint32_t tint = PartTint(pet, part.shade_);
        lastTint = tint;
        const PartPictures pictures = picturesOf(part, 1.0f);
        const bool mirror = (part.flags_ & 1) != 0;
        float partX = part.x_, partY = part.y_;
        if (part.type_ == kPartWing) {
            // The flap is applied only while animating and only for a wing with a hinge. The angle
            // swings by up to 0.5 radians and repeats every 6π frames, about 19. It is reset to 0
            // afterwards so later parts do not pivot.
            if (animating && WingHinge(part.texture_, hingeX_, hingeY_)) flapAngle_ = std::sin(-frame / 3.0f) * 0.5f;
            drawPart(pictures, tint, placement, partX, partY, part.scale_, part.rotation_, mirror);
            flapAngle_ = 0.0f;
        } else if (part.type_ == kPartFoot) {
            if (animating) {
                // On frame 0, the first foot has phase 0 and moves by (0, +1). The second foot has
                // phase π and moves by (0, -1).
                const float phase = static_cast<float>(feetDrawn) * kPi + frame / 3.0f;
                partX += 5.0f * std::sin(phase);
                partY += std::cos(phase);
            }
            ++feetDrawn;
            drawPart(pictures, tint, placement, partX, partY, part.scale_, part.rotation_, mirror);
        } else {
            drawPart(pictures, tint, placement, partX, partY, part.scale_, part.rotation_, mirror);
            // The detail once more: its lines stay dark where the base shows through.
            drawPart(PartPictures{nullptr, pictures.detail, 1.0f}, kWhite, placement, partX, partY, part.scale_,
                     part.rotation_, mirror);
        }
    }

    float blink = 1.0f;
    if (animating) {
        // Within each 150 frames, phases 0, 1 and 2 draw the eyes at heights 0.5, 0.1 and 0.5.
        // Because frame 0 counts as still, the first blink comes at frame 150.
        const int phase = animationFrame % 150;
        if (phase == 0 || phase == 2) blink = 0.5f;
        if (phase == 1) blink = 0.1f;
    }
    for (PetDesignPart& part : pet.design.parts_) {
        if (part.type_ != kPartMouth && part.type_ != kPartEye) continue;
        ClampPart(part);
        const bool mirror = (part.flags_ & 1) != 0;
        if (part.type_ == kPartMouth) {
            const PartPictures pictures = picturesOf(part, 1.0f);
            // A mouth draws only its detail picture, white. Its base picture is never drawn.
            drawPart(PartPictures{nullptr, pictures.detail, 1.0f}, kWhite, placement, part.x_, part.y_, part.scale_,
                     part.rotation_, mirror);
        } else {
            // Eyes use the blink height factor and the tint of the last part drawn in the first
            // pass.
            drawPart(picturesOf(part, blink), lastTint, placement, part.x_, part.y_, part.scale_, part.rotation_,
                     mirror);
        }
    }
    // Only players' pets get a name plate.
    if (withNamePlate && pet.playersPet) drawNamePlate(pet, placement);
}

void PetRenderer::drawPart(const PartPictures& pictures, uint32_t colour, const PetPlacement& placement, float partX,
                           float partY, float partScale, float rotation, bool mirror) {
    // The quad is sized from the base picture, or from the detail picture when there is no base.
    Picture* sized = pictures.base ? pictures.base : pictures.detail;
    if (!sized) return;
    const int w = sized->Width();
    // For example, a blink factor of 0.1 on a 40-pixel picture gives h = 4.
    const int h = static_cast<int>(static_cast<float>(sized->Height()) * pictures.heightFactor);
    // Integer halving: a width of 45 gives 22.
    const float halfW = static_cast<float>(w / 2), halfH = static_cast<float>(h / 2);
    const float radius = std::sqrt(halfW * halfW + halfH * halfH);
    // This is the angle of a corner from the vertical axis. The full width and height give the
    // same ratio as their halves.
    const float alpha = std::atan2(static_cast<float>(w), static_cast<float>(h));
    const float s = placement.scale * partScale;
    const float theta = rotation;

    // With theta 0, corners 0 to 3 come out top-left, top-right, bottom-left and bottom-right.
    // This matches the u and v values below.
    const float angles[4] = {theta + alpha, theta - alpha, theta + kPi - alpha, theta - kPi + alpha};
    float px[4], py[4];
    for (int i = 0; i < 4; ++i) {
        px[i] = -s * radius * std::sin(angles[i]);
        py[i] = -s * radius * std::cos(angles[i]);
    }
    // The hinge is rotated with the part and mirrored with it. Each corner then turns by the flap
    // angle around that hinge.
    if (flapAngle_ != 0.0f) {
        const float hingeLength = std::sqrt(hingeX_ * hingeX_ + hingeY_ * hingeY_);
        const float beta = std::atan2(hingeX_, hingeY_);
        float hx = s * hingeLength * std::sin(theta + beta);
        const float hy = s * hingeLength * std::cos(theta + beta);
        if (mirror) hx = -hx;
        for (int i = 0; i < 4; ++i) {
            const float dx = px[i] - hx, dy = py[i] - hy;
            const float distance = std::sqrt(dx * dx + dy * dy);
            // A mirrored wing flaps in the opposite direction.
            const float angle = std::atan2(dx, dy) + (mirror ? -flapAngle_ : flapAngle_);
            px[i] = hx + distance * std::sin(angle);
            py[i] = hy + distance * std::cos(angle);
        }
    }

    // Mirroring swaps u between the left and right corners and leaves v unchanged.
    const float m = mirror ? 1.0f : 0.0f;
    const float us[4] = {m, 1.0f - m, m, 1.0f - m};
    const float vs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    ScreenVertex corners[4];
    for (int i = 0; i < 4; ++i) {
        // Facing multiplies only the x offsets, so facing -1 flips the whole pet horizontally
        // about x0.
        corners[i].x = placement.x0 + static_cast<float>(placement.facing) * (px[i] + placement.scale * partX);
        corners[i].y = placement.y0 + py[i] + placement.scale * partY;
        corners[i].z = 0.0f;
        corners[i].rhw = 1.0f;
        corners[i].u = us[i];
        corners[i].v = vs[i];
    }
    // The two triangles 0-1-2 and 2-1-3 cover the quad.
    const int order[6] = {0, 1, 2, 2, 1, 3};
    ScreenVertex tinted[6], white[6];
    for (int i = 0; i < 6; ++i) {
        tinted[i] = corners[order[i]];
        tinted[i].colour = colour;
        white[i] = corners[order[i]];
        white[i].colour = kWhite;
    }
    RenderDevice& device = context_.Device();
    if (pictures.base) {
        // The base is drawn with the tint and the detail is drawn white. A picture without a
        // texture is skipped.
        if (const TextureId texture = pictures.base->Texture()) device.Draw(PrimitiveKind::Triangles, tinted, 6, texture);
    }
    if (pictures.detail) {
        if (const TextureId texture = pictures.detail->Texture()) device.Draw(PrimitiveKind::Triangles, white, 6, texture);
    }
}

void PetRenderer::drawNamePlate(const ClientPet& pet, const PetPlacement& placement) {
    // The plate line lies below the pet's origin by the design offset times the scale, plus 60.
    const float line = static_cast<float>(pet.design.offsetValue_) * placement.scale + placement.y0 + 60.0f;
    const float x0 = placement.x0;
    if (Picture* plate = context_.GetPicture("dat\\nameplate.png")) plate->DrawCentered(x0 + 16, line, false);
    // The name is drawn in a 400-pixel box centred on x0.
    context_.DrawText(pet.name.c_str(), 1, 0, 0, 0, 255, x0 - 200, line - 8, x0 + 200, line + 15, true, false);
    if (pet.adminFlag == 1) {
        if (Picture* badge = context_.GetPicture("dat\\nameplateAdmin.png")) {
            badge->DrawCentered(x0 + 36, line + 22, false);
        }
    }
    // The pet render states are set again, since drawing the plate and text may have changed them.
    setPetStates();
}

Picture* PetRenderer::makeOutlinePicture(const std::string& pictureFileName) {
    const std::string key = pictureFileName + "OUTLINE";
    // An outline made earlier is returned without being rebuilt.
    if (Picture* made = context_.FindPicture(key)) return made;
    Picture* source = context_.GetPicture(pictureFileName);
    if (!source) return nullptr;
    const int width = source->Width(), height = source->Height();
    // Every texel starts at 0, so everything outside the painted edge stays transparent.
    std::vector<uint32_t> outline(static_cast<size_t>(width) * height, 0);
    constexpr uint32_t kYellow = 0xFFFFFF00u;
    const auto paint = [&](int x, int y) { outline[static_cast<size_t>(y) * width + x] = kYellow; };
    const auto empty = [&](int x, int y) { return IsEmptyTexel(source->Texel(x, y)); };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (empty(x, y)) continue;
            // Horizontal edges are painted on the edge texel, its empty neighbour, and up to two
            // more texels outward. Vertical edges are painted only on the texel and its neighbour.
            if (x > 0 && empty(x - 1, y)) {
                paint(x, y);
                paint(x - 1, y);
                // This guard keeps the two extra texels inside the row.
                if (x > 3) {
                    paint(x - 2, y);
                    paint(x - 3, y);
                }
            }
            if (x + 1 < width && empty(x + 1, y)) {
                paint(x, y);
                paint(x + 1, y);
                if (x < width - 3) {
                    paint(x + 2, y);
                    paint(x + 3, y);
                }
            }
            if (y > 0 && empty(x, y - 1)) {
                paint(x, y);
                paint(x, y - 1);
            }
            if (y + 1 < height && empty(x, y + 1)) {
                paint(x, y);
                paint(x, y + 1);
            }
        }
    }
    // The picture is stored under the key, so the next call with the same file name finds it at
    // the FindPicture check.
    return context_.KeepPicture(key, Picture::FromTexels(context_, width, height, std::move(outline)));
}
