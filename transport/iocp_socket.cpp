#include "transport/iocp_socket.h"

#include <algorithm>
#include <utility>

#include "base/debug_output.h"
#include "transport/iocp_stream_tail.h"

namespace {
// Send buffers grown by a burst are given back once they have been emptied.
constexpr size_t kKeptSendCapacity = 64 * 1024;

// Errors that only mean the peer has gone away; they are not worth a log line.
bool IsPeerGone(const std::error_code& error) {
    return error == asio::error::eof || error == asio::error::connection_reset ||
           error == asio::error::connection_aborted || error == asio::error::broken_pipe ||
           error == asio::error::timed_out || error == asio::error::network_reset ||
           error == asio::error::host_unreachable || error == asio::error::network_unreachable;
}

void ReleaseIfLarge(std::vector<uint8_t>& buffer) {
    if (buffer.capacity() > kKeptSendCapacity) std::vector<uint8_t>().swap(buffer);
}
}  // namespace

IOCPSocket::IOCPSocket(int32_t id, asio::ip::tcp::socket socket, SocketEventHandler& handler, int32_t maxUnparsed)
    : id_(id),
      handler_(handler),
      maxUnparsed_(maxUnparsed > 0 ? static_cast<size_t>(maxUnparsed) : 0),
      socket_(std::move(socket)),
      lingerTimer_(socket_.get_executor()),
      readPause_(socket_.get_executor()) {}

void IOCPSocket::StartReading() { ReadNext(); }

// A receive (not a wait for readability): it is tried at once, and when nothing is there it
// waits on the registration the socket already has. A wait would re-arm the socket with a
// system call every time.
void IOCPSocket::ReadNext() {
    if ((heldForRoom_ && !OfferHeldAgain()) || !handler_.HasRoomFrom(*this)) {
        ReadAfterPause();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(socketMutex_);
        if (!closed_) {
            socket_.async_receive(asio::buffer(readBuffer_),
                                  [self = shared_from_this()](const std::error_code& error, size_t count) {
                                      self->OnReceived(error, count);
                                  });
            return;
        }
    }
    handler_.OnClose(*this);
}

bool IOCPSocket::OfferHeldAgain() {
    if (IsClosed()) return true;  // the read chain goes on to report the close
    if (!Consume(nullptr, 0)) Close();
    return !heldForRoom_;
}

// The owner can take nothing more from this connection for now: its bytes wait in the
// kernel, whose flow control slows the sender, rather than being read only to be dropped.
void IOCPSocket::ReadAfterPause() {
    {
        std::lock_guard<std::mutex> lock(socketMutex_);
        if (!closed_) {
            readPause_.expires_after(kReadPause);
            // Run whatever the outcome: a close cancels the wait, and the read chain reports it.
            readPause_.async_wait([self = shared_from_this()](const std::error_code&) { self->ReadNext(); });
            return;
        }
    }
    handler_.OnClose(*this);
}

void IOCPSocket::OnReceived(const std::error_code& error, size_t count) {
    if (error) {
        if (error != asio::error::operation_aborted && !IsPeerGone(error)) {
            DebugPrintLine("HandleErroredIoCompletions(): IOCP_RECV Failed");
        }
        Close();
        handler_.OnClose(*this);
        return;
    }
    if (!Consume(readBuffer_.data(), count)) Close();
    ReadNext();  // reports the close instead when the socket is closed
}

bool IOCPSocket::Consume(const uint8_t* bytes, size_t count) {
    {
        std::lock_guard<std::mutex> lock(sendMutex_);
        if (closing_) {
            unparsed_.clear();  // the connection is closing: nothing it sends now is handled
            heldForRoom_ = false;
            return true;
        }
    }
    bool outOfRoom = false;
    if (unparsed_.empty()) {
        const int32_t total = static_cast<int32_t>(count);
        const int32_t used = KeepPartialMagic(bytes, total, handler_.OnRead(*this, bytes, total, outOfRoom));
        const size_t finished = used < 0 ? 0 : static_cast<size_t>(used);
        if (finished < count) unparsed_.assign(bytes + finished, bytes + count);
    } else {
        if (count > 0) unparsed_.insert(unparsed_.end(), bytes, bytes + count);
        const int32_t total = static_cast<int32_t>(unparsed_.size());
        const int32_t used =
            KeepPartialMagic(unparsed_.data(), total, handler_.OnRead(*this, unparsed_.data(), total, outOfRoom));
        const size_t finished = used < 0 ? 0 : std::min(static_cast<size_t>(used), unparsed_.size());
        unparsed_.erase(unparsed_.begin(), unparsed_.begin() + static_cast<std::ptrdiff_t>(finished));
    }
    heldForRoom_ = outOfRoom;
    // Held whole packets are bounded otherwise: nothing more is read while they wait.
    if (!heldForRoom_ && unparsed_.size() > maxUnparsed_) {
        DebugPrint("IOCPServer Error: connection %d sent %d bytes without a complete packet. Closing it.\n", id_,
                   static_cast<int32_t>(unparsed_.size()));
        return false;
    }
    if (unparsed_.empty()) ReleaseIfLarge(unparsed_);
    return true;
}

IOCPSocket::QueueResult IOCPSocket::QueueSend(const uint8_t* header, size_t headerSize, const uint8_t* payload,
                                              size_t payloadSize, size_t maxQueued) {
    bool mustWrite = false;
    const QueueResult result = QueueSend(header, headerSize, payload, payloadSize, maxQueued, &mustWrite);
    if (mustWrite) asio::post(socket_.get_executor(), [self = shared_from_this()] { self->Flush(); });
    return result;
}

IOCPSocket::QueueResult IOCPSocket::QueueSend(const uint8_t* header, size_t headerSize, const uint8_t* payload,
                                              size_t payloadSize, size_t maxQueued, bool* mustWrite) {
    *mustWrite = false;
    std::lock_guard<std::mutex> lock(sendMutex_);
    if (closed_ || closing_) return QueueResult::Closed;
    const size_t size = headerSize + payloadSize;
    if (QueuedBytesLocked() + size > maxQueued) return QueueResult::OverCap;  // the caller closes it
    queued_.insert(queued_.end(), header, header + headerSize);
    if (payloadSize > 0) queued_.insert(queued_.end(), payload, payload + payloadSize);
    if (!flushScheduled_) {
        flushScheduled_ = true;
        *mustWrite = true;
    }
    return QueueResult::Queued;
}

void IOCPSocket::Flush() {
    for (;;) {
        const uint8_t* bytes = nullptr;
        size_t left = 0;
        {
            std::lock_guard<std::mutex> lock(sendMutex_);
            if (closed_) return;
            if (writeOffset_ == writing_.size()) {
                writing_.clear();
                writeOffset_ = 0;
                if (queued_.empty()) {
                    flushScheduled_ = false;
                    ReleaseIfLarge(writing_);
                    ReleaseIfLarge(queued_);
                    if (!closing_) return;
                    break;
                }
                writing_.swap(queued_);
            }
            bytes = writing_.data() + writeOffset_;
            left = writing_.size() - writeOffset_;
            writeInProgress_ = true;
        }
        std::error_code error;
        size_t written = 0;
        {
            std::lock_guard<std::mutex> lock(socketMutex_);
            if (closed_) return;  // Close may have released the batch
            written = socket_.write_some(asio::buffer(bytes, left), error);
            if (error == asio::error::would_block || error == asio::error::try_again) {
                {
                    // Cleared before the wait starts, so a flush it wakes never meets a stale flag.
                    std::lock_guard<std::mutex> sendLock(sendMutex_);
                    writeInProgress_ = false;
                }
                // The rest goes out, in order, when the socket can take more.
                socket_.async_wait(asio::socket_base::wait_write,
                                   [self = shared_from_this()](const std::error_code& waitError) {
                                       if (!waitError) self->Flush();
                                   });
                return;
            }
        }
        {
            std::lock_guard<std::mutex> lock(sendMutex_);
            writeInProgress_ = false;
            if (closed_) return;
            writeOffset_ += written;  // 0 after an error
        }
        if (error) {
            handler_.OnWrite(*this, error);
            DebugPrintLine("HandleErroredIoCompletions(): IOCP_SEND Failed");
            return;
        }
    }
    FinishSending();
}

void IOCPSocket::CloseWhenSent() {
    std::lock_guard<std::mutex> lock(sendMutex_);
    if (closed_ || closing_) return;
    closing_ = true;
    if (!flushScheduled_) {
        // Nothing is being written: the flush finds the queue empty and ends the sending side.
        flushScheduled_ = true;
        asio::post(socket_.get_executor(), [self = shared_from_this()] { self->Flush(); });
    }
}

void IOCPSocket::FinishSending() {
    std::lock_guard<std::mutex> lock(socketMutex_);
    if (closed_) return;
    std::error_code ignored;
    socket_.shutdown(asio::socket_base::shutdown_send, ignored);
    lingerTimer_.expires_after(kCloseLinger);
    lingerTimer_.async_wait([self = shared_from_this()](const std::error_code& error) {
        if (!error) self->Close();
    });
}

bool IOCPSocket::Close() {
    std::lock_guard<std::mutex> socketLock(socketMutex_);
    std::lock_guard<std::mutex> sendLock(sendMutex_);
    if (closed_) return false;
    closed_ = true;
    std::error_code ignored;
    lingerTimer_.cancel();
    readPause_.cancel();
    socket_.close(ignored);  // the pending waits finish with operation_aborted
    std::vector<uint8_t>().swap(queued_);
    std::vector<uint8_t>().swap(writing_);
    writeOffset_ = 0;
    writeInProgress_ = false;
    return true;
}

bool IOCPSocket::IsClosed() const {
    std::lock_guard<std::mutex> lock(sendMutex_);
    return closed_;
}

size_t IOCPSocket::QueuedBytes() const {
    std::lock_guard<std::mutex> lock(sendMutex_);
    return QueuedBytesLocked();
}
