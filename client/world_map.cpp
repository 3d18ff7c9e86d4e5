/*
 * Loads the world map's flag table and platform list, moves a pet one frame against them, and
 * draws them through the context's screen view. landingStep and draw only read the state that load
 * filled in.
 */
#include "client/world_map.h"

#include <cstdio>

#include "engine/draw_context.h"
#include "engine/picture.h"

namespace {
constexpr float kGroundY = 1650.0f;
}  // namespace

bool ClientWorldMap::load(const char* path) {
    return LoadWorldMap(path, FlagTableReader::Client, flags_, &platforms_);
}

void ClientWorldMap::landingStep(float& x, float& y, float& vx, float& vy) const {
    // Gravity of 0.3 per frame is added before the move, so a pet resting on a platform sinks 0.3
    // each frame and is caught and snapped back by the loop below.
    vy += 0.3f;
    x += vx;
    y += vy;
    for (const PlatformCell& platform : platforms_) {
        if (vy < 0.0f) break;  // rising pets pass through
        // A platform catches x within 121 of its centre and y between 50 and 18 above it. For
        // example, a platform at y 400 catches y in (350, 382) and sets y to 350. Later platforms
        // are still checked after a landing.
        if (platform.x_ - 121.0f < x && x < platform.x_ + 121.0f && platform.y_ - 50.0f < y &&
            y < platform.y_ - 18.0f) {
            y = platform.y_ - 50.0f;
            vy = 0.0f;
        }
    }
    if (x < 0.0f) x = 0.0f;
    if (x > kWorldWidth) x = kWorldWidth;
    if (y < -50.0f) y = -50.0f;
    if (y > kGroundY) {
        y = kGroundY;
        vy = 0.0f;
    }
}

void ClientWorldMap::draw(DrawContext& context) const {
    const ScreenView& view = context.View();
    if (Picture* platform = context.GetPicture("dat\\platform.png")) {
        for (const PlatformCell& cell : platforms_) {
            platform->DrawCentered(view.ScreenX(cell.x_), view.ScreenY(cell.y_ + 32.0f), false);
        }
        const int rightEdge = static_cast<int>(view.ScreenX(kWorldWidth));
        const float groundY = view.ScreenY(1732.0f);
        // Ground tiles 243 pixels apart are aligned to the world's right edge. With rightEdge
        // 1000, 1000 mod 243 = 28, so tiles start at x -93. The double modulo keeps the start
        // positive when the edge is negative.
        for (int x = ((rightEdge % 243) + 243) % 243 - 121; x < 1000; x += 243) {
            platform->DrawCentered(static_cast<float>(x), groundY, false);
        }
    }
    const uint32_t edgeColour = 0xFF8F00FFu;
    const float left = view.ScreenX(0.0f), right = view.ScreenX(kWorldWidth);
    if (left >= 0.0f) context.DrawLine(left, 0, left, 600, edgeColour);
    if (right <= 800.0f) context.DrawLine(right, 0, right, 600, edgeColour);

    Picture* shop = context.GetPicture("dat\\Wenlow_shop.png");
    Picture* flag = context.GetPicture("dat\\flag.png");
    Picture* overlay = context.GetPicture("dat\\flagOverlay.png");
    for (int i = 0; i < kFlagTableSize; ++i) {
        const MinigameFlag& record = flags_[i];
        if (!record.IsUsed()) continue;
        const float sx = view.ScreenX(static_cast<float>(record.x_));
        const float sy = view.ScreenY(static_cast<float>(record.y_));
        if (record.IsStore()) {
            if (shop) shop->DrawCentered(sx, sy, true);
            continue;
        }
        if (flag) flag->DrawCentered(sx, sy, true);
        const FlagColour colour = FlagColourOfKind(record.kind_);
        if (overlay) overlay->DrawRotated(sx, sy, 0.0f, 1.0f, colour.red, colour.green, colour.blue, 255);
        char level[16];
        std::snprintf(level, sizeof level, "%d", record.level_);
        context.DrawText(level, 1, 255, 0, 0, 255, sx - 32, sy - 37, sx + 30, sy - 10, true, false);
    }
}
