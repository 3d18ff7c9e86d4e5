/*
 * Stands in for the render device in tests and keeps what the engine sends. Each created texture
 * is stored in the public textures map under its id, with its size, its texels and a count of
 * updates. Each Draw call is appended to draws with a copy of the states set last, so tests read
 * back the exact vertices, texture and states of every call. Ids start at 1 and count up, and are
 * not reused after DestroyTexture. Render targets are blank textures, and ReadScreen always fails.
 */
#pragma once
// A drawing device that keeps every draw call, for checking what the engine sends without a
// window.

#include <map>
#include <vector>

#include "engine/render_device.h"

struct RecordedDraw {
    PrimitiveKind kind;
    TextureId texture;
    RenderStates states;
    std::vector<ScreenVertex> vertices;
};

class RecordingDevice : public RenderDevice {
public:
    TextureId CreateTexture(int width, int height, const uint32_t* argb, bool mipmaps) override {
        Texture& t = textures[next_];
        t.width = width;
        t.height = height;
        // Copies width × height texels from argb. The mipmaps flag is ignored.
        t.texels.assign(argb, argb + static_cast<size_t>(width) * height);
        return next_++;
    }
    void UpdateTexture(TextureId texture, const uint32_t* argb) override {
        Texture& t = textures.at(texture);
        // Copies as many texels as the texture already holds, so argb must supply at least that
        // many. at() throws on an unknown id.
        t.texels.assign(argb, argb + t.texels.size());
        ++t.updates;
    }
    TextureId CreateRenderTarget(int width, int height) override {
        std::vector<uint32_t> blank(static_cast<size_t>(width) * height, 0);
        return CreateTexture(width, height, blank.data(), false);
    }
    void DestroyTexture(TextureId texture) override { textures.erase(texture); }
    bool SetRenderTarget(TextureId) override { return true; }
    bool ReadTexture(TextureId texture, std::vector<uint32_t>& argb) override {
        argb = textures.at(texture).texels;
        return true;
    }
    int MaxTextureSize() const override { return maxTextureSize; }
    void SetStates(const RenderStates& states) override { states_ = states; }
    const RenderStates& States() const override { return states_; }
    void Draw(PrimitiveKind kind, const ScreenVertex* vertices, int count, TextureId texture) override {
        // The states are copied when the draw is recorded, so a later SetStates does not change
        // draws already stored.
        draws.push_back({kind, texture, states_, std::vector<ScreenVertex>(vertices, vertices + count)});
    }
    void Clear(uint32_t, float) override { ++clears; }
    void Present() override { ++presents; }
    bool ReadScreen(std::vector<uint32_t>&, int&, int&) override { return false; }

    // All triangle vertices drawn with the texture, in order.
    std::vector<ScreenVertex> VerticesOf(TextureId texture) const {
        std::vector<ScreenVertex> all;
        for (const RecordedDraw& draw : draws) {
            if (draw.texture == texture) all.insert(all.end(), draw.vertices.begin(), draw.vertices.end());
        }
        return all;
    }

    struct Texture {
        int width = 0, height = 0, updates = 0;
        std::vector<uint32_t> texels;
    };
    std::map<TextureId, Texture> textures;
    std::vector<RecordedDraw> draws;
    int maxTextureSize = 4096;
    int clears = 0;
    int presents = 0;

private:
    RenderStates states_;
    TextureId next_ = 1;
};
