#include "CanalInstancia.h"

#include "FControlador.h"
#include "local_channel.h"
#include "single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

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
    // The running copy answers once it has the whole name.
    return sendToLocalChannel(NombreCanalInstancia(nombreInstancia), QFileInfo(archivo).absoluteFilePath().toUtf8(),
                              kEspera);
}

TCanalInstancia::TCanalInstancia(const QString& nombreInstancia, TAlRecibir alRecibir, QObject* parent)
    : QObject(parent), alRecibir_(std::move(alRecibir))
{
    // A copy that crashed may have left its socket file: this copy holds
    // the single-instance lock, so the name is its own.
    servidor_ = new LocalChannelServer(NombreCanalInstancia(nombreInstancia), [this](const QByteArray& linea) {
        const QString archivo = QString::fromUtf8(linea).trimmed();
        if (!archivo.isEmpty() && alRecibir_)
            alRecibir_(archivo);
    }, this);
}

TCanalInstancia::~TCanalInstancia() = default;

bool TCanalInstancia::Escuchando() const
{
    return servidor_->isListening();
}
