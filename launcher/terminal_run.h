#pragma once

#include "launcher/update_settings.h"

// The update run without a window: each status text on its own line on standard output.
// Ctrl-C stops the run at the next file. Returns 0 when the final text is
// "All game files are updated." and 1 otherwise.
int RunUpdateInTerminal(const UpdateSettings& settings);
