#pragma once
// A one-line message channel between two processes of the same user on one
// machine, over a Unix-domain socket: the receiving copy listens on a socket
// file and answers each line with "ok"; the sending copy writes one line and
// waits for that answer. Only processes of the listening user are heard.
//
// Plain POSIX sockets watched by the event loop: the program needs nothing
// else of a network library, and leaving one out spares every start-up its
// loading.

#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

// Sends `line` (without its line end) to the channel at `path` and waits up
// to `timeoutMs` for each step; true when the listener answered "ok".
bool sendToLocalChannel(const QString& path, const QByteArray& line, int timeoutMs);

class LocalChannelServer : public QObject {
public:
    using LineReceived = std::function<void(const QByteArray& line)>;

    // Listens at `path`. A socket file left there by a crashed listener is
    // replaced: the caller makes sure the name is its own.
    LocalChannelServer(const QString& path, LineReceived onLine, QObject* parent = nullptr);
    ~LocalChannelServer() override;

    bool isListening() const;

private:
    void acceptPending();

    QString path_;
    int socket_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    LineReceived onLine_;
};
