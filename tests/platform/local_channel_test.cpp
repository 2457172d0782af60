/*
 * These tests cover a local-socket channel that carries one line from sendToLocalChannel to a
 * LocalChannelServer's handler, with a timeout given in milliseconds. The sender fails when nobody
 * listens, even over a bound-then-closed socket file left behind. sendWhileListening runs the
 * sender on its own thread and pumps this thread's events until it finishes. The server restricts
 * the socket to its owner, refuses overlong lines, and removes its socket file when destroyed.
 */
#include "local_channel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

// The sender is another process in real use; here a thread of its own,
// while this one runs the listener's event loop.
bool sendWhileListening(const QString& path, const QByteArray& line)
{
    // Atomics are used because both flags are written on the sender thread and read here.
    std::atomic<bool> done = false, delivered = false;
    std::thread sender([&] {
        delivered = sendToLocalChannel(path, line, 2000);
        done = true;
    });
    const QDeadlineTimer deadline(5000);
    // This loops until the sender finishes or 5 s pass; the sender's own 2000 ms timeout ends it
    // sooner.
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    sender.join();
    return delivered;
}

// A socket file as a crashed listener leaves it: bound, then closed.
void leaveStaleSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // address is zero-initialized and strncpy copies one byte less than sun_path holds, so the
    // path stays NUL-terminated.
    std::strncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

}  // namespace

TEST(LocalChannel, ALineReachesTheListenerOverAStaleSocketAndGetsItsAnswer)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("canal"));
    EXPECT_FALSE(sendToLocalChannel(path, "nadie escucha", 200));
    leaveStaleSocket(path);
    // A socket file with nothing listening behind it does not count as a listener.
    EXPECT_FALSE(sendToLocalChannel(path, "nadie escucha", 200));

    QList<QByteArray> received;
    {
        LocalChannelServer server(path, [&](const QByteArray& line) { received.append(line); });
        ASSERT_TRUE(server.isListening());
        struct stat info{};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        // No group or other permission bits are set on the socket file.
        EXPECT_EQ(info.st_mode & 077, 0u) << "nobody but the user reaches the socket";

        EXPECT_TRUE(sendWhileListening(path, "/tmp/Mis fichas/a.ql06"));
        const QByteArray longLine(100000, 'x');  // no file name is this long
        // The 100000-byte line is refused and never reaches the handler.
        EXPECT_FALSE(sendWhileListening(path, longLine));
        EXPECT_TRUE(sendWhileListening(path, "/tmp/ñandú.ql06"));
    }
    EXPECT_EQ(received, (QList<QByteArray>{"/tmp/Mis fichas/a.ql06", "/tmp/ñandú.ql06"}));
    EXPECT_FALSE(QFile::exists(path)) << "the listener takes its socket file away";
    EXPECT_FALSE(sendToLocalChannel(path, "ya no escucha", 200));
}

TEST(LocalChannel, APathTooLongForASocketListensNowhere)
{
    // A 205-character path exceeds what sun_path can hold, so the server cannot bind.
    const QString path = QStringLiteral("/tmp/") + QString(200, QLatin1Char('c'));
    LocalChannelServer server(path, {});
    EXPECT_FALSE(server.isListening());
    EXPECT_FALSE(sendToLocalChannel(path, "x", 200));
}
