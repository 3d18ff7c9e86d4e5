// The house style and the drawing helpers every picture group shares: palette, outline,
// rounded boxes, blob shapes, lettering and the writer that records each file.
#pragma once

#include "tools/artgen/raster.h"

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

struct Colour {
    double r, g, b, a = 1.0;
};

Colour Rgb8(int r, int g, int b, double a = 1.0);
Colour Mix(Colour a, Colour b, double t);
Colour Lighter(Colour c, double t);  // towards white
Colour Darker(Colour c, double t);   // towards the ink colour

// Palette (README.md of this folder lists the same values).
extern const Colour kInk;       // outlines and dark lettering: never pure black
extern const Colour kWhite;
extern const Colour kCream;     // paper of dialogs and panels
extern const Colour kCreamDeep;
extern const Colour kSky;
extern const Colour kSkyDeep;
extern const Colour kGrass;
extern const Colour kGrassDeep;
extern const Colour kSun;
extern const Colour kCoral;
extern const Colour kBerry;
extern const Colour kLilac;
extern const Colour kMint;
extern const Colour kWood;
extern const Colour kStone;

// Outline widths in pixels by picture size class.
constexpr double kOutlineLarge = 3.0;  // pictures 128 px and up
constexpr double kOutlineSmall = 2.0;  // pictures of 64 px and less

void SetColour(cairo_t* cr, Colour c);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0.0);
void Heart(cairo_t* cr, double cx, double cy, double size);

// A closed parametric shape: a superellipse that can taper, lump, wave and point.
struct Blob {
    double cx = 0, cy = 0, rx = 10, ry = 10;
    double squareness = 2.0;  // 2 ellipse, 4 rounded box, 1.4 diamond-ish
    double taper = 0.0;       // > 0 wider at the bottom (pear), < 0 wider at the top
    int lumps = 0;            // bumps around the outline (fluff, clouds, spikes)
    double lumpDepth = 0.0;
    double lumpSharp = 1.0;   // 1 round bumps, larger values spikes
    double lumpPhase = 0.0;
    double lumpTopOnly = 0.0; // > 0 keeps the lumps on the upper half
    int waves = 0;            // ghost hem waves along the bottom
    double waveDepth = 0.0;
    double pointTop = 0.0;    // pulls the top into a point (drops, flames)
    double flatBottom = 0.0;  // 0..1 flattens the lower part
    double tilt = 0.0;        // radians
};
void BlobPath(cairo_t* cr, const Blob& b);
// Points of the blob outline (for masks of parts and for placing features on the rim).
std::vector<std::pair<double, double>> BlobPoints(const Blob& b, int count = 160);

// A cairo image surface with its context.
struct Canvas {
    cairo_surface_t* surface;
    cairo_t* cr;
    int width, height;
    Canvas(int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    Image image() const;
};

// Lettering in the game's display face (rounded bold).
bool LoadDisplayFont(const std::string& path);
void UseDisplayFont(cairo_t* cr, double size);
double TextWidth(cairo_t* cr, const std::string& text, double size);
// Centred lettering with an optional outline drawn behind the fill.
void DrawLabel(cairo_t* cr, const std::string& text, double cx, double cy, double size, Colour fill,
               double outline = 0.0, Colour outlineColour = kInk);

// A glossy cartoon pill or box: gradient fill, gloss band, ink outline.
void GlossyBox(cairo_t* cr, double x, double y, double w, double h, double r, Colour c, double outline);
void GlossyCircle(cairo_t* cr, double cx, double cy, double r, Colour c, double outline);

// Records every written picture for the contact sheet and counts failures.
struct SheetEntry {
    std::string name;
    std::string group;
    Image image;
};

class ArtWriter {
public:
    explicit ArtWriter(std::string datDir) : datDir_(std::move(datDir)) {}
    void Png(const std::string& name, const Image& image, const std::string& group);
    void Text(const std::string& name, const std::string& content);
    void Bytes(const std::string& name, const std::vector<uint8_t>& bytes);
    // Writes a file at exactly this path (files outside dat/, such as the server's seeds).
    void File(const std::string& path, const std::vector<uint8_t>& bytes);
    // A picture shown on the contact sheet only.
    void Preview(const std::string& label, const std::string& group, const Image& image);
    void Bmp(const std::string& name, const Image& image, const std::string& group);
    const std::vector<SheetEntry>& entries() const { return entries_; }
    const std::string& datDir() const { return datDir_; }
    int failures() const { return failures_; }
    int written() const { return written_; }
    bool keepImages = true;

private:
    std::string datDir_;
    std::vector<SheetEntry> entries_;
    int failures_ = 0;
    int written_ = 0;
};

// Paints a whole screen (800 x 600 in a 1024 x 768 canvas), cuts it into twelve 256-pixel
// tiles named prefix00.png ... prefix11.png and writes the art-set file that lists them.
void WriteScreenTiles(ArtWriter& out, const std::string& prefix, const std::string& artSet, void (*paint)(cairo_t*));

// Previews: the shared minigame screen (800 x 600), and a picture stretched over a box and
// multiplied by a tint, as the game draws a quad.
void PaintMinigameScreen(cairo_t* cr);
void PaintImageQuad(cairo_t* cr, const Image& image, double x, double y, double w, double h, Colour tint);

// Picture groups.
void DrawInterfacePictures(ArtWriter& out);
void DrawScreenBackgrounds(ArtWriter& out);
void DrawPetParts(ArtWriter& out);
void WriteSeedDesigns(ArtWriter& out, const std::string& serverDir);
void WriteSounds(ArtWriter& out);
void DrawLauncherArt(ArtWriter& out);
void DrawMeshTextures(ArtWriter& out);
void DrawMinigameArt(ArtWriter& out);
void DrawBounceBars(ArtWriter& out);
void DrawConcentrationCards(ArtWriter& out);
void DrawSerpentArt(ArtWriter& out);
void DrawGemArt(ArtWriter& out);
void DrawPinballArt(ArtWriter& out);
void DrawShooterArt(ArtWriter& out);
bool WriteContactSheet(const ArtWriter& out, const std::string& path);
