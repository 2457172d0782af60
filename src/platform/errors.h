#pragma once
// Exception types shared by the whole program. Every failure carries a
// Spanish message meant for the user; the silent abort carries none.

#include <QString>
#include <QByteArray>
#include <exception>

// Base of every failure with a message for the user.
class EError : public std::exception {
public:
    explicit EError(QString mensaje) : mensaje_(std::move(mensaje)), utf8_(mensaje_.toUtf8()) {}
    const QString& mensaje() const noexcept { return mensaje_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString mensaje_;
    QByteArray utf8_;
};

// Ends the current operation without any message: the user has been told
// already, or cancelled. The application's handler ignores it.
class ESilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// Failures of the data-access layer (field validation, dataset state).
class EDatabaseError : public EError {
public:
    using EError::EError;
};

// Failures of the embedded SQL engine, with the engine's numeric code.
class EnxDatabaseError : public EDatabaseError {
public:
    EnxDatabaseError(QString mensaje, int codigo) : EDatabaseError(std::move(mensaje)), codigo_(codigo) {}
    int codigo() const noexcept { return codigo_; }

    // Codes the rest of the system recognises.
    static constexpr int ClaveDuplicada = 9729;
    static constexpr int NoSePuedeAbrir = 10018;
    static constexpr int TablaInvalida = 10024;

private:
    int codigo_;
};

// Access to memory that is not valid, caught where it can be told apart
// (a container's checked access, a null handle) instead of crashing.
class EAccessViolation : public EError {
public:
    using EError::EError;
};

// Failures of the form engine and of the per-table transaction helpers.
class EEDFError : public EError {
public:
    EEDFError(QString mensaje, int codigo = 0, QString informacion = {})
        : EError(std::move(mensaje)), Codigo(codigo), Informacion(std::move(informacion)) {}
    int Codigo;
    QString Informacion;  // origin: unit, class and method joined by points
};

// Failures of the mail hand-over.
class EMapiError : public EError {
public:
    using EError::EError;
};
