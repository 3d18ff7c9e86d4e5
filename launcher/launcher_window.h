#pragma once

#include "launcher/launcher_settings.h"

// Shows the launcher window, runs the update on a worker thread, and returns when the
// window closes. gtk_init must have been called.
int RunLauncherWindow(const LauncherSettings& settings);

inline constexpr const char* kLauncherTitlePicture = "dat/launcherTitle.png";
inline constexpr const char* kLauncherIconPicture = "dat/launcherIcon.png";
