#pragma once
// Runs the real game-server in a fresh folder on a free loopback port, and talks to it with
// blocking TCP clients that frame packets like the game client.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/hash_name.h"
#include "net/net_message.h"
#include "protocol/protocol.h"

// A received message: its id and payload (id included).
struct Received {
    MessageId id = 0;
    std::vector<uint8_t> payload;

    // A buffer over the payload with the cursor after the id.
    NetMessage Fields() const;
    // The message read as M; a message of another id, one that fails to read or one with
    // bytes left over fails the test and gives M's defaults.
    template <class M>
    M As() const {
        M message;
        NetMessage fields = Fields();
        if (id != M::kId || !message.Read(fields) || fields.Cursor() != fields.Length()) {
            ADD_FAILURE() << "message " << std::hex << id << " does not read as " << M::kId;
            return M{};
        }
        return message;
    }
    std::string ChatText() const;  // "cchat": the text field
};

class ServerProcess {
public:
    // A file of this name among the files is given to the server with --config.
    static constexpr const char* kServerConfigFile = "server.conf";

    // Makes a fresh folder under the build tree; files maps relative paths to contents
    // written before the start.
    explicit ServerProcess(std::map<std::string, std::string> files = {},
                           std::map<std::string, std::string> environment = {});
    ~ServerProcess();

    bool Start();
    // Sends the signal and waits for the exit; returns the exit status (-1 = killed by a signal).
    int Stop(int signal);
    void Kill();

    uint16_t Port() const { return port_; }
    const std::string& Folder() const { return folder_; }
    std::string ReadFile(const std::string& relative) const;
    void WriteFile(const std::string& relative, const std::string& contents) const;
    bool FileExists(const std::string& relative) const;
    std::string Log() const { return ReadFile("server.log"); }
    // Waits up to timeoutMs until the file exists and holds text; returns its contents.
    std::string WaitForFileWith(const std::string& relative, const std::string& text, int timeoutMs = 3000) const;

private:
    std::string folder_;
    std::map<std::string, std::string> environment_;
    int pid_ = -1;
    uint16_t port_ = 0;
};

class TestClient {
public:
    explicit TestClient(uint16_t port);
    ~TestClient();
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    bool IsOpen() const { return socket_ >= 0; }
    void Send(const NetMessage& message);
    void SendRaw(const std::vector<uint8_t>& bytes);

    // Waits up to timeoutMs for a message with the id and returns it (earlier messages stay
    // in the log); fails the wait with an empty Received (id 0).
    Received WaitFor(MessageId id, int timeoutMs = 3000);
    // "cchat" whose text equals text.
    Received WaitForChat(const std::string& text, int timeoutMs = 3000);
    // Collects whatever arrives within ms.
    void Drain(int ms);
    // Whether the server closed the connection (waits up to timeoutMs).
    bool WaitClosed(int timeoutMs = 3000);

    // Every message received so far in order, and the unread position.
    const std::vector<Received>& Log() const { return log_; }
    std::vector<Received> Unread();
    std::vector<std::string> ChatsSince(size_t index) const;
    size_t Mark() const { return log_.size(); }
    // Messages with the id received at or after index.
    std::vector<Received> Since(size_t index, MessageId id) const;

    // Logs in and returns the reply: "startPlaying" or "disconnectOrder" (id 0 on timeout).
    Received Login(const std::string& name, const std::string& password, float version = kClientVersion);
    int32_t ConnectionId() const { return connectionId_; }
    int32_t UserId() const { return userId_; }

private:
    bool ReadSome(int timeoutMs);
    int socket_ = -1;
    std::vector<uint8_t> buffer_;
    std::vector<Received> log_;
    size_t searched_ = 0;
    int32_t connectionId_ = 0;
    int32_t userId_ = 0;
};

// The code of a "disconnectOrder"; 0 for any other message (the answer to a login that
// succeeded, or none at all).
int32_t RefusalCode(const Received& reply);

// The usual messages of a test client.
NetMessage MakeNamePass(const std::string& name, const std::string& password, float version = kClientVersion);
NetMessage MakeChat(const std::string& line);
// A client logged in as name (password "pw", an account with a pet in slot 0) and moved to
// the world; the test fails when either step does not happen.
std::unique_ptr<TestClient> JoinWorld(uint16_t port, const std::string& name);
NetMessage MakeWorldPos(float x, float y);
// The first length bytes of a message: one cut short, as no client would send it.
NetMessage Cut(const NetMessage& message, int32_t length);
