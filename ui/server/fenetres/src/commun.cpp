#include "quorvane/ui/server/fenetres/commun.h"

#include "quorvane/core/widgets/interface_qt.h"
#include "quorvane/server/serveur.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/widgets/touches.h"
#include "quorvane/ui/widgets/voisins.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <vector>

namespace ui_serveur {

std::function<qsizetype(const QList<ligne_menu>&, QPoint)> choix_menu;

QFont police(int px, bool gras)
{
    return bibliotheque::police_ui(QString::fromLatin1(bibliotheque::famille_controles), px, gras);
}

ui::label_lien* lien(QWidget* parent, const char* nom, const QString& texte, const QRect& cadre, bool droite)
{
    auto* l = new ui::label_lien(parent);
    l->setObjectName(QLatin1String(nom));
    l->setText(texte);
    l->setFont(police(13, true));
    l->setGeometry(cadre);
    l->setAlignment((droite ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return l;
}

liens_serveur liens_dossiers_documentation(QWidget* page, const QRect& cadre_dossiers,
                                           const QRect& cadre_documentation)
{
    liens_serveur l;
    l.dossiers = lien(page, "lien_dossiers", QStringLiteral("Server folders"), cadre_dossiers);
    l.documentation = lien(page, "lien_serveur_documentation", QStringLiteral("Online server function documention"),
                           cadre_documentation, true);
    QObject::connect(l.dossiers, &ui::label_lien::Action, page, [] { serveur::serveur_ouvre_dossiers(); });
    QObject::connect(l.documentation, &ui::label_lien::Action, page,
                     [] { serveur::serveur_lance_doc_html(QStringLiteral("sommaire")); });
    return l;
}

aide_controle aide_lien_dossiers()
{
    return {QStringLiteral("This link will create server folders if they are not already created, then open them. "
                           "Those are :\n- the instructions \u00AB\u00A0hot folder\u00A0\u00BB for instructions "
                           "files (it is also possible to transmit these instructions by command line);\n- the "
                           "results folder for results files available to the client-software (it is also possible "
                           "to obtain results in the clipboard or standard StdOut output;\n- the errors folder for "
                           "which will receive the erroneous instructions files.\nSome files with a \".path_xx\" "
                           "extension will also be created to provide the path to the executable Quorvane."),
            QStringLiteral("utiliser/serveur.html#dossier_server")};
}

aide_controle aide_lien_documentation()
{
    return {QStringLiteral("This link will launch the online server documentation of Quorvane in your current "
                           "Internet viewer."),
            QStringLiteral("utiliser/serveur.html")};
}

void colore_fond(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QLabel* etiquette(QWidget* parent, const char* nom, const QString& texte, int px, bool gras, const QColor& couleur,
                  const QRect& cadre)
{
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QLatin1String(nom));
    l->setFont(police(px, gras));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, couleur);
    l->setPalette(p);
    l->setGeometry(cadre);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QLabel* logo(QWidget* parent, const QRect& cadre)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("canvas_logo"));
    l->setGeometry(cadre);
    l->setFocusPolicy(Qt::NoFocus);
    if (ui::voisinage().icone_64)
        l->setPixmap(ui::voisinage().icone_64());
    return l;
}

QPushButton* bouton_par_defaut(QWidget* parent, const char* nom, const QString& texte, const QRect& cadre)
{
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QLatin1String(nom));
    b->setFont(police(13, true));
    b->setGeometry(cadre);
    b->setDefault(true);
    return b;
}

QPushButton* bouton(QWidget* parent, const char* nom, const QString& texte, const QRect& cadre)
{
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QLatin1String(nom));
    b->setFont(police(13, true));
    b->setGeometry(cadre);
    b->setAutoDefault(false);
    return b;
}

QProgressBar* jauge_compte(QWidget* parent, const QRect& cadre)
{
    auto* j = new QProgressBar(parent);
    j->setObjectName(QStringLiteral("pb_jauge"));
    j->setGeometry(cadre);
    j->setRange(0, 10000);
    j->setValue(0);
    j->setTextVisible(false);
    return j;
}

qsizetype choisit_menu(const QList<ligne_menu>& lignes, QWidget* controle, int dx, int dy)
{
    const QPoint p(bibliotheque::left_absolu(controle) + dx, bibliotheque::top_absolu(controle) + dy);
    if (choix_menu)
        return choix_menu(lignes, p);
    QMenu racine(controle);
    std::vector<QMenu*> pile{&racine};
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const ligne_menu& l = lignes[i];
        const int n = std::clamp<int>(l.niveau, 0, int(pile.size()) - 1);
        pile.resize(size_t(n) + 1);
        const bool ouvre = i + 1 < lignes.size() && lignes[i + 1].niveau > l.niveau;
        if (ouvre) {
            pile.push_back(pile.back()->addMenu(l.texte));
            continue;
        }
        QAction* a = pile.back()->addAction(l.texte);
        a->setData(i);
        a->setEnabled(l.active);
        a->setCheckable(l.cochee);
        a->setChecked(l.cochee);
    }
    const QAction* a = racine.exec(p);
    return a ? a->data().toLongLong() : -1;
}

void relie_bt_afficher(QPushButton* bt_afficher)
{
    sur_appui(bt_afficher, [bt_afficher] {
        QList<ligne_menu> lignes;
        for (const QString& t : serveur::serveur_items_bt_afficher())
            lignes.append({t});
        const qsizetype choix = choisit_menu(lignes, bt_afficher);
        if (choix >= 0)
            serveur::ft_serv_erreur_affiche_bt_afficher(serveur::item_afficher(choix));
        return true;
    });
}

QPoint centre_sur(const QRect& cadre, const QSize& taille)
{
    const auto moitie = [](int debut, int reste) { return static_cast<int>(double(reste) / 2.0 + double(debut)); };
    return {moitie(cadre.left(), cadre.width() - taille.width()), moitie(cadre.top(), cadre.height() - taille.height())};
}

QRect ecran_disponible()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace ui_serveur

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ui_serveur {

fenetre_serveur::fenetre_serveur(bibliotheque::genre_fenetre genre, Qt::WindowFlags en_plus)
    : QDialog(nullptr, bibliotheque::drapeaux_de(genre) | en_plus), genre_(genre)
{
    bibliotheque::refuse_hors_boites(this, genre);
    colore_fond(this, fond_fenetre);
    setWindowTitle(QStringLiteral("Quorvane Server"));
}

void fenetre_serveur::montre_modale_centree()
{
    move(centre_sur(ecran_disponible(), size()));
    setModal(true);
    show();
    raise();
    activateWindow();
}

void fenetre_serveur::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        ui::voisins& v = ui::voisinage();
        bibliotheque::empile_fenetre(this, v.w_affichee ? v.w_affichee() : nullptr, isModal());
    }
    QDialog::setVisible(visible);
}

void fenetre_serveur::closeEvent(QCloseEvent* e)
{
    // The window system's close command is refused; the application closes its windows when it
    // quits (that close is not spontaneous), and a refusal there would cancel the quit.
    if (fermeture_permise || !e->spontaneous()) {
        avant_fermeture();
        // Accepted here: the dialog's own handling would go through reject(), which does nothing.
        e->accept();
    } else {
        e->ignore();
    }
}

void fenetre_serveur::keyPressEvent(QKeyEvent* e)
{
    if (ui::touche_quitter(*e) && quitte_au_clavier()) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void fenetre_serveur::mousePressEvent(QMouseEvent* e)
{
    emit MouseDown();
    QDialog::mousePressEvent(e);
}

namespace {
class filtre_appui : public QObject {
public:
    filtre_appui(QObject* parent, std::function<bool()> f) : QObject(parent), f_(std::move(f)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            return f_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<bool()> f_;
};
} // namespace

void sur_appui(QWidget* controle, std::function<bool()> f)
{
    controle->installEventFilter(new filtre_appui(controle, std::move(f)));
}

} // namespace ui_serveur
