#include "CanalInstancia.h"

#include "FControlador.h"
#include "single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

constexpr int kEspera = 2000;  // milliseconds for each step of the hand-over

}  // namespace

QString NombreCanalInstancia(const QString& nombreInstancia)
{
    const QByteArray carpeta = QDir(cfRutaDatos()).absolutePath().toUtf8();
    const QString huella = QString::fromLatin1(QCryptographicHash::hash(carpeta, QCryptographicHash::Sha1).toHex().left(12));
    return SingleInstance::lockFolder() + QStringLiteral("/.%1-%2.canal").arg(nombreInstancia, huella);
}

bool EntregarAInstanciaActiva(const QString& nombreInstancia, const QString& archivo)
{
    QLocalSocket socket;
    socket.connectToServer(NombreCanalInstancia(nombreInstancia));
    if (!socket.waitForConnected(kEspera))
        return false;
    socket.write(QFileInfo(archivo).absoluteFilePath().toUtf8() + '\n');
    if (!socket.waitForBytesWritten(kEspera))
        return false;
    // The running copy answers once it has the whole name.
    return socket.waitForReadyRead(kEspera) && socket.readAll().startsWith("ok");
}

TCanalInstancia::TCanalInstancia(const QString& nombreInstancia, TAlRecibir alRecibir, QObject* parent)
    : QObject(parent), servidor_(new QLocalServer(this)), alRecibir_(std::move(alRecibir))
{
    const QString nombre = NombreCanalInstancia(nombreInstancia);
    servidor_->setSocketOptions(QLocalServer::UserAccessOption);
    // A copy that crashed may have left its socket file: this copy holds
    // the single-instance lock, so the name is its own.
    QLocalServer::removeServer(nombre);
    servidor_->listen(nombre);
    connect(servidor_, &QLocalServer::newConnection, this, &TCanalInstancia::atender);
}

TCanalInstancia::~TCanalInstancia()
{
    servidor_->close();
}

bool TCanalInstancia::Escuchando() const
{
    return servidor_->isListening();
}

void TCanalInstancia::atender()
{
    while (QLocalSocket* socket = servidor_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QString archivo = QString::fromUtf8(socket->readLine()).trimmed();
            socket->write("ok\n");
            socket->flush();
            socket->disconnectFromServer();
            if (!archivo.isEmpty() && alRecibir_)
                alRecibir_(archivo);
        });
    }
}
