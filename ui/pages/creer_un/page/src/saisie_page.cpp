// The create-one page's entry and transcription, and its interface by coding (the Code button,
// the GS1-128 pop-up, the details box).
#include "quorvane/ui/pages/creer_un/page/csp_creer_un.h"

#include "page_creer_un_commun.h"
#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/globales_generiques.h"
#include "quorvane/core/messages.h"
#include "quorvane/core/widgets/accesseurs.h"
#include "quorvane/core/widgets/interface_qt.h"
#include "quorvane/fonts/polices.h"
#include "quorvane/server/hote.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/output/dessin_code_barres.h"
#include "quorvane/ui/output/fenetres_sortie.h"
#include "quorvane/ui/pages/creer_un/affichage_tailles.h"
#include "quorvane/ui/pages/objectif_codage/catalogue_codages.h"
#include "quorvane/ui/pages/objectif_options/w_details.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/widgets/resolution.h"
#include "quorvane/ui/widgets/touches.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/lancement.h"
#include "quorvane/ui/window/partage_pages.h"
#include "quorvane/ui/window/voisins_pages.h"
#include "quorvane/ui/window/w_main.h"
#include "quorvane/ui/window/w_post_it.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <iterator>

using namespace creer_un;

// ================================================================ entry and transcription

QString csp_creer_un::tf_entree_text() const
{
    if (tf_entree == ta_entree_multi)
        return fins_ligne_en_cr(ta_entree_multi->toPlainText());
    return tf_entree_mono->text();
}

void csp_creer_un::set_tf_entree_text(const QString& t)
{
    if (tf_entree == ta_entree_multi)
        ta_entree_multi->setPlainText(t);
    else
        tf_entree_mono->setText(t);
}

int64_t csp_creer_un::tf_entree_selstart() const
{
    if (tf_entree == ta_entree_multi)
        return ta_entree_multi->textCursor().selectionStart();
    return tf_entree_mono->sel_start();
}

int64_t csp_creer_un::tf_entree_sellength() const
{
    if (tf_entree == ta_entree_multi) {
        const QTextCursor c = ta_entree_multi->textCursor();
        return c.selectionEnd() - c.selectionStart();
    }
    return tf_entree_mono->sel_length();
}

void csp_creer_un::set_tf_entree_selection(int64_t start, int64_t length)
{
    if (tf_entree == ta_entree_multi) {
        QTextCursor c = ta_entree_multi->textCursor();
        const int n = ta_entree_multi->document()->characterCount() - 1;
        c.setPosition(std::clamp(static_cast<int>(start), 0, n));
        c.setPosition(std::clamp(static_cast<int>(start + length), 0, n), QTextCursor::KeepAnchor);
        ta_entree_multi->setTextCursor(c);
    } else {
        tf_entree_mono->definit_selection(static_cast<int>(start), static_cast<int>(length));
    }
}

void csp_creer_un::tf_entree_TextChange()
{
    maj_interface_raz_transcription();
    maj_interface_bouton_coder();
}

void csp_creer_un::entree_MouseDown()
{
    if (voisins.deselectionne_sortie)
        voisins.deselectionne_sortie();
}

bool csp_creer_un::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && o == tf_entree_mono) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // "Code" is the page's default button; Tab is typed into the field.
        if (ui::touche_bouton_defaut(*k)) {
            if (bt_coder->isEnabled() && bt_coder->isVisible())
                bt_coder->click();
            return true;
        }
        if (k->key() == Qt::Key_Tab && k->modifiers() == Qt::NoModifier) {
            tf_entree_mono->inserer_sans_eol(QStringLiteral("\t"));
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonPress && o == ta_entree_multi->viewport())
        entree_MouseDown();
    if (e->type() == QEvent::FocusIn && (o == tf_entree_mono || o == ta_entree_multi)) {
        // While the output is selected, the entry does not keep a focus it did not get by a press.
        const auto r = static_cast<QFocusEvent*>(e)->reason();
        if (r != Qt::MouseFocusReason && voisins.sortie_selectionnee && voisins.sortie_selectionnee()) {
            auto* w = static_cast<QWidget*>(o);
            QMetaObject::invokeMethod(w, [w] {
                if (w->hasFocus())
                    w->clearFocus();
            }, Qt::QueuedConnection);
        }
    }
    return ui::classe_page::eventFilter(o, e);
}

void csp_creer_un::bt_coder_Action() { transcrire(true); }

void csp_creer_un::maj_interface_raz_transcription()
{
    chaine_cb_a_dessiner_.clear();
    chaine_reelle_.clear();
    legende_.clear();
    // A cleared output is no longer selected: Copy then falls back to the focused field.
    if (voisins.deselectionne_sortie)
        voisins.deselectionne_sortie();
    dessine_sortie();
    if (voisins.active_canvas)
        voisins.active_canvas(false);
    w_details& d = w_details::instance();
    for (QLineEdit* f : {d.tf_checksum, d.tf_reel, d.tf_legende})
        f->clear();
    for (QLineEdit* f : {d.tf_checksum, d.tf_reel, d.tf_legende})
        f->setEnabled(false);
}

void csp_creer_un::transcrire(bool interactif)
{
    QString texte = tf_entree_text();
    if (texte.isEmpty() && interactif
        && !ui::dialogue().proposition_ok_annuler(
            QStringLiteral("Current coding provides blank barcodes, but they may appear to fail when read.\n\n"
                           "Do you really want to get a blank barcode?"),
            true, QStringLiteral("cb_vierge"), 0))
        return;

    classe_objet_transcripteur t;
    t.initie_selon_saisies_operateur();
    t.init_erreur_si_vierge = false;
    t.init_erreurs_simplifiees = false;

    const int64_t codage = codage_courant();
    const plan_transcription plan = plan_pour(codage, tag_fins_ligne(), texte);
    if (plan.reecrit) {
        set_tf_entree_text(plan.texte_reecrit);
        texte = plan.texte_reecrit;
    }
    bool ok = false;
    size_t passe = 0;
    for (; passe < plan.passes.size(); ++passe) {
        ok = t.transcrit(plan.passes[passe]);
        if (!ok)
            break;
    }
    // Told once the outcome is on display, so the operator sees what the notice is about.
    const auto dit_eol_retires = [&] {
        if (plan.eol_retires && interactif)
            ui::dialogue().message(QStringLiteral("One or more line breaks have been removed!"),
                                   QStringLiteral("suppression_eol"), 0);
    };
    if (!ok) {
        maj_interface_raz_transcription();
        ui::dialogue().message(t.retour_chaine_resultat, QString(), 0);
        if (tf_entree)
            tf_entree->setFocus(Qt::OtherFocusReason);
        const bool cr_lf = plan.cr_lf && passe + 1 == plan.passes.size();
        const int64_t p = position_dans_entree(t.retour_emplacement_erreur,
                                               passe < plan.passes.size() ? plan.passes[passe] : QString(), cr_lf,
                                               texte.size());
        if (p > 0)
            set_tf_entree_selection(p - 1, 1);
        dit_eol_retires();
        return;
    }

    chaine_cb_a_dessiner_ = t.retour_chaine_resultat;
    chaine_reelle_ = t.retour_chaine_reelle;
    legende_ = t.retour_chaine_legende;
    w_details& d = w_details::instance();
    d.tf_checksum->setText(t.retour_chaine_checksum);
    d.tf_reel->setText(t.retour_chaine_reelle);
    d.tf_legende->setText(t.retour_chaine_legende);
    for (QLineEdit* f : {d.tf_checksum, d.tf_reel, d.tf_legende})
        f->setEnabled(true);
    if (voisins.active_canvas)
        voisins.active_canvas(true);
    dessine_sortie();
    if (voisins.focus_w_main)
        voisins.focus_w_main();
    if (voisins.selectionne_sortie)
        voisins.selectionne_sortie();

    if (!interactif)
        return;
    dit_eol_retires();
    const QString notice = notice_parite(codage, tf_entree_text().size(), options().cb_controle);
    if (!notice.isEmpty()) {
        if (d.isVisible()) {
            ui::dialogue().message(notice, QStringLiteral("0E25"), 0);
        } else if (ui::dialogue().proposition_multi_boutons(
                       notice,
                       bibliotheque::question_boutons<bool>{
                           .boutons = {{false, QStringLiteral("OK")}, {true, QStringLiteral("See details")}},
                           .sans_choix = false},
                       QStringLiteral("0E25"))) {
            d.montrer();
            cb_details->setChecked(true);
        }
    }
    if (voisins.selectionne_sortie)
        voisins.selectionne_sortie();
}

// ================================================================ interface by coding, Code

void csp_creer_un::maj_interface_bouton_coder()
{
    const objectif_options::etat_options o = options();
    bt_coder->setEnabled(interface_active_get
                         && bouton_coder_actif(codage_courant(), tf_entree_mono->text(), o.popup_pzn, o.popup_isbn));
}

void csp_creer_un::maj_interface_f_codage_options(ui::genre_maj raison)
{
    const int64_t c = codage_courant();
    if (voisins.mention_objectif)
        label_objectif->setText(voisins.mention_objectif());
    else if (const auto& mention = ui::pages_voisines().mention_objectif_eol_saisi)
        label_objectif->setText(mention());
    w_details::instance().maj_interface_f_options();

    const bool transfert = raison == ui::genre_maj::codage || raison == ui::genre_maj::options;
    if (entree_multiligne(c, tag_fins_ligne())) {
        if (tf_entree != ta_entree_multi) {
            ta_entree_multi->show();
            if (transfert)
                ta_entree_multi->setPlainText(tf_entree_mono->text());
            tf_entree_mono->clear();
            tf_entree_mono->hide();
            tf_entree = ta_entree_multi;
            label_entree->move(label_entree->x(), static_cast<int>(ta_entree_multi->y() - (tf_entree_mono->y()
                                                                                            - memo_label_entree_hauteur)));
        }
    } else if (tf_entree != tf_entree_mono) {
        tf_entree_mono->show();
        if (transfert)
            tf_entree_mono->setText(sans_fins_ligne(ta_entree_multi->toPlainText()));
        ta_entree_multi->clear();
        ta_entree_multi->hide();
        tf_entree = tf_entree_mono;
        label_entree->move(label_entree->x(), static_cast<int>(memo_label_entree_hauteur));
    }

    const visibilites_codage v = visibilites_pour(c, tag_ean128());
    label_ean128->setVisible(v.ean128);
    popup_ean128->setVisible(v.ean128);
    for (QWidget* w : std::initializer_list<QWidget*>{popup_resolution, label_resolution, label_ppp, popup_logiciel,
                                                      label_logiciel, lien_apropos_logiciel, label_hauteur})
        w->setVisible(v.resolution_logiciel_hauteur);
    bt_hauteur->setVisible(v.resolution_logiciel_hauteur && !(pw_police_w_main->isVisibleTo(this) && !dimensions_normalisees(c)));
    for (QWidget* w : std::initializer_list<QWidget*>{tf_facteur, label_facteur, label_pourcent})
        w->setVisible(v.facteur);
    label_sc->setVisible(v.sc);
    if (v.facteur) {
        lien_apropos_police->setText(QStringLiteral(" ? "));
        lien_apropos_police->resize(17, lien_apropos_police->height());   // 15 designed: " ? " needs 17
    } else {
        lien_apropos_police->setText(QStringLiteral("About this font"));
        lien_apropos_police->resize(165, lien_apropos_police->height());
    }

    // Whether the row shown until now gives a caption: the size moves from its list.
    const bool avait_legende = legende_du_popup(*popup_legende).avec_legende;
    {
        globales_generiques::changement_interne_garde garde;
        const lignes_legende l = lignes_popup_legende(c, indice_legende);
        popup_legende->setCurrentIndex(-1);
        popup_legende->clear();
        for (qsizetype r = 0; r < l.textes.size(); ++r)
            popup_legende->addItem(l.textes.at(r), QVariant::fromValue(l.donnees.value(r)));
        popup_legende->setCurrentIndex(static_cast<int>(l.selection));
        popup_legende->setEnabled(l.actif && interface_active_get);
    }
    indice_legende = popup_legende->currentIndex();
    const bool avec_legende = legende_du_popup(*popup_legende).avec_legende;
    if (raison == ui::genre_maj::codage && !dimensions_normalisees(c)) {
        synchronise_etat();
        moteur_.maj_legende_f_codage(avec_legende, avait_legende);
    }
    // The family now current may hold sizes no font has (another coding's caption row, a restored
    // state checks only the family current then): the sizing that follows needs one of its fonts.
    ramene_famille_courante(etat_.tailles, c, avec_legende, tag_ean128());
    maj_interface_bouton_coder();
}

void csp_creer_un::popup_ean128_Change()
{
    if (!globales_generiques::changement_par_operateur())
        return;
    maj_depuis(ui::genre_maj::popup_ean128);
    if (ui::hote().maj_formation)
        ui::hote().maj_formation(ui::mouvement_formation::reste);
}

void csp_creer_un::cb_details_Action()
{
    if (cb_details->isChecked())
        w_details::instance().montrer();
    else
        w_details::instance().hide();
}
