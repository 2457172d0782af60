/*
 * Manages the builders (TEdificador) that are children of the manager's parent, grouped by view
 * index. AbrirGrupo gathers the builders of one group and activates the first one. ActivarFicha
 * hides and unhooks the previous builder, shows and hooks the new one, then analyses and opens its
 * presenter. grupo_, fichaActiva_ and edificadores_ are shared by these steps. Exceptions raised
 * along the way are held until the remaining steps have run, and the first one is rethrown.
 */
#include "TAdministradorEDF.h"

#include "GuardasVentana.h"
#include "TEdificador.h"
#include "TPresentadorMVP.h"
#include "TScrollBoxContenedor.h"
#include "TVistaFormulario.h"
#include "VersionComponentes.h"
#include "errors.h"
#include "user_interaction.h"

#include <QFileInfo>
#include <exception>

TAdministradorEDF::TAdministradorEDF(QObject* propietario) : QObject(propietario) {}

TAdministradorEDF::~TAdministradorEDF()
{
    // Walks the builders from last to first, clearing each presenter and releasing its view, and
    // skips entries whose builder no longer exists.
    for (qsizetype i = edificadores_.size() - 1; i >= 0; --i) {
        if (TEdificador* edificador = edificadores_[i]) {
            edificador->Presentador().Limpiar();
            edificador->Presentador().SoltarVista();
        }
    }
}

QString TAdministradorEDF::AVersion() const
{
    return kVersionComponentes;
}

void TAdministradorEDF::Loaded()
{
    // Opens group autoAbrirIndice_ only when autoAbrir_ is set.
    if (autoAbrir_)
        AbrirGrupo(autoAbrirIndice_);
}

void TAdministradorEDF::SetFichaActiva(int valor)
{
    // Before any group is open, only the index is stored; afterwards a different index activates
    // that builder at once.
    if (edificadores_.isEmpty())
        fichaActiva_ = valor;
    else if (valor != fichaActiva_)
        ActivarFicha(valor);
}

TEdificador* TAdministradorEDF::Edificador(int indice) const
{
    if (edificadores_.isEmpty() || indice < 0)
        return nullptr;
    // A negative index gives null, and one past the end falls back to the first builder: with 3
    // builders, index 5 returns builder 0.
    return indice < edificadores_.size() ? edificadores_[indice].data() : edificadores_[0].data();
}

// ------------------------------------------------------------ groups

void TAdministradorEDF::AbrirGrupo(int indice)
{
    // Asking for the open group does nothing; Reabrir sets grupo_ to -1 first to force a reload.
    if (indice == grupo_)
        return;
    TActualizacionesBloqueadas bloqueo(qobject_cast<QWidget*>(parent()));
    // grupo_ takes the new index before any builder is gathered, so it holds that index even when
    // the gathering fails.
    grupo_ = indice;
    edificadores_.clear();
    std::exception_ptr fallo;
    try {
        const QObjectList componentes = parent() ? parent()->children() : QObjectList();
        // Only direct children of the parent are considered, and only the builders whose
        // IndiceVista equals the group index.
        for (QObject* componente : componentes) {
            auto* edificador = qobject_cast<TEdificador*>(componente);
            if (!edificador || edificador->IndiceVista() != indice)
                continue;
            edificadores_.append(edificador);
            edificador->SetActivo(true);
            // Loaded and parsed; its view waits off screen until shown.
            edificador->SetVisible(false);
            edificador->SetAdministrador(this);
        }
    } catch (...) {
        // Held so that the builders already gathered are still activated before the failure is
        // rethrown.
        fallo = std::current_exception();
    }
    if (edificadores_.isEmpty()) {
        // Window updates are unlocked before the message box so the window can paint while the
        // message is shown.
        bloqueo.Liberar();
        showMessage(QStringLiteral("No existen edificadores en el grupo que está intentando abrir."),
                    QStringLiteral("Error"), MessageIcon::Error);
        throw ESilentAbort();
    }
    // The first builder of the group always becomes the active ficha, and AlCambiarIndice is
    // raised only after that.
    ActivarFicha(0);
    if (AlCambiarIndice)
        AlCambiarIndice(this);
    if (fallo)
        std::rethrow_exception(fallo);
}

void TAdministradorEDF::Reabrir()
{
    const int grupo = grupo_;
    grupo_ = -1;
    AbrirGrupo(grupo);
}

void TAdministradorEDF::DesactivarActivo()
{
    if (TEdificador* activo = EdificadorActivo())
        activo->SetActivo(false);
}

// ------------------------------------------------------------ the active ficha

void TAdministradorEDF::ActivarFicha(int indice)
{
    // An index out of range, a builder that no longer exists or a file that is not a regular file
    // leave the active ficha as it was.
    if (indice < 0 || indice >= edificadores_.size() || !edificadores_[indice])
        return;
    TEdificador& edificador = *edificadores_[indice];
    if (!QFileInfo(edificador.Archivo()).isFile())
        return;
    TRelojArena reloj;
    std::exception_ptr fallo;
    try {
        CambiarFichaActiva(indice, edificador);
    } catch (...) {
        fallo = std::current_exception();
    }
    // The build runs even when the switch threw; the switch's exception takes precedence over the
    // build's.
    try {
        ConstruirFicha(edificador);
    } catch (...) {
        if (!fallo)
            fallo = std::current_exception();
    }
    if (fallo)
        std::rethrow_exception(fallo);
}

void TAdministradorEDF::CambiarFichaActiva(int indice, TEdificador& edificador)
{
    // -1 means no ficha was active. The previous builder is hidden and unhooked, and its closing
    // event comes before the opening event of the new one.
    if (fichaActiva_ != -1) {
        if (fichaActiva_ < edificadores_.size() && edificadores_[fichaActiva_]) {
            edificadores_[fichaActiva_]->SetVisible(false);
            edificadores_[fichaActiva_]->EngancharFichaActiva(false);
        }
        if (AlAbrirCerrarPunto)
            AlAbrirCerrarPunto(fichaActiva_, false);
    }
    fichaActiva_ = indice;
    if (AlAbrirCerrarPunto)
        AlAbrirCerrarPunto(indice, true);
    // The presenter receives the manager's data modules before the builder is shown and hooked.
    edificador.Presentador().Modulos() = modulos_;
    edificador.SetVisible(true);
    edificador.EngancharFichaActiva(true);
}

void TAdministradorEDF::ConstruirFicha(TEdificador& edificador)
{
    TComponentePresentadorMVP& presentador = edificador.Presentador();
    TScrollBoxContenedor* scroll = edificador.Vista().ContenedorDesplazable();
    // The view stays usable however the build ends.
    struct Desocupar {
        // The guard clears the busy state on every exit, exceptions included.
        TScrollBoxContenedor* scroll;
        ~Desocupar()
        {
            if (scroll)
                scroll->SetOcupado(false);
        }
    } desocupar{scroll};
    presentador.Analizar();
    edificador.EvaluarVisibilidadPuntos();
    if (AlCambiarFicha)
        AlCambiarFicha(this);
    // Busy is cleared explicitly before the point is opened, so AbrirPunto runs with the view
    // usable; the guard clears it again at the end.
    if (scroll)
        scroll->SetOcupado(false);
    // The presenter opens point -1, -1 only when the definition has at least one point.
    if (presentador.CantidadPuntos() > 0)
        presentador.AbrirPunto(-1, -1);
    // Called last, after the point has been opened.
    edificador.VigilarOrigenDatos();
}
