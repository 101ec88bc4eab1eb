// The tab chain of each page whose controls are made from a table: the controls Tab reaches, in
// the order it reaches them, as the page's focus chain gives them. The order of creation and the
// page's own tab order both shape it.
#include "quorvane/ui/pages/creer_fichier/page/csp_creer_fichier.h"
#include "quorvane/ui/pages/creer_un/page/csp_creer_un.h"
#include "quorvane/ui/pages/objectif_options/csp_objectif_options_1D.h"
#include "quorvane/ui/pages/polices/csp_polices_auto.h"
#include "quorvane/ui/pages/serveur_programmer/cp_serveur_programmer.h"
#include "quorvane/ui/pages/trans_colonne/page/csp_trans_colonne.h"
#include "quorvane/ui/pages/trans_fichier/csp_trans_fichier.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/resolution.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

QApplication& application()
{
    static int argc = 1;
    static char nom[] = "test_ui_tabulation";
    static char* argv[] = {nom, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The controls of the page's focus chain that Tab may stop on, from the page round to it, whether
// shown or not (what a page shows depends on its state, not on how it was made).
QList<QWidget*> chaine_tab(QWidget* page)
{
    QList<QWidget*> l;
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && page->isAncestorOf(w))
            l.append(w);
    return l;
}

// A page made as the program makes it, and the chain it must have.
struct page_faite {
    std::unique_ptr<QWidget> page;
    QList<QWidget*> attendue;
};

struct cas {
    const char* nom;
    std::function<page_faite()> fait;
};

const cas pages[] = {
    {"create one",
     [] {
         auto p = std::make_unique<csp_creer_un>();
         // The resolution pop-up takes the keyboard on a click only.
         QList<QWidget*> l = {p->tf_entree_mono, p->popup_logiciel,  p->popup_legende, p->popup_unite_largeur_x,
                              p->cb_details,     p->bt_coder,        p->bt_enregistrer_restaurer,
                              p->bt_aide,        p->ta_entree_multi, p->popup_ean128};
         return page_faite{std::move(p), l};
     }},
    {"create file",
     [] {
         auto p = std::make_unique<csp_creer_fichier>();
         QList<QWidget*> l = {p->tf_gauche,          p->tf_variable,           p->tf_droite,
                              p->tf_increment,       p->cb_arret_sur_erreur,   p->tf_nb_lignes,
                              p->cb_memoriser_derniere_valeur,                 p->popup_delimiteur_final,
                              p->popup_codage_final, p->popup_fin_ligne,       p->popup_guillemets,
                              p->bt_colonnes_a_ajouter, p->bt_creer,           p->bt_aide,
                              p->bt_enregistrer_restaurer, p->bt_annuler};
         return page_faite{std::move(p), l};
     }},
    {"options",
     [] {
         auto p = std::make_unique<csp_objectif_options_1D>();
         QList<QWidget*> l = {p->cb_reserves,  p->cb_controle,      p->popup_start_stop, p->popup_start_stop_codabar,
                              p->popup_isbn,   p->popup_fins_ligne, p->bt_aide,          p->popup_pzn};
         return page_faite{std::move(p), l};
     }},
    {"automatic fonts",
     [] {
         auto p = std::make_unique<csp_polices_auto>();
         QList<QWidget*> l = {p->tf_police_courante, p->popup_lancement, p->popup_fonctionnement_installer,
                              p->popup_fonctionnement_desinstaller, p->popup_fermeture};
         return page_faite{std::move(p), l};
     }},
    {"client programming",
     [] {
         auto p = std::make_unique<cp_serveur_programmer>();
         // In the chain though it takes Tab as a character of the data to code.
         QList<QWidget*> l = {p->tf_numero_client,  p->ta_info_a_coder,     p->popup_encodage,
                              p->popup_fin_ligne,   p->bt_obtenir_exemples, p->bt_programmer,
                              p->bt_obtenir_autres, p->cb_afficher_ligne_commande, p->bt_aide};
         return page_faite{std::move(p), l};
     }},
    {"transcribe file",
     [] {
         auto p = std::make_unique<trans_fichier::csp_trans_fichier>();
         QList<QWidget*> l = {p->popup_delimiteur_origine, p->tf_numero_colonne,      p->popup_codage_origine,
                              p->cb_previsualiser,         p->popup_transcription,    p->cb_erreur_sur_vierge,
                              p->cb_arret_sur_erreur,      p->popup_delimiteur_final, p->popup_codage_final,
                              p->popup_fin_ligne,          p->popup_guillemets,       p->bt_colonnes_a_ajouter,
                              p->bt_transcrire,            p->bt_annuler,             p->bt_enregistrer_restaurer,
                              p->bt_aide};
         return page_faite{std::move(p), l};
     }},
    {"transcribe column",
     [] {
         auto p = std::make_unique<csp_trans_colonne>();
         // The count of errors is read-only, yet in the chain.
         QList<QWidget*> l = {p->lb_colonnes, p->bt_action,   p->bt_aide,         p->tf_nombre_erreurs,
                              p->bt_annuler,  p->popup_format, p->popup_protection_texte};
         return page_faite{std::move(p), l};
     }},
};

} // namespace

TEST(TabChains, EachTablePageKeepsItsTabChain)
{
    application();
    ui::alerte_factice muet;
    ui::installe_dialogue(&muet);
    for (const cas& c : pages) {
        SCOPED_TRACE(c.nom);
        const page_faite f = c.fait();
        const QList<QWidget*> chaine = chaine_tab(f.page.get());
        // Each control of the chain by its place in the expected one (-1: not expected).
        QList<qsizetype> rangs;
        for (QWidget* w : chaine)
            rangs.append(f.attendue.indexOf(w));
        QList<qsizetype> dans_l_ordre;
        for (qsizetype i = 0; i < f.attendue.size(); ++i)
            dans_l_ordre.append(i);
        EXPECT_EQ(rangs, dans_l_ordre);
    }
    ui::installe_dialogue(nullptr);
}
