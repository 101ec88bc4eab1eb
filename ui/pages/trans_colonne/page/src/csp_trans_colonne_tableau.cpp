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
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

using namespace trans_colonne;

namespace {

// A cell shows the beginning of its text: laying out millions of characters to elide them would
// hold the interface for seconds.
constexpr qsizetype longueur_cellule = 1000;

// What an item of the page's menus does, besides starting an action.
enum class commande_menu { apercu, multiples, rapport, inspecter, copier_cellule, transferer, editer, coller_cellule };

// A menu item that starts an action (its caption by default) or runs a command: the item carries
// what it does, its caption is only for the operator.
QAction* item_menu(QMenu& m, const QString& texte, action_colonne a)
{
    QAction* i = m.addAction(texte);
    i->setData(QVariant::fromValue(a));
    return i;
}
QAction* item_menu(QMenu& m, action_colonne a) { return item_menu(m, libelle(a), a); }
QAction* item_menu(QMenu& m, const QString& texte, commande_menu c)
{
    QAction* i = m.addAction(texte);
    i->setData(QVariant::fromValue(c));
    return i;
}

// What the chosen item carries, when it is a T.
template <class T>
std::optional<T> porte(const QAction* a)
{
    if (!a || a->data().metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return a->data().value<T>();
}

} // namespace

// ---- The table model

namespace trans_colonne {

modele_colonnes::modele_colonnes(const csp_trans_colonne& page, QObject* parent)
    : QAbstractTableModel(parent), page_(page)
{
}

int modele_colonnes::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : lignes_;
}

int modele_colonnes::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant modele_colonnes::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= lignes_)
        return {};
    const int r = index.row();
    const int c = index.column();
    if (role == Qt::DisplayRole) {
        switch (c) {
        case 0: return QString::number(r + 1);
        case 1: return page_.tableau_a_coder.apercu(r, longueur_cellule);
        case 2: return page_.tableau_a_imprimer.apercu(r, longueur_cellule);
        case 3: return page_.tableau_mentions_erreurs.value(r);
        default: return {};
        }
    }
    if (role == Qt::TextAlignmentRole && c == 0)
        return int(Qt::AlignCenter);
    if (role == Qt::BackgroundRole && r == ligne_marquee_ && c == colonne_marquee_)
        return QApplication::palette().brush(QPalette::Highlight);
    if (role == Qt::ForegroundRole && r == ligne_marquee_ && c == colonne_marquee_)
        return QApplication::palette().brush(QPalette::HighlightedText);
    return {};
}

QVariant modele_colonnes::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList titres{QStringLiteral(" "), QStringLiteral("Column to code"),
                                    QStringLiteral("Column to print"), QStringLiteral("Error")};
    return titres.value(section);
}

void modele_colonnes::vide()
{
    beginResetModel();
    lignes_ = 0;
    ligne_marquee_ = colonne_marquee_ = -1;
    endResetModel();
}

void modele_colonnes::lignes_ajoutees(int64_t jusqua)
{
    const int n = int(jusqua < 0 ? page_.tableau_a_coder.size() : std::min<int64_t>(jusqua, page_.tableau_a_coder.size()));
    if (n <= lignes_)
        return;
    beginInsertRows({}, lignes_, n - 1);
    lignes_ = n;
    endInsertRows();
}

void modele_colonnes::resultats_changes(int64_t premiere, int64_t derniere)
{
    if (lignes_ == 0 || premiere > derniere)
        return;
    premiere = std::max<int64_t>(premiere, 0);
    derniere = std::min<int64_t>(derniere, lignes_ - 1);
    emit dataChanged(index(int(premiere), 2), index(int(derniere), 3));
}

void modele_colonnes::marque(int64_t ligne, int64_t colonne)
{
    const int64_t l = ligne_marquee_;
    const int64_t c = colonne_marquee_;
    ligne_marquee_ = ligne;
    colonne_marquee_ = colonne;
    if (l >= 0 && l < lignes_)
        emit dataChanged(index(int(l), int(c)), index(int(l), int(c)));
    if (ligne >= 0 && ligne < lignes_)
        emit dataChanged(index(int(ligne), int(colonne)), index(int(ligne), int(colonne)));
}

void liste_colonnes::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (sur_mouse_down && sur_mouse_down(p.x(), p.y()))
        return;
    const QModelIndex i = indexAt(p);
    if (i.isValid() && sur_clic_cellule)
        sur_clic_cellule(i.row(), i.column());
}

fleches_erreurs::fleches_erreurs(QWidget* parent) : QWidget(parent)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    haut = new QToolButton(this);
    bas = new QToolButton(this);
    for (QToolButton* b : {haut, bas}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(13, 11);
        b->setAutoRaise(false);
        l->addWidget(b);
    }
    haut->setArrowType(Qt::UpArrow);
    bas->setArrowType(Qt::DownArrow);
    setFocusPolicy(Qt::NoFocus);
    connect(haut, &QToolButton::clicked, this, &fleches_erreurs::Up);
    connect(bas, &QToolButton::clicked, this, &fleches_erreurs::Down);
}

} // namespace trans_colonne

// ---- Transcription results and the error navigation

void csp_trans_colonne::raz_transcription()
{
    if (run_) {
        raz_differee_ = true;
        return;
    }
    if (nbLignesTranscritesEtAffichees <= 0)
        return;
    const int64_t n = nbLignesTranscritesEtAffichees;
    tableau_a_imprimer.clear();
    tableau_mentions_erreurs.clear();
    QList<int64_t>().swap(tableau_indices_erreurs);
    rend_memoire_en_fond();
    nbLignesTranscritesEtAffichees = 0;
    modele_->resultats_changes(0, n - 1);
    nbLignesTranscritesVierges = nbLignesExportees = nbLignesExporteesVierges = nbLignesExporteesErreur = 0;
    erreurs_maj();
    stade = import_affiche;
}

void csp_trans_colonne::erreurs_maj()
{
    lb_colonnes->clearSelection();
    if (nbLignesTranscritesErreur() != 0) {
        tf_nombre_erreurs->setText(QString::number(nbLignesTranscritesErreur()));
        bt_erreurs->setEnabled(bt_action->isEnabled());
    } else {
        tf_nombre_erreurs->clear();
        bt_erreurs->setEnabled(false);
    }
    indice_ligne_erreur = -1;
    label_nombre_erreurs->setText(QStringLiteral("Number of errors"));
}

void csp_trans_colonne::montre_erreur(int64_t pas)
{
    if (tableau_indices_erreurs.isEmpty())
        return;
    const int64_t dernier = tableau_indices_erreurs.size() - 1;
    int64_t& k = indice_ligne_erreur;
    if (k < 0) {
        label_nombre_erreurs->setText(QStringLiteral("Error"));
        k = pas < 0 ? dernier : 0;
    } else if ((pas < 0 && k == 0) || (pas >= 0 && k >= dernier)) {
        QApplication::beep();
    } else {
        k = std::clamp<int64_t>(k + pas, 0, dernier);
    }
    const int ligne = int(tableau_indices_erreurs[k]);
    lb_colonnes->selectRow(ligne);
    lb_colonnes->scrollTo(modele_->index(ligne, 0));
    tf_nombre_erreurs->setText(QString::number(k + 1) + QStringLiteral("/")
                               + QString::number(nbLignesTranscritesErreur()));
}

void csp_trans_colonne::maj_largeur_numeros()
{
    // One more digit fits at each power of ten from 100 rows.
    int largeur = 24;
    for (int64_t p = 100; p <= tableau_a_coder.size() && p <= 1'000'000'000; p *= 10)
        largeur += 8;
    lb_colonnes->horizontalHeader()->resizeSection(0, largeur);
}

// ---- Actions menu and the Edit menu

void csp_trans_colonne::bt_action_MouseDown()
{
    QMenu m(this);
    m.setFont(bibliotheque::police_page(13, false));
    const bool transcrire = stade >= import_affiche && nbLignesTranscritesEtAffichees < tableau_a_coder.size();
    auto action_item = [&m](action_colonne a, bool actif) { item_menu(m, a)->setEnabled(actif); };
    action_item(action_colonne::importer, true);
    if (actions_multiples) {
        action_item(action_colonne::importer_transcrire, true);
        action_item(action_colonne::importer_transcrire_exporter, true);
        m.addSeparator();
    }
    action_item(action_colonne::transcrire, transcrire);
    if (actions_multiples) {
        action_item(action_colonne::transcrire_exporter, transcrire);
        m.addSeparator();
    }
    action_item(action_colonne::exporter, stade >= transcription_affichee);
    m.addSeparator();
    item_menu(m, QStringLiteral("Preview the clipboard"), commande_menu::apercu);
    m.addSeparator();
    action_item(action_colonne::vider, stade >= import_affiche);
    m.addSeparator();
    QAction* multiples = item_menu(m, QStringLiteral("Multiple actions"), commande_menu::multiples);
    multiples->setCheckable(true);
    multiples->setChecked(actions_multiples);
    QAction* rapport = item_menu(m, QStringLiteral("Final report"), commande_menu::rapport);
    rapport->setCheckable(true);
    rapport->setChecked(rapport_final);
    // Only an enabled item may be chosen.
    const QAction* choisi = choix_menu(m, bt_action->mapToGlobal(QPoint(4, 8)));
    if (!choisi || !choisi->isEnabled())
        return;
    const std::optional<commande_menu> c = porte<commande_menu>(choisi);
    if (c == commande_menu::multiples) {
        actions_multiples = !actions_multiples;
    } else if (c == commande_menu::rapport) {
        rapport_final = !rapport_final;
    } else if (c == commande_menu::apercu) {
        previsualiser_presse_papier();
    } else if (const std::optional<action_colonne> a = porte<action_colonne>(choisi)) {
        action = *a;
        lancer_action();
    }
}

bool csp_trans_colonne::active_edition(ui::item_edition item) const
{
    if (!interface_colonne_active())
        return false;
    if (item == ui::item_edition::copier)
        return stade >= transcription_affichee;
    if (item == ui::item_edition::coller)
        return true;
    if (item == ui::item_edition::effacer)
        return stade >= import_affiche;
    return false;
}

bool csp_trans_colonne::commande_edition(ui::item_edition item)
{
    if (!active_edition(item))
        return false;
    if (item == ui::item_edition::copier)
        action = action_colonne::exporter;
    else if (item == ui::item_edition::coller)
        action = action_colonne::importer;
    else
        action = action_colonne::vider;
    lancer_action();
    return true;
}

// ---- The table's mouse, row menu and cell menu

bool csp_trans_colonne::lb_colonnes_MouseDown(int x, int y)
{
    erreurs_maj();
    const QHeaderView* h = lb_colonnes->horizontalHeader();
    const int w0 = h->sectionSize(0);
    const int c1 = w0 + h->sectionSize(1);
    const int c2 = c1 + h->sectionSize(2);
    const int c3 = c2 + h->sectionSize(3);
    if (x > c3)
        return false;
    if (x < w0 || (x > c2 && x <= c3))
        return true;
    const bool a_coder = x < c1;
    const int ligne = lb_colonnes->rowAt(y);
    if (a_coder && ligne >= 0)
        return false;
    if (!a_coder && ligne >= 0 && ligne < nbLignesTranscritesEtAffichees)
        return false;
    const int64_t lignes = modele_->rowCount();
    if (!a_coder && lignes == 0)
        return true;
    QMenu m(this);
    m.setFont(bibliotheque::police_page(13, false));
    if (a_coder) {
        item_menu(m, QStringLiteral("Paste the clipboard into the column"), action_colonne::importer);
        if (lignes > 0) {
            m.addSeparator();
            item_menu(m, action_colonne::vider);
        }
    } else {
        if (nbLignesTranscritesEtAffichees > 0) {
            item_menu(m, QStringLiteral("Copy the column in the clipboard"), action_colonne::exporter);
            m.addSeparator();
        }
        item_menu(m, action_colonne::vider);
    }
    const std::optional<action_colonne> choisi = porte<action_colonne>(choix_menu(m, QCursor::pos() - QPoint(10, 10)));
    if (!choisi)
        return true;
    action = *choisi;
    lancer_action();
    return true;
}

void csp_trans_colonne::lb_colonnes_CellClick(int ligne, int colonne)
{
    if (colonne != 1 && colonne != 2)
        return;
    // The whole text: the table shows only its beginning.
    const QString texte = colonne == 1 ? tableau_a_coder.value(ligne) : tableau_a_imprimer.value(ligne);
    QMenu m(this);
    m.setFont(bibliotheque::police_page(13, false));
    if (!texte.isEmpty()) {
        item_menu(m, QStringLiteral("Inspect the cell"), commande_menu::inspecter);
        item_menu(m, QStringLiteral("Copy the cell in the clipboard"), commande_menu::copier_cellule);
        if (colonne == 1)
            item_menu(m, QStringLiteral("Transfert the content to \"Create one barcode\""), commande_menu::transferer);
        m.addSeparator();
    }
    if (colonne == 1) {
        item_menu(m, QStringLiteral("Edit the cell"), commande_menu::editer);
        item_menu(m, QStringLiteral("Paste the clipboard into the cell"), commande_menu::coller_cellule);
        m.addSeparator();
        item_menu(m, QStringLiteral("Paste the clipboard into the column"), action_colonne::importer);
    } else {
        item_menu(m, QStringLiteral("Copy the column in the clipboard"), action_colonne::exporter);
    }
    m.addSeparator();
    item_menu(m, action_colonne::vider);
    if (colonne == 1 || !texte.isEmpty())
        modele_->marque(ligne, colonne);
    const QAction* choisi = choix_menu(m, QCursor::pos() - QPoint(10, 10));
    const std::optional<commande_menu> c = porte<commande_menu>(choisi);
    const auto change_valeur = [&](const QString& v) {
        if (v == tableau_a_coder.value(ligne))
            return;
        tableau_a_coder.remplace(ligne, v);
        modele_->resultats_changes(ligne, ligne);
        emit modele_->dataChanged(modele_->index(ligne, 1), modele_->index(ligne, 1));
        retranscrire_ligne_et_exporter_eventuellement(ligne);
    };
    if (c == commande_menu::inspecter) {
        ui::dialogue().message(rapport_initie(action) + QStringLiteral("Line #") + QString::number(ligne + 1)
                               + (colonne == 1 ? QStringLiteral(", data to code:") : QStringLiteral(", data to print:"))
                               + bibliotheque::eol(2) + texte);
    } else if (c == commande_menu::copier_cellule) {
        QGuiApplication::clipboard()->setText(texte);
    } else if (c == commande_menu::transferer) {
        if (transfert_creer_un)
            transfert_creer_un(texte);
        montrer_page(ui::page_creer_un, 1);
    } else if (c == commande_menu::editer) {
        QString v = texte;
        if (ui::dialogue().saisie_texte_multilignes(rapport_initie(action) + QStringLiteral("Line #")
                                                        + QString::number(ligne + 1)
                                                        + QStringLiteral(", data to code:"),
                                                    v)) {
            v.replace(bibliotheque::eol(1), QStringLiteral("\r"));
            change_valeur(v);
        }
    } else if (c == commande_menu::coller_cellule) {
        // Another program's text as every channel reads it: its bytes through the platform codec.
        const std::optional<QString> colle = ui::texte_presse_papiers();
        if (!colle)
            ui::dialogue().message(rapport_initie(action)
                                   + QStringLiteral("The clipboard doesn't contain text!\n\nThe operation is cancelled."));
        else if (const QString v = valeur_collee(*colle); v.size() > plateforme::longueur_max_donnee)
            // The cell holds one datum, as every data field: a longer one is refused whole.
            ui::dialogue().message(rapport_initie(action) + ui::refus_borne_donnee(v.size(), QStringLiteral("This cell")));
        else
            change_valeur(v);
    } else if (const std::optional<action_colonne> a = porte<action_colonne>(choisi)) {
        action = *a;
        lancer_action();
    }
    if (ligne < modele_->rowCount())
        modele_->marque(-1, -1);
}

void csp_trans_colonne::retranscrire_ligne_et_exporter_eventuellement(int64_t ligne)
{
    if (ligne >= 0 && ligne < tableau_a_imprimer.size() && ligne < tableau_mentions_erreurs.size()) {
        enum genre { vide, transcrite, erreur };
        const auto genre_de = [this](int64_t l) {
            if (tableau_mentions_erreurs.erreur(l))
                return erreur;
            return tableau_a_imprimer.octets(l).isEmpty() ? vide : transcrite;
        };
        const genre avant = genre_de(ligne);
        const QString d = tableau_a_coder.value(ligne);
        QString imprimer;
        const bool ok = transcrit_valeur(objet_transcripteur, fins_de_lignes, d, imprimer);
        tableau_a_imprimer.remplace(ligne, imprimer);
        tableau_mentions_erreurs.definit(ligne, !ok);
        const genre apres = d.isEmpty() ? vide : ok ? transcrite : erreur;
        modele_->resultats_changes(ligne, ligne);
        if (avant != apres) {
            if (apres == erreur) {
                tableau_indices_erreurs.append(ligne);
                std::sort(tableau_indices_erreurs.begin(), tableau_indices_erreurs.end());
            } else if (avant == erreur) {
                tableau_indices_erreurs.removeOne(ligne);
            }
            if (avant == vide)
                --nbLignesTranscritesVierges;
            if (apres == vide)
                ++nbLignesTranscritesVierges;
            if (avant == erreur || apres == erreur)
                erreurs_maj();
        }
    }
    if (contenu_presse_papier(QGuiApplication::clipboard()->mimeData()) == enum_contenu_presse_papier::export_page) {
        action = action_colonne::exporter;
        lancer_action();
    }
}
