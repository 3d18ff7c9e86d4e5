#include "tests/support/recording_device.h"

#include <cmath>

#include "engine/glyph_font.h"

TextureId RecordingDevice::CreateTexture(int width, int height, const uint32_t* argb, bool) {
    Texture& t = textures[next_];
    t.width = width;
    t.height = height;
    if (argb) t.texels.assign(argb, argb + static_cast<size_t>(width) * height);
    else t.texels.assign(static_cast<size_t>(width) * height, 0);
    return next_++;
}

void RecordingDevice::UpdateTexture(TextureId texture, const uint32_t* argb) {
    Texture& t = textures.at(texture);
    t.texels.assign(argb, argb + t.texels.size());
    ++t.updates;
}

TextureId RecordingDevice::CreateRenderTarget(int width, int height) {
    return CreateTexture(width, height, nullptr, false);
}

void RecordingDevice::NameTexture(TextureId texture, const std::string& name) {
    auto found = textures.find(texture);
    if (found != textures.end()) found->second.name = name;
}

bool RecordingDevice::ReadTexture(TextureId texture, std::vector<uint32_t>& argb) {
    argb = textures.at(texture).texels;
    return true;
}

void RecordingDevice::Draw(PrimitiveKind kind, const ScreenVertex* vertices, int count, TextureId texture) {
    std::string name;
    auto found = textures.find(texture);
    if (found != textures.end()) name = found->second.name;
    draws.push_back({kind, texture, name, states_, std::vector<ScreenVertex>(vertices, vertices + count)});
}

std::vector<ScreenVertex> RecordingDevice::VerticesOf(TextureId texture) const {
    std::vector<ScreenVertex> all;
    for (const RecordedDraw& draw : draws) {
        if (draw.texture == texture) all.insert(all.end(), draw.vertices.begin(), draw.vertices.end());
    }
    return all;
}

std::vector<const RecordedDraw*> RecordingDevice::DrawsOf(const std::string& name) const {
    std::vector<const RecordedDraw*> found;
    for (const RecordedDraw& draw : draws) {
        if (draw.name == name) found.push_back(&draw);
    }
    return found;
}

std::vector<std::string> RecordingDevice::DrawnNames() const {
    std::vector<std::string> names;
    for (const RecordedDraw& draw : draws) {
        if (!draw.name.empty()) names.push_back(draw.name);
    }
    return names;
}

std::vector<DrawnText> RecordingDevice::TextsOf(const GlyphFont& font) const {
    std::vector<DrawnText> texts;
    if (!font.Texture()) return texts;
    float lastRight = 0, lastTop = 0;
    for (const RecordedDraw& draw : draws) {
        if (draw.texture != font.Texture()) continue;
        // Six vertices a glyph: top-left, top-right, bottom-left, ...
        for (size_t i = 0; i + 5 < draw.vertices.size(); i += 6) {
            const ScreenVertex& topLeft = draw.vertices[i];
            const ScreenVertex& topRight = draw.vertices[i + 1];
            char ch = '?';
            for (int c = GlyphFont::kFirstChar; c <= GlyphFont::kLastChar; ++c) {
                const GlyphCell& cell = font.Cell(c);
                if (std::fabs(cell.left - topLeft.u) < 1e-6f && std::fabs(cell.top - topLeft.v) < 1e-6f &&
                    std::fabs(cell.right - topRight.u) < 1e-6f) {
                    ch = static_cast<char>(c);
                    break;
                }
            }
            const float x = topLeft.x + 0.5f, y = topLeft.y + 0.5f;
            if (texts.empty() || y != lastTop || std::fabs(x - lastRight) > 0.01f) {
                texts.push_back({std::string(), x, y, topLeft.colour});
            }
            texts.back().text += ch;
            lastRight = topRight.x + 0.5f;
            lastTop = y;
        }
    }
    return texts;
}

std::string RecordingDevice::AllTextOf(const GlyphFont& font) const {
    std::string all;
    for (const DrawnText& text : TextsOf(font)) {
        if (!all.empty()) all += '|';
        all += text.text;
    }
    return all;
}
