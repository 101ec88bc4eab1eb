#include "quorvane/ui/window/pages.h"

#include "quorvane/ui/window/voisins_pages.h"

#include <QPainter>

#include <algorithm>
#include <map>

namespace ui {

bool est_page(int64_t n)
{
    return std::find(toutes_les_pages.begin(), toutes_les_pages.end(), n) != toutes_les_pages.end();
}

bool est_onglet(int64_t n) { return std::find(pages_onglets.begin(), pages_onglets.end(), n) != pages_onglets.end(); }

int index_panneau(int64_t n)
{
    if (!est_onglet(n))
        return -1;
    return n == page_version ? 9 : static_cast<int>(n);
}

QString titre_onglet(int64_t n)
{
    switch (n) {
    case page_objectif_codage: return QStringLiteral("Set coding");
    case page_objectif_options: return QStringLiteral("Set options");
    case page_creer_un: return QStringLiteral("Create barcode");
    case page_trans_colonne: return QStringLiteral("Transcribe column");
    case page_trans_fichier: return QStringLiteral("Transcribe file");
    case page_creer_fichier: return QStringLiteral("Create file");
    case page_serveur_parametrer: return QStringLiteral("Transcribe from another software");
    case page_polices_manu: return QStringLiteral("Manually manage fonts");
    case page_polices_auto: return QStringLiteral("Automatically manage current font");
    case page_version: return QStringLiteral("Version");
    default: return {};
    }
}

QString nom_genre_maj(genre_maj genre)
{
    switch (genre) {
    case genre_maj::init: return QStringLiteral("init");
    case genre_maj::pref: return QStringLiteral("pref");
    case genre_maj::etat: return QStringLiteral("etat");
    case genre_maj::codage: return QStringLiteral("codage");
    case genre_maj::options: return QStringLiteral("options");
    case genre_maj::police: return QStringLiteral("police");
    case genre_maj::formation: return QStringLiteral("formation");
    case genre_maj::quit: return QStringLiteral("quit");
    case genre_maj::page: return QStringLiteral("page");
    case genre_maj::popup_ean128: return QStringLiteral("popup_ean128");
    case genre_maj::saisie: return QStringLiteral("saisie");
    }
    return {};
}

QString nom_quoi_cacher(quoi_cacher quoi)
{
    switch (quoi) {
    case quoi_cacher::page: return {};
    case quoi_cacher::w_detail: return QStringLiteral("w_detail");
    case quoi_cacher::tout: return QStringLiteral("tout");
    }
    return {};
}

// ---- Stand-in ------------------------------------------------------------------------------

page_provisoire::page_provisoire(int64_t numero, QWidget* parent) : QWidget(parent), numero_(numero)
{
    setObjectName(QStringLiteral("page_%1").arg(numero));
    // Tab pages fill the panel under the bar; the window's own pages fill the window.
    resize(640, est_onglet(numero) ? 400 : 430);
}

void page_provisoire::montrer() { journal << QStringLiteral("montrer"); }

void page_provisoire::cacher(quoi_cacher quoi)
{
    const QString nom = nom_quoi_cacher(quoi);
    journal << (nom.isEmpty() ? QStringLiteral("cacher") : QStringLiteral("cacher ") + nom);
}

void page_provisoire::maj_depuis(genre_maj genre)
{
    journal << QStringLiteral("maj_depuis ") + nom_genre_maj(genre);
    if (sur_maj_depuis)
        sur_maj_depuis(genre);
}

void page_provisoire::import_export_parametres(cycle_parametres quoi, sens_parametres sens)
{
    journal << QStringLiteral("import_export_parametres %1 %2").arg(mot(quoi), mot(sens));
    if (sur_import_export)
        sur_import_export(quoi, sens);
}

bool page_provisoire::teste_valide_saisie(bool quiet)
{
    journal << (quiet ? QStringLiteral("teste_valide_saisie quiet") : QStringLiteral("teste_valide_saisie"));
    return saisie_valide;
}

bool page_provisoire::quitter()
{
    journal << QStringLiteral("quitter");
    return accepte_quitter;
}

void page_provisoire::drop_fichier(const QString& chemin) { journal << QStringLiteral("drop_fichier ") + chemin; }

void page_provisoire::paintEvent(QPaintEvent*)
{
    // The title of the page to come, so a reviewer sees which page is on display.
    QPainter g(this);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(13);
    g.setFont(f);
    g.setPen(QColor(0x80, 0x80, 0x80));
    QString t = titre_onglet(numero_);
    if (t.isEmpty()) {
        switch (numero_) {
        case page_serveur_programmer: t = QStringLiteral("Program a client of the server"); break;
        case page_accueil: t = QStringLiteral("Welcome"); break;
        case page_apropos: t = QStringLiteral("About"); break;
        case page_formation_memo: t = QStringLiteral("Save the state of the software"); break;
        default: break;
        }
    }
    g.drawText(rect(), Qt::AlignCenter, t + QStringLiteral("\n(page %1)").arg(numero_));
}

// ---- Registry ------------------------------------------------------------------------------

namespace {
std::map<int64_t, fabrique_page>& fabriques()
{
    static std::map<int64_t, fabrique_page> m;
    return m;
}
} // namespace

void inscrit_page(int64_t numero, fabrique_page f)
{
    if (!est_page(numero))
        return;
    fabriques()[numero] = std::move(f);
}

void oublie_pages_inscrites()
{
    fabriques().clear();
    // What the pages offered each other goes with them.
    pages_voisines() = {};
}

interface_page* cree_page(int64_t numero, QWidget* parent)
{
    const auto it = fabriques().find(numero);
    if (it != fabriques().end() && it->second)
        if (interface_page* p = it->second(parent))
            return p;
    return new page_provisoire(numero, parent);
}

} // namespace ui
