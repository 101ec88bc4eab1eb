#include "quorvane/ui/pages/version/csp_version.h"

#include "quorvane/core/messages.h"
#include "quorvane/core/widgets/accesseurs.h"
#include "quorvane/core/widgets/interface_qt.h"
#include "quorvane/core/widgets/boites_fenetre.h"
#include "quorvane/server/hote.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/window/hote_pages.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <exception>

namespace ui {

namespace {
std::function<QUrl()>& url_installee()
{
    static std::function<QUrl()> f;
    return f;
}
QFont gras(int px = 13) { return bibliotheque::police_ui(QString::fromLatin1(bibliotheque::famille_controles), px, true); }
} // namespace

// ---- w_serveur_web -----------------------------------------------------------------------------

w_serveur_web::w_serveur_web(QWidget* parent)
    : QWidget(parent, bibliotheque::drapeaux_de(bibliotheque::genre_fenetre::attente_web))
{
    setObjectName(QStringLiteral("w_serveur_web"));
    // Moved only: a minimise would take the window it blocks with it.
    bibliotheque::refuse_hors_boites(this, bibliotheque::genre_fenetre::attente_web);
    setWindowTitle(QStringLiteral("Quorvane"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(496, 76);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xF1, 0xF1, 0xF1));
    setPalette(p);
    label_ = new QLabel(QStringLiteral("Internet acquisition in progress! Thank you for your patience!"), this);
    label_->setObjectName(QStringLiteral("label_message"));
    label_->setFont(gras());
    label_->setAlignment(Qt::AlignCenter);
    label_->setGeometry(11, 10, 474, 20);
    barre_ = new QProgressBar(this);
    barre_->setObjectName(QStringLiteral("pg_serveur_web"));
    barre_->setGeometry(120, 36, 246, 20);
    barre_->setTextVisible(false);
    barre_->setRange(0, 0);
    armement_ = new QTimer(this);
    armement_->setSingleShot(true);
    armement_->setInterval(1000);
    connect(armement_, &QTimer::timeout, this, &w_serveur_web::affiche_par_timer);
    pas_ = new QTimer(this);
    pas_->setInterval(100);
    connect(pas_, &QTimer::timeout, this, &w_serveur_web::avance);
}

void w_serveur_web::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        bibliotheque::empile_fenetre(this, parentWidget() ? parentWidget()->window() : nullptr, true);
    }
    QWidget::setVisible(visible);
}

void w_serveur_web::closeEvent(QCloseEvent* e)
{
    if (e->spontaneous())
        e->ignore();
    else
        QWidget::closeEvent(e);
}

void w_serveur_web::debut(int delai_s)
{
    if (delai_s <= 1)
        return;
    barre_->setRange(0, delai_s * 60);
    barre_->setValue(0);
    debut_ms_ = QDateTime::currentMSecsSinceEpoch();
    armement_->start();
}

void w_serveur_web::affiche_par_timer()
{
    if (debut_ms_ == 0)
        return;
    if (!curseur_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        curseur_ = true;
    }
    if (QWidget* w = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect m = w->frameGeometry();
        move(static_cast<int>((m.width() - width()) / 2.0 + m.left()), static_cast<int>((m.height() - height()) / 2.0 + m.top()));
    }
    show();
    avance();
    pas_->start();
}

void w_serveur_web::avance()
{
    const qint64 ecoule = debut_ms_ == 0 ? barre_->maximum() + 1 : (QDateTime::currentMSecsSinceEpoch() - debut_ms_) * 60 / 1000;
    if (ecoule > barre_->maximum()) {
        pas_->stop();
        hide();
        if (curseur_) {
            QApplication::restoreOverrideCursor();
            curseur_ = false;
        }
        return;
    }
    if (barre_->value() != ecoule)
        barre_->setValue(static_cast<int>(ecoule));
}

void w_serveur_web::fin()
{
    armement_->stop();
    debut_ms_ = 0;
    avance();
}

// ---- csp_version -------------------------------------------------------------------------------

void csp_version::installe_url(std::function<QUrl()> f) { url_installee() = std::move(f); }

QString csp_version::message_mise_a_jour()
{
    return QStringLiteral("Updating to this new version is free and recommended. It can be done by downloading the "
                          "executable software anywhere on your disk.\n"
                          "It changes neither your preferences, nor your previously completed work, nor the "
                          "previously installed versions.");
}

csp_version::csp_version(QWidget* parent) : classe_page(parent)
{
    setObjectName(QStringLiteral("csp_version"));
    resize(640, 400);
    setFont(bibliotheque::police_ui());

    label_titre_ = new QLabel(this);
    label_titre_->setObjectName(QStringLiteral("label_titre"));
    label_titre_->setFont(gras(24));
    QPalette rouge = label_titre_->palette();
    rouge.setColor(QPalette::WindowText, QColor(0x8C, 0x07, 0x36));
    label_titre_->setPalette(rouge);
    label_titre_->setGeometry(20, 20, 600, 32);

    auto libelle = [this](const QString& nom, const QString& texte, int top) {
        auto* l = new QLabel(texte, this);
        l->setObjectName(nom);
        l->setFont(gras());
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(20, top, 250, 22);
        return l;
    };
    auto champ = [this](const QString& nom, int top) {
        auto* t = new QLineEdit(this);
        t->setObjectName(nom);
        t->setReadOnly(true);
        t->setFont(gras());
        t->setAlignment(Qt::AlignCenter);
        QPalette p = t->palette();
        p.setColor(QPalette::Base, QColor(0xE5, 0xE5, 0xE5));
        t->setPalette(p);
        t->setGeometry(280, top, 50, 22);
        return t;
    };
    auto lien = [this](const QString& nom, const QString& texte, const QRect& ou, const QString& page) {
        auto* l = new label_lien(this);
        l->setObjectName(nom);
        l->setText(texte);
        l->setGeometry(ou);
        connect(l, &label_lien::Action, this, [page] { bibliotheque::lance_html_racine_site(page); });
        return l;
    };
    libelle(QStringLiteral("label_version_executee"), QStringLiteral("Version of the running software"), 80);
    tf_version_executee_ = champ(QStringLiteral("tf_version_executee"), 80);
    tf_version_executee_->setText(QString::fromLatin1(version_executee_texte));
    lien_historique_ = lien(QStringLiteral("lien_historique"), QStringLiteral("Historical of the versions"),
                            QRect(350, 80, 270, 22), QStringLiteral("utiliser/historique.html"));
    libelle(QStringLiteral("label_version_dispo"), QStringLiteral("Last version available"), 120);
    tf_version_disponible_ = champ(QStringLiteral("tf_version_disponible"), 120);
    tf_version_disponible_->setText(version_disponible_affichee);
    lien_les_avantages_ = lien(QStringLiteral("lien_les_avantages"), QStringLiteral("The advantages of the last version"),
                               QRect(350, 120, 270, 22), QStringLiteral("utiliser/historique.html"));
    lien_les_avantages_->hide();
    label_message_disponible_ = new QLabel(this);
    label_message_disponible_->setObjectName(QStringLiteral("label_message_disponible"));
    label_message_disponible_->setWordWrap(true);
    label_message_disponible_->setAlignment(Qt::AlignCenter);
    label_message_disponible_->setFont(gras());
    label_message_disponible_->setGeometry(169, 160, 302, 160);
    lien_telecharger_ = lien(QStringLiteral("lien_telecharger"), QStringLiteral("Download the last version"),
                             QRect(220, 325, 200, 22), QStringLiteral("telecharger.html#quorvane"));
    lien_telecharger_->setAlignment(Qt::AlignCenter);
    cb_prevenir_une_fois_ = new QCheckBox(QStringLiteral("prevent only one time for each new version"), this);
    cb_prevenir_une_fois_->setObjectName(QStringLiteral("cb_prevenir_une_fois"));
    cb_prevenir_une_fois_->setGeometry(20, 365, 600, 22);

    requete_ = new requete_version(this);
    connect(requete_, &requete_version::termine, this, &csp_version::reponse);
    attente_ = new w_serveur_web(this);
    attente_->setParent(this, attente_->windowFlags());
}

csp_version::~csp_version() = default;

void csp_version::init_formation_page(QString& texte, QString&)
{
    texte = QStringLiteral("This screen checks the version of the software which is running, the last available one "
                           "and allows update.");
}

void csp_version::init_formation_controles()
{
    ajout_controle_formation(tf_version_executee_, QStringLiteral("This field shows the version number of the running software."), {});
    ajout_controle_formation(tf_version_disponible_,
                             QStringLiteral("This field shows the most recent available version number of this software."), {});
    ajout_controle_formation(lien_historique_,
                             QStringLiteral("This link leads to a historical listing the contributions of the new versions."), {});
    ajout_controle_formation(lien_telecharger_, QStringLiteral("This link leads to the download page of the last version."), {});
    ajout_controle_formation(cb_prevenir_une_fois_,
                             QStringLiteral("This check allows you to be informed of a new version at each launch of the "
                                            "software or only one time, at its publication."),
                             {});
}

void csp_version::acquiert_version_web(bool lancement, bool ouvre_sur_version, std::function<void()> fini)
{
    if (fini)
        a_prevenir_.push_back(std::move(fini));
    if (version_disponible_numerique != 0 || requete_->en_cours()) {
        if (version_disponible_numerique != 0) {
            auto attente = std::move(a_prevenir_);
            a_prevenir_.clear();
            for (auto& f : attente)
                f();
        }
        return;
    }
    lancement_ = lancement;
    ouvre_sur_version_ = ouvre_sur_version;
    const QUrl url = url_installee() ? url_installee()() : url_verification_version();
    const int delai_s = lancement ? 2 : 5;
    if (!lancement)
        attente_->debut(delai_s);
    requete_->demande(url, delai_s * 1000);
}

void csp_version::reponse(bool obtenu, const QByteArray& corps)
{
    attente_->fin();
    const std::optional<QString> mot = obtenu ? lit_reponse_version(corps) : std::nullopt;
    if (!mot) {
        // An answer that cannot be read counts as none: a launch that opens on this page shows
        // it without asking again.
        if (lancement_ && ouvre_sur_version_)
            version_disponible_numerique = -1;
    } else {
        version_disponible_numerique = valeur_numerique_version(*mot);
        version_disponible_affichee = *mot;
        const auto dispo = lit_version(*mot);
        const auto executee = lit_version(QString::fromLatin1(version_executee_texte));
        if (lancement_ && dispo && executee
            && doit_prevenir(*dispo, *executee, derniere_version_disponible_observee, cb_prevenir_une_fois_->isChecked()))
            prevenir_version_web = true;
        derniere_version_disponible_observee = version_disponible_numerique;
    }
    // An answer that cannot be read changes nothing saved: the next showing asks again.
    if (hote_stade_lancement() == serveur::stade_interface_prete && isVisible())
        remplit();
    auto attente = std::move(a_prevenir_);
    a_prevenir_.clear();
    for (auto& f : attente)
        f();
}

void csp_version::montrer()
{
    if (hote_stade_lancement() != serveur::stade_interface_prete)
        return;
    if (version_disponible_numerique == -1)
        version_disponible_numerique = 0;
    else if (version_disponible_numerique == 0)
        acquiert_version_web(false, false);
    remplit();
}

void csp_version::remplit()
{
    const auto executee = lit_version(QString::fromLatin1(version_executee_texte));
    const auto dispo = version_disponible_numerique > 0 ? lit_version(version_disponible_affichee) : std::nullopt;
    const bool plus_recente = dispo && executee && compare_versions(*dispo, *executee) > 0;
    label_titre_->setText(plus_recente ? QStringLiteral("New version available !") : QStringLiteral("Versions of the software"));
    tf_version_disponible_->setText(version_disponible_numerique > 0 ? version_disponible_affichee : QStringLiteral("?"));
    if (!dispo) {
        label_message_disponible_->setText(QStringLiteral("The acquisition of this information\nrequires an Internet connection!"));
        lien_telecharger_->show();
        lien_les_avantages_->hide();
    } else if (!plus_recente) {
        label_message_disponible_->setText(QStringLiteral("The running version is\nthe most recent version!"));
        lien_telecharger_->hide();
        lien_les_avantages_->hide();
    } else {
        label_message_disponible_->setText(message_mise_a_jour());
        lien_telecharger_->show();
        lien_les_avantages_->show();
    }
}

void csp_version::import_export_parametres(cycle_parametres quoi, sens_parametres sens)
{
    try {
        if (quoi != cycle_parametres::init)
            return;
        preferences::parametre_checkbox(cb_prevenir_une_fois_, sens, QStringLiteral("version"));
        preferences::parametre_double(derniere_version_disponible_observee, sens, QStringLiteral("version"),
                                      QStringLiteral("derniere_version_disponible_observee"));
    } catch (const std::exception&) {
        bibliotheque::msgdebug(QStringLiteral("Exception en csp_version.import_export_parametres"));
    }
}

} // namespace ui
