#pragma once
// The statistics of a selected pet on its panel, the same on the farm and in the world: the
// three qualities (each plus 5) down the panel's left column from the box
// (d - 80, f - 50)-(d - 30, f - 23), then age + 1 over the lifespan one column right.

class DrawContext;
struct ClientPet;
struct LayoutRect;

void DrawPetStatistics(DrawContext& context, LayoutRect& layout, const ClientPet& pet, int d, int f);
