#pragma once
// A ClientGame without a window or a network: a recording device with the game's pictures and
// fonts, a fake clock, a server link over an in-memory endpoint, and its files in a temporary
// folder. Frame() runs one frame as the shell does (pump, update, draw).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/deadline_timer.h"
#include "client/client_game.h"
#include "client/client_handlers.h"
#include "engine/font_slots.h"
#include "engine/game_files.h"
#include "engine/typed_chars.h"
#include "net/memory_endpoint.h"
#include "net/receive_pump.h"
#include "protocol/protocol.h"
#include "tests/support/headless_drawing.h"
#include "tests/support/temp_folder.h"

class FakeServerLink : public ServerLink {
public:
    bool Connect(const std::string& host, uint16_t port) override {
        ++connects;
        lastHost = host;
        lastPort = port;
        endpoint.SetConnected(connectWorks);
        return connectWorks;
    }
    void Disconnect() override {
        ++disconnects;
        endpoint.SetConnected(false);
    }
    NetEndpoint& Endpoint() override { return endpoint; }

    MemoryEndpoint endpoint{kClientSide};
    bool connectWorks = true;
    int connects = 0;
    int disconnects = 0;
    std::string lastHost;
    uint16_t lastPort = 0;
};

class ClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetGameDirectory(WENLOW_SOURCE_DIR);
        ASSERT_TRUE(LoadFonts(drawing_.context));
    }
    void TearDown() override {
        game_.reset();
        SetGameDirectory("");
    }

    // Makes the client (after the test has prepared its folder) and initialises it.
    ClientGame& Start() {
        ConnectionSettings settings;
        settings.chooseHost = [] { return std::string("127.0.0.1"); };
        settings.port = 4433;
        game_ = std::make_unique<ClientGame>(ClientEnvironment{drawing_.context, typed_, link_, clock_, settings,
                                                               folder_.Folder().string(), [this] { ++quits_; }});
        registry_.Clear();
        RegisterClientHandlers(registry_, *game_);
        game_->initialise();
        return *game_;
    }

    // Marks every tutorial tip shown, so that a start queues no guide messages.
    void SkipTutorial() {
        TutorialFlags flags;
        for (int i = 0; i < TutorialFlags::kCount; ++i) flags.markShown(i);
        ASSERT_TRUE(flags.write(folder_.Folder().string()));
    }

    // One frame with the mouse at (x, y); click presses and releases the left button in it.
    void Frame(int x = -100, int y = -100, bool click = false) {
        if (x != -100) game_->onMouseMove(x, y);
        if (click) game_->onMouseButton(true, true);
        ReceivePump(link_.endpoint, registry_);
        game_->update();
        drawing_.device.draws.clear();
        game_->draw();
        if (click) {
            game_->onMouseButton(true, false);
            ReceivePump(link_.endpoint, registry_);
            game_->update();
            drawing_.device.draws.clear();
            game_->draw();
        }
    }
    // Clicks at (x, y): hovering frame first, so the widget is hot when pressed.
    void Click(int x, int y) {
        Frame(x, y);
        Frame(x, y, true);
    }

    // Press and release within one frame, as a fast click reaches the game.
    void QuickClick(int x, int y) {
        Frame(x, y);
        game_->onMouseButton(true, true);
        game_->onMouseButton(true, false);
        Frame();
    }

    void Type(const std::string& text) {
        for (unsigned char ch : text) {
            if (ch == '\r') game_->onKey(vk::kEnter, true);
            typed_.Push(ch);
            game_->onChar(ch);
            if (ch == '\r') game_->onKey(vk::kEnter, false);
        }
    }

    void Deliver(const NetMessage& message) { link_.endpoint.Deliver(0, message); }
    template <class M>
    void Deliver(const M& message) {
        Deliver(Encode(message));
    }

    // Ids of the messages the client has sent, in order.
    std::vector<MessageId> SentIds() const {
        std::vector<MessageId> ids;
        for (const auto& sent : link_.endpoint.Sent()) {
            int32_t id = 0;
            if (sent.payload.size() >= 4) std::memcpy(&id, sent.payload.data(), 4);
            ids.push_back(static_cast<MessageId>(id));
        }
        return ids;
    }
    template <class M>
    int CountSent() const {
        int count = 0;
        for (MessageId id : SentIds()) count += id == M::kId;
        return count;
    }
    template <class M>
    bool LastSent(M& message) const {
        for (auto it = link_.endpoint.Sent().rbegin(); it != link_.endpoint.Sent().rend(); ++it) {
            if (DecodePayload(it->payload.data(), static_cast<int32_t>(it->payload.size()), message)) return true;
        }
        return false;
    }

    // All text drawn in the frame in a font slot.
    std::string TextIn(int slot) {
        const GlyphFont* font = drawing_.context.FontSlot(slot);
        return font ? drawing_.device.AllTextOf(*font) : std::string();
    }

    // Logs on as name/password: the log-in dialog's fields, connect, the server's welcome.
    void LogOn(const std::string& name = "tester", const std::string& password = "pw") {
        game_->nameField().setText(name);
        game_->passwordField().setText(password);
        game_->connect();
        ConnectedMessage welcome;
        welcome.connectionId = 7;
        Deliver(welcome);
        Frame();
    }

    HeadlessDrawing drawing_;
    TypedCharRing typed_;
    FakeMilliseconds clock_{1000};
    FakeServerLink link_;
    MessageRegistry registry_;
    TempFolder folder_;
    std::unique_ptr<ClientGame> game_;
    int quits_ = 0;
};
