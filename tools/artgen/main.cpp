// artgen: draws every picture, synthesizes every sound and writes the seed designs.
// Usage: artgen [--dat DIR] [--server DIR] [--sheet FILE | --no-sheet] [--font FILE]
// Output is byte-for-byte the same on every run with the same font file.
#include "tools/artgen/paint.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    // Defaults come first. Options are read left to right and a repeated option overrides the
    // earlier one.
    std::string source = ARTGEN_SOURCE_DIR;
    std::string dat = source + "/dat";
    std::string server;
    std::string sheet = source + "/build/artsheet.png";
    std::string font = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    bool wantSheet = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument as the option's value. If it is missing, the program exits
        // with status 2.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "artgen: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--dat") dat = next();
        else if (a == "--server") server = next();
        else if (a == "--sheet") sheet = next();
        else if (a == "--no-sheet") wantSheet = false;
        else if (a == "--font") font = next();
        else {
            // Any unknown argument ends the run with the usage line and status 2.
            std::fprintf(stderr, "usage: artgen [--dat DIR] [--server DIR] [--sheet FILE | --no-sheet] [--font FILE]\n");
            return 2;
        }
    }
    // Set after parsing so that --dat also moves the default server directory.
    if (server.empty()) server = dat + "/server";
    // Errors from creating the directories are ignored here.
    std::error_code ec;
    std::filesystem::create_directories(dat, ec);
    std::filesystem::create_directories(server, ec);
    // The font must load before any drawing, because the pictures' lettering depends on it.
    if (!LoadDisplayFont(font)) {
        std::fprintf(stderr, "artgen: cannot load the lettering font %s (Debian package fonts-comfortaa)\n",
                     font.c_str());
        return 1;
    }
    auto start = std::chrono::steady_clock::now();
    ArtWriter out(dat);
    // Set before any Draw call, so the images are kept for the previews and the contact sheet.
    out.keepImages = wantSheet;
    DrawInterfacePictures(out);
    DrawScreenBackgrounds(out);
    DrawPetParts(out);
    WriteSeedDesigns(out, server);
    WriteSounds(out);
    DrawLauncherArt(out);
    DrawMeshTextures(out);
    DrawMinigameArt(out);
    DrawBounceBars(out);
    if (wantSheet) {
        std::filesystem::create_directories(std::filesystem::path(sheet).parent_path(), ec);
        if (!WriteContactSheet(out, sheet)) {
            std::fprintf(stderr, "artgen: cannot write the contact sheet %s\n", sheet.c_str());
            return 1;
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("artgen: %d files written to %s in %.1f s%s%s\n", out.written(), dat.c_str(), seconds,
                wantSheet ? ", contact sheet " : "", wantSheet ? sheet.c_str() : "");
    // The summary is printed even when some files failed. The exit status is 1 if any write
    // failed.
    return out.failures() == 0 ? 0 : 1;
}
