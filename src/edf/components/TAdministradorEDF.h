#pragma once
// The manager: finds the builders of one group among its owner's components,
// keeps one of them active at a time (the active ficha, the only one whose
// view is on screen), hands them the data modules in which their tables are
// looked up, and raises the window-level events of the form.
//
// Owned by its window (its QObject parent); the builders of a group are the
// window's direct TEdificador children, in creation order.

#include "EventosComponentes.h"

#include <QList>
#include <QObject>
#include <QPointer>

class TEdificador;

class TAdministradorEDF : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString AVersion READ AVersion WRITE SetAVersion)
public:
    using TModulos = QList<QObject*>;

    explicit TAdministradorEDF(QObject* propietario = nullptr);
    ~TAdministradorEDF() override;

    // Opens group AutoAbrirIndice when AutoAbrir is set.
    void Loaded();

    bool AutoAbrir() const { return autoAbrir_; }
    void SetAutoAbrir(bool valor) { autoAbrir_ = valor; }
    int AutoAbrirIndice() const { return autoAbrirIndice_; }
    void SetAutoAbrirIndice(int valor) { autoAbrirIndice_ = valor; }
    // -1 while no builder is active. Assigning another value activates that
    // builder when the group has builders.
    int FichaActiva() const { return fichaActiva_; }
    void SetFichaActiva(int valor);
    QString AVersion() const;
    void SetAVersion(const QString&) {}

    // Opens group `indice`: its builders load their files and builder 0 is
    // shown. A group without builders is reported and ends in the silent
    // abort.
    void AbrirGrupo(int indice);
    // Makes builder `indice` of the group the active, visible one and builds
    // its whole ficha. An index out of range or a builder whose file does
    // not exist does nothing.
    void ActivarFicha(int indice);
    // Builder `indice` of the group; builder 0 when the index is past the
    // end; none when the group is empty or the index is negative.
    TEdificador* Edificador(int indice) const;
    TEdificador* EdificadorActivo() const { return Edificador(fichaActiva_); }
    int CantidadEdificadores() const { return static_cast<int>(edificadores_.size()); }
    int GrupoAbierto() const { return grupo_; }
    // Opens the same group again, rebuilding everything.
    void Reabrir();
    // Deactivates the active builder (before the record underneath changes).
    void DesactivarActivo();
    void AsignarModulos(const TModulos& modulos) { modulos_ = modulos; }
    const TModulos& Modulos() const { return modulos_; }

    // Events.
    TNotifyEvento AlCambiarFicha;
    TNotifyEvento AlCrearModulo;
    TAbrirPuntoEvento AlMostrarEstado;
    TNotifyEvento AlCambiarIndice;
    TAbrirCerrarPuntoEvento AlAbrirCerrarPunto;
    TMostrarRequeridoEvento AlMostrarRequerido;
    TNotifyEvento AlModificar;

private:
    // Steps of ActivarFicha: taking the previous one off and putting this
    // one on; building its ficha, which runs however the first part ended.
    void CambiarFichaActiva(int indice, TEdificador& edificador);
    void ConstruirFicha(TEdificador& edificador);

    bool autoAbrir_ = false;
    int autoAbrirIndice_ = 0;
    int fichaActiva_ = -1;
    QList<QPointer<TEdificador>> edificadores_;
    TModulos modulos_;
    int grupo_ = -1;
};
