// The server's seed designs (the starting pet and Dododuz) made from the part pictures,
// written as design text blocks with the owner line, and drawn for the contact sheet the
// way the game's pet renderer draws them.
#include "tools/artgen/paint.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// Returns a picture stored by DrawPetParts, or null when none is stored under that name;
// RenderDesign skips any missing picture.
const Image* PartPicture(const std::string& name);
void PaintImage(cairo_t* cr, const Image& img, double x, double y, double scale, Colour tint);

namespace {

// One placed part: type number, picture number, offset from the pet's centre in pixels, scale,
// rotation in radians, a factor applied to the pet colour, and a mirror flag.
struct DesignPart {
    int type, texture, x, y;
    double scale, rotation, shade;
    int mirror;
};

struct SeedDesign {
    std::string file;
    std::string designer;
    int groundOffset;
    std::vector<DesignPart> parts;
};

// The index is the type number, so callers must pass 0..13.
const char* TypeName(int type) {
    static const char* names[14] = {"NOTHING", "npHair", "npHorn", "npNose", "npMouth", "npEar",  "npHead",
                                    "npBody",  "npArm",  "npWing", "npEye",  "npFoot",  "npTail", "npMisc"};
    return names[type];
}

constexpr int kHorn = 2, kNose = 3, kMouth = 4, kEar = 5, kHead = 6, kBody = 7, kArm = 8, kWing = 9, kEye = 10,
              kFoot = 11, kTail = 12, kMisc = 13;

// The starting pet: a round, cheerful critter with cat ears and a fluffy tail.
SeedDesign StartingPet() {
    // Parts are listed back to front, since RenderDesign draws them in list order; only eyes and
    // mouths are held back for a later pass.
    return {"startingPet.dat",
            "Wenlow",
            0,
            {
                {kTail, 1, 58, 58, 0.75, 0.2, 0.9, 0},
                {kEar, 0, -34, -88, 0.5, -0.35, 0.9, 0},
                {kEar, 0, 34, -88, 0.5, 0.35, 0.9, 1},
                {kArm, 0, -50, 70, 0.7, 0.1, 0.92, 1},
                {kArm, 0, 50, 70, 0.7, -0.1, 0.92, 0},
                {kBody, 0, 0, 66, 0.95, 0.0, 1.0, 0},
                {kFoot, 0, -24, 124, 0.85, 0.0, 0.92, 0},
                {kFoot, 0, 24, 124, 0.85, 0.0, 0.92, 1},
                {kHead, 0, 0, -34, 0.95, 0.0, 1.0, 0},
                {kNose, 0, 0, -24, 0.45, 0.0, 0.8, 0},
                {kEye, 1, -21, -42, 0.8, 0.0, 1.0, 0},
                {kEye, 1, 21, -42, 0.8, 0.0, 1.0, 1},
                {kMouth, 0, 0, -10, 0.6, 0.0, 1.0, 0},
            }};
}

// Dododuz, the world's talking pet: a wise, winged little bird-dragon with round glasses.
SeedDesign Dododuz() {
    // wing centres = root on the body - hinge x scale; hinges (60,-9) and (-77,12)
    return {"dododuzPet.dat",
            "Dododuz",
            0,
            {
                {kWing, 0, -30 - 36, 38 + 5, 0.6, 0.0, 0.85, 0},
                {kWing, 3, 30 + 46, 38 - 7, 0.6, 0.0, 0.85, 0},
                {kTail, 3, 56, 86, 0.7, 0.1, 0.9, 0},
                {kBody, 2, 0, 70, 0.9, 0.0, 1.0, 0},
                {kFoot, 2, -20, 128, 0.8, 0.0, 0.8, 0},
                {kFoot, 2, 20, 128, 0.8, 0.0, 0.8, 1},
                {kArm, 9, -42, 70, 0.5, 0.4, 0.9, 0},
                {kArm, 9, 42, 70, 0.5, -0.4, 0.9, 1},
                {kHorn, 1, -26, -88, 0.45, -0.3, 0.75, 1},
                {kHorn, 1, 26, -88, 0.45, 0.3, 0.75, 0},
                {kHead, 2, 0, -34, 0.92, 0.0, 1.0, 0},
                {kMisc, 8, 0, -40, 0.62, 0.0, 1.0, 0},
                {kEye, 0, -18, -40, 0.52, 0.0, 1.0, 0},
                {kEye, 0, 18, -40, 0.52, 0.0, 1.0, 1},
                {kMouth, 14, 0, -10, 0.7, 0.0, 1.0, 0},
            }};
}

// Layout: a zero line, then a line holding -1, three zeros and the ground offset, then the
// designer's name, then one line per part with its fields in DesignPart order, and finally a
// closing 0.
std::string DesignText(const SeedDesign& d) {
    std::string s;
    char line[160];
    // %f writes six decimals, so a scale of 0.75 is written as 0.750000.
    std::snprintf(line, sizeof line, "%ld\n", 0L);
    s += line;
    std::snprintf(line, sizeof line, "%d %f %f %f %d\n", -1, 0.0, 0.0, 0.0, d.groundOffset);
    s += line;
    s += d.designer + "\n";
    for (const DesignPart& p : d.parts) {
        std::snprintf(line, sizeof line, "%d %d %d %d %f %f %f %d\n", p.type, p.texture, p.x, p.y, p.scale, p.rotation,
                      p.shade, p.mirror);
        s += line;
    }
    s += "0\n";
    return s;
}

// The translate, rotate and scale order puts the picture's centre on the part offset, so the part
// turns and mirrors about its own centre.
void DrawPart(cairo_t* cr, const Image& img, double x0, double y0, double petScale, const DesignPart& p, Colour tint,
              double heightFactor = 1.0) {
    double s = petScale * p.scale;
    cairo_save(cr);
    cairo_translate(cr, x0 + petScale * p.x, y0 + petScale * p.y);
    cairo_rotate(cr, -p.rotation);  // positive turns counter-clockwise on screen
    // A negative x scale mirrors the part left to right; heightFactor stretches it only
    // vertically.
    cairo_scale(cr, p.mirror ? -s : s, s * heightFactor);
    PaintImage(cr, img, -img.width / 2.0, -img.height / 2.0, 1.0, tint);
    cairo_restore(cr);
}

// Draws a design as the game does: two passes, mouths and eyes on top.
Image RenderDesign(const SeedDesign& d, Colour pet) {
    // The canvas is 480 x 420 with the pet's centre at (240, 210).
    Canvas cv(480, 420);
    cairo_t* cr = cv.cr;
    cairo_set_source_rgb(cr, 0.96, 0.97, 1.0);
    cairo_paint(cr);
    double x0 = 240, y0 = 210;
    // A one-pixel magenta ground line is drawn 150 px below the centre plus the ground offset. The
    // +0.5 lands the line on a single pixel row.
    cairo_move_to(cr, 40, y0 + 150 + d.groundOffset + 0.5);
    cairo_line_to(cr, 440, y0 + 150 + d.groundOffset + 0.5);
    cairo_set_source_rgb(cr, 1, 0, 1);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // last ends up holding the tint of the final part drawn in the first pass, and the eyes use it
    // in the second pass.
    Colour last = pet;
    // Picture names are type name, two-digit picture number, then 0 for the base or 1 for the
    // detail, so eye 1's detail is npEye011.png.
    auto picture = [](const DesignPart& p, int which) {
        char name[64];
        std::snprintf(name, sizeof name, "%s%02d%d.png", TypeName(p.type), p.texture, which);
        return PartPicture(name);
    };
    for (const DesignPart& p : d.parts) {
        // Mouths and eyes are skipped here and drawn afterwards, so they sit above every other
        // part.
        if (p.type == kMouth || p.type == kEye) continue;
        // shade scales the pet colour, so 0.9 darkens it by a tenth.
        Colour t = {pet.r * p.shade, pet.g * p.shade, pet.b * p.shade, 1};
        last = t;
        const Image* base = picture(p, 0);
        const Image* detail = picture(p, 1);
        if (base) DrawPart(cr, *base, x0, y0, 1.0, p, t);
        if (detail) DrawPart(cr, *detail, x0, y0, 1.0, p, kWhite);
        // The detail is drawn a second time for every type except wings and feet, which
        // strengthens its lines.
        if (detail && p.type != kWing && p.type != kFoot) DrawPart(cr, *detail, x0, y0, 1.0, p, kWhite);
    }
    for (const DesignPart& p : d.parts) {
        if (p.type == kMouth) {
            // Only the mouth's detail is drawn; its base picture is not used.
            if (const Image* detail = picture(p, 1)) DrawPart(cr, *detail, x0, y0, 1.0, p, kWhite);
        } else if (p.type == kEye) {
            // Eye base and detail are both tinted with last, so lids and whites take the pet
            // colour.
            if (const Image* base = picture(p, 0)) DrawPart(cr, *base, x0, y0, 1.0, p, last);
            if (const Image* detail = picture(p, 1)) DrawPart(cr, *detail, x0, y0, 1.0, p, last);
        }
    }
    return cv.image();
}

}  // namespace

void WriteSeedDesigns(ArtWriter& out, const std::string& serverDir) {
    // For each design, the text goes to the server directory through File. Preview pictures are
    // made only when keepImages is set.
    for (const SeedDesign& d : {StartingPet(), Dododuz()}) {
        // The lambda turns the design text into bytes in place.
        out.File(serverDir + "/" + d.file, [&] {
            std::string t = DesignText(d);
            return std::vector<uint8_t>(t.begin(), t.end());
        }());
        if (!out.keepImages) continue;
        // previews for the contact sheet only (not written to dat/)
        out.Preview(d.file + " (new pet grey)", "seed designs", RenderDesign(d, Rgb8(128, 128, 128)));
        out.Preview(d.file + " (designer colour)", "seed designs", RenderDesign(d, Rgb8(204, 255, 255)));
        out.Preview(d.file + " (brew colour)", "seed designs", RenderDesign(d, Rgb8(255, 200, 120)));
    }
}
