#pragma once
// The client's side of the world map: the platform tiles and flags read from the map file,
// the one step of falling and walking that lands pets on platforms, and the drawing of
// platforms, the ground, the world's edges and the flags.

#include <vector>

#include "model/minigame_flag.h"
#include "model/world_map_file.h"

class DrawContext;

class ClientWorldMap {
public:
    // Reads the map file; a missing file leaves no platforms and no flags (false).
    bool load(const char* path = kWorldMapFileName);

    // One frame of falling and walking: gravity, the move, a landing on the first platform
    // whose catch band the pet falls into, and the world's bounds.
    void landingStep(float& x, float& y, float& vx, float& vy) const;

    // Platforms, the ground, the world's edges and every flag, through the context's view.
    void draw(DrawContext& context) const;

    const FlagTable& flags() const { return flags_; }
    const std::vector<PlatformCell>& platforms() const { return platforms_; }

private:
    FlagTable flags_;
    std::vector<PlatformCell> platforms_;
};
