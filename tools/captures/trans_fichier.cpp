// The transcribe-file page at rest, set for a semicolon file, and locked during a run; its
// preview window while it reads, after a whole file and after a partial reading.
#include "captures.h"
#include "quorvane/ui/pages/trans_fichier/csp_trans_fichier.h"
#include "quorvane/ui/pages/trans_fichier/execution.h"
#include "quorvane/ui/pages/trans_fichier/verrou_fichier.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/jauge_thread.h"
#include "quorvane/ui/widgets/w_alerte.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QTableView>

namespace captures {

namespace {

QList<QStringList> lignes_exemple(int n)
{
    QList<QStringList> l;
    for (int i = 0; i < n; ++i)
        l << QStringList{QStringLiteral("Client %1").arg(i + 1), QStringLiteral("590123412345%1").arg(i % 10),
                         QStringLiteral("Rue des Lilas %1").arg(i + 3), QStringLiteral("75%1").arg(100 + i),
                         QStringLiteral("Paris")};
    return l;
}

} // namespace

void trans_fichier(ecrivain& e)
{
    auto avant = ::trans_fichier::verrou_fichier::activer_pages_codage();
    ::trans_fichier::verrou_fichier::activer_pages_codage() = [](bool) {};
    ::trans_fichier::csp_trans_fichier page;
    page.mention_objectif = [] {
        return QStringLiteral("Coding EAN 13\rwith check digit added\rwithout quiet zones");
    };
    page.details_disponibles = [] { return ::trans_fichier::colonnes_demandees{true, true, true}; };
    page.maj_depuis(ui::genre_maj::init);
    e.ecrit(&page, QStringLiteral("trans_fichier"), QStringLiteral("repos"));

    page.popup_delimiteur_origine->setCurrentIndex(2);
    page.tf_numero_colonne->setText(QStringLiteral("2"));
    page.popup_codage_origine->setCurrentIndex(2);
    page.cb_previsualiser->setChecked(true);
    page.cb_arret_sur_erreur->setChecked(true);
    page.popup_delimiteur_final->setCurrentIndex(1);
    page.popup_codage_final->setCurrentIndex(3);
    page.popup_guillemets->setCurrentIndex(1);
    page.colonne_checksum = true;
    page.colonne_legende = true;
    page.maj_depuis(ui::genre_maj::options);
    e.ecrit(&page, QStringLiteral("trans_fichier"), QStringLiteral("point_virgule"));

    page.set_interface_active(false);
    page.jt_transcrire->set_jauge_visible(true);
    page.jt_transcrire->pb_jauge()->setValue(42);
    page.jt_transcrire->label_jauge()->setText(QStringLiteral("42"));
    e.ecrit(&page, QStringLiteral("trans_fichier"), QStringLiteral("en_cours"));
    page.jt_transcrire->set_jauge_visible(false);
    page.set_interface_active(true);

    // Each pop-up on its longest row.
    for (QComboBox* c : page.findChildren<QComboBox*>()) {
        int plus_long = 0;
        for (int i = 1; i < c->count(); ++i)
            if (c->itemText(i).size() > c->itemText(plus_long).size())
                plus_long = i;
        c->setCurrentIndex(plus_long);
    }
    e.ecrit(&page, QStringLiteral("trans_fichier"), QStringLiteral("rangs_les_plus_longs"));

    ::trans_fichier::w_previsu_table& w = *page.previsu();
    w.montrer(1);
    w.table->ajouter_lot(lignes_exemple(40));
    w.maj_compteurs();
    e.ecrit(&w, QStringLiteral("w_previsu_table"), QStringLiteral("lecture"));
    w.terminer_importation(5, 100);
    e.ecrit(&w, QStringLiteral("w_previsu_table"), QStringLiteral("entier"));
    w.bt_nb_colonnes_affichees_Up();
    w.bt_nb_colonnes_affichees_Up();
    e.ecrit(&w, QStringLiteral("w_previsu_table"), QStringLiteral("cinq_colonnes"));
    w.cacher_vider();

    w.montrer(1);
    w.table->ajouter_lot(lignes_exemple(150));
    w.maj_compteurs();
    w.terminer_importation(5, 7);
    e.ecrit(&w, QStringLiteral("w_previsu_table"), QStringLiteral("partiel"));
    w.cacher_vider();

    // A million lines, scrolled to the end: the line numbers need seven digits.
    w.montrer(1);
    for (int lot = 0; lot < 100; ++lot) {
        QList<QStringList> l;
        l.reserve(10000);
        for (int i = 0; i < 10000; ++i)
            l << QStringList{QStringLiteral("590123412345%1").arg(i % 10)};
        w.table->ajouter_lot(std::move(l));
    }
    w.maj_compteurs();
    w.terminer_importation(1, 100);
    w.table->lb_table()->scrollToBottom();
    e.ecrit(&w, QStringLiteral("w_previsu_table"), QStringLiteral("million_lignes"));
    w.cacher_vider();

    // The refusal of a column number 0, as the page's checks word it.
    ::trans_fichier::saisies_source zero;
    zero.delimiteur_origine = 1;
    zero.numero_colonne = QStringLiteral("0");
    const QString refus = ::trans_fichier::verifie_prepare_saisies(zero, {}, {}).message;
    ui::w_alerte& alerte = ui::w_alerte::instance();
    ui::script_modal s(10000);
    s.ajoute([&](ui::w_secondaire&) {
        e.ecrit(&alerte, QStringLiteral("w_alerte"), QStringLiteral("colonne_zero"));
        alerte.validation(nullptr);
    });
    alerte.message(refus);
    ::trans_fichier::verrou_fichier::activer_pages_codage() = avant;
}

} // namespace captures
