#pragma once
// The pages of the main window: their numbers, the tab titles, what the main window asks of a
// page, and the registry that makes each page. A page not built yet is a stand-in that records
// what it is told, so the window is whole before every page exists.
#include "quorvane/core/preferences.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

namespace ui {

// Page numbers. 0 to 8 and 11 are the tab pages (no 9, no 10).
enum numero_page : int64_t {
    page_objectif_codage = 0, page_objectif_options = 1, page_creer_un = 2, page_trans_colonne = 3,
    page_trans_fichier = 4, page_creer_fichier = 5, page_serveur_parametrer = 6, page_polices_manu = 7,
    page_polices_auto = 8, page_version = 11, page_serveur_programmer = 12, page_accueil = 13,
    page_apropos = 14, page_formation_memo = 15,
};

// Every page number of the page table, ascending.
inline constexpr std::array<int64_t, 14> toutes_les_pages{0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15};
// The tab pages, ascending.
inline constexpr std::array<int64_t, 10> pages_onglets{0, 1, 2, 3, 4, 5, 6, 7, 8, 11};

bool est_page(int64_t n);
bool est_onglet(int64_t n);
// Index of a tab page in the tab container's page panel (the number, 9 for page 11); -1 otherwise.
int index_panneau(int64_t n);
// The title of a tab page ("Set coding"...); "" for another number.
QString titre_onglet(int64_t n);

// The settings cascade: which file it serves and which way the values go (the store's values).
using preferences::cycle_parametres;
using preferences::sens_parametres;

// The Edit menu's commands, in menu order (its items keep their names, "EditCut"...).
enum class item_edition { couper, copier, coller, effacer, tout_selectionner };

// The kinds of the change broadcast. page, popup_ean128 and saisie are a page's own refresh,
// never broadcast.
enum class genre_maj { init, pref, etat, codage, options, police, formation, quit, page, popup_ean128, saisie };
// Its word in the stand-in's journal ("init", "codage"...).
QString nom_genre_maj(genre_maj genre);

// What a page puts away when it is left: the page itself, also the details window (w_detail),
// also the output windows (tout).
enum class quoi_cacher { page, w_detail, tout };
// Its word in the stand-in's journal: "" for page, "w_detail", "tout".
QString nom_quoi_cacher(quoi_cacher quoi);

// What the main window, the tab container, the broadcast and the cascade ask of a page. Each
// call has a neutral default, so a page overrides only what its own rules say.
class interface_page {
public:
    virtual ~interface_page() = default;
    virtual QWidget* widget() = 0;

    // Shown through the tab container (pages 1, 2, 3, 5, 7, 8, 11).
    virtual void montrer() {}
    // Left: page 1 (may broadcast options), page 2 (tout or w_detail), page 8.
    virtual void cacher(quoi_cacher quoi) { (void)quoi; }
    // The change broadcast.
    virtual void maj_depuis(genre_maj genre) { (void)genre; }
    // The settings cascade.
    virtual void import_export_parametres(cycle_parametres quoi, sens_parametres sens) { (void)quoi; (void)sens; }

    // Coding page: validates the coding named on the page and makes it current; false (after a
    // message unless quiet) when it names no coding.
    virtual bool teste_valide_saisie(bool quiet) { (void)quiet; return true; }
    // Options page: the current coding has options to set (the notice "The chosen coding has no
    // transcription option!" is hidden).
    virtual bool codage_a_des_options() const { return true; }
    // Create-one page: false while it loads or installs its font (it may not be left then).
    virtual bool interface_active() const { return true; }
    // At quit: false when the operator keeps a running job (file pages).
    virtual bool quitter() { return true; }
    // Create-file page: false while its inputs are locked by a file job (its own or the
    // transcribe-file page's).
    virtual bool interface_fichier_active() const { return true; }
    // Transcribe-file page: a text or CSV file dropped on the main window.
    virtual void drop_fichier(const QString& chemin) { (void)chemin; }
    // Edit menu while the page is current: enables the items it serves (Copy, Paste, Delete) and
    // runs them; true when handled.
    virtual bool active_edition(item_edition item) const { (void)item; return false; }
    virtual bool commande_edition(item_edition item) { (void)item; return false; }
};

// A page that is not built yet: an empty panel of the page's size that records every call.
class page_provisoire : public QWidget, public interface_page {
    Q_OBJECT
public:
    page_provisoire(int64_t numero, QWidget* parent);
    QWidget* widget() override { return this; }
    int64_t numero() const { return numero_; }

    // Each call as "montrer", "cacher tout", "maj_depuis codage", "import_export_parametres init import"...
    QStringList journal;

    // What the stand-in answers (tests set them).
    bool saisie_valide = true;
    bool a_des_options = true;
    bool active = true;
    bool accepte_quitter = true;
    // Called with the broadcast kind (a test may throw from it).
    std::function<void(genre_maj)> sur_maj_depuis;
    std::function<void(cycle_parametres, sens_parametres)> sur_import_export;

    void montrer() override;
    void cacher(quoi_cacher quoi) override;
    void maj_depuis(genre_maj genre) override;
    void import_export_parametres(cycle_parametres quoi, sens_parametres sens) override;
    bool teste_valide_saisie(bool quiet) override;
    bool codage_a_des_options() const override { return a_des_options; }
    bool interface_active() const override { return active; }
    bool quitter() override;
    void drop_fichier(const QString& chemin) override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int64_t numero_;
};

// Makes the page of one number inside its parent (the tab container's panel or the main window).
using fabrique_page = std::function<interface_page*(QWidget* parent)>;

// The one place where a page replaces its stand-in: the page's library calls this (through the
// interface module) before the main window is made. A number outside the page table is ignored.
void inscrit_page(int64_t numero, fabrique_page f);
// Forgets every registration (tests).
void oublie_pages_inscrites();
// Makes page n: its registered maker, else a stand-in.
interface_page* cree_page(int64_t numero, QWidget* parent);

} // namespace ui
