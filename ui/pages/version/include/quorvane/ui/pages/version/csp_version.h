#pragma once
// The version page (page 11): the running version, the last one published on the maker's
// site, and whether to update. The check runs asynchronously, at most once per run with an
// answer; nothing downloaded is ever run and only fixed site pages are opened.
#include "quorvane/ui/pages/version/version_web.h"
#include "quorvane/ui/window/classe_page.h"
#include "quorvane/ui/window/pages.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTimer;

namespace ui {

class label_lien;

// The progress window of a long check: shown modelessly (no nested event loop) after one second
// of waiting, its bar following the elapsed time, hidden when the request ends or times out.
class w_serveur_web : public QWidget {
    Q_OBJECT
public:
    explicit w_serveur_web(QWidget* parent = nullptr);
    // A request began (delai in seconds); the window appears after one second if still waiting.
    void debut(int delai_s);
    // The request ended.
    void fin();
    // The one-second step, called by the timer (tests call it directly).
    void affiche_par_timer();
    QProgressBar* pg_serveur_web() const { return barre_; }
    QLabel* label_message() const { return label_; }
    // Before a show: modal over the window it blocks, and framed with no box but moving.
    void setVisible(bool visible) override;

protected:
    // No close box: the window system's close request is refused; the window goes when the
    // request ends.
    void closeEvent(QCloseEvent* e) override;

private:
    void avance();
    QLabel* label_ = nullptr;
    QProgressBar* barre_ = nullptr;
    QTimer* armement_ = nullptr;
    QTimer* pas_ = nullptr;
    qint64 debut_ms_ = 0;
    bool curseur_ = false;
};

class csp_version : public classe_page {
    Q_OBJECT
public:
    explicit csp_version(QWidget* parent = nullptr);
    ~csp_version() override;

    // The check. `lancement`: during the launch (2 s, no window); `ouvre_sur_version`: the launch
    // opens on this page. `fini` runs once the result is known (at once when already obtained).
    void acquiert_version_web(bool lancement, bool ouvre_sur_version, std::function<void()> fini = {});
    // Shown through the tab container: fills the page, asking the site when no answer is known.
    void montrer();
    // The settings cascade: "init" only (preference file).
    void import_export_parametres(cycle_parametres quoi, sens_parametres sens);

    // Saved: the last version read from the site (0: none readable yet).
    double derniere_version_disponible_observee = 0;
    // This run: 0 not obtained, -1 the launch got no usable answer and opens on this page, else the
    // number.
    double version_disponible_numerique = 0;
    QString version_disponible_affichee = QStringLiteral("?");
    // Set by the launch check when the end of the launch announces a newer version.
    bool prevenir_version_web = false;

    QLabel* label_titre() const { return label_titre_; }
    QLineEdit* tf_version_disponible() const { return tf_version_disponible_; }
    QLabel* label_message_disponible() const { return label_message_disponible_; }
    label_lien* lien_les_avantages() const { return lien_les_avantages_; }
    label_lien* lien_telecharger() const { return lien_telecharger_; }
    QCheckBox* cb_prevenir_une_fois() const { return cb_prevenir_une_fois_; }
    w_serveur_web* fenetre_attente() const { return attente_; }
    bool en_cours() const { return requete_->en_cours(); }

    // Test seam: where the check asks (default: the maker's site over HTTPS).
    static void installe_url(std::function<QUrl()> f);

    static QString message_mise_a_jour();

protected:
    void init_formation_page(QString& texte, QString& url) override;
    void init_formation_controles() override;

private:
    void remplit();
    void reponse(bool obtenu, const QByteArray& corps);

    QLabel* label_titre_ = nullptr;
    QLineEdit* tf_version_executee_ = nullptr;
    QLineEdit* tf_version_disponible_ = nullptr;
    QLabel* label_message_disponible_ = nullptr;
    label_lien* lien_historique_ = nullptr;
    label_lien* lien_les_avantages_ = nullptr;
    label_lien* lien_telecharger_ = nullptr;
    QCheckBox* cb_prevenir_une_fois_ = nullptr;
    requete_version* requete_ = nullptr;
    w_serveur_web* attente_ = nullptr;
    bool lancement_ = false;
    bool ouvre_sur_version_ = false;
    std::vector<std::function<void()>> a_prevenir_;
};

} // namespace ui
