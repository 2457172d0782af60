#pragma once
// The look template: the fonts, colours and sizes that every control the
// view builds takes unless its item ignores the template. It writes the
// process-wide look template record (RegistroPlantilla.h) and restyles the
// form of its manager's active builder when a value changes, without
// rebuilding it. Colours are $BBGGRR integers.

#include "TAdministradorEDF.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class TPlantillaEDF;

// Base of the template's groups of values: a back reference to the template.
class TPlantillaPropiedad {
public:
    explicit TPlantillaPropiedad(TPlantillaEDF& plantilla) : plantilla_(plantilla) {}
    virtual ~TPlantillaPropiedad() = default;
    TPlantillaEDF& Plantilla() const { return plantilla_; }

protected:
    TPlantillaEDF& plantilla_;
};

// The help button's size: read only when the template has loaded.
class TPlantillaBotonAyuda : public TPlantillaPropiedad {
public:
    using TPlantillaPropiedad::TPlantillaPropiedad;
    int Alto() const { return alto_; }
    void SetAlto(int valor) { alto_ = valor; }
    int Ancho() const { return ancho_; }
    void SetAncho(int valor) { ancho_ = valor; }

private:
    int alto_ = 26;
    int ancho_ = 30;
};

class TPlantillaMemo : public TPlantillaPropiedad {
public:
    using TPlantillaPropiedad::TPlantillaPropiedad;
    int Alto() const { return alto_; }
    void SetAlto(int valor);

private:
    int alto_ = 46;
};

class TPlantillaFuenteGeneral : public TPlantillaPropiedad {
public:
    // Puts "Tahoma" 8 into the record.
    explicit TPlantillaFuenteGeneral(TPlantillaEDF& plantilla);
    QString Nombre() const { return nombre_; }
    void SetNombre(const QString& valor);
    int Size() const { return size_; }
    void SetSize(int valor);
    int Color() const { return color_; }
    void SetColor(int valor);

private:
    QString nombre_ = QStringLiteral("Tahoma");
    int size_ = 8;
    int color_ = 0;
};

class TPlantillaEDF : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString AVersion READ AVersion WRITE SetAVersion)
public:
    explicit TPlantillaEDF(QObject* propietario = nullptr);
    ~TPlantillaEDF() override;

    // The record becomes active with the template's sizes and font (the
    // colours reach it through their setters).
    void Loaded();

    // The manager whose active builder is restyled on changes.
    TAdministradorEDF* Administrador() const { return administrador_; }
    void SetAdministrador(TAdministradorEDF* valor) { administrador_ = valor; }
    TPlantillaBotonAyuda& BotonAyuda() const { return *botonAyuda_; }
    TPlantillaMemo& Memo() const { return *memo_; }
    TPlantillaFuenteGeneral& FuenteGeneral() const { return *fuenteGeneral_; }
    int ColorFondo() const { return colorFondo_; }
    void SetColorFondo(int valor);
    QString AVersion() const;
    void SetAVersion(const QString&) {}

    // The active builder's form takes the record's font and sizes again
    // (re-lays out the controls it has; builds nothing).
    void Reestilizar();

private:
    QPointer<TAdministradorEDF> administrador_;
    std::unique_ptr<TPlantillaBotonAyuda> botonAyuda_;
    std::unique_ptr<TPlantillaMemo> memo_;
    std::unique_ptr<TPlantillaFuenteGeneral> fuenteGeneral_;
    int colorFondo_ = 0;
};
