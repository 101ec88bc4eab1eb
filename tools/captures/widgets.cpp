// The shared widgets: every form of the dialog, a secondary window with the self-learning frame,
// the progress gauge, the input fields and small controls, the resolution pop-up and its list.
#include "captures.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/core/messages.h"
#include "quorvane/ui/widgets/jauge_thread.h"
#include "quorvane/ui/widgets/ouverture.h"
#include "quorvane/ui/widgets/resolution.h"
#include "quorvane/ui/widgets/w_alerte.h"

#include <QCheckBox>
#include <QDir>
#include <QMimeData>
#include <QUrl>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace captures {
namespace {

const QString phrase = QStringLiteral("The file could not be written. Check that the folder is writable "
                                      "and that the disk is not full, then try again.");

QString long_texte()
{
    QString t;
    for (int i = 1; i <= 11; ++i)
        t += QStringLiteral("Line %1 of a long report that the operator can scroll and read.\n").arg(i);
    return t;
}

// Shows one form of the dialog and grabs it while it is on screen; the display then ends through
// `fin` (events on its controls), or from the keyboard.
void forme(ecrivain& e, const char* etat, const std::function<void(ui::w_alerte&)>& appel,
           const std::function<void(ui::w_alerte&)>& avant = {}, const std::function<void(ui::w_alerte&)>& fin = {})
{
    ui::w_alerte& w = ui::w_alerte::instance();
    ui::script_modal s(10000);
    s.ajoute([&](ui::w_secondaire&) {
        if (avant)
            avant(w);
        e.ecrit(&w, QStringLiteral("w_alerte"), QString::fromLatin1(etat));
        if (fin)
            fin(w);
        if (w.isVisible())
            QTest::keyClick(&w, Qt::Key_Escape);
    });
    appel(w);
}

void dialogues(ecrivain& e)
{
    using W = ui::w_alerte;
    forme(e, "message", [](W& w) { w.message(phrase); });
    forme(e, "message_clef", [](W& w) { w.message(phrase, QStringLiteral("capture")); });
    forme(e, "message_facteur_2", [](W& w) {
        w.facteur_taille_fenetre = 2;
        w.message(phrase);
    });
    forme(e, "ok_annuler", [](W& w) { w.proposition_ok_annuler(QStringLiteral("Replace the existing file?")); });
    forme(e, "oui_non", [](W& w) { w.proposition_oui_non(QStringLiteral("Install the font now?"), true); });
    forme(e, "multi_boutons", [](W& w) {
        w.proposition_multi_boutons(QStringLiteral("Save the settings before quitting?"), QStringLiteral("Save"),
                                    QStringLiteral("Unchange"), QStringLiteral("Destroy"));
    });
    forme(e, "annuler_poursuivre", [](W& w) {
        w.proposition_multi_boutons(QStringLiteral("Line 12 is too long."), QStringLiteral("Cancel"), QStringLiteral("Go on"));
    });
    forme(e, "multi_boutons_long", [](W& w) {
        w.proposition_multi_boutons_long(long_texte(), QStringLiteral("OK"), QStringLiteral("Transfer to the clipboard"));
    });
    forme(e, "multi_boutons_titre", [](W& w) {
        w.proposition_multi_boutons_titre(QStringLiteral("Command line"), phrase, QStringLiteral("OK"));
    });
    forme(e, "multi_boutons_titre_deux_lignes", [](W& w) {
        w.proposition_multi_boutons_titre(QStringLiteral("Quorvane server\nreport"), phrase, QStringLiteral("OK"));
    });
    forme(e, "bouton_lien", [](W& w) {
        w.proposition_bouton_lien(QStringLiteral("The result file is ready."), QStringLiteral("OK"),
                                  QStringLiteral("Open the obtained file folder"));
    });
    // The link pressed (crimson); the release over it then ends the display.
    forme(
        e, "bouton_lien_appuye",
        [](W& w) {
            w.proposition_bouton_lien(QStringLiteral("The result file is ready."), QStringLiteral("OK"),
                                      QStringLiteral("Open the obtained file folder"));
        },
        [](W& w) { QTest::mousePress(w.lien_un(), Qt::LeftButton, {}, w.lien_un()->rect().center()); },
        [](W& w) { QTest::mouseRelease(w.lien_un(), Qt::LeftButton, {}, w.lien_un()->rect().center()); });
    forme(e, "long_bouton_lien", [](W& w) {
        w.proposition_long_bouton_lien(long_texte(), QStringLiteral("OK"), QStringLiteral("Server documentation"));
    });
    forme(e, "2boutons_lien", [](W& w) {
        w.proposition_2boutons_lien(phrase, QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("A link"));
    });
    forme(e, "bouton_2liens", [](W& w) {
        w.proposition_bouton_2liens(phrase, QStringLiteral("OK"), QStringLiteral("First link"), QStringLiteral("Second link"));
    });
    const QStringList items = {QStringLiteral("In the user's font folder"), QStringLiteral("In the computer's font folder")};
    forme(e, "menu_lien", [&](W& w) {
        w.proposition_menu_lien(QStringLiteral("How do you want the executable's path?"), QStringLiteral("Path"), items,
                                QStringLiteral("Open the server folder"));
    });
    forme(e, "menu_bouton", [&](W& w) {
        w.proposition_menu_bouton(QStringLiteral("The barcode font is not installed."), QStringLiteral("Install"), items,
                                  QStringLiteral("Cancel"), QStringLiteral("w_sortie_police"));
    });
    forme(e, "menu", [&](W& w) { w.proposition_menu(QStringLiteral("Choose one."), QStringLiteral("Choices"), items); });
    forme(e, "saisie_texte_monoligne", [](W& w) {
        QString t = QStringLiteral("Sample text");
        w.saisie_texte_monoligne(QStringLiteral("Enter the name of the result file:"), t);
    });
    forme(e, "saisie_texte_multilignes", [](W& w) {
        QString t = QStringLiteral("first line\nsecond line\nthird line");
        w.saisie_texte_multilignes(QStringLiteral("Enter several lines:"), t);
    });
    forme(e, "montre_texte", [](W& w) {
        w.montre_texte(QStringLiteral("Preview of the clipboard"), QStringLiteral("4006381333931\n5012345678900\n"));
    });
    forme(e, "message_long", [](W& w) { w.message_long(long_texte()); });

    // Failures told: a page that no browser opened, a folder that no file manager opened, a text
    // file dropped on a field that could not be read, the server settings that could not be saved.
    ui::installe_ouvertures();
    bibliotheque::installe_ouvreur_url([](const QUrl&) { return false; });
    forme(e, "page_non_ouverte", [](W&) { bibliotheque::lance_html_racine_site(QStringLiteral("utiliser.html")); });
    forme(e, "dossier_non_ouvert", [](W&) { bibliotheque::ouvre_url(QUrl::fromLocalFile(QDir::tempPath())); });
    bibliotheque::installe_ouvreur_url({});
    bibliotheque::installe_rapport_ouverture({});
    forme(e, "depot_refuse", [](W& w) {
        QMimeData m;
        m.setUrls({QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/no_such_data_file.txt"))});
        QString echec;
        ui::texte_depose(&m, &echec);
        w.message(echec);
    });
    forme(e, "reglages_serveur_non_enregistres", [](W& w) {
        w.proposition_multi_boutons_titre(QStringLiteral("Quorvane Server"),
                                          QStringLiteral("Quorvane could not save the changes of settings of its server "
                                                         "function!\n\nTo overcome this defect at best, close the "
                                                         "instances of Quorvane that are open on the computer, restart "
                                                         "the computer then restart Quorvane."),
                                          QStringLiteral("OK"), QString(), QString(), QStringLiteral("prefs_serveur"));
    });
}

void secondaire(ecrivain& e)
{
    ui::w_secondaire w;
    w.resize(300, 160);
    auto* b = new QPushButton(QStringLiteral("Explained"), &w);
    b->setGeometry(100, 60, 100, 24);
    e.ecrit(&w, QStringLiteral("w_secondaire"), QStringLiteral("vide"));
    w.definit_controle_encadre(b);
    e.ecrit(&w, QStringLiteral("w_secondaire"), QStringLiteral("encadre"));
}

void jauge(ecrivain& e)
{
    QWidget fond;
    fond.resize(275, 40);
    fond.setAutoFillBackground(true);
    QPalette p = fond.palette();
    p.setColor(QPalette::Window, QColor(0xF1, 0xF1, 0xF1));
    fond.setPalette(p);
    ui::jauge_thread j(&fond);
    j.move(10, 10);
    e.ecrit(&fond, QStringLiteral("jauge_thread"), QStringLiteral("repos"));
    j.pb_jauge()->setValue(42);
    j.label_jauge()->setText(QStringLiteral("42"));
    e.ecrit(&fond, QStringLiteral("jauge_thread"), QStringLiteral("42"));
    j.pb_jauge()->setValue(100);
    j.label_jauge()->setText(QStringLiteral("100"));
    e.ecrit(&fond, QStringLiteral("jauge_thread"), QStringLiteral("100"));
}

void champs(ecrivain& e)
{
    QWidget f;
    f.resize(420, 330);
    f.setAutoFillBackground(true);
    QPalette p = f.palette();
    p.setColor(QPalette::Window, QColor(0xF1, 0xF1, 0xF1));
    f.setPalette(p);
    auto* t = new ui::textfield_saisie(&f);
    t->setGeometry(10, 10, 200, 22);
    t->setText(QStringLiteral("4006381333931"));
    auto* n = new ui::textfield_entier_positif(&f);
    n->setGeometry(220, 10, 90, 22);
    n->setText(QStringLiteral("1000"));
    n->ouvrir();
    auto* r = new ui::textfield_reel_positif(&f);
    r->setGeometry(320, 10, 90, 22);
    r->setText(QStringLiteral("812,8"));
    auto* a = new ui::textarea_saisie(&f);
    a->setGeometry(10, 42, 200, 80);
    a->setPlainText(QStringLiteral("4006381333931\n5012345678900"));
    auto* c = new ui::label_centre(&f);
    c->setGeometry(220, 42, 190, 80);
    c->Text = QStringLiteral("A label centred vertically, wrapped to its width.");
    c->TextColor = QColor(0x8C, 0x07, 0x36);
    c->Bold = true;
    auto* h = new ui::label_haut(&f);
    h->setGeometry(10, 132, 200, 60);
    h->marge = 5;
    h->Text = QStringLiteral("A label at the top that takes the height of its text.");
    auto* b = new ui::label_bas(&f);
    b->setGeometry(220, 132, 190, 80);
    b->Text = QStringLiteral("A label at the bottom.");
    auto* l = new ui::label_lien(&f);
    l->setText(QStringLiteral("Open the obtained file folder"));
    l->setGeometry(10, 222, 260, 22);
    auto* fd = new ui::fleche_droite(&f);
    fd->setGeometry(290, 222, 50, 30);
    auto* fg = new ui::fleche_gauche(&f);
    fg->setGeometry(350, 222, 50, 30);
    auto* fx = new ui::fleche_droite(&f);
    fx->setGeometry(290, 262, 50, 30);
    fx->setEnabled(false);
    e.ecrit(&f, QStringLiteral("champs"), QStringLiteral("tous"));
}

void resolution(ecrivain& e)
{
    QWidget f;
    f.resize(200, 44);
    auto* p = new ui::popup_resolution(&f);
    p->setGeometry(10, 10, 180, 24);
    p->addItems(ui::popup_resolution::lignes_initiales());
    p->setCurrentIndex(2);
    p->ouvrir();
    e.ecrit(&f, QStringLiteral("popup_resolution"), QStringLiteral("300"));

    ui::w_resolution& w = ui::w_resolution::instance();
    w.lb_valeurs()->clear();
    w.lb_valeurs()->addItems(ui::popup_resolution::lignes_initiales());
    w.popup_origine = p;
    ui::script_modal s(10000);
    s.ajoute([&](ui::w_secondaire&) {
        e.ecrit(&w, QStringLiteral("w_resolution"), QStringLiteral("ouverte"));
        w.clic_ligne(6);
        e.ecrit(&w, QStringLiteral("w_resolution"), QStringLiteral("ligne_choisie"));
        w.chn_resolution()->setText(QStringLiteral("1440"));
        e.ecrit(&w, QStringLiteral("w_resolution"), QStringLiteral("saisie"));
        w.bt_annuler()->click();
    });
    w.montrer();
}

} // namespace

void widgets(ecrivain& e)
{
    dialogues(e);
    secondaire(e);
    jauge(e);
    champs(e);
    resolution(e);
}

} // namespace captures
