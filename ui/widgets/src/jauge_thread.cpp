#include "quorvane/ui/widgets/jauge_thread.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/messages.h"
#include "quorvane/core/widgets/interface_qt.h"
#include "quorvane/platform/fil_principal.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/voisins.h"

#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>
#include <cmath>
#include <exception>

namespace ui {

namespace {
const QString lien_dossier = QStringLiteral("Open the obtained file folder");

// The live gauges, for the end of the process; never destroyed, so a gauge may go at any time.
std::mutex& verrou_jauges()
{
    static auto* v = new std::mutex;
    return *v;
}
std::vector<jauge_thread*>& jauges()
{
    static auto* j = new std::vector<jauge_thread*>;
    return *j;
}
} // namespace

jauge_thread::jauge_thread(QWidget* parent) : QWidget(parent)
{
    resize(255, 20);
    const QFont f = bibliotheque::police_ui();
    label_jauge_ = new QLabel(QStringLiteral("100"), this);
    label_jauge_->setGeometry(0, 0, 30, 20);
    label_jauge_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label_jauge_->setFont(f);
    label_pourcent_ = new QLabel(QStringLiteral("%"), this);
    label_pourcent_->setGeometry(32, 0, 13, 20);
    label_pourcent_->setFont(f);
    pb_jauge_ = new QProgressBar(this);
    pb_jauge_->setGeometry(45, 0, 210, 20);
    pb_jauge_->setRange(0, 100);
    pb_jauge_->setValue(0);
    pb_jauge_->setTextVisible(false);
    std::lock_guard l(verrou_jauges());
    jauges().push_back(this);
}

jauge_thread::~jauge_thread()
{
    {
        std::lock_guard l(verrou_jauges());
        std::erase(jauges(), this);
    }
    // Never killed: every gauge call of the worker now leaves its body, and we wait for it.
    tue_ = true;
    arret_premature_demande = true;
    {
        std::lock_guard l(verrou_);
        liberation_ = true;
    }
    condition_.notify_all();
    fil_.attend();
}

void jauge_thread::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    pb_jauge_->setGeometry(45, 0, std::max(0, width() - 45), height());
}

void jauge_thread::set_jauge_visible(bool v)
{
    label_jauge_->setVisible(v);
    label_pourcent_->setVisible(v);
    pb_jauge_->setVisible(v);
    setVisible(v);
}

bool jauge_thread::run_en_cours() const
{
    // Read under the runner's own mutex: whatever the body wrote is then visible here.
    std::lock_guard l(verrou_);
    return !fin_corps_;
}

bool jauge_thread::question_en_attente() const
{
    std::lock_guard l(verrou_);
    return demande_ && !demande_->servie;
}

void jauge_thread::commencer()
{
    valeur = 0;
    pourcentage = 0;
    label_jauge_->setText(QStringLiteral("0"));
    label_jauge_->repaint();
    pb_jauge_->setValue(0);
    set_jauge_visible(true);
    if (run_en_cours()) {
        bibliotheque::msgdebug(QStringLiteral("debug : le thread précédent n'a pas été terminé, il est arrêté"));
        quitter(-1);
    }
    fil_.attend();  // the previous body has returned; its thread is ending
    arret_premature_demande = false;
    echec_ = false;
    {
        std::lock_guard l(verrou_);
        liberation_ = false;
        demande_.reset();
        fin_corps_ = false;
    }
    nb_appels_ = 0;
    pourcentage_memo_ = 0;
    actif_ = true;
    chrono.start();
    // The worker runs its own copy of the body: the host may set the next one meanwhile.
    fil_.demarre(
        [this, c = run_] {
            corps_thread(c);
            plateforme::fil_principal::poste_vers(this, [this] { emit run_termine(); });
        },
        "jauge_thread");
}

void jauge_thread::terminer()
{
    actif_ = false;
    set_jauge_visible(false);
}

void jauge_thread::demande_quitter()
{
    arret_premature_demande = true;
    {
        std::lock_guard l(verrou_);
        liberation_ = true;
    }
    condition_.notify_all();
}

bool jauge_thread::quitter(int delai_ms)
{
    demande_quitter();
    return fil_.attend(delai_ms);
}

void jauge_thread::quitter_toutes(int delai_ms)
{
    std::lock_guard l(verrou_jauges());
    for (jauge_thread* j : jauges())
        j->demande_quitter();
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(delai_ms);
    for (jauge_thread* j : jauges()) {
        const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
        j->fil_.attend(std::max<int64_t>(0, reste.count()));
    }
}

// ---- Worker side -----------------------------------------------------------------------------

void jauge_thread::verifie_tue() const
{
    if (tue_.load())
        throw arret_force{};
}

void jauge_thread::corps_thread(const corps& c)
{
    struct fin {
        jauge_thread* j;
        ~fin()
        {
            std::lock_guard l(j->verrou_);
            j->fin_corps_ = true;
        }
    } marque_fin{this};
    try {
        if (c)
            c(*this);
        return;
    } catch (const arret_force&) {
        return;
    } catch (const std::exception& e) {
        echec_ = true;
        bibliotheque::msgdebug(QStringLiteral("Exception dans jauge_thread.Run : ") + QString::fromUtf8(e.what()));
    } catch (...) {
        echec_ = true;
        bibliotheque::msgdebug(QStringLiteral("Exception dans jauge_thread.Run"));
    }
    // A failed run is handed over as a stopped one, so that its page unlocks.
    arret_premature_demande = true;
    try {
        lance_timer_final();
    } catch (...) {
    }
}

void jauge_thread::affecte_pourcentage()
{
    const int64_t m = maximum.load();
    if (m == sans_fin)
        return;
    if (m <= 0) {
        pourcentage = 0;
        return;
    }
    const int64_t v = valeur.load(std::memory_order_relaxed);
    // One multiplication and one division; the exact integer quotient while the product fits.
    if (v >= 0 && v <= std::numeric_limits<int64_t>::max() / 100) {
        pourcentage.store(v * 100 / m, std::memory_order_relaxed);
        return;
    }
    const long double p = static_cast<long double>(v) * 100.0L / static_cast<long double>(m);
    pourcentage = bibliotheque::tronque_entier(static_cast<double>(p));
}

void jauge_thread::armer()
{
    if (!declenchement_en_attente_.exchange(true))
        plateforme::fil_principal::poste_vers(this, [this] { declenchement(); });
}

void jauge_thread::execute_ou_non_timer_graphique(int64_t n, bool)
{
    verifie_tue();
    bool atteint = false;
    if (n >= 1) {
        ++nb_appels_;
        atteint = nb_appels_ >= n;
    }
    affecte_pourcentage();
    const int64_t p = pourcentage.load(std::memory_order_relaxed);
    if (atteint || p != pourcentage_memo_) {
        nb_appels_ = 0;
        pourcentage_memo_ = p;
        armer();
    }
}

reponse_jauge jauge_thread::annulation(int type)
{
    switch (type) {
    case annuler_poursuivre:
    case ok_annuler:
        return reponse_jauge::annuler;
    case ok:
    case ok_visu:
        return reponse_jauge::ok;
    default:
        return reponse_jauge::aucune;
    }
}

reponse_jauge jauge_thread::poser(int type, const QString& msg, const QString& fichier,
                                                  std::function<void()> f)
{
    verifie_tue();
    const bool question = type != finale && type != action;
    if (question)
        chrono.stop();
    reponse_jauge r = reponse_jauge::aucune;
    bool posee = false;
    {
        std::lock_guard l(verrou_);
        reponse_ = reponse_jauge::aucune;
        if (liberation_) {
            r = annulation(type);
            reponse_ = r;
        } else {
            demande d;
            d.numero = ++numero_;
            d.type = type;
            d.message = msg;
            d.fichier = fichier;
            d.f = std::move(f);
            demande_ = std::move(d);
            posee = true;
        }
    }
    if (posee) {
        armer();
        std::unique_lock l(verrou_);
        condition_.wait(l, [this] { return !demande_ || demande_->servie || liberation_; });
        r = demande_ && demande_->servie ? demande_->reponse : annulation(type);
        demande_.reset();
        reponse_ = r;
    }
    if (question)
        chrono.restart();
    verifie_tue();
    return r;
}

void jauge_thread::affiche_annuler_poursuivre(const QString& msg) { poser(annuler_poursuivre, msg, {}); }
void jauge_thread::affiche_ok(const QString& msg) { poser(ok, msg, {}); }
void jauge_thread::affiche_ok_annuler(const QString& msg) { poser(ok_annuler, msg, {}); }
void jauge_thread::affiche_ok_visu(const QString& msg, const QString& fichier) { poser(ok_visu, msg, fichier); }

reponse_jauge jauge_thread::reponse() const
{
    std::lock_guard l(verrou_);
    return reponse_;
}

void jauge_thread::lance_timer_final(bool complet)
{
    verifie_tue();
    if (!complet || arret_premature_demande.load())
        affecte_pourcentage();
    else
        pourcentage = 100;
    poser(finale, {}, {});
}

bool jauge_thread::execute_sur_interface(std::function<void()> f)
{
    bool fait = false;
    poser(action, {}, {}, [&fait, f = std::move(f)] {
        f();
        fait = true;
    });
    return fait;
}

// ---- Main thread side ------------------------------------------------------------------------

void jauge_thread::dessine()
{
    const int p = static_cast<int>(std::clamp<int64_t>(pourcentage.load(), 0, 100));
    if (pb_jauge_->value() != p) {
        pb_jauge_->setValue(p);
        label_jauge_->setText(QString::number(p));
        pb_jauge_->update();
    }
}

void jauge_thread::repond(uint64_t numero, const reponse_jauge& r)
{
    {
        std::lock_guard l(verrou_);
        if (!demande_ || demande_->numero != numero)
            return;  // the worker was released meanwhile
        demande_->reponse = r;
        demande_->servie = true;
    }
    condition_.notify_all();
}

void jauge_thread::declenchement()
{
    declenchement_en_attente_ = false;
    std::optional<demande> d;
    {
        std::lock_guard l(verrou_);
        if (demande_ && !demande_->servie && !demande_->en_cours)
            d = *demande_;
    }
    const int type = d ? d->type : progression;
    const bool question = d && type != finale && type != action;
    if (question)
        affecte_pourcentage();
    if (actif_ || type == finale)
        dessine();
    if (actif_) {
        ++nb_declenchements_;
        declenchement_final_ = type == finale;
        emit Timer();
        declenchement_final_ = false;
    }
    if (!d)
        return;

    if (type == action) {
        try {
            if (d->f)
                d->f();
        } catch (...) {
            bibliotheque::msgdebug(QStringLiteral("Exception dans jauge_thread.execute_sur_interface"));
        }
        repond(d->numero, {});
        return;
    }
    if (type == finale) {
        repond(d->numero, {});
        return;
    }

    // A question waits until no dialog is on screen, then is shown once.
    if (affichee() > 0) {
        if (!attend_fin_affichage_) {
            attend_fin_affichage_ = true;
            connect(&notifieur_alerte::instance(), &notifieur_alerte::affichages_termines, this,
                    [this] {
                        attend_fin_affichage_ = false;
                        armer();
                    },
                    Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        }
        return;
    }
    {
        std::lock_guard l(verrou_);
        if (!demande_ || demande_->numero != d->numero)
            return;
        demande_->en_cours = true;
    }
    reponse_jauge r = annulation(type);
    try {
        alerte& a = dialogue();
        switch (type) {
        case annuler_poursuivre: {
            const bibliotheque::question_boutons<reponse_jauge> q{
                .boutons = {{reponse_jauge::annuler, QStringLiteral("Cancel")},
                            {reponse_jauge::poursuivre, QStringLiteral("Go on")}},
                .sans_choix = reponse_jauge::aucune};
            r = a.proposition_multi_boutons(d->message, q);
            break;
        }
        case ok:
            a.message(d->message, {}, 0);
            r = reponse_jauge::ok;
            break;
        case ok_annuler:
            r = a.proposition_ok_annuler(d->message, false, {}, 0) ? reponse_jauge::ok : reponse_jauge::annuler;
            break;
        case ok_visu: {
            // Only the link opens the folder; the keyboard just closes the report.
            if (a.proposition_bouton_lien(d->message, QStringLiteral("OK"), lien_dossier, {})
                    == controle_alerte::lien
                && voisinage().ouvre_dossier_de)
                voisinage().ouvre_dossier_de(d->fichier);
            r = reponse_jauge::ok;
            break;
        }
        default:
            break;
        }
    } catch (...) {
        bibliotheque::msgdebug(QStringLiteral("Exception dans jauge_thread.timer_associe_Action"));
        r = annulation(type);
    }
    repond(d->numero, r);
}

} // namespace ui
