#include "quorvane/ui/pages/objectif_codage/csp_objectif_codage.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/messages.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/pages/objectif_codage/images_exemples.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/window/lancement.h"
#include "quorvane/ui/window/voisins_pages.h"
#include "quorvane/ui/window/w_main.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using objectif_codage::element_menu;

namespace {

QFont police_controle(int pixels = 13, bool gras = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(gras);
    return f;
}

// The texts use carriage returns as line breaks; the text areas want line feeds.
QString lignes(QString t) { return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'); }

QPlainTextEdit* zone_lecture(QWidget* parent)
{
    auto* t = new QPlainTextEdit(parent);
    t->setReadOnly(true);
    t->setFont(police_controle());
    t->setFocusPolicy(Qt::NoFocus);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #E5E5E5; }"));
    return t;
}

QLabel* etiquette(const QString& texte, QWidget* parent, bool gras = true)
{
    auto* l = new QLabel(texte, parent);
    l->setFont(police_controle(13, gras));
    return l;
}

void remplit_menu(QMenu* m, const element_menu& e, std::map<QAction*, const element_menu*>& actions)
{
    for (const element_menu& f : e.enfants) {
        if (f.enfants.empty()) {
            actions[m->addAction(f.legende)] = &f;
        } else {
            remplit_menu(m->addMenu(f.legende), f, actions);
        }
    }
}

} // namespace

csp_objectif_codage::csp_objectif_codage(QWidget* parent) : ui::classe_page(parent)
{
    setFixedSize(640, 400);
    label_titre = etiquette(QStringLiteral("Set the coding of the barcodes"), this);
    label_titre->setFont(police_controle(24, true));
    label_titre->setStyleSheet(QStringLiteral("color: #8C0736;"));
    label_titre->setGeometry(12, 4, 469, 34);

    bt_codage = new QPushButton(QStringLiteral("Coding"), this);
    bt_codage->setFont(police_controle(13, true));
    bt_codage->setGeometry(10, 55, 77, 22);

    tf_codage = new QLineEdit(this);
    tf_codage->setReadOnly(true);
    tf_codage->setFont(police_controle(13, true));
    tf_codage->setGeometry(92, 55, 240, 22);
    tf_codage->setStyleSheet(QStringLiteral("QLineEdit { background: #E5E5E5; }"));
    tf_codage->installEventFilter(this);

    bt_surf = new QWidget(this);
    bt_surf->setGeometry(336, 55, 14, 22);
    bt_surf_haut = new QToolButton(bt_surf);
    bt_surf_haut->setArrowType(Qt::UpArrow);
    bt_surf_haut->setGeometry(0, 0, 14, 11);
    bt_surf_haut->setFocusPolicy(Qt::NoFocus);
    bt_surf_bas = new QToolButton(bt_surf);
    bt_surf_bas->setArrowType(Qt::DownArrow);
    bt_surf_bas->setGeometry(0, 11, 14, 11);
    bt_surf_bas->setFocusPolicy(Qt::NoFocus);

    lien_objectif_options = new ui::label_lien(this);
    lien_objectif_options->setText(QStringLiteral("Set the options of transcription"));
    lien_objectif_options->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lien_objectif_options->setGeometry(386, 54, 242, 20);

    image_exemple = new QLabel(this);
    image_exemple->setGeometry(11, 126, 300, 150);
    image_exemple->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    label_legende = etiquette(QString(), this, false);
    label_legende->setWordWrap(true);
    label_legende->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Five lines of legend need 80 pixels: 82 high (77 designed), from 3 pixels higher.
    label_legende->setGeometry(11, 277, 300, 82);

    ta_usage = zone_lecture(this);
    ta_usage->setGeometry(328, 106, 301, 110);
    ta_contenu = zone_lecture(this);
    ta_contenu->setGeometry(327, 244, 301, 110);

    lien_web = new ui::label_lien(this);
    lien_web->setText(QStringLiteral("More information on the WEB"));
    lien_web->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lien_web->setGeometry(406, 365, 222, 20);

    bt_aide = new QPushButton(QStringLiteral("Help"), this);
    bt_aide->setFont(police_controle(13, true));
    bt_aide->setGeometry(20, 360, 77, 22);

    etiquette(QStringLiteral("Example"), this)->setGeometry(13, 106, 100, 16);
    etiquette(QStringLiteral("Data to memorize"), this)->setGeometry(328, 224, 169, 16);
    etiquette(QStringLiteral("Use"), this)->setGeometry(328, 86, 169, 16);

    setTabOrder(bt_codage, tf_codage);
    setTabOrder(tf_codage, bt_aide);

    choix_menu = [](const element_menu& racine, QPoint p) -> std::optional<element_menu> {
        QMenu menu;
        std::map<QAction*, const element_menu*> actions;
        remplit_menu(&menu, racine, actions);
        QAction* a = menu.exec(p);
        if (!a || !actions.count(a))
            return std::nullopt;
        return *actions[a];
    };
    montrer_page = [](int64_t page, int64_t origine) {
        if (ui::w_main::existe())
            ui::w_main::instance().montrer(page, origine);
    };
    ouvre_web = [](const QString& chemin) { bibliotheque::lance_html_racine_site(chemin); };

    connect(bt_codage, &QPushButton::pressed, this, [this] {
        const QPoint p = bt_codage->mapToGlobal(QPoint(0, 0));
        menu_codage(p.x() + 4, p.y() + 4);
    });
    connect(bt_aide, &QPushButton::pressed, this, [this] { ui::gere_bouton_aide(bt_aide, this); });
    connect(bt_surf_haut, &QToolButton::clicked, this, &csp_objectif_codage::bt_surf_Up);
    connect(bt_surf_bas, &QToolButton::clicked, this, &csp_objectif_codage::bt_surf_Down);
    connect(lien_objectif_options, &ui::label_lien::Action, this, [this] { montrer_page(1, 1); });
    connect(lien_web, &ui::label_lien::Action, this, [this] {
        const int64_t l = objectif_codage::ligne_du_nom(tf_codage->text());
        if (l >= 0)
            ouvre_web(objectif_codage::catalogue()[static_cast<size_t>(l)].web);
    });
    affiche_ligne();
}

QString csp_objectif_codage::texte_formation_page()
{
    return QStringLiteral("This screen allows to choose the \"coding\" of the symbols to obtain, in other words to choose "
                          "the \"language\" in which the information to code will be expressed.\r\rA lot of codings have "
                          "been thinked up, but some are really used.\r\rA same coding can be known by different names, "
                          "some of these names restrincting the using scope to meet a specific need.");
}

void csp_objectif_codage::init_formation_page(QString& texte, QString&) { texte = texte_formation_page(); }

void csp_objectif_codage::init_formation_controles()
{
    const QString nbsp(QChar(0x00A0));
    ajout_controle_formation(bt_codage,
                             QStringLiteral("This menu allows to choose the coding by four ways :\r- by name") + nbsp
                                 + QStringLiteral(";\r- by family") + nbsp + QStringLiteral(";\r- by use") + nbsp
                                 + QStringLiteral(";\r- by keyword."),
                             {});
    ajout_controle_formation(tf_codage, QStringLiteral("This field shows the name of the current selected coding."), {});
    ajout_controle_formation(bt_surf, QStringLiteral("This button allows to search a coding name by name."), {});
    ajout_controle_formation(lien_objectif_options,
                             QStringLiteral("This link leads to the screen that lets you choose the options of "
                                            "transcription depending on the chosen coding.\r\rYou should always go "
                                            "through this screen after changing the coding to make sure these options.")
                                 + bibliotheque::eol(2)
                                 + QStringLiteral("You can also reach this screen by tabs or arrow to the right of the tabs."),
                             {});
    ajout_controle_formation(image_exemple,
                             QStringLiteral("This field shows an example of a symbol designed according to the selected coding."),
                             {});
    ajout_controle_formation(label_legende, QStringLiteral("This field clarifies the limits of the example above."), {});
    ajout_controle_formation(ta_usage, QStringLiteral("This field lists the uses of the selected coding."), {});
    ajout_controle_formation(ta_contenu,
                             QStringLiteral("This field lists the number and the types of the characters which can be "
                                            "memorized in a symbol obtained with the current coding."),
                             {});
    ajout_controle_formation(lien_web, QStringLiteral("This link leads to the documentation page dedicated to the selected coding."),
                             QStringLiteral("utiliser/codages.html#codages_quorvane"));
    ajout_controle_formation(bt_aide,
                             QStringLiteral("This button displays or hides the various proposed aid to understanding the "
                                            "current screen:\r- this window of self-learning;\r- a contextual help based "
                                            "on the cursor position;\r- the documentation online."),
                             {});
}

bool csp_objectif_codage::eventFilter(QObject* o, QEvent* e)
{
    if (o == tf_codage && e->type() == QEvent::MouseButtonPress && tf_codage->isEnabled()) {
        const QPoint p = tf_codage->mapToGlobal(QPoint(0, 0));
        menu_codage(p.x(), p.y());
        return true;
    }
    return ui::classe_page::eventFilter(o, e);
}

void csp_objectif_codage::maj_depuis(ui::genre_maj genre)
{
    using enum ui::genre_maj;
    if (genre == init || genre == pref || genre == etat) {
        const int64_t l = objectif_codage::ligne_du_numero(transcription_partage::numero_codage_appli.load());
        indice_codage = l >= 0 ? l : 0;
    }
    if (genre == init || genre == pref || genre == etat || genre == page)
        affiche_ligne();
}

void csp_objectif_codage::affiche_ligne()
{
    const auto& c = objectif_codage::catalogue();
    if (indice_codage < 0 || indice_codage >= static_cast<int64_t>(c.size()))
        indice_codage = 0;
    const auto& l = c[static_cast<size_t>(indice_codage)];
    tf_codage->setText(l.nom);
    ta_usage->setPlainText(lignes(l.usage));
    ta_contenu->setPlainText(lignes(l.contenu));
    const QImage i = objectif_codage::image_exemple(l.image);
    if (!i.isNull()) {
        image_exemple->setPixmap(QPixmap::fromImage(i));
    } else {
        // No picture among the resources: a frame with the coding's name.
        QPixmap vide(300, 150);
        vide.fill(Qt::white);
        QPainter p(&vide);
        p.setPen(Qt::gray);
        p.drawRect(0, 0, 299, 149);
        p.setFont(police_controle());
        p.drawText(vide.rect(), Qt::AlignCenter, l.nom);
        p.end();
        image_exemple->setPixmap(vide);
    }
    label_legende->setText(lignes(l.legende));
}

bool csp_objectif_codage::teste_valide_saisie(bool silencieux)
{
    const auto r = objectif_codage::valide_nom(tf_codage->text());
    if (r.valide) {
        transcription_partage::numero_codage_appli = r.numero;
        return true;
    }
    if (!silencieux && !r.message.isEmpty())
        ui::dialogue().message(r.message);
    return false;
}

void csp_objectif_codage::activer_interface(bool b)
{
    bt_codage->setEnabled(b);
    bt_surf_haut->setEnabled(b);
    bt_surf_bas->setEnabled(b);
    tf_codage->setEnabled(b);
}

void csp_objectif_codage::menu_codage(int x, int y)
{
    const element_menu racine = objectif_codage::menu_codage();
    const auto choisi = choix_menu(racine, QPoint(x, y + 4));
    if (choisi)
        applique_choix(*choisi);
}

void csp_objectif_codage::applique_choix(const element_menu& choisi)
{
    const QString nom = objectif_codage::nom_designe(choisi);
    const int64_t l = objectif_codage::ligne_du_nom(nom);
    if (l < 0)
        return;
    indice_codage = l;
    tf_codage->setText(nom);
    maj_depuis(ui::genre_maj::page);
}

void csp_objectif_codage::bt_surf_Up()
{
    indice_codage = objectif_codage::ligne_precedente(indice_codage);
    maj_depuis(ui::genre_maj::page);
}

void csp_objectif_codage::bt_surf_Down()
{
    indice_codage = objectif_codage::ligne_suivante(indice_codage);
    maj_depuis(ui::genre_maj::page);
}

namespace objectif_codage {

void inscrit_page()
{
    ui::inscrit_page(ui::page_objectif_codage, [](QWidget* parent) {
        auto* p = new csp_objectif_codage(parent);
        // What the other pages ask of this one.
        QPointer<csp_objectif_codage> page(p);
        ui::voisins_pages& v = ui::pages_voisines();
        v.codage_activer_interface = [page](bool actif) {
            if (page)
                page->activer_interface(actif);
        };
        v.codage_caracteres_acceptes = [page] { return page ? page->ta_contenu->toPlainText() : QString(); };
        return p;
    });
}

} // namespace objectif_codage
