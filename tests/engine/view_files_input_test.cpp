// The world-to-screen view, game file names, and keyboard and text input.

#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/camera3d.h"
#include "engine/game_files.h"
#include "engine/sdl/sdl_keys.h"
#include "engine/typed_chars.h"
#include "engine/screen_view.h"

namespace {

TEST(EngineScreenViewTest, WorldToScreen) {
    ScreenView view;
    EXPECT_FLOAT_EQ(view.ScreenX(400), 400);
    EXPECT_FLOAT_EQ(view.ScreenY(300), 300);
    EXPECT_FLOAT_EQ(view.ScreenX(0), 0);
    view.zoom = 2.0f;
    view.centreX = 500;
    EXPECT_FLOAT_EQ(view.ScreenX(510), 420);
    view.offsetX = -5;
    view.offsetY = 7;
    view.centreY = 100;
    EXPECT_FLOAT_EQ(view.ScreenX(510), 415);
    EXPECT_FLOAT_EQ(view.ScreenY(90), 300 - 20 + 7);
}

// The root folder takes the process id in its name, so two test runs at once do not share or
// delete each other's files.
TEST(EngineGameFilesTest, DatNamesResolveWithoutRegardToCaseOrSeparator) {
    const auto root = std::filesystem::temp_directory_path() / ("engine-files-test-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Dat" / "Sub");
    std::ofstream(root / "Dat" / "dialogSmall.PNG") << "x";
    // When two files differ only in case, a request spelled exactly like one of them gets that
    // one; a spelling that matches neither may get either.
    std::ofstream(root / "Dat" / "dialogSmall.png") << "x";  // two spellings shipped
    std::ofstream(root / "Dat" / "Sub" / "Zwick.wav") << "yz";
    SetGameDirectory(root.string());
    const std::string base = root.string() + "/";
    EXPECT_EQ(ResolveGamePath("dat\\dialogSmall.png"), base + "Dat/dialogSmall.png");
    EXPECT_EQ(ResolveGamePath("dat\\dialogSmall.PNG"), base + "Dat/dialogSmall.PNG");
    const std::string other = ResolveGamePath("DAT/DIALOGSMALL.Png");
    EXPECT_TRUE(other == base + "Dat/dialogSmall.PNG" || other == base + "Dat/dialogSmall.png") << other;
    // This file is made after SetGameDirectory, so the refresh is needed before it can be found.
    std::ofstream(root / "Dat" / "Title.PNG") << "t";
    RefreshGameFileIndex();
    EXPECT_EQ(ResolveGamePath("dat\\title.png"), base + "Dat/Title.PNG");
    EXPECT_EQ(ResolveGamePath("dat\\sub\\zwick.WAV"), base + "Dat/Sub/Zwick.wav");
    // Not found: separators converted, the name kept, so that the open fails as it should.
    EXPECT_EQ(ResolveGamePath("dat\\Missing.png"), base + "dat/Missing.png");
    EXPECT_EQ(ResolveGamePath("users\\Tester.usr"), base + "users/Tester.usr");
    // An absolute path is returned as it stands, without looking it up under the game folder.
    EXPECT_EQ(ResolveGamePath("/abs/path.png"), "/abs/path.png");
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadGameFile("dat\\SUB\\zwick.wav", bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'y', 'z'}));
    // A failed read leaves the buffer empty, so stale bytes from the earlier read cannot be
    // mistaken for file contents.
    EXPECT_FALSE(ReadGameFile("dat\\nothing", bytes));
    EXPECT_TRUE(bytes.empty());
    // Files added later are found after a refresh.
    std::ofstream(root / "Dat" / "Late.txt") << "l";
    RefreshGameFileIndex();
    EXPECT_EQ(ResolveGamePath("dat/late.TXT"), base + "Dat/Late.txt");
    SetGameDirectory("");
    std::filesystem::remove_all(root);
}

// These are the Windows virtual-key numbers the game compares against. Both Ctrl keys give 17,
// both Shift keys 16, and both Enter keys 13. Alt and F10 give 0.
TEST(EngineInputKeysTest, VirtualKeyCodes) {
    struct Case {
        SDL_Keycode key;
        int code;
    };
    for (Case c : {Case{SDLK_BACKSPACE, 8}, Case{SDLK_TAB, 9}, Case{SDLK_RETURN, 13}, Case{SDLK_KP_ENTER, 13},
                   Case{SDLK_LCTRL, 17}, Case{SDLK_RCTRL, 17}, Case{SDLK_LSHIFT, 16}, Case{SDLK_RSHIFT, 16},
                   Case{SDLK_ESCAPE, 27}, Case{SDLK_SPACE, 32}, Case{SDLK_LEFT, 37}, Case{SDLK_UP, 38},
                   Case{SDLK_RIGHT, 39}, Case{SDLK_DOWN, 40}, Case{SDLK_a, 65}, Case{SDLK_h, 72}, Case{SDLK_m, 77},
                   Case{SDLK_o, 79}, Case{SDLK_r, 82}, Case{SDLK_s, 83}, Case{SDLK_z, 90}, Case{SDLK_0, 48},
                   Case{SDLK_9, 57}, Case{SDLK_F1, 112}, Case{SDLK_F9, 120}, Case{SDLK_F11, 122},
                   Case{SDLK_F12, 123}, Case{SDLK_LALT, 0}, Case{SDLK_RALT, 0}, Case{SDLK_F10, 0}}) {
        EXPECT_EQ(VirtualKeyFromSdl(c.key), c.code) << SDL_GetKeyName(c.key);
    }
    // Other keys still arrive, with a code of their own that no named key has.
    const int volumeUp = VirtualKeyFromSdl(SDLK_VOLUMEUP);
    const int menu = VirtualKeyFromSdl(SDLK_MENU);
    EXPECT_GT(volumeUp, 255);
    EXPECT_GT(menu, 255);
    EXPECT_NE(volumeUp, menu);
}

TEST(EngineInputKeysTest, TypedCharactersAndTheCharacterRing) {
    EXPECT_EQ(CharacterForKeyDown(SDLK_BACKSPACE), 8);
    EXPECT_EQ(CharacterForKeyDown(SDLK_TAB), 9);
    EXPECT_EQ(CharacterForKeyDown(SDLK_RETURN), 13);
    EXPECT_EQ(CharacterForKeyDown(SDLK_KP_ENTER), 13);
    EXPECT_EQ(CharacterForKeyDown(SDLK_ESCAPE), 27);
    // Letter keys give 0 here, since printable characters come through the text path below rather
    // than from key presses.
    EXPECT_EQ(CharacterForKeyDown(SDLK_a), 0);

    std::string typed;
    // Only bytes 32 to 126 are passed on: the two bytes of é, the DEL byte 0x7F and the three
    // bytes of € are all skipped.
    ForEachTypedCharacter("a~ \xC3\xA9z\x7F\xE2\x82\xAC!", [&](int ch) { typed += static_cast<char>(ch); });
    EXPECT_EQ(typed, "a~ z!");  // é, DEL and € are dropped
    ForEachTypedCharacter(nullptr, [&](int) { typed += '?'; });
    EXPECT_EQ(typed, "a~ z!");

    TypedCharRing ring;
    int accepted = 0;
    // The ring holds 999 characters; once it is full, later pushes are refused rather than
    // overwriting the oldest.
    for (int i = 0; i < 1200; ++i) accepted += ring.Push(i) ? 1 : 0;
    EXPECT_EQ(accepted, 999);
    EXPECT_EQ(ring.Count(), 999);
    int32_t ch = -1;
    ASSERT_TRUE(ring.Pop(ch));
    EXPECT_EQ(ch, 0);  // the first ones are kept
    // Popping one character frees exactly one place, so the next push succeeds and the one after
    // it fails again.
    EXPECT_TRUE(ring.Push(5000));
    EXPECT_FALSE(ring.Push(5001));
}

}  // namespace

namespace {

TEST(EngineCamera3DTest, LeftHandedPerspective) {
    Camera3D camera;
    float m[16];
    camera.ProjectionMatrix(m);
    // The cotangent of π/8 means a 45° vertical field of view, and m[0] scales it by 3/4 for a 4:3
    // screen.
    const float cot = 1.0f / std::tan(3.1415927f / 8.0f);
    EXPECT_FLOAT_EQ(m[0], cot * 3.0f / 4.0f);
    EXPECT_FLOAT_EQ(m[5], cot);
    // With near 1 and far 1000, m[10] is f/(f−n) = 1000/999 and m[14] is −n·f/(f−n) = −1000/999.
    EXPECT_FLOAT_EQ(m[10], 1000.0f / 999.0f);
    // m[11] = 1 copies view z into w, which is the left-handed form that divides by distance along
    // +z.
    EXPECT_FLOAT_EQ(m[11], 1.0f);
    EXPECT_FLOAT_EQ(m[14], -1000.0f / 999.0f);
    EXPECT_EQ(m[15], 0.0f);
    // A point on the near plane lands at depth 0, one on the far plane at depth 1.
    for (float z : {1.0f, 1000.0f}) {
        // For z = 1000 this gives (1000·1000/999 − 1000/999)/1000 = (1000/999)·999/1000 = 1. For z
        // = 1 the numerator is zero.
        const float depth = (z * m[10] + m[14]) / (z * m[11]);
        EXPECT_NEAR(depth, z == 1.0f ? 0.0f : 1.0f, 1e-6);
    }
    EXPECT_EQ(camera.placement[1], -0.3f);
    EXPECT_EQ(camera.placement[4], 200.0f);
}

}  // namespace
