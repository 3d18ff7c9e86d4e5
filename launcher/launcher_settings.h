#pragma once
// The launcher's settings: built-in defaults (set when building), then the optional file
// "VuxiLauncher.cfg" in the game directory, then the command line. The settings file is
// safe from the update run: names beginning with "Vuxi" are never replaced.

#include "launcher/update_settings.h"

#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kLauncherConfigFile = "VuxiLauncher.cfg";

struct LauncherSettings {
    UpdateSettings update;
    std::string website;
    bool noWindow = false;
    bool showHelp = false;
};

// What the launcher was built with.
struct LauncherDefaults {
    std::string site;
    std::string website;
    std::string publicKey;  // hexadecimal; empty for none
};
LauncherDefaults BuiltInLauncherDefaults();

// Defaults, then configText (the settings file's contents; may be empty), then args
// (without the program name). False with a message when something cannot be used.
bool ParseLauncherSettings(const std::string& configText, const std::vector<std::string>& args,
                           LauncherSettings& settings, std::string& error,
                           const LauncherDefaults& defaults = BuiltInLauncherDefaults());

// An http:// or https:// address with a host, ending in '/'; nothing otherwise.
std::optional<std::string> NormaliseSiteAddress(const std::string& address);

std::string LauncherUsage();
