#include "local_channel.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A line longer than this is no file name: the connection is dropped.
constexpr qsizetype kMaxLine = 64 * 1024;
constexpr QByteArrayView kAnswer = "ok\n";

// The socket address of `path`; false when the path does not fit in one.
bool socketAddress(const QString& path, sockaddr_un& address)
{
    const QByteArray encoded = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (encoded.isEmpty() || encoded.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, encoded.constData(), static_cast<size_t>(encoded.size()));
    return true;
}

// Waits until `fd` is ready for `events`; false on timeout or error.
bool waitFor(int fd, short events, int timeoutMs)
{
    pollfd watched{fd, events, 0};
    int rc;
    do
        rc = ::poll(&watched, 1, timeoutMs);
    while (rc < 0 && errno == EINTR);
    return rc > 0 && (watched.revents & events);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// One accepted connection: gathers its line, answers it and closes.
class Connection : public QObject {
public:
    Connection(int fd, LocalChannelServer::LineReceived onLine, QObject* parent)
        : QObject(parent), fd_(fd), notifier_(fd, QSocketNotifier::Read, this), onLine_(std::move(onLine))
    {
        connect(&notifier_, &QSocketNotifier::activated, this, &Connection::readAvailable);
    }
    ~Connection() override { ::close(fd_); }

private:
    void readAvailable()
    {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0) {
                received_.append(buffer, n);
                const qsizetype end = received_.indexOf('\n');
                if (end >= 0) {
                    finish(received_.left(end));
                    return;
                }
                if (received_.size() > kMaxLine)
                    break;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;  // the rest comes later
            break;  // closed or failed before a whole line
        }
        notifier_.setEnabled(false);
        deleteLater();
    }

    void finish(const QByteArray& line)
    {
        notifier_.setEnabled(false);
        // The sender waits for the answer before it ends; three bytes fit in
        // any socket buffer.
        [[maybe_unused]] const ssize_t written = ::write(fd_, kAnswer.data(), static_cast<size_t>(kAnswer.size()));
        deleteLater();
        if (onLine_)
            onLine_(line);
    }

    int fd_;
    QSocketNotifier notifier_;
    LocalChannelServer::LineReceived onLine_;
    QByteArray received_;
};

}  // namespace

bool sendToLocalChannel(const QString& path, const QByteArray& line, int timeoutMs)
{
    sockaddr_un address;
    if (!socketAddress(path, address))
        return false;
    const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0)
        return false;
    // A listener's backlog answers at once: connecting never waits on a
    // local socket, so only reading and writing need a time limit.
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return false;
    const QByteArray message = line + '\n';
    qsizetype sent = 0;
    while (sent < message.size()) {
        if (!waitFor(socket.get(), POLLOUT, timeoutMs))
            return false;
        const ssize_t n = ::send(socket.get(), message.constData() + sent, static_cast<size_t>(message.size() - sent),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0)
            return false;
        sent += n;
    }
    QByteArray answer;
    while (answer.size() < kAnswer.size()) {
        if (!waitFor(socket.get(), POLLIN, timeoutMs))
            return false;
        char buffer[8];
        const ssize_t n = ::recv(socket.get(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0)
            return false;
        answer.append(buffer, n);
    }
    return answer.startsWith("ok");
}

LocalChannelServer::LocalChannelServer(const QString& path, LineReceived onLine, QObject* parent)
    : QObject(parent), path_(path), onLine_(std::move(onLine))
{
    sockaddr_un address;
    if (!socketAddress(path_, address))
        return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    ::unlink(address.sun_path);
    // Only the user may reach the socket: its file loses every right of
    // anyone else, and each connection is checked for its user as well
    // (which also covers the moment between binding and the change).
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                       ::chmod(address.sun_path, S_IRUSR | S_IWUSR) == 0;
    if (!bound || ::listen(fd, 8) != 0) {
        ::close(fd);
        return;
    }
    socket_ = fd;
    notifier_ = new QSocketNotifier(socket_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &LocalChannelServer::acceptPending);
}

LocalChannelServer::~LocalChannelServer()
{
    if (socket_ < 0)
        return;
    delete notifier_;
    ::close(socket_);
    QFile::remove(path_);
}

bool LocalChannelServer::isListening() const
{
    return socket_ >= 0;
}

void LocalChannelServer::acceptPending()
{
    for (;;) {
        const int fd = ::accept4(socket_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return;  // nothing more waiting (or a connection gone before it was taken)
        }
        ucred peer{};
        socklen_t size = sizeof peer;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid()) {
            ::close(fd);
            continue;
        }
        new Connection(fd, onLine_, this);
    }
}
