#pragma once
// The channel between a second start of the program and the copy that
// runs: the second copy hands over the record file named on its command
// line, the running copy opens it. A local socket (`LocalChannelServer`) named after the
// single-instance name and the data folder, so that only the copy that
// guards the same record answers.

#include <QObject>
#include <QString>
#include <functional>

class LocalChannelServer;

// The socket's name for that instance name.
QString NombreCanalInstancia(const QString& nombreInstancia);

// Hands the file to the running copy; true when it took it.
bool EntregarAInstanciaActiva(const QString& nombreInstancia, const QString& archivo);

class TCanalInstancia : public QObject {
    Q_OBJECT
public:
    using TAlRecibir = std::function<void(const QString& archivo)>;

    TCanalInstancia(const QString& nombreInstancia, TAlRecibir alRecibir, QObject* parent = nullptr);
    ~TCanalInstancia() override;

    bool Escuchando() const;

private:
    LocalChannelServer* servidor_;
    TAlRecibir alRecibir_;
};
