// The "Data to print" windows: docked and floating, with real transcriptions drawn in the
// project's own barcode fonts (EAN-13, Code 128, ITF-14, GS1-128), as plain text, with the font
// missing, while a font is installed, and in the automatic font page's layout.
#include "captures.h"
#include "quorvane/fonts/bibliotheque_polices.h"
#include "quorvane/fonts/polices.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/output/fenetres_sortie.h"
#include "quorvane/ui/output/w_sorties_fonctions.h"

#include <QFile>
#include <QFontDatabase>
#include <QMimeData>
#include <QTemporaryDir>

namespace captures {
namespace {

using namespace w_sorties_fonctions;

class page_capture : public etat_page_creer_un {
public:
    QString chaine, reelle, police;
    int64_t codage_ = 1, nominal = 36;
    double reel = 36, facteur = 100;
    bool gs1 = false, active = true;
    bool a_legende = false;

    QString chaine_cb_a_dessiner() const override { return chaine; }
    QString chaine_reelle() const override { return reelle; }
    QString legende() const override { return {}; }
    int64_t codage() const override { return codage_; }
    bool reserves() const override { return false; }
    QString nom_police() const override { return police; }
    bool police_courante_installee() const override { return police_active(police); }
    int64_t corps_nominal() const override { return nominal; }
    double corps_reel() const override { return reel; }
    bool famille_gs1_128() const override { return gs1; }
    double facteur_taille() const override { return facteur; }
    bool avec_legende() const override { return a_legende; }
    dessin_code_barres::livraison alimente_comment() const override { return dessin_code_barres::livraison::traitement_texte; }
    bool interface_active() const override { return active; }
    void definit_interface_active(bool a) override { active = a; }
    void definit_longueur_selection_entree(int64_t) override {}
    void remplit_presse_papiers(int64_t) override {}
    void remplit_drag(QMimeData&, dessin_code_barres::livraison, int64_t) override {}

    static bool police_active(const QString& nom)
    {
        return polices_fonctions::module().t_noms_polices_actives.contains(nom);
    }
};

// Loads a catalogue font from the built font library into this process and lists it active.
bool charge_police(const QString& nom)
{
    auto base = polices_fonctions::database_polices_ouvrir(false, false);
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(nom + QStringLiteral(".ttf"));
    QFile f(fichier);
    if (!base || !polices_fonctions::database_polices_extraire(nom, *base, fichier) || !f.open(QIODevice::ReadOnly))
        return false;
    if (QFontDatabase::addApplicationFontFromData(f.readAll()) < 0)
        return false;
    polices_fonctions::module().t_noms_polices_actives.append(nom);
    return true;
}

struct exemple {
    const char* etat;
    int64_t codage;
    const char* donnee;
    const char* police;
    double corps;
    double facteur;
    bool gs1;
    bool legende;
};

void ecrit_les_deux(ecrivain& e, const QString& etat)
{
    ui::cl_w_sortie& loc = ui::fenetre_sortie_locale();
    ui::cl_w_sortie& glo = ui::fenetre_sortie_globale();
    e.ecrit(&loc, QStringLiteral("w_sortie_locale"), etat);
    // The floating window through its switch, and back.
    loc.cc_sortie()->clic_sur_cb_change_w();
    e.ecrit(&glo, QStringLiteral("w_sortie_globale"), etat);
    glo.cc_sortie()->clic_sur_cb_change_w();
}

} // namespace

void sortie(ecrivain& e)
{
    page_capture page;
    installe_etat_page(&page);
    ui::detruit_fenetres_sortie();
    w_sortie_montrer(2);
    ui::cl_w_sortie& loc = ui::fenetre_sortie_locale();
    ui::cl_w_sortie& glo = ui::fenetre_sortie_globale();

    // Nothing transcribed yet.
    w_sortie_adapte_mention_checkbox_police();
    w_sortie_dimensionne_dessine_sortie();
    e.ecrit(&loc, QStringLiteral("w_sortie_locale"), QStringLiteral("vide"));

    for (ui::cl_w_sortie* w : {&loc, &glo})
        w->cc_sortie()->cb_police_cb->setChecked(true);
    const exemple exemples[] = {
        {"ean13", 1, "590123412345", "EanQ36L", 36, 100, false, true},
        {"code128", 8, "Quorvane-2026", "C128Q24N", 24, 100, false, false},
        {"itf14", 13, "1540014128876", "ItfQ96N", 96, 100, false, false},
        {"gs1_128", 12, "(01)09501101020917(17)190508", "Ean128Q58N", 58, 40, true, false},
    };
    for (const exemple& x : exemples) {
        classe_objet_transcripteur t;
        t.init_numero_codage = x.codage;
        t.init_erreurs_simplifiees = true;
        if (!t.transcrit(QString::fromLatin1(x.donnee)))
            continue;
        page.codage_ = x.codage;
        page.chaine = t.retour_chaine_resultat;
        page.reelle = t.retour_chaine_reelle;
        page.police = QString::fromLatin1(x.police);
        page.reel = x.corps;
        page.nominal = static_cast<int64_t>(x.corps);
        page.facteur = x.facteur;
        page.gs1 = x.gs1;
        page.a_legende = x.legende;
        charge_police(page.police);
        w_sortie_adapte_mention_checkbox_police();
        w_sortie_dimensionne_dessine_sortie();
        w_sortie_selectionner_cb();
        w_sortie_deselectionner_cb();
        ecrit_les_deux(e, QString::fromLatin1(x.etat));
    }

    // A barcode tens of metres wide: the millimetre fields hold seven characters.
    page.reel = 20000;
    page.nominal = 20000;
    page.chaine = page.chaine.repeated(9);
    w_sortie_dimensionne_dessine_sortie();
    ecrit_les_deux(e, QStringLiteral("tres_grand"));

    // Selected output.
    w_sortie_selectionner_cb();
    e.ecrit(&loc, QStringLiteral("w_sortie_locale"), QStringLiteral("selection"));
    // Its copy bar open: Edit > Copy.
    ecrit_menu_ouvert(e, &loc, QStringLiteral("w_sortie_locale"), QStringLiteral("menu_copier"));
    ecrit_menu_ouvert(e, &glo, QStringLiteral("w_sortie_globale"), QStringLiteral("menu_copier"));
    w_sortie_deselectionner_cb();

    // The box ticked but the font missing: red label, text at the barcode's size.
    page.police = QStringLiteral("C39Q36L");
    page.codage_ = 3;
    page.chaine = QStringLiteral("*QUORVANE*");
    page.reel = 36;
    w_sortie_adapte_mention_checkbox_police();
    w_sortie_dimensionne_dessine_sortie();
    e.ecrit(&loc, QStringLiteral("w_sortie_locale"), QStringLiteral("police_absente"));

    // A font being installed: the wheel in place of the box, everything disabled.
    w_sortie_interface_active(false, true);
    e.ecrit(&loc, QStringLiteral("w_sortie_locale"), QStringLiteral("installation"));
    w_sortie_interface_active(true, false);

    // Plain text (box unticked).
    for (ui::cl_w_sortie* w : {&loc, &glo})
        w->cc_sortie()->cb_police_cb->setChecked(false);
    w_sortie_adapte_mention_checkbox_police();
    w_sortie_dimensionne_dessine_sortie();
    ecrit_les_deux(e, QStringLiteral("texte"));

    // The automatic font page's layout: 25 pixels shorter, its link cut off.
    w_sortie_montrer(8);
    e.ecrit(&loc, QStringLiteral("w_sortie_locale"), QStringLiteral("page_polices_auto"));
    w_sortie_montrer(2);

    w_sortie_cacher();
    installe_etat_page(nullptr);
    ui::detruit_fenetres_sortie();
}

} // namespace captures
