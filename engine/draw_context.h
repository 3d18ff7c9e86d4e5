#pragma once
// The one object all 2D drawing goes through: frame begin and end, the text font slots, the
// picture and sound caches, the mouse position, the world-to-screen view and quads and lines
// in screen pixels.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/glyph_font.h"
#include "engine/picture.h"
#include "engine/pointer_position.h"
#include "engine/render_device.h"
#include "engine/screen_view.h"
#include "base/c_random.h"

class Sound;
class SoundManager;

class DrawContext {
public:
    static constexpr int kFontSlots = 20;

    using Clock = std::function<uint32_t()>;

    // Seeds the game's C-style random generator from the clock (milliseconds). sounds may be
    // null (silent).
    DrawContext(RenderDevice& device, SoundManager* sounds, const Clock& clock, CRandom& random);
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    // Sets the starting render states (no culling, depth buffer on).
    bool Initialise();

    // Clears to the colour (and the depth buffer to 1.0).
    void FrameBegin(uint32_t clearColour);
    void FrameEnd();
    bool InFrame() const { return inFrame_; }

    bool CreateFontSlot(int slot, const std::string& faceName, int height, bool bold);
    GlyphFont* FontSlot(int slot);
    void ReleaseFontSlots();          // at exit
    void ReleaseFontTextures();       // before a device reset
    void RecreateFontTextures();      // after it

    // Text in the slot's font inside the box. Right alignment wins over centring (which is
    // horizontal only). red2 = -1: one colour; otherwise a gradient from the first colour at the
    // top of each glyph to the second at its bottom.
    void DrawText(const char* text, int slot, int red, int green, int blue, int alpha, float left, float top,
                  float right, float bottom, bool centre, bool rightAlign, int red2 = -1, int green2 = 0,
                  int blue2 = 0, int alpha2 = 0);
    // The picture at one texel per pixel from its top-left corner, cut off at the rectangle.
    void DrawStretched(Picture* picture, float left, float top, float right, float bottom, uint32_t colour,
                       bool alphaTest);
    void DrawLine(float x1, float y1, float x2, float y2, uint32_t colour);
    // A quad (top-left, top-right, bottom-left, bottom-right) with the current render states.
    void DrawQuadVertices(const ScreenVertex corners[4], TextureId texture);

    int ScreenWidth() const { return kScreenWidth; }
    int ScreenHeight() const { return kScreenHeight; }

    // Cached by HashName of the name as written. A picture that does not load is not cached;
    // a sound that does not load is cached and plays nothing.
    Picture* GetPicture(const std::string& fileName, bool premultiply = false, bool noColourKey = false);
    Sound* GetSound(const std::string& fileName);
    // The picture cached under the name, without loading anything; nullptr when there is none.
    Picture* FindPicture(const std::string& name);
    // Keeps a picture made in memory in the cache under the name; returns it.
    Picture* KeepPicture(const std::string& name, std::unique_ptr<Picture> picture);

    // The render-state shadow: screens change it (clamp addressing, linear filtering) and it
    // stays until changed again.
    RenderStates States() const { return device_.States(); }
    void SetStates(const RenderStates& states) { device_.SetStates(states); }
    void SetTextureAddress(TextureAddress address);
    void SetTextureFilter(TextureFilter filter);

    RenderDevice& Device() { return device_; }
    SoundManager* Sounds() { return sounds_; }
    CRandom& Random() { return random_; }

    // World coordinates to screen pixels for the screens and minigames that scroll or zoom.
    ScreenView& View() { return view_; }
    const ScreenView& View() const { return view_; }

    // Kept by the input router.
    PointerPosition& Mouse() { return mouse_; }
    const PointerPosition& Mouse() const { return mouse_; }

private:
    RenderDevice& device_;
    SoundManager* sounds_;
    CRandom& random_;
    ScreenView view_;
    PointerPosition mouse_;
    bool inFrame_ = false;
    std::array<std::unique_ptr<GlyphFont>, kFontSlots> fonts_;
    std::vector<std::pair<uint32_t, std::unique_ptr<Picture>>> pictures_;
    std::vector<std::pair<uint32_t, std::unique_ptr<Sound>>> soundCache_;
    std::vector<ScreenVertex> textVertices_;
};
