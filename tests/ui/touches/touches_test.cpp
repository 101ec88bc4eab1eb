// Return and the keypad's Enter press the default button of every page and window that has one:
// the keys come to the shown window as the window system brings them (to the control that has the
// keyboard), and each row checks what its default button does.
#include "quorvane/core/dialogues.h"
#include "quorvane/ui/pages/trans_fichier/csp_trans_fichier.h"
#include "quorvane/ui/pages/trans_fichier/verrou_fichier.h"
#include "quorvane/server/hote.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/pages/accueil/cp_accueil.h"
#include "quorvane/ui/pages/creer_fichier/page/csp_creer_fichier.h"
#include "quorvane/ui/pages/creer_un/page/csp_creer_un.h"
#include "quorvane/ui/pages/objectif_options/options.h"
#include "quorvane/ui/pages/objectif_options/w_details.h"
#include "quorvane/ui/server/fenetres/w_serveur_erreur_simple.h"
#include "quorvane/ui/server/fenetres/w_serveur_ligne_commande.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/w_alerte.h"
#include "quorvane/ui/widgets/w_secondaire.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/partage_pages.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

QApplication& application()
{
    static int argc = 1;
    static char nom[] = "test_ui_touches";
    static char* argv[] = {nom, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

struct touche {
    const char* nom;
    Qt::Key cle;
    Qt::KeyboardModifiers modificateurs;
};
constexpr touche touches[] = {
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"the keypad's Enter", Qt::Key_Enter, Qt::KeypadModifier},
};

// The key pressed and released in the shown window `f`, as the window system delivers it.
void presse(QWidget* f, const touche& t)
{
    QTest::keyClick(f->window()->windowHandle(), t.cle, t.modificateurs);
}

// `f` shown and active, as a window the operator works in.
bool active(QWidget* f)
{
    f->show();
    f->activateWindow();
    return QTest::qWaitForWindowActive(f);
}

// Fonts that are never installed and operations that end at once.
class polices_absentes : public creer_un::service_polices {
public:
    QStringList actives() const override { return {}; }
    void maj_actives() override {}
    void installe(const QString&, int64_t, int64_t) override {}
    void desinstalle(const QString&, int64_t) override {}
    bool en_cours() const override { return false; }
};

// File choosers that record what they are asked and answer Cancel.
class choix_annules : public bibliotheque::dialogues_fichiers {
public:
    int demandes = 0;
    std::optional<QString> ouvrir(const bibliotheque::demande_dialogue&) override { return ++demandes, std::nullopt; }
    std::optional<QString> enregistrer(const bibliotheque::demande_dialogue&) override { return ++demandes, std::nullopt; }
    std::optional<QString> choisir_dossier(const bibliotheque::demande_dialogue&) override { return ++demandes, std::nullopt; }
};

struct hote_muet : serveur::hote {
    void montre_erreur_simple(const QString&, const serveur::ordre_rapport&) override {}
    void message(const QString&) override {}
    void montre_erreurs_liste(int64_t) override {}
};

class DefaultButtons : public ::testing::Test {
protected:
    ui::alerte_factice alerte;
    choix_annules fichiers;
    hote_muet hote;
    objectif_options::etat_options options;
    std::function<void(bool)> activer_avant;

    void SetUp() override
    {
        application();
        ui::installe_dialogue(&alerte);
        bibliotheque::installe_dialogues(&fichiers);
        serveur::installe_hote(&hote);
        activer_avant = trans_fichier::verrou_fichier::activer_pages_codage();
        trans_fichier::verrou_fichier::activer_pages_codage() = [](bool) {};
        transcription_partage::numero_codage_appli = 1;
        transcription_partage::definit_source_saisies(
            [this] { return objectif_options::saisies_pour(transcription_partage::numero_codage_appli.load(), options); });
        ui::csp_partage_deux::maj_details_courants({});
    }
    void TearDown() override
    {
        ui::hote() = {};
        trans_fichier::verrou_fichier::activer_pages_codage() = activer_avant;
        transcription_partage::definit_source_saisies({});
        transcription_partage::numero_codage_appli = 1;
        w_details::instance().hide();
        serveur::installe_hote(nullptr);
        bibliotheque::installe_dialogues(nullptr);
        ui::installe_dialogue(nullptr);
    }
};

} // namespace

// Each row shows its page or window in the state where its default button acts, presses the key
// and tells whether the button's action came.
TEST_F(DefaultButtons, ReturnAndKeypadEnterPressTheDefaultButtonEverywhere)
{
    struct ligne {
        const char* nom;
        std::function<bool(const touche&)> essai;
    };
    const ligne lignes[] = {
        {"create-one page, Code with the keyboard in the data field",
         [this](const touche& t) {
             polices_absentes polices;
             csp_creer_un page(nullptr, &polices);
             auto& v = page.voisins;
             v.options = [this] { return options; };
             v.mention_objectif = [] { return QStringLiteral("Coding EAN 13"); };
             v.statut_lancement = [] { return creer_un::statut_ne_pas_installer; };
             v.statut_fonctionnement_installer = [] { return creer_un::statut_ne_pas_installer; };
             v.statut_fonctionnement_desinstaller = [] { return false; };
             v.dessine_sortie = [] {};
             v.selectionne_sortie = [] {};
             v.deselectionne_sortie = [] {};
             v.sortie_selectionnee = [] { return false; };
             v.flashe_sortie = [] {};
             v.type_dessin = [] { return int64_t{1}; };
             v.sortie_maj_depuis = [](ui::genre_maj) {};
             v.sortie_interface_active = [](bool, bool) {};
             page.ouvre();
             page.maj_depuis(ui::genre_maj::init);
             if (!active(&page))
                 return false;
             QTest::mouseClick(page.tf_entree_mono, Qt::LeftButton);
             QTest::keyClicks(page.tf_entree_mono, QStringLiteral("590123412345"));
             presse(&page, t);
             return !page.chaine_cb_a_dessiner().isEmpty();
         }},
        {"file page, Transcribe asks for the file to transcribe",
         [this](const touche& t) {
             trans_fichier::csp_trans_fichier page;
             page.details_disponibles = [] { return trans_fichier::colonnes_demandees{true, true, true}; };
             page.mention_objectif = [] { return QStringLiteral("Coding EAN 13"); };
             page.maj_depuis(ui::genre_maj::init);
             if (!active(&page))
                 return false;
             fichiers.demandes = 0;
             presse(&page, t);
             return fichiers.demandes == 1;
         }},
        {"create-file page, Create a file tells what is missing",
         [this](const touche& t) {
             transcription_partage::numero_codage_appli = 10;
             csp_creer_fichier page;
             page.ouvre();
             if (!active(&page))
                 return false;
             alerte.questions.clear();
             presse(&page, t);
             return alerte.questions.size() == 1;
         }},
        {"welcome page, OK in the expert stage",
         [](const touche& t) {
             ui::cp_accueil page;
             QList<int64_t> montrees;
             ui::hote().contenu_courant = [] { return int64_t{13}; };
             ui::hote().montrer = [&montrees](int64_t p, int64_t) { montrees << p; };
             ui::hote().case_accueil = [](bool) {};
             page.resize(640, 430);
             page.ouvre();
             if (!active(&page))
                 return false;
             page.affiche_stade_accueil(ui::accueil_expert);
             QSignalSpy clics(page.bt_ok(), &QPushButton::clicked);
             presse(&page, t);
             return clics.wait(5000) && montrees == QList<int64_t>{0};
         }},
        {"server's simple error window, Close",
         [](const touche& t) {
             ui_serveur::w_serveur_erreur_simple& w = ui_serveur::w_serveur_erreur_simple::instance();
             w.montrer(QStringLiteral("SA failure"));
             if (!active(&w))
                 return false;
             presse(&w, t);
             const bool fermee = !w.isVisible();
             w.cacher();
             return fermee;
         }},
        {"server's command-line echo, Stop of its countdown",
         [](const touche& t) {
             ui_serveur::w_serveur_ligne_commande& w = ui_serveur::w_serveur_ligne_commande::instance();
             w.montre(QStringLiteral("\"quorvane\" -s U8 10"), {QStringLiteral("-s"), QStringLiteral("U8"), QStringLiteral("10")});
             const bool montree = active(&w);
             if (montree)
                 presse(&w, t);
             const bool arrete = montree && !w.timer_visualisation->isActive() && w.isVisible();
             ui_serveur::w_serveur_ligne_commande::detruit();
             return arrete;
         }},
        {"the dialog, OK of a question",
         [](const touche& t) {
             ui::w_alerte& w = ui::w_alerte::instance();
             ui::script_modal s(5000);
             s.ajoute([&t](ui::w_secondaire& f) {
                 if (QTest::qWaitForWindowActive(&f))
                     presse(&f, t);
             });
             return w.proposition_ok_annuler(QStringLiteral("Replace the file?")) && s.nb_echecs() == 0;
         }},
    };
    for (const ligne& l : lignes)
        for (const touche& t : touches) {
            SCOPED_TRACE(std::string(l.nom) + ", " + t.nom);
            EXPECT_TRUE(l.essai(t)) << t.nom << " did not press the default button";
        }
}
