#include "quorvane/ui/pages/trans_colonne/page/csp_trans_colonne.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/messages.h"
#include "quorvane/core/preferences.h"
#include "quorvane/ui/pages/trans_colonne/formation_trans_colonne.h"
#include "quorvane/ui/pages/trans_colonne/importation.h"
#include "quorvane/ui/pages/trans_colonne/rapport.h"
#include "quorvane/transcription/moteur_lot.h"
#include "quorvane/ui/pages/objectif_codage/catalogue_codages.h"
#include "quorvane/platform/codec.h"
#include "quorvane/platform/fil_principal.h"
#include "quorvane/platform/texte.h"
#include "quorvane/ui/pages/trans_colonne/page/presse_papier_x.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/widgets/jauge_thread.h"
#include "quorvane/ui/widgets/presse_papiers.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/lancement.h"
#include "quorvane/ui/window/partage_pages.h"
#include "quorvane/ui/window/w_main.h"
#include "quorvane/ui/window/w_post_it.h"

#include "quorvane/core/widgets/interface_qt.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

#include <memory>
#include <optional>

using namespace trans_colonne;

namespace {

QString legende_mention(mention_colonne m)
{
    switch (m) {
    case mention_colonne::verification: return QStringLiteral("Checking the clipboard");
    case mention_colonne::importation: return QStringLiteral("Importing the clipboard");
    case mention_colonne::transcription: return QStringLiteral("Transcribing the column");
    case mention_colonne::exportation: return QStringLiteral("Exporting to the clipboard");
    case mention_colonne::aucune: break;
    }
    return {};
}

} // namespace

// ---- What one run carries to the worker (fixed when it starts)

struct csp_trans_colonne::run {
    action_colonne action = action_colonne::aucune;
    std::optional<QString> texte;   // the clipboard text of an import, when Qt holds it
    QByteArray affichage_x;         // else the X display whose clipboard the worker reads
    classe_objet_transcripteur transcripteur;
    fins_de_ligne fins = fins_sans_objet;
    parametres_export exp;
};

// ---- Runner

bool csp_trans_colonne::interface_colonne_active() const
{
    return bt_action->isEnabled();
}

void csp_trans_colonne::definit_interface_active(bool v)
{
    lb_colonnes->setEnabled(v);
    bt_erreurs->setEnabled(v && nbLignesTranscritesErreur() != 0);
    bt_action->setEnabled(v);
    label_nombre_erreurs->setVisible(v);
    tf_nombre_erreurs->setVisible(v);
    bt_erreurs->setVisible(v);
    bt_annuler->setVisible(!v);
}

void csp_trans_colonne::rend_memoire_en_fond()
{
    // Giving a large heap back takes a while: a thread of its own does it (one at a time).
    if (!rendu_memoire_.attend(0))
        return;
    rendu_memoire_.demarre([] { rend_memoire(); }, "rend_memoire");
}

void csp_trans_colonne::nouvel_entete_lignes()
{
    auto* h = new QHeaderView(Qt::Vertical, lb_colonnes);
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->setDefaultSectionSize(QFontMetrics(bibliotheque::police_page(11, false)).height() + 4);
    lb_colonnes->setVerticalHeader(h);   // the previous one is deleted
    h->hide();
}

void csp_trans_colonne::vide_colonnes()
{
    const bool lignes = modele_->rowCount() > 0;
    modele_->vide();
    // A header keeps room for every row it has had (eight bytes a row) once the model is
    // emptied: the emptied table takes a new one.
    if (lignes)
        nouvel_entete_lignes();
    tableau_a_coder.clear();
    tableau_a_imprimer.clear();
    tableau_mentions_erreurs.clear();
    QList<int64_t>().swap(tableau_indices_erreurs);
    rend_memoire_en_fond();
}

void csp_trans_colonne::reinitialise_tableau()
{
    vide_colonnes();
    lb_colonnes->scrollToTop();
    maj_largeur_numeros();
    erreurs_maj();
    nbLignesImporteesEtAffichees = nbLignesImporteesVierges = nbLignesTranscritesEtAffichees = 0;
    nbLignesTranscritesVierges = nbLignesExportees = nbLignesExporteesErreur = nbLignesExporteesVierges = 0;
    import_restreint = false;
    stade = stade_vide;
}

void csp_trans_colonne::lancer_action()
{
    if (run_ || jt_colonnes->run_en_cours())
        return;
    auto r = std::make_shared<run>();
    if (action_importe(action)) {
        const QMimeData* m = QGuiApplication::clipboard()->mimeData();
        switch (contenu_presse_papier(m)) {
        case enum_contenu_presse_papier::rien:
            ui::dialogue().message(rapport_initie(action)
                                   + QStringLiteral("The clipboard doesn't contain text!\n\nThe operation is cancelled."));
            return;
        case enum_contenu_presse_papier::export_page:
            ui::dialogue().message(rapport_initie(action)
                                   + QStringLiteral("The clipboard contains the result of a transcription Quorvane, "
                                                    "import it to transcribe a second time does not seem wise!\n\n"
                                                    "The operation is cancelled."));
            return;
        case enum_contenu_presse_papier::texte: break;
        }
        // Another program's text is read by the worker, off this thread; Qt's own is at hand.
        r->affichage_x = ui::affichage_lecture_x();
        if (r->affichage_x.isEmpty() && m && m->hasText())
            r->texte = m->text();
    }
    if (action_importe(action) || action == action_colonne::vider)
        reinitialise_tableau();
    if (action_transcrit(action)) {
        const int64_t codage = transcription_partage::numero_codage_appli.load();
        fins_de_lignes = fins_pour(codage, etiquette_fins_ligne ? etiquette_fins_ligne() : QString());
        objet_transcripteur = transcripteur_colonne();
    }
    // A hidden format pop-up (fractional font size) means a text export.
    reglages_export.format = lien_corps_fractionnaire->isHidden()
                                 ? format_choisi()
                                 : enum_formats::texte_pur;
    reglages_export.protection_texte = popup_protection_texte->currentData().toBool();
    const valeurs_creer_un cu = lecture_creer_un ? lecture_creer_un() : valeurs_creer_un{};
    reglages_export.police = cu.police;
    reglages_export.corps = cu.corps;

    r->action = action;
    r->transcripteur = objet_transcripteur;
    r->fins = fins_de_lignes;
    r->exp = reglages_export;
    run_ = r;
    definit_interface_active(false);
    // Coding and options stay as they are while the column is worked on.
    verrou_objectif_ = activer_pages_objectif != nullptr;
    if (verrou_objectif_)
        activer_pages_objectif(false);
    jt_colonnes->definit_run([this, r](ui::jauge_thread& jt) { corps_run(jt, *r); });
    jt_colonnes->commencer();
}

// Worker thread: the steps of the action. Page data changes only in the hand-overs, on the main
// thread; the steps read the columns in place, which nothing changes while a run goes on.
// Import step: reads the clipboard column into the table; a failure leaves there the values read
// before it, and for some failures no step after it (`act` emptied).
void csp_trans_colonne::etape_import(ui::jauge_thread& jt, run& r, action_colonne& act)
{
    const auto sur_interface = [&jt](std::function<void()> f) { return jt.execute_sur_interface(std::move(f)); };
    sur_interface([this] {
        num_mention_souhaitee = mention_colonne::verification;
        stade = import_en_cours;
    });
    jt.maximum = ui::jauge_thread::sans_fin;
    // The text comes from the program that owns the clipboard on this thread; Qt's copy when the
    // page took it at the start.
    std::optional<QByteArray> octets;
    if (!r.affichage_x.isEmpty()) {
        ui::lecture_x l = ui::lit_presse_papier_x(r.affichage_x, &jt.arret_premature_demande);
        if (l.issue == ui::lecture_x::texte) {
            octets = std::move(l.octets);
        } else if (l.issue == ui::lecture_x::echec && !jt.arret_premature_demande) {
            // No answer through a connection of our own: Qt's clipboard, as a last resort.
            sur_interface([&r] {
                const QMimeData* m = QGuiApplication::clipboard()->mimeData();
                if (m && m->hasText())
                    r.texte = m->text();
            });
        }
    }
    if (r.texte) {
        octets = r.texte->toUtf8();
        r.texte.reset();
    }
    bool deuxieme_passe = false;
    auto ri = std::make_shared<resultat_import_compact>(importer_colonne_utf8(
        std::move(octets), &jt.arret_premature_demande, [&](int passe, int64_t pc) {
            if (passe == 2 && !deuxieme_passe) {
                deuxieme_passe = true;
                sur_interface([this] { num_mention_souhaitee = mention_colonne::importation; });
            }
            jt.pourcentage = pc;
            jt.execute_ou_non_timer_graphique(0, false);
        }));
    const echec_import echec = ri->echec;
    if (echec == echec_import::pas_de_colonne || echec == echec_import::pas_de_ligne)
        jt.pourcentage = 100;
    // The values read are shown, those read before a second column too: the import is closed on
    // them, so that they can be transcribed or emptied.
    const bool vide = ri->valeurs.isEmpty();
    if (!vide) {
        // The column in one move; the table takes its rows in slices, so that no hand-over holds
        // the interface long.
        const int64_t n = ri->valeurs.size();
        sur_interface([this, ri] { tableau_a_coder = std::move(ri->valeurs); });
        constexpr int64_t tranche = 65536;
        for (int64_t k = std::min(n, tranche); !jt.arret_premature_demande || k == n; k = std::min(n, k + tranche)) {
            sur_interface([this, k] {
                modele_->lignes_ajoutees(k);
                maj_largeur_numeros();
            });
            if (k == n)
                break;
        }
        sur_interface([this, ri] {
            modele_->lignes_ajoutees();
            maj_largeur_numeros();
            nbLignesImporteesVierges = ri->nbLignesImporteesVierges;
            import_restreint = ri->import_restreint;
            stade = import_fait;
            stade = import_affiche;
            nbLignesImporteesEtAffichees = tableau_a_coder.size();
            lb_colonnes->clearSelection();
        });
    }
    if (echec != echec_import::aucun) {
        jt.affiche_ok(rapport_initie(act) + message_echec(echec));
        jt.arret_premature_demande = true;
        // A tab inside a value ends the run there; a tab that starts one leaves the action to its
        // final report.
        if (echec == echec_import::plusieurs_colonnes_valeur)
            act = action_colonne::aucune;
    }
    ri.reset();
    if (vide) {
        act = action_colonne::aucune;
        sur_interface([this] {
            stade = stade_vide;
            action = action_colonne::aucune;
        });
    }
}

// Transcription step: the lines not transcribed yet, on the batch engine.
void csp_trans_colonne::etape_transcription(ui::jauge_thread& jt, run& r)
{
    const auto sur_interface = [&jt](std::function<void()> f) { return jt.execute_sur_interface(std::move(f)); };
    int64_t debut = 0;
    int64_t fin = 0;
    const colonne_textes* valeurs = nullptr;
    sur_interface([&] {
        num_mention_souhaitee = mention_colonne::transcription;
        stade = transcription_en_cours;
        valeurs = &tableau_a_coder;
        debut = nbLignesTranscritesEtAffichees;
        fin = nbLignesImporteesEtAffichees;
    });
    if (!valeurs)
        return;
    jt.maximum = fin;
    jt.valeur = debut;
    // The lines reach the table a tenth at a time, each part in one move.
    int64_t vierges_du_run = 0;
    const auto remet = [&](resultat_transcription&& part) {
        auto p = std::make_shared<resultat_transcription>(std::move(part));
        jt.execute_sur_interface([this, p, &vierges_du_run] {
            if (p->reprise) {
                tableau_a_imprimer.tronque(p->premiere);
                tableau_mentions_erreurs.tronque(p->premiere);
                while (!tableau_indices_erreurs.isEmpty() && tableau_indices_erreurs.last() >= p->premiere)
                    tableau_indices_erreurs.removeLast();
                nbLignesTranscritesVierges -= vierges_du_run;
                vierges_du_run = 0;
            }
            const int64_t premiere = tableau_a_imprimer.size();
            tableau_a_imprimer.append(std::move(p->a_imprimer));
            tableau_mentions_erreurs.append(std::move(p->mentions));
            tableau_indices_erreurs += p->indices_erreurs;
            nbLignesTranscritesVierges += p->vierges;
            vierges_du_run += p->vierges;
            nbLignesTranscritesEtAffichees = tableau_a_imprimer.size();
            modele_->resultats_changes(std::min<int64_t>(premiere, p->premiere), nbLignesTranscritesEtAffichees - 1);
            if (!tableau_indices_erreurs.isEmpty())
                tf_nombre_erreurs->setText(QString::number(nbLignesTranscritesErreur()));
        });
    };
    transcrit_colonne(
        r.transcripteur, r.fins, *valeurs, debut, &jt.arret_premature_demande,
        [&jt](int64_t lignes) {
            jt.valeur = lignes;
            jt.execute_ou_non_timer_graphique(0, false);
        },
        remet);
    sur_interface([this] {
        stade = transcription_faite;
        stade = transcription_affichee;
        lb_colonnes->clearSelection();
    });
}

// Export step: the transcribed rows to the clipboard.
void csp_trans_colonne::etape_export(ui::jauge_thread& jt, run& r)
{
    const auto sur_interface = [&jt](std::function<void()> f) { return jt.execute_sur_interface(std::move(f)); };
    const colonne_textes* imprimer = nullptr;
    const colonne_mentions* mentions = nullptr;
    int64_t n = 0;
    sur_interface([&] {
        num_mention_souhaitee = mention_colonne::exportation;
        stade = export_en_cours;
        nbLignesExportees = nbLignesExporteesErreur = nbLignesExporteesVierges = 0;
        imprimer = &tableau_a_imprimer;
        mentions = &tableau_mentions_erreurs;
        n = nbLignesTranscritesEtAffichees;
    });
    if (!imprimer)
        return;
    jt.maximum = n;
    jt.valeur = 0;
    auto bilan = std::make_shared<bilan_export>(
        exporter_colonne(r.exp, *imprimer, *mentions, n, &jt.arret_premature_demande, [&jt](int64_t v, int64_t m) {
            jt.maximum = m;
            jt.valeur = v;
            jt.execute_ou_non_timer_graphique(0, false);
        }));
    sur_interface([this, bilan] {
        // A stopped export leaves the clipboard as it was.
        if (bilan->contenu)
            exporte_vers_presse_papier(*bilan->contenu);
        bilan->contenu.reset();
        nbLignesExportees = bilan->nbLignesExportees;
        nbLignesExporteesErreur = bilan->nbLignesExporteesErreur;
        nbLignesExporteesVierges = bilan->nbLignesExporteesVierges;
        stade = export_fait;
        stade = export_affiche;
        lb_colonnes->clearSelection();
    });
}

void csp_trans_colonne::corps_run(ui::jauge_thread& jt, run& r)
{
    const auto sur_interface = [&jt](std::function<void()> f) { return jt.execute_sur_interface(std::move(f)); };
    action_colonne act = r.action;

    if (action_importe(act))
        etape_import(jt, r, act);

    if (!jt.arret_premature_demande && action_transcrit(act))
        etape_transcription(jt, r);

    if (!jt.arret_premature_demande && action_exporte(act))
        etape_export(jt, r);

    if (act != action_colonne::aucune) {
        bool rapport = false;
        comptes_colonne c;
        sur_interface([&] {
            rapport = rapport_final;
            c.importees = nbLignesImporteesEtAffichees;
            c.importees_vierges = nbLignesImporteesVierges;
            c.import_restreint = import_restreint;
            c.transcrites = nbLignesTranscritesEtAffichees;
            c.transcrites_vierges = nbLignesTranscritesVierges;
            c.transcrites_erreur = nbLignesTranscritesErreur();
            c.exportees = nbLignesExportees;
            c.exportees_vierges = nbLignesExporteesVierges;
            c.exportees_erreur = nbLignesExporteesErreur;
        });
        if (rapport)
            jt.affiche_ok(rapport_initie(act) + rapport_colonne(act, c, jt.chrono.heure_minute_seconde()));
    }
    sur_interface([this] { action = action_colonne::aucune; });
    jt.lance_timer_final();
}

void csp_trans_colonne::jt_colonnes_Timer()
{
    if (num_mention_affichee != num_mention_souhaitee) {
        const QString t = legende_mention(num_mention_souhaitee);
        if (!t.isEmpty()) {
            label_mention->setText(t);
            label_mention->show();
        }
        num_mention_affichee = num_mention_souhaitee;
    }
    if (jt_colonnes->declenchement_final() && action == action_colonne::aucune)
        fin_de_run();
}

void csp_trans_colonne::fin_de_run()
{
    if (!run_)
        return;
    run_.reset();
    action = action_colonne::aucune;
    erreurs_maj();
    label_mention->clear();
    label_mention->hide();
    num_mention_souhaitee = num_mention_affichee = mention_colonne::aucune;
    jt_colonnes->terminer();
    definit_interface_active(true);
    if (verrou_objectif_ && !(travail_fichier_en_cours && travail_fichier_en_cours()))
        activer_pages_objectif(true);
    verrou_objectif_ = false;
    if (raz_differee_) {
        raz_differee_ = false;
        raz_transcription();
    }
    // What the run's steps held goes back to the system.
    rend_memoire_en_fond();
}

bool csp_trans_colonne::quitter()
{
    // The run is stopped, a waiting question released, and the worker ends before the quit goes on.
    if (jt_colonnes->run_en_cours())
        jt_colonnes->quitter(delai_quitter_ms);
    return true;
}
