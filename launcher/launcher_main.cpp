// VuxiLauncher: brings the game files up to date from the update site, then starts the
// game full screen or in a window.

#include "launcher/http_client.h"
#include "launcher/index_signature.h"
#include "launcher/launcher_log.h"
#include "launcher/launcher_settings.h"
#include "launcher/launcher_window.h"
#include "launcher/terminal_run.h"

#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {
// Reads the settings file from the working directory; a missing file gives empty text, which
// parses as no settings.
std::string ReadConfigFile() {
    std::ifstream file(kLauncherConfigFile, std::ios::binary);
    if (!file) return {};
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Scanned before GTK starts so that --no-window and --help never need a display; the full parse
// comes later.
bool WantsNoWindow(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--no-window" || arg == "--help" || arg == "-h") return true;
    }
    return false;
}

// Always prints to standard error; with a window it also shows a modal dialog and returns once
// that is closed.
void ShowError(bool window, const std::string& text) {
    std::fprintf(stderr, "VuxiLauncher: %s\n", text.c_str());
    if (!window) return;
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_CLOSE,
                                               "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), "Wenlow Launcher");
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
}
// A display that is busy (many clients connecting at once) can refuse a connection for a
// moment: try a few times before giving up.
bool OpenDisplay(int& argc, char**& argv) {
    // Without DISPLAY or WAYLAND_DISPLAY there is nothing to wait for, so it gives up at once;
    // otherwise it tries four times, 250 ms apart.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (gtk_init_check(&argc, &argv)) return true;
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
        std::fprintf(stderr, "VuxiLauncher: the display did not answer; trying again\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return false;
}
}  // namespace

int main(int argc, char** argv) {
    bool window = !WantsNoWindow(argc, argv);
    if (window && !OpenDisplay(argc, argv)) {
        std::fprintf(stderr, "VuxiLauncher: cannot open a window (is DISPLAY set?); --no-window updates in the "
                             "terminal\n");
        return 1;
    }
    // Built after gtk_init_check, which may remove GTK's own options from argc and argv.
    std::vector<std::string> args(argv + 1, argv + argc);

    LauncherSettings settings;
    std::string error;
    // Exit codes: 2 when the settings cannot be used, 1 when the display or the network and
    // signature libraries cannot be set up, 0 after help.
    if (!ParseLauncherSettings(ReadConfigFile(), args, settings, error)) {
        ShowError(window, error);
        if (!window) std::fputs(LauncherUsage().c_str(), stderr);
        return 2;
    }
    if (settings.showHelp) {
        std::fputs(LauncherUsage().c_str(), stdout);
        return 0;
    }
    if (!InitialiseHttp() || !InitialiseSignatures()) {
        ShowError(window, "Network initialization failed.");
        return 1;
    }
    // A successful parse always puts the main site first in sites, so front() exists and size() -
    // 1 is the mirror count.
    LauncherLog("update site %s (%zu mirrors), %s", settings.update.sites.front().c_str(),
                settings.update.sites.size() - 1,
                settings.update.publicKey ? "index must be signed" : "unsigned index: data files only");
    if (settings.noWindow) return RunUpdateInTerminal(settings.update);
    return RunLauncherWindow(settings);
}
