/*
 * Shows the launcher window, runs the update on a worker thread and enables the play buttons once
 * the run ends. The worker reports through the UpdateObserver methods, which only store the newest
 * status and progress under a mutex; a 50 ms GTK timer on the window's thread takes them and
 * updates the widgets. runState goes from running to finished when RunUpdate returns, and to noted
 * once the timer has joined the worker. Closing during a run sets stopRequest and keeps the
 * window: the timer destroys it after the worker ends, and destroy ends the main loop.
 */
#include "launcher/launcher_window.h"

#include "launcher/game_starter.h"
#include "launcher/launcher_log.h"
#include "launcher/update_run.h"

#include <gtk/gtk.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <mutex>
#include <thread>

namespace {
// Pixel layout of the window; the title picture is 402 x 132.
constexpr int kWidth = 402;
constexpr int kTitleHeight = 132;
constexpr int kHeight = 222;
// Interval of the timer that moves worker news into the widgets and notices the end of the run.
constexpr int kTimerMs = 50;

// The worker sets kFinished; only the timer sets kFinishedNoted, after its join, so that join
// happens once.
enum RunState { kRunning = 0, kFinished = 1, kFinishedNoted = 2 };

struct LauncherWindow : UpdateObserver {
    LauncherSettings settings;
    GtkWidget* window = nullptr;
    GtkWidget* status = nullptr;
    GtkWidget* progress = nullptr;
    GtkWidget* playFullScreen = nullptr;
    GtkWidget* playInWindow = nullptr;
    guint timer = 0;
    std::thread worker;
    std::atomic<int> runState{kRunning};
    // Passed to RunUpdate; set by Cancel or the close box during a run, and by RunLauncherWindow
    // if the worker is still joinable after the loop.
    std::atomic<bool> stopRequest{false};

    // Written by the worker, taken by the timer on the window's thread.
    std::mutex mutex;
    // Only the newest status and progress are kept; several reports between two timer ticks
    // collapse into the last one.
    std::string pendingStatus;
    bool statusChanged = false;
    UpdateProgress pendingProgress;
    bool progressChanged = false;

    void OnStatus(const std::string& text) override {
        std::lock_guard<std::mutex> lock(mutex);
        pendingStatus = text;
        statusChanged = true;
    }
    void OnProgress(const UpdateProgress& value) override {
        std::lock_guard<std::mutex> lock(mutex);
        pendingProgress = value;
        progressChanged = true;
    }
};

// Resolves /proc/self/exe and returns "." when that fails or the path has no slash. readlink adds
// no NUL, so the string is built from the returned length.
std::string ExecutableFolder() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    std::string text(path, static_cast<size_t>(length));
    size_t cut = text.rfind('/');
    return cut == std::string::npos ? "." : text.substr(0, cut);
}

// The picture beside the launcher, else the one in the working directory.
GdkPixbuf* LoadPicture(const char* relativeName) {
    // A file that exists but cannot be decoded is logged and the next folder is tried; nullptr
    // when none loads. The caller owns the returned reference.
    for (const std::string& folder : {ExecutableFolder(), std::string(".")}) {
        std::string path = folder + "/" + relativeName;
        if (!g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) continue;
        GError* error = nullptr;
        GdkPixbuf* picture = gdk_pixbuf_new_from_file(path.c_str(), &error);
        if (picture) return picture;
        LauncherLog("cannot read %s: %s", path.c_str(), error ? error->message : "unknown error");
        if (error) g_error_free(error);
    }
    return nullptr;
}

// A picture of another size is scaled to 402 x 132 and the original is released; the image widget
// takes its own reference, so the local one is dropped.
GtkWidget* MakeTitle() {
    GdkPixbuf* picture = LoadPicture(kLauncherTitlePicture);
    if (picture) {
        if (gdk_pixbuf_get_width(picture) != kWidth || gdk_pixbuf_get_height(picture) != kTitleHeight) {
            GdkPixbuf* scaled = gdk_pixbuf_scale_simple(picture, kWidth, kTitleHeight, GDK_INTERP_BILINEAR);
            g_object_unref(picture);
            picture = scaled;
        }
        GtkWidget* image = gtk_image_new_from_pixbuf(picture);
        g_object_unref(picture);
        return image;
    }
    // Without the picture, a plain banner of the same size keeps the layout.
    GtkWidget* banner = gtk_label_new(nullptr);
    gtk_label_set_markup(GTK_LABEL(banner), "<span size='xx-large' weight='bold'>Wenlow</span>");
    gtk_widget_set_name(banner, "title-banner");
    return banner;
}

// Gives the window the picture and a 16 x 16 copy; gtk_window_set_icon_list keeps its own
// references, so the list and the local references are freed here.
void SetIcons(GtkWidget* window) {
    GdkPixbuf* large = LoadPicture(kLauncherIconPicture);
    if (!large) return;
    GdkPixbuf* small = gdk_pixbuf_scale_simple(large, 16, 16, GDK_INTERP_BILINEAR);
    GList* icons = g_list_append(nullptr, large);
    if (small) icons = g_list_append(icons, small);
    gtk_window_set_icon_list(GTK_WINDOW(window), icons);
    g_list_free_full(icons, g_object_unref);
}

// Applies to the whole screen, matching the names set on the window and the banner; the screen
// keeps the provider, so the local reference is dropped.
void ApplyStyle() {
    static const char* kStyle =
        "#launcher-window { font-size: 9pt; }\n"
        "#launcher-window button { padding: 2px 4px; min-height: 0; }\n"
        "#launcher-window progressbar text { font-size: 8pt; }\n"
        "#title-banner { background-color: #2d5a27; color: #f4e9c1; }\n";
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, kStyle, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

// Counts finished files plus the share of the current one: with 3 of 10 done and 500 of 2000 bytes
// of the fourth, (3 + 0.25) / 10 = 0.325. Both parts are clamped to 1, and the bar stays empty
// while the total is 0.
void ShowProgress(LauncherWindow& self, const UpdateProgress& progress) {
    double fraction = 0;
    if (progress.entriesTotal > 0) {
        double file = 0;
        if (progress.fileBytesTotal > 0) {
            file = static_cast<double>(progress.fileBytes) / static_cast<double>(progress.fileBytesTotal);
            if (file > 1) file = 1;
        }
        fraction = (static_cast<double>(progress.entriesDone) + file) / static_cast<double>(progress.entriesTotal);
        if (fraction > 1) fraction = 1;
    }
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(self.progress), fraction);
    std::string text = std::to_string(progress.entriesDone) + " of " + std::to_string(progress.entriesTotal) + " files";
    gtk_progress_bar_set_text(GTK_PROGRESS_BAR(self.progress), text.c_str());
}

// Copies the news and clears the flags under the lock, then updates the widgets after releasing
// it, so the worker never waits on drawing.
void TakeWorkerNews(LauncherWindow& self) {
    std::string text;
    bool hasText = false;
    UpdateProgress progress;
    bool hasProgress = false;
    {
        std::lock_guard<std::mutex> lock(self.mutex);
        if (self.statusChanged) {
            text = self.pendingStatus;
            hasText = true;
            self.statusChanged = false;
        }
        if (self.progressChanged) {
            progress = self.pendingProgress;
            hasProgress = true;
            self.progressChanged = false;
        }
    }
    // Trailing newlines are dropped because the label shows a single line.
    if (hasText) {
        while (!text.empty() && text.back() == '\n') text.pop_back();
        gtk_label_set_text(GTK_LABEL(self.status), text.c_str());
    }
    if (hasProgress) ShowProgress(self, progress);
}

// On the first tick after the worker finishes, it joins and then reads the news once more to catch
// anything reported after the earlier read. When a close was asked for, timer is zeroed before
// destroying the window so OnDestroy does not remove the source that returning G_SOURCE_REMOVE
// already ends.
gboolean OnTimer(gpointer data) {
    auto& self = *static_cast<LauncherWindow*>(data);
    TakeWorkerNews(self);
    if (self.runState.load() == kFinished) {
        self.worker.join();
        self.runState.store(kFinishedNoted);
        TakeWorkerNews(self);
        gtk_widget_set_sensitive(self.playFullScreen, TRUE);
        gtk_widget_set_sensitive(self.playInWindow, TRUE);
        gtk_widget_queue_draw(self.window);
        if (self.stopRequest.load()) {
            self.timer = 0;
            gtk_widget_destroy(self.window);
            return G_SOURCE_REMOVE;
        }
    }
    return G_SOURCE_CONTINUE;
}

// Cancel and the close box: close once the run has ended, else ask the worker to stop
// and let the timer close the window after it has.
bool AskToClose(LauncherWindow& self) {
    // Any state past running closes at once, including finished but not yet joined; that join then
    // happens in RunLauncherWindow.
    if (self.runState.load() != kRunning) return true;
    self.stopRequest.store(true);
    return false;
}

void OnCancel(GtkButton*, gpointer data) {
    auto& self = *static_cast<LauncherWindow*>(data);
    if (AskToClose(self)) gtk_widget_destroy(self.window);
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    // Returning TRUE keeps the window open while the worker is asked to stop.
    return AskToClose(*static_cast<LauncherWindow*>(data)) ? FALSE : TRUE;
}

// Removes the timer so it cannot run against a destroyed window, then ends gtk_main.
void OnDestroy(GtkWidget*, gpointer data) {
    auto& self = *static_cast<LauncherWindow*>(data);
    if (self.timer) g_source_remove(self.timer);
    self.timer = 0;
    gtk_main_quit();
}

void OnPlayFullScreen(GtkButton*, gpointer) { StartGame(".", false); }
void OnPlayInWindow(GtkButton*, gpointer) { StartGame(".", true); }

void OnVisitWebsite(GtkButton*, gpointer data) {
    auto& self = *static_cast<LauncherWindow*>(data);
    GError* error = nullptr;
    // A failure to open the page is only logged.
    if (!gtk_show_uri_on_window(GTK_WINDOW(self.window), self.settings.website.c_str(), GDK_CURRENT_TIME, &error)) {
        LauncherLog("cannot open %s: %s", self.settings.website.c_str(), error ? error->message : "unknown error");
        if (error) g_error_free(error);
    }
}

// Every button sits on one row at y 190, 24 pixels high. Handlers receive the LauncherWindow,
// which RunLauncherWindow keeps alive until gtk_main returns.
GtkWidget* AddButton(GtkWidget* fixed, const char* text, int x, int width, GCallback handler, LauncherWindow& self) {
    GtkWidget* button = gtk_button_new_with_label(text);
    gtk_widget_set_size_request(button, width, 24);
    gtk_fixed_put(GTK_FIXED(fixed), button, x, 190);
    g_signal_connect(button, "clicked", handler, &self);
    return button;
}

void BuildWindow(LauncherWindow& self) {
    ApplyStyle();
    self.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_set_name(self.window, "launcher-window");
    gtk_window_set_title(GTK_WINDOW(self.window), "Wenlow Launcher");
    gtk_window_set_resizable(GTK_WINDOW(self.window), FALSE);
    gtk_window_set_position(GTK_WINDOW(self.window), GTK_WIN_POS_CENTER);
    SetIcons(self.window);

    GtkWidget* fixed = gtk_fixed_new();
    gtk_widget_set_size_request(fixed, kWidth, kHeight);
    gtk_container_add(GTK_CONTAINER(self.window), fixed);

    GtkWidget* title = MakeTitle();
    gtk_widget_set_size_request(title, kWidth, kTitleHeight);
    gtk_fixed_put(GTK_FIXED(fixed), title, 0, 0);

    self.status = gtk_label_new("Wenlow auto-updater");
    gtk_label_set_xalign(GTK_LABEL(self.status), 0);
    gtk_label_set_ellipsize(GTK_LABEL(self.status), PANGO_ELLIPSIZE_END);
    gtk_label_set_single_line_mode(GTK_LABEL(self.status), TRUE);
    gtk_widget_set_size_request(self.status, kWidth - 18, 18);
    gtk_fixed_put(GTK_FIXED(fixed), self.status, 9, 140);

    self.progress = gtk_progress_bar_new();
    gtk_progress_bar_set_show_text(GTK_PROGRESS_BAR(self.progress), TRUE);
    gtk_progress_bar_set_text(GTK_PROGRESS_BAR(self.progress), "");
    gtk_widget_set_size_request(self.progress, kWidth - 18, -1);
    gtk_fixed_put(GTK_FIXED(fixed), self.progress, 9, 162);

    AddButton(fixed, "Visit Website", 9, 88, G_CALLBACK(OnVisitWebsite), self);
    self.playFullScreen = AddButton(fixed, "Play Full Screen", 103, 104, G_CALLBACK(OnPlayFullScreen), self);
    self.playInWindow = AddButton(fixed, "Play In Window", 213, 100, G_CALLBACK(OnPlayInWindow), self);
    AddButton(fixed, "Cancel", 319, 74, G_CALLBACK(OnCancel), self);
    // The play buttons stay disabled until the timer sees the run end.
    gtk_widget_set_sensitive(self.playFullScreen, FALSE);
    gtk_widget_set_sensitive(self.playInWindow, FALSE);

    g_signal_connect(self.window, "delete-event", G_CALLBACK(OnDelete), &self);
    g_signal_connect(self.window, "destroy", G_CALLBACK(OnDestroy), &self);
}
}  // namespace

// self lives in this frame for the whole main loop; the timer, the signal handlers and the worker
// all point at it.
int RunLauncherWindow(const LauncherSettings& settings) {
    LauncherWindow self;
    self.settings = settings;
    BuildWindow(self);
    gtk_widget_show_all(self.window);

    self.timer = g_timeout_add(kTimerMs, OnTimer, &self);
    // The worker holds self by reference; the store after RunUpdate is what the timer waits for.
    self.worker = std::thread([&self] {
        RunUpdate(self.settings.update, self, self.stopRequest);
        self.runState.store(kFinished);
    });

    gtk_main();
    // The window closes only after the worker has been taken back, but be sure.
    if (self.worker.joinable()) {
        self.stopRequest.store(true);
        self.worker.join();
    }
    return 0;
}
