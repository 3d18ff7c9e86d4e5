#pragma once
// What the game is told at start: the switches of its command line ("-" or "/" followed by W
// for a window or S to host the server, any case, anywhere), and its own settings (the port
// and the server host), which come from options, the environment or "game.cfg" beside the game.

#include <cstdint>
#include <string>
#include <vector>

struct GameSwitches {
    bool windowed = false;
    bool hostServer = false;
};

// Scans the text as the game always has: at every '-' or '/', the next character (any case) is
// looked at: W sets windowed, S sets hostServer, and the rest of that word and the white space
// after it are skipped; any other character is ignored and the scan goes on with it.
GameSwitches ParseCommandLine(const std::string& text);

inline constexpr uint16_t kDefaultGamePortSetting = 443;
inline constexpr const char* kGameConfigFile = "game.cfg";

struct GameSettings {
    uint16_t port = kDefaultGamePortSetting;  // the in-process server listens here and the client connects here
    std::string serverHost;                   // empty: the public game server
};

// "port = N" and "host = NAME" lines of a config file's text; '#' starts a comment. Bad
// lines are reported in errors and ignored.
void ReadGameConfig(const std::string& text, GameSettings& settings, std::vector<std::string>& errors);

// A port number 1 .. 65535; false for anything else.
bool ParsePort(const std::string& text, uint16_t& port);

struct GameStartup {
    GameSwitches switches;
    GameSettings settings;
    std::vector<std::string> errors;
};

// The program's arguments (without argv[0]): "--port N" and "--server-host NAME" are taken out
// first, the rest is joined with spaces and scanned for the switches. Settings: the options
// win over the environment (WENLOW_PORT, WENLOW_SERVER_HOST), which wins over the config text.
GameStartup ReadGameStartup(const std::vector<std::string>& arguments, const std::string& configText,
                            const char* environmentPort, const char* environmentHost);
