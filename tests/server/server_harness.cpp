/*
 * Runs the real game-server binary as a child process in its own folder, and talks to it over TCP
 * as a client would. ServerProcess prepares the folder's files, starts the child on a free
 * loopback port and reads that port back from the child's log. TestClient connects to the port,
 * splits the byte stream into packets and appends each payload to a log. A search cursor shared by
 * WaitFor, WaitForChat, Login and Unread moves only forward through that log. Free functions build
 * the client messages and a logged-in client standing in the world.
 */
#include "tests/server/server_harness.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "net/message_names.h"
#include "net/packet.h"
#include "tests/support/whole_file.h"

namespace {
// Together with the pid, this process-wide counter gives each ServerProcess in one test binary a
// folder of its own.
std::atomic<int> gFolderCounter{0};

// Uses the steady clock so deadlines are not moved by changes to the wall clock.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

// The payload starts with its 4-byte message id, so seeking to 4 leaves reads at the first field.
NetMessage Received::Fields() const {
    NetMessage message(static_cast<int32_t>(payload.size()) + 4);
    message.WriteBytes(payload.data(), static_cast<int32_t>(payload.size()));
    message.Seek(4);
    return message;
}

// Decodes as a Cchat message; callers check id == kMsgCchat first.
std::string Received::ChatText() const { return As<CchatMessage>().text; }

// remove_all clears what an earlier run with the same pid and counter left. The given files are
// written before Start, so the server finds them when it starts.
ServerProcess::ServerProcess(std::map<std::string, std::string> files, std::map<std::string, std::string> environment)
    : environment_(std::move(environment)) {
    folder_ = std::string(WENLOW_BINARY_DIR) + "/test-server-runs/run-" + std::to_string(getpid()) + "-" +
              std::to_string(gFolderCounter.fetch_add(1));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    for (const auto& [path, contents] : files) WriteFile(path, contents);
}

// A child still running is killed before its folder is removed. The error_code form keeps a failed
// removal from throwing out of the destructor.
ServerProcess::~ServerProcess() {
    if (pid_ > 0) Kill();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void ServerProcess::WriteFile(const std::string& relative, const std::string& contents) const {
    WriteWholeFile(std::filesystem::path(folder_) / relative, contents);
}

std::string ServerProcess::ReadFile(const std::string& relative) const {
    return ReadWholeFile(std::filesystem::path(folder_) / relative);
}

bool ServerProcess::FileExists(const std::string& relative) const {
    return std::filesystem::exists(std::filesystem::path(folder_) / relative);
}

// Polls every 20 ms and returns the last contents whether or not the text turned up, so the caller
// must check them itself.
std::string ServerProcess::WaitForFileWith(const std::string& relative, const std::string& text, int timeoutMs) const {
    const int64_t deadline = NowMs() + timeoutMs;
    std::string contents = ReadFile(relative);
    while (contents.find(text) == std::string::npos && NowMs() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        contents = ReadFile(relative);
    }
    return contents;
}

// The child runs with port 0 so the server picks a free port. WENLOW_DEBUG is set after the
// caller's environment and overrides any entry of that name. --config is passed only when the
// config file exists in the folder.
bool ServerProcess::Start() {
    const std::string program = std::string(WENLOW_BINARY_DIR) + "/bin/game-server";
    const std::string logPath = folder_ + "/server.log";
    // Empty the log before the child starts, so a restart never reads the port line
    // of the previous run.
    if (FILE* stale = std::fopen(logPath.c_str(), "w")) std::fclose(stale);
    pid_ = fork();
    if (pid_ == 0) {
        const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(log, 2);
        for (const auto& [name, value] : environment_) setenv(name.c_str(), value.c_str(), 1);
        setenv("WENLOW_DEBUG", "stderr", 1);
        std::vector<std::string> arguments = {"game-server", "--port", "0", "--bind", "127.0.0.1", "--data", folder_};
        if (FileExists(kServerConfigFile)) {
            arguments.push_back("--config");
            arguments.push_back(folder_ + "/" + kServerConfigFile);
        }
        std::vector<char*> argv;
        // argv points into the strings of arguments, which stay alive until execv replaces the
        // process.
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // _exit rather than exit, so a failed exec does not run the test binary's exit handlers in
        // the child.
        _exit(127);
    }
    if (pid_ < 0) return false;
    const std::string portLine = "listening on 127.0.0.1 port ";
    const int64_t deadline = NowMs() + 10000;
    while (NowMs() < deadline) {
        const std::string log = Log();
        const size_t at = log.find(portLine);
        if (at != std::string::npos && log.find('\n', at) != std::string::npos) {
            port_ = static_cast<uint16_t>(std::atoi(log.c_str() + at + portLine.size()));
            return true;
        }
        int status = 0;
        // The child has exited before logging a port, for example status 127 after a failed exec.
        // pid_ is cleared so neither Stop nor the destructor signals it.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Returns -2 with no child, the exit status when the child exits normally, and -1 when a signal
// ended it, as SIGKILL from Kill does.
int ServerProcess::Stop(int signal) {
    if (pid_ <= 0) return -2;
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ServerProcess::Kill() { Stop(SIGKILL); }

// On a failed connect socket_ stays -1. Each later call then sends nothing and reads nothing.
TestClient::TestClient(uint16_t port) {
    socket_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(socket_);
        socket_ = -1;
        return;
    }
    const int one = 1;
    // Disables Nagle's algorithm so each small message leaves at once instead of being held back
    // to join later ones.
    setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

TestClient::~TestClient() {
    if (socket_ >= 0) close(socket_);
}

void TestClient::SendRaw(const std::vector<uint8_t>& bytes) {
    size_t sent = 0;
    while (socket_ >= 0 && sent < bytes.size()) {
        // MSG_NOSIGNAL makes a closed peer return an error instead of raising SIGPIPE. Any error
        // or zero ends the send silently with bytes still unsent.
        const ssize_t n = send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

void TestClient::Send(const NetMessage& message) {
    SendRaw(BuildPacket(kPacketKindToServer, message.Data(), message.Length()));
}

// Waits up to timeoutMs for one recv and appends it to buffer_. It then cuts out each whole
// packet: magic at offset 0, total length at 4, recipient count at 12. The payload follows the
// header and 4 bytes per recipient. A packet not yet complete stays in buffer_ for the next call.
// Returns false on timeout, or on end of stream, which also closes the socket.
bool TestClient::ReadSome(int timeoutMs) {
    if (socket_ < 0) return false;
    pollfd poller{socket_, POLLIN, 0};
    if (poll(&poller, 1, timeoutMs) <= 0) return false;
    uint8_t chunk[65536];
    const ssize_t n = recv(socket_, chunk, sizeof chunk, 0);
    if (n <= 0) {
        close(socket_);
        socket_ = -1;
        return false;
    }
    buffer_.insert(buffer_.end(), chunk, chunk + n);
    size_t at = 0;
    while (buffer_.size() - at >= static_cast<size_t>(kPacketHeaderSize)) {
        const uint8_t* header = buffer_.data() + at;
        const int32_t total = ReadLittleInt(header + 4);
        const int32_t recipients = ReadLittleInt(header + 12);
        // A bad magic or a length shorter than the header loses the stream's framing, so
        // everything buffered is dropped.
        if (static_cast<uint32_t>(ReadLittleInt(header)) != kPacketMagic || total < kPacketHeaderSize) {
            buffer_.clear();
            return true;
        }
        if (buffer_.size() - at < static_cast<size_t>(total)) break;
        const size_t start = at + kPacketHeaderSize + static_cast<size_t>(recipients) * 4;
        Received message;
        message.payload.assign(buffer_.begin() + static_cast<ptrdiff_t>(start),
                               buffer_.begin() + static_cast<ptrdiff_t>(at + static_cast<size_t>(total)));
        // A payload shorter than 4 bytes keeps the default id.
        if (message.payload.size() >= 4) message.id = static_cast<MessageId>(ReadLittleInt(message.payload.data()));
        log_.push_back(std::move(message));
        at += static_cast<size_t>(total);
    }
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<ptrdiff_t>(at));
    return true;
}

// Every message scanned moves the cursor, matching or not. After WaitFor(A), a B that arrived
// before A is no longer found by WaitFor(B). Returns an empty Received on deadline or when the
// socket closes.
Received TestClient::WaitFor(MessageId id, int timeoutMs) {
    const int64_t deadline = NowMs() + timeoutMs;
    for (;;) {
        for (; searched_ < log_.size(); ++searched_) {
            if (log_[searched_].id == id) return log_[searched_++];
        }
        const int64_t left = deadline - NowMs();
        if (left <= 0) return {};
        // A timeout with the socket open loops back, and the deadline check then ends the wait. A
        // closed socket ends it at once.
        if (!ReadSome(static_cast<int>(left)) && socket_ < 0) return {};
    }
}

Received TestClient::WaitForChat(const std::string& text, int timeoutMs) {
    const int64_t deadline = NowMs() + timeoutMs;
    for (;;) {
        for (; searched_ < log_.size(); ++searched_) {
            if (log_[searched_].id == kMsgCchat && log_[searched_].ChatText() == text) return log_[searched_++];
        }
        const int64_t left = deadline - NowMs();
        if (left <= 0) return {};
        if (!ReadSome(static_cast<int>(left)) && socket_ < 0) return {};
    }
}

// Keeps reading for the whole time, filling the log without moving the cursor.
void TestClient::Drain(int ms) {
    const int64_t deadline = NowMs() + ms;
    for (int64_t left = ms; left > 0; left = deadline - NowMs()) {
        if (!ReadSome(static_cast<int>(left)) && socket_ < 0) return;
    }
}

// True only once the server closes the connection and ReadSome closes the socket. Messages
// arriving meanwhile are still logged.
bool TestClient::WaitClosed(int timeoutMs) {
    const int64_t deadline = NowMs() + timeoutMs;
    while (socket_ >= 0) {
        const int64_t left = deadline - NowMs();
        if (left <= 0) return false;
        ReadSome(static_cast<int>(left));
    }
    return true;
}

// Hands back everything past the cursor and moves the cursor to the end of the log.
std::vector<Received> TestClient::Unread() {
    std::vector<Received> unread(log_.begin() + static_cast<ptrdiff_t>(searched_), log_.end());
    searched_ = log_.size();
    return unread;
}

// This and Since scan from a given index into the log and leave the cursor untouched.
std::vector<std::string> TestClient::ChatsSince(size_t index) const {
    std::vector<std::string> chats;
    for (size_t i = index; i < log_.size(); ++i) {
        if (log_[i].id == kMsgCchat) chats.push_back(log_[i].ChatText());
    }
    return chats;
}

std::vector<Received> TestClient::Since(size_t index, MessageId id) const {
    std::vector<Received> found;
    for (size_t i = index; i < log_.size(); ++i) {
        if (log_[i].id == id) found.push_back(log_[i]);
    }
    return found;
}

// Reads the connection id from "connected" before sending the name and password. connectionId_ is
// left as it was if "connected" never comes. It then takes whichever comes first within 5 s:
// "startPlaying", which also records the user id, or "disconnectOrder".
Received TestClient::Login(const std::string& name, const std::string& password, float version) {
    const Received connected = WaitFor(kMsgConnected);
    if (connected.id) connectionId_ = connected.As<ConnectedMessage>().connectionId;
    Send(MakeNamePass(name, password, version));
    const int64_t deadline = NowMs() + 5000;
    for (;;) {
        for (; searched_ < log_.size(); ++searched_) {
            const Received& message = log_[searched_];
            if (message.id == kMsgStartPlaying) {
                userId_ = message.As<StartPlayingMessage>().userId;
                return log_[searched_++];
            }
            if (message.id == kMsgDisconnectOrder) return log_[searched_++];
        }
        const int64_t left = deadline - NowMs();
        if (left <= 0 || (!ReadSome(static_cast<int>(left)) && socket_ < 0)) return {};
    }
}

// Any reply other than "disconnectOrder", the empty one included, gives 0.
int32_t RefusalCode(const Received& reply) {
    return reply.id == kMsgDisconnectOrder ? reply.As<DisconnectOrderMessage>().code : 0;
}

NetMessage MakeNamePass(const std::string& name, const std::string& password, float version) {
    return Encode(NamePassMessage{.version = version, .name = name, .password = password});
}

NetMessage MakeChat(const std::string& line) { return Encode(SchatMessage{.line = line}); }

NetMessage MakeWorldPos(float x, float y) { return Encode(WorldPosMessage{.x = x, .y = y}); }

// Copies at most length bytes of message into a message of that length.
NetMessage Cut(const NetMessage& message, int32_t length) {
    NetMessage cut(length);
    cut.WriteBytes(message.Data(), std::min(length, message.Length()));
    return cut;
}

// Logs in with password "pw" and waits for the money message. It then moves the first pet to the
// world and expects "leaveFarm".
std::unique_ptr<TestClient> JoinWorld(uint16_t port, const std::string& name) {
    auto client = std::make_unique<TestClient>(port);
    EXPECT_EQ(client->Login(name, "pw").id, kMsgStartPlaying) << name;
    client->WaitFor(kMsgMoney);
    client->Send(Encode(FarmWorldMoveMessage{.direction = 1, .petSlot = 0}));
    EXPECT_TRUE(client->WaitFor(kMsgLeaveFarm).id) << name;
    return client;
}

#include "base/calendar_time.h"
#include "tests/server/user_files.h"

// Writes year, month, day, day of week, hour, minute, second and millisecond separated by spaces.
// This is the layout of ban times such as "2999 1 1 2 0 0 0 0".
std::string DateFromNow(int minutes) {
    CalendarTime t = CurrentCalendarTime();
    AddMinutes(t, minutes);
    char text[128];
    std::snprintf(text, sizeof text, "%d %d %d %d %d %d %d %d", t.year, t.month, t.day, t.dayOfWeek, t.hour, t.minute,
                  t.second, t.millisecond);
    return text;
}
