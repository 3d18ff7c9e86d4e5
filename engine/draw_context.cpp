/*
 * Routes 2D drawing through one render device: it fills font slots, caches pictures and sounds by
 * the hash of their names, and turns text, pictures, quads and lines into vertex lists for the
 * device. DrawText sets its own render states and restores them afterwards, while DrawStretched
 * leaves its changes in place. Font textures can be freed and made again around a device reset
 * while the glyph images stay in the fonts.
 */
#include "engine/draw_context.h"

#include <algorithm>

#include "engine/sound.h"
#include "base/debug_output.h"
#include "base/hash_name.h"

DrawContext::DrawContext(RenderDevice& device, SoundManager* sounds, const Clock& clock, CRandom& random)
    : device_(device), sounds_(sounds), random_(random) {
    // An empty clock leaves the generator's seed as it was.
    if (clock) random_.Seed(clock());
    // Six vertices per glyph, so one batch of text fits without reallocating.
    textVertices_.reserve(6 * GlyphFont::kGlyphsPerBatch);
}

DrawContext::~DrawContext() {
    ReleaseFontSlots();
    pictures_.clear();
    soundCache_.clear();
}

bool DrawContext::Initialise() {
    RenderStates states;
    states.blend = BlendMode::Alpha;
    states.depthTest = DepthTest::LessEqual;
    states.depthWrite = true;
    device_.SetStates(states);
    return true;
}

void DrawContext::FrameBegin(uint32_t clearColour) {
    device_.Clear(clearColour, 1.0f);
    inFrame_ = true;
}

void DrawContext::FrameEnd() {
    device_.Present();
    inFrame_ = false;
}

bool DrawContext::CreateFontSlot(int slot, const std::string& faceName, int height, bool bold) {
    if (slot < 0 || slot >= kFontSlots) return false;
    // The old font's texture is released before the new build; when the build fails, the slot is
    // left empty rather than holding the old font.
    if (fonts_[slot]) fonts_[slot]->ReleaseTexture(device_);
    auto font = std::make_unique<GlyphFont>();
    if (!font->Build(faceName, height, bold ? GlyphFont::kStyleBold : 0, device_.MaxTextureSize())) {
        fonts_[slot].reset();
        return false;
    }
    font->CreateTexture(device_);
    fonts_[slot] = std::move(font);
    return true;
}

GlyphFont* DrawContext::FontSlot(int slot) {
    if (slot < 0 || slot >= kFontSlots) return nullptr;
    return fonts_[slot].get();
}

void DrawContext::ReleaseFontSlots() {
    for (auto& font : fonts_) {
        if (font) font->ReleaseTexture(device_);
        font.reset();
    }
}

// The fonts and their glyph images are kept, so RecreateFontTextures can upload the same images
// again.
void DrawContext::ReleaseFontTextures() {
    for (auto& font : fonts_) {
        if (font) font->ReleaseTexture(device_);
    }
}

void DrawContext::RecreateFontTextures() {
    for (auto& font : fonts_) {
        if (font) font->CreateTexture(device_);
    }
}

void DrawContext::DrawText(const char* text, int slot, int red, int green, int blue, int alpha, float left,
                           float top, float right, float bottom, bool centre, bool rightAlign, int red2,
                           int green2, int blue2, int alpha2) {
    GlyphFont* font = FontSlot(slot);
    if (!font || !font->Texture() || !text) return;
    int width, height;
    font->MeasureText(text, width, height);
    // The measure is in texture pixels; dividing by the scale gives screen pixels, so a width of
    // 60 at scale 0.5 is 120 wide on screen.
    const float textWidth = static_cast<float>(width) / font->Scale();
    float x = left;
    // Example: for a box from 100 to 300 and text 120 wide, right alignment starts at 180 and
    // centring at 100 + (200 − 120) ÷ 2 = 140.
    if (rightAlign) x = right - textWidth;
    else if (centre) x = left + (right - left - textWidth) / 2.0f;
    TextColours colours;
    colours.top = PackColour(red, green, blue, alpha);
    // Any red2 other than -1 starts the gradient.
    colours.bottom = red2 == -1 ? colours.top : PackColour(red2, green2, blue2, alpha2);

    // Text has its own state set, restored afterwards. Text lies at z 0.9, behind the pictures'
    // z 0, yet it is drawn over them in call order, so it is drawn without the depth test.
    const RenderStates saved = device_.States();
    RenderStates textStates = saved;
    textStates.blend = BlendMode::Alpha;
    textStates.alphaTest = false;
    textStates.depthTest = DepthTest::Off;
    textStates.depthWrite = false;
    textStates.filter = TextureFilter::Nearest;
    device_.SetStates(textStates);

    // LayOut appends to the vector, so it is emptied first; keeping it as a member reuses its
    // capacity.
    textVertices_.clear();
    font->LayOut(text, x, top, left, top, right, bottom, colours, textVertices_);
    const int perBatch = 6 * GlyphFont::kGlyphsPerBatch;
    // Each draw sends at most one batch, and the batch is a multiple of six, so no glyph's two
    // triangles are split between draws.
    for (size_t start = 0; start < textVertices_.size(); start += perBatch) {
        const int count = static_cast<int>(std::min<size_t>(perBatch, textVertices_.size() - start));
        device_.Draw(PrimitiveKind::Triangles, textVertices_.data() + start, count, font->Texture());
    }
    device_.SetStates(saved);
}

void DrawContext::DrawQuadVertices(const ScreenVertex corners[4], TextureId texture) {
    // Triangles (0,1,2) and (1,3,2) share the diagonal from top-right to bottom-left.
    const ScreenVertex triangles[6] = {corners[0], corners[1], corners[2], corners[1], corners[3], corners[2]};
    device_.Draw(PrimitiveKind::Triangles, triangles, 6, texture);
}

void DrawContext::DrawStretched(Picture* picture, float left, float top, float right, float bottom,
                                uint32_t colour, bool alphaTest) {
    if (!picture) return;
    TextureId texture = picture->Texture();
    if (!texture) return;
    RenderStates states = device_.States();
    states.blend = BlendMode::Alpha;
    states.filter = TextureFilter::Nearest;
    states.alphaTest = alphaTest;
    states.alphaRef = 8;
    device_.SetStates(states);
    // Texture coordinates run to (size ÷ (picture size − 1)): one texel per pixel, not scaled.
    const float uMax = picture->Width() > 1 ? (right - left) / static_cast<float>(picture->Width() - 1) : 1.0f;
    const float vMax = picture->Height() > 1 ? (bottom - top) / static_cast<float>(picture->Height() - 1) : 1.0f;
    const ScreenVertex corners[4] = {
        {left, top, 0.0f, 1.0f, colour, 0.0f, 0.0f},
        {right, top, 0.0f, 1.0f, colour, uMax, 0.0f},
        {left, bottom, 0.0f, 1.0f, colour, 0.0f, vMax},
        {right, bottom, 0.0f, 1.0f, colour, uMax, vMax},
    };
    DrawQuadVertices(corners, texture);
}

void DrawContext::DrawLine(float x1, float y1, float x2, float y2, uint32_t colour) {
    const ScreenVertex line[2] = {{x1, y1, 0.0f, 1.0f, colour, 0, 0}, {x2, y2, 0.0f, 1.0f, colour, 0, 0}};
    device_.Draw(PrimitiveKind::Lines, line, 2, 0);
}

void DrawContext::SetTextureAddress(TextureAddress address) {
    RenderStates states = device_.States();
    states.address = address;
    device_.SetStates(states);
}

void DrawContext::SetTextureFilter(TextureFilter filter) {
    RenderStates states = device_.States();
    states.filter = filter;
    device_.SetStates(states);
}

Picture* DrawContext::GetPicture(const std::string& fileName, bool premultiply, bool noColourKey) {
    // Only the hash is stored, so names with the same hash share one entry, and premultiply and
    // noColourKey count only on the load that fills the entry.
    const uint32_t key = HashName(fileName);
    for (auto& [hash, picture] : pictures_) {
        if (hash == key) return picture.get();
    }
    std::unique_ptr<Picture> picture = Picture::FromFile(*this, fileName, !noColourKey);
    if (!picture) return nullptr;
    if (premultiply) picture->Premultiply();
    pictures_.emplace_back(key, std::move(picture));
    return pictures_.back().second.get();
}

Picture* DrawContext::FindPicture(const std::string& name) {
    const uint32_t key = HashName(name);
    for (auto& [hash, picture] : pictures_) {
        if (hash == key) return picture.get();
    }
    return nullptr;
}

Picture* DrawContext::KeepPicture(const std::string& name, std::unique_ptr<Picture> picture) {
    if (!picture) return nullptr;
    // No existing entry is checked: a duplicate name is stored after the first, and lookups, which
    // return the first match, keep finding the earlier picture.
    pictures_.emplace_back(HashName(name), std::move(picture));
    return pictures_.back().second.get();
}

Sound* DrawContext::GetSound(const std::string& fileName) {
    const uint32_t key = HashName(fileName);
    for (auto& [hash, sound] : soundCache_) {
        if (hash == key) return sound.get();
    }
    // A Sound is made and cached whatever happens to its load, so each name is tried only once.
    soundCache_.emplace_back(key, std::make_unique<Sound>(sounds_, fileName));
    return soundCache_.back().second.get();
}
