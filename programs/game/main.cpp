// game: the game client in a window or full screen, and with -S also the game server in the
// same process. Everything of the game, server and client alike, runs on this thread's frame
// loop; only the network layers have threads of their own.

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/atomic_file.h"
#include "base/c_random.h"
#include "base/data_folder.h"
#include "base/deadline_timer.h"
#include "base/debug_output.h"
#include "client/client_game.h"
#include "client/client_handlers.h"
#include "engine/d3d_application.h"
#include "engine/draw_context.h"
#include "engine/font_slots.h"
#include "engine/frame_loop.h"
#include "engine/frame_pacer.h"
#include "engine/input_router.h"
#include "engine/sound.h"
#include "engine/typed_chars.h"
#include "net/message_registry.h"
#include "net/receive_pump.h"
#include "programs/game/client_endpoint_link.h"
#include "programs/game/game_options.h"
#include "programs/game/single_instance.h"
#include "server/data_folder_lock.h"
#include "server/flx_server.h"
#include "transport/client_host.h"
#include "transport/iocp_server.h"

namespace {

constexpr int kScreenWidthPixels = 800;
constexpr int kScreenHeightPixels = 600;
constexpr auto kServerShutdownDelay = std::chrono::milliseconds(2000);

// Reads game.cfg from the working directory; a missing file gives empty text, which leaves the
// default settings. Reading stops once the text reaches 64 KiB, so it can go past that by less
// than one 1024-byte buffer.
std::string ReadConfigText() {
    std::string text;
    if (FILE* file = std::fopen(kGameConfigFile, "r")) {
        char buffer[1024];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() < 65536) text.append(buffer, got);
        std::fclose(file);
    }
    return text;
}

// The server that runs inside the game with -S: its connection manager, its registry and the
// server itself, destroyed in reverse.
struct InProcessServer {
    SystemMilliseconds clock;
    CRandom random{MillisecondClock()};
    MessageRegistry registry;
    std::unique_ptr<IOCPServer> endpoint;
    std::unique_ptr<FLXServer> server;
    DataFolderLock lock;  // no administration command touches the folder while the server runs

    // Takes the data-folder lock before opening the port. On a listen failure it undoes both,
    // leaving endpoint and server null, so a null server means no server is running.
    bool Start(uint16_t port) {
        std::string lockError;
        if (!lock.acquire(DataFolder(""), lockError)) {
            std::fprintf(stderr, "game: no server started here: %s\n", lockError.c_str());
            return false;
        }
        IOCPServerSettings settings;
        settings.port = port;
        endpoint = std::make_unique<IOCPServer>(settings);
        if (!endpoint->Listen()) {
            std::fprintf(stderr, "game: the server cannot listen on port %u (set another with --port, WENLOW_PORT or "
                                 "\"port = N\" in %s)\n",
                         static_cast<unsigned>(port), kGameConfigFile);
            endpoint.reset();
            lock.release();
            return false;
        }
        // The folders are ensured only after the port is open, so a failed start leaves the data
        // folder as it was.
        EnsureFolder("users");
        EnsureFolder("names");
        EnsureFolder("log");
        // FLXServer is given a reference to *endpoint, which is why Stop destroys server before
        // endpoint.
        server = std::make_unique<FLXServer>(ServerEnvironment{*endpoint, clock, random, DataFolder("")}, registry);
        std::fprintf(stderr, "game: server listening on port %u\n", static_cast<unsigned>(endpoint->Port()));
        return true;
    }
    void Stop() {
        server.reset();
        endpoint.reset();
        lock.release();
    }
};

}  // namespace

int main(int argc, char** argv) {
    ConfigureDebugOutputFromEnvironment();
    // Ignoring SIGPIPE makes a write to a closed socket fail with an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const GameStartup startup =
        ReadGameStartup(arguments, ReadConfigText(), std::getenv("WENLOW_PORT"), std::getenv("WENLOW_SERVER_HOST"));
    // Startup errors are only printed; the game goes on with whichever settings were valid.
    for (const std::string& error : startup.errors) std::fprintf(stderr, "game: %s\n", error.c_str());

    // The single-instance check comes before any window is created, so a second copy exits with
    // status 1 without opening one.
    SingleInstance instance(InstanceLockPath(std::getenv("XDG_RUNTIME_DIR"), std::getenv("DISPLAY"), getuid()));
    if (!instance.acquired()) return 1;

    D3DApplication application;
    application.SetScreenSize(kScreenWidthPixels, kScreenHeightPixels);
    if (!application.Create(startup.switches.windowed)) return 1;
    SoundManager sounds;
    sounds.Initialise();
    CRandom random(MillisecondClock());
    {
        DrawContext context(*application.Device(), &sounds, MillisecondClock, random);
        if (context.Initialise()) {
            application.SetTitle("Game");
            LoadFonts(context);

            // StartGame
            InProcessServer hosted;
            // The result of Start is not used. On failure hosted.server stays null, the frame loop
            // skips Tick, and the client still runs.
            if (startup.switches.hostServer) hosted.Start(startup.settings.port);
            auto link = std::make_unique<ClientEndpointLink>();
            SystemMilliseconds clientClock;
            TypedCharRing typedChars;
            ConnectionSettings connection;
            const std::string configuredHost =
                startup.settings.serverHost.empty() ? std::string(kDefaultServerHost) : startup.settings.serverHost;
            // The lambda captures its own copy of the host string, so it does not depend on this
            // local variable's lifetime.
            connection.chooseHost = [configuredHost] { return ChooseServerHost(configuredHost); };
            connection.port = startup.settings.port;
            MessageRegistry clientRegistry;
            auto game = std::make_unique<ClientGame>(ClientEnvironment{
                context, typedChars, *link, clientClock, connection, "", [&application] { application.RequestQuit(); }});
            RegisterClientHandlers(clientRegistry, *game);
            game->initialise();
            // Centres the view on the 800 by 600 screen, at 400, 300.
            context.View() = ScreenView{kScreenWidthPixels / 2.0f, kScreenHeightPixels / 2.0f, 1.0f, 0.0f, 0.0f};

            InputRouter router(typedChars, context.Mouse(), kScreenWidthPixels, kScreenHeightPixels);
            router.SetHandler(game.get());
            SystemFrameClock frameClock;
            FramePacer pacer(frameClock);
            // Each frame ticks the hosted server first, then passes received messages through
            // clientRegistry to the game's handlers, then updates and draws the client. Returning
            // true keeps the loop running.
            RunFrameLoop(application, router, pacer, context, [&] {
                if (hosted.server) hosted.server->Tick();
                ReceivePump(link->Endpoint(), clientRegistry);
                game->update();
                context.FrameBegin(PackColour(0, 0, 30, 255));
                game->draw();
                context.FrameEnd();
                return true;
            });

            // StopGame
            router.SetHandler(nullptr);
            // The router has already lost its handler, so no input reaches the game after this.
            // The game is shut down and freed before the link it was built on.
            game->shutdown();
            game.reset();
            link.reset();
            if (hosted.server) {
                // Only when a server was hosted: with the client already gone, the process waits 2
                // s before the server and its port are torn down.
                std::this_thread::sleep_for(kServerShutdownDelay);
                hosted.Stop();
            }
        }
        // Font slots are released even when context initialisation failed, and before the context
        // itself is destroyed at the closing brace.
        context.ReleaseFontSlots();
    }
    sounds.Shutdown();
    application.Destroy();
    return 0;
}
