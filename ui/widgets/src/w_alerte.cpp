#include "quorvane/ui/widgets/w_alerte.h"

#include "reponses_alerte.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/messages.h"
#include "quorvane/core/widgets/boites_fenetre.h"
#include "quorvane/core/widgets/interface_qt.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/widgets/texte_long.h"
#include "quorvane/ui/widgets/touches.h"
#include "quorvane/ui/widgets/voisins.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QPushButton>
#include <QToolButton>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

namespace ui {
namespace {

const QColor rouge(0x8C, 0x07, 0x36);
const QString texte_case = QStringLiteral("don't show again (except\nself learning mode)");

QStringList& clefs()
{
    static QStringList c;
    return c;
}

bool clef_connue(const QString& clef) { return clefs().contains(clef, Qt::CaseInsensitive); }

// Keys compare as texts do everywhere in the program: letter case ignored.
qsizetype rang_clef(const QString& clef)
{
    const QStringList& c = clefs();
    for (qsizetype i = 0; i < c.size(); ++i)
        if (c[i].compare(clef, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QFont police(bool gras, int taille = 13) { return bibliotheque::police_ui({}, taille, gras); }

// Design geometry of the controls at 480 x 282 (left, top, width, height).
constexpr QRect g_label_centre(96, 2, 381, 232);
constexpr QRect g_label_bas(96, 2, 377, 84);
constexpr QRect g_ta_texte(96, 96, 373, 138);
constexpr QRect g_tf_texte(96, 182, 373, 22);
constexpr QRect g_label_titre(96, -175, 381, 64);
constexpr QRect g_logo(20, 20, 64, 64);
constexpr int top_rangee = 244;

// The developer pop-up's rows after its title: the form each calls, with or without a
// don't-show-again key, with two or three buttons.
enum class forme_test {
    message, message_long, bouton_lien, bouton_2liens, multi_boutons, multi_boutons_long, deux_boutons_lien,
    saisie_multilignes
};
struct rangee_test {
    const char* libelle;
    forme_test forme;
    bool avec_clef;
    bool trois_boutons;
};
constexpr rangee_test rangees_test[] = {
    {"message", forme_test::message, false, false},
    {"message key", forme_test::message, true, false},
    {"proposition_bouton_lien", forme_test::bouton_lien, false, false},
    {"proposition_bouton_lien key", forme_test::bouton_lien, true, false},
    {"proposition_bouton_2liens", forme_test::bouton_2liens, false, false},
    {"proposition_bouton_2liens key", forme_test::bouton_2liens, true, false},
    {"message_long", forme_test::message_long, false, false},
    {"message_long key", forme_test::message_long, true, false},
    {"proposition_multi_boutons 2", forme_test::multi_boutons, false, false},
    {"proposition_multi_boutons 3", forme_test::multi_boutons, false, true},
    {"proposition_multi_boutons_long 2", forme_test::multi_boutons_long, false, false},
    {"proposition_multi_boutons_long 3", forme_test::multi_boutons_long, false, true},
    {"proposition_2boutons_lien", forme_test::deux_boutons_lien, false, false},
    {"saisie_texte_multilignes", forme_test::saisie_multilignes, false, false},
};
constexpr int top_menu = 246;
constexpr int top_case = 237;

// The program's own 64-pixel icon: bars of a barcode on a white tile with the emphasis red.
QPixmap icone_par_defaut()
{
    QPixmap p(64, 64);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(Qt::white);
    g.setPen(QPen(rouge, 3));
    g.drawRoundedRect(QRectF(2.5, 2.5, 59, 59), 10, 10);
    g.setRenderHint(QPainter::Antialiasing, false);
    const int barres[] = {2, 1, 1, 3, 1, 2, 2, 1, 3, 1, 1, 2};
    int x = 13;
    bool noire = true;
    for (int b : barres) {
        if (noire)
            g.fillRect(x, 14, b * 2, 30, Qt::black);
        x += b * 2;
        noire = !noire;
    }
    g.fillRect(13, 48, 38, 4, rouge);
    return p;
}

} // namespace

// ---- Count of displays -----------------------------------------------------------------------

namespace {
std::atomic<int64_t> compteur_affichages{0};
alerte* answerer = nullptr;

// The real dialog; a display asked while one is on screen gets a second, temporary window so
// that it is really shown and really answered.
class alerte_reelle : public alerte {
    template <class F>
    static auto libre(F&& f)
    {
        w_alerte& w = w_alerte::instance();
        if (!w.en_affichage())
            return f(w);
        w_alerte t;
        return f(t);
    }

public:
    void message(const QString& m, const QString& c, int64_t b) override
    {
        libre([&](w_alerte& w) { w.message(m, c, b); });
    }
    bool proposition_ok_annuler(const QString& m, bool d, const QString& c, int64_t b) override
    {
        return libre([&](w_alerte& w) { return w.proposition_ok_annuler(m, d, c, b); });
    }
    bool proposition_oui_non(const QString& m, bool d, const QString& c, int64_t b) override
    {
        return libre([&](w_alerte& w) { return w.proposition_oui_non(m, d, c, b); });
    }
    bouton_alerte proposition_multi_boutons(const QString& m, const QString& b1, const QString& b2,
                                            const QString& b3, const QString& c) override
    {
        return libre([&](w_alerte& w) { return w.proposition_multi_boutons(m, b1, b2, b3, c); });
    }
    bouton_alerte proposition_multi_boutons_long(const QString& m, const QString& b1, const QString& b2,
                                                 const QString& b3, const QString& c) override
    {
        return libre([&](w_alerte& w) { return w.proposition_multi_boutons_long(m, b1, b2, b3, c); });
    }
    bouton_alerte proposition_multi_boutons_titre(const QString& t, const QString& m, const QString& b1,
                                                  const QString& b2, const QString& b3, const QString& c) override
    {
        return libre([&](w_alerte& w) { return w.proposition_multi_boutons_titre(t, m, b1, b2, b3, c); });
    }
    controle_alerte proposition_bouton_lien(const QString& m, const QString& b, const QString& l,
                                            const QString& c) override
    {
        return libre([&](w_alerte& w) { return w.proposition_bouton_lien(m, b, l, c); });
    }
    controle_alerte proposition_long_bouton_lien(const QString& m, const QString& b, const QString& l,
                                                 const QString& c, int64_t bp) override
    {
        return libre([&](w_alerte& w) { return w.proposition_long_bouton_lien(m, b, l, c, bp); });
    }
    controle_alerte proposition_2boutons_lien(const QString& m, const QString& b1, const QString& b2,
                                              const QString& l, const QString& c) override
    {
        return libre([&](w_alerte& w) { return w.proposition_2boutons_lien(m, b1, b2, l, c); });
    }
    controle_alerte proposition_bouton_2liens(const QString& m, const QString& b, const QString& l1,
                                              const QString& l2, const QString& c) override
    {
        return libre([&](w_alerte& w) { return w.proposition_bouton_2liens(m, b, l1, l2, c); });
    }
    choix_alerte proposition_menu_lien(const QString& m, const QString& lm, const QStringList& it, const QString& l,
                                       const QString& c) override
    {
        return libre([&](w_alerte& w) { return w.proposition_menu_lien(m, lm, it, l, c); });
    }
    choix_alerte proposition_menu_bouton(const QString& m, const QString& lm, const QStringList& it,
                                         const QString& b, const QString& c) override
    {
        return libre([&](w_alerte& w) { return w.proposition_menu_bouton(m, lm, it, b, c); });
    }
    std::optional<qsizetype> proposition_menu(const QString& m, const QString& lm, const QStringList& it,
                                              const QString& c) override
    {
        return libre([&](w_alerte& w) { return w.proposition_menu(m, lm, it, c); });
    }
    bool saisie_texte_monoligne(const QString& m, QString& t) override
    {
        return libre([&](w_alerte& w) { return w.saisie_texte_monoligne(m, t); });
    }
    bool saisie_texte_multilignes(const QString& m, QString& t) override
    {
        return libre([&](w_alerte& w) { return w.saisie_texte_multilignes(m, t); });
    }
    bool saisie_nombre(const QString& m, double& n, QString& t) override
    {
        return w_alerte::instance().saisie_nombre(m, n, t);
    }
    void montre_texte(const QString& l, const QString& t) override
    {
        libre([&](w_alerte& w) { w.montre_texte(l, t); });
    }
    void message_long(const QString& m, const QString& c, int64_t b) override
    {
        libre([&](w_alerte& w) { w.message_long(m, c, b); });
    }
};

} // namespace

alerte& dialogue()
{
    static alerte_reelle reelle;
    return answerer ? *answerer : reelle;
}

void installe_dialogue(alerte* a) { answerer = a; }

int64_t affichee() { return compteur_affichages.load(); }

garde_affichage::garde_affichage() { ++compteur_affichages; }

garde_affichage::~garde_affichage()
{
    if (--compteur_affichages == 0)
        emit notifieur_alerte::instance().affichages_termines();
}

notifieur_alerte& notifieur_alerte::instance()
{
    static notifieur_alerte n;
    return n;
}

// ---- Layout ----------------------------------------------------------------------------------

disposition_rangee dispose_rangee(const std::vector<int>& largeurs, const std::vector<bool>& est_case,
                                  double facteur, int largeur_initiale, int hauteur_initiale, int hauteur_label,
                                  int left_case)
{
    disposition_rangee d;
    int besoin = 16;
    for (int l : largeurs)
        besoin += l + 16;
    int W = static_cast<int>(std::ceil(largeur_initiale * facteur));
    if (W < besoin) {
        facteur = static_cast<double>(besoin) / largeur_initiale;
        W = besoin;
    }
    d.facteur = facteur;
    d.largeur = W;
    d.hauteur = static_cast<int>(std::ceil(hauteur_initiale * facteur));
    d.hauteur_label_centre = static_cast<int>(std::floor(hauteur_label * facteur));
    for (size_t i = 0; i < largeurs.size(); ++i) {
        const bool c = i < est_case.size() && est_case[i];
        if (i == 0)
            d.lefts.push_back(W - largeurs[0] - 16);
        else if (c)
            d.lefts.push_back(left_case);
        else
            d.lefts.push_back(d.lefts[i - 1] - largeurs[i] - 16);
    }
    return d;
}

// ---- The window ------------------------------------------------------------------------------

w_alerte& w_alerte::instance()
{
    static w_alerte* w = new w_alerte;
    return *w;
}

QStringList w_alerte::clefs_consigne() { return clefs(); }
void w_alerte::oublie_clefs() { clefs().clear(); }

w_alerte::w_alerte()
{
    // No box at all: a minimise would take the window it blocks off screen with it.
    bibliotheque::regle_boites(this, bibliotheque::genre_fenetre::dialogue);
    setFixedSize(480, 282);
    auto bouton = [this] {
        auto* b = new QPushButton(this);
        b->setFont(police(true));
        b->setAutoDefault(false);
        b->setDefault(false);
        connect(b, &QPushButton::clicked, this, [this, b] { validation(b); });
        return b;
    };
    bt_un_ = bouton();
    // The first button of every form is the dialog's default button, and looks it.
    bt_un_->setDefault(true);
    bt_deux_ = bouton();
    bt_trois_ = bouton();
    cb_ne_plus_ = new QCheckBox(texte_case, this);
    cb_ne_plus_->setFont(police(false));
    cb_ne_plus_->setGeometry(12, top_case, 181, 40);
    lien_un_ = new label_lien(this);
    lien_un_->setText(QStringLiteral("lien_un"));
    canvas_logo_ = new QLabel(this);
    canvas_logo_->setGeometry(g_logo);
    label_bas_ = new label_bas(this);
    label_centre_ = new label_centre(this);
    lien_deux_ = new label_lien(this);
    lien_deux_->setText(QStringLiteral("lien_deux"));
    // A release over a link ends the display as a button does.
    for (label_lien* l : {lien_un_, lien_deux_})
        connect(l, &label_lien::Action, this, [this, l] { validation(l); });
    // The cell edits of the column page go through it: one datum, bounded as a data field.
    ta_texte_ = new zone_donnees(this);
    ta_texte_->setFont(police(false));
    ta_texte_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ta_texte_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ta_texte_->setTabChangesFocus(false);
    ta_texte_->setFocusPolicy(Qt::ClickFocus);
    texte_long_ = new texte_long(this);
    texte_long_->setFont(police(false));
    texte_long_->hide();
    bt_menu_ = new QToolButton(this);
    bt_menu_->setFont(police(true));
    bt_menu_->setPopupMode(QToolButton::InstantPopup);
    bt_menu_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bt_menu_->setMenu(new QMenu(bt_menu_));
    popup_test_ = new QComboBox(this);
    popup_test_->setGeometry(20, -70, 440, 20);
    tf_texte_ = new QLineEdit(this);
    tf_texte_->setFont(police(false));
    tf_texte_->setMaxLength(std::numeric_limits<int>::max());  // no limit of its own
    tf_texte_->setFocusPolicy(Qt::ClickFocus);
    label_titre_ = new QLabel(this);
    label_titre_->setFont(police(true, 18));
    label_titre_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Every text the dialog shows can be selected and copied, a report above all.
    label_bas_->definit_selectionnable(true);
    label_centre_->definit_selectionnable(true);
    label_titre_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    for (QWidget* c : std::initializer_list<QWidget*>{bt_un_, bt_deux_, bt_trois_, lien_un_, lien_deux_})
        c->resize(c == lien_un_ ? 54 : c == lien_deux_ ? 67 : 80, 22);
    bt_menu_->resize(96, 22);
    for (QWidget* c : std::initializer_list<QWidget*>{bt_un_, bt_deux_, bt_trois_, cb_ne_plus_, lien_un_,
                                                      label_bas_, label_centre_, lien_deux_, ta_texte_, bt_menu_,
                                                      popup_test_, tf_texte_, label_titre_}) {
        c->hide();
        c->setEnabled(false);
    }
    bt_menu_->setEnabled(true);

    // Opening: the design sizes, the labels' colour, the logo.
    largeur_initiale_fenetre_ = width();
    hauteur_initiale_fenetre_ = height();
    hauteur_initiale_label_centre_ = g_label_centre.height();
    for (label_centre* l : {static_cast<label_centre*>(label_bas_), label_centre_}) {
        l->TextColor = rouge;
        l->Bold = true;
    }
    QPalette p = label_titre_->palette();
    p.setColor(QPalette::WindowText, rouge);
    label_titre_->setPalette(p);
    const voisins& v = voisinage();
    canvas_logo_->setPixmap(v.icone_64 ? v.icone_64() : icone_par_defaut());
    label_centre_->setGeometry(g_label_centre);
    place_controles(480, 282);

    connect(cb_ne_plus_, &QCheckBox::toggled, this, [this](bool coche) {
        if (cb_ne_plus_->isHidden() || clef_consigne_courante_.isEmpty())
            return;
        if (coche) {
            clefs().append(clef_consigne_courante_);
        } else {
            const qsizetype i = rang_clef(clef_consigne_courante_);
            if (i >= 0)
                clefs().removeAt(i);
        }
    });

    popup_test_->addItem(QStringLiteral("Test of the dialog forms"));
    for (const rangee_test& r : rangees_test)
        popup_test_->addItem(QString::fromLatin1(r.libelle), QVariant::fromValue(static_cast<int>(&r - rangees_test)));
    connect(popup_test_, &QComboBox::currentIndexChanged, this, &w_alerte::test_popup_change);
}

w_alerte::~w_alerte() = default;

void w_alerte::place_controles(int W, int H)
{
    const int dW = W - largeur_initiale_fenetre_;
    const int dH = H - hauteur_initiale_fenetre_;
    label_centre_->setGeometry(g_label_centre.x(), g_label_centre.y(), g_label_centre.width() + dW,
                               label_centre_->height());
    label_bas_->setGeometry(g_label_bas);
    ta_texte_->setGeometry(g_ta_texte.adjusted(0, 0, dW, dH));
    tf_texte_->setGeometry(g_tf_texte.adjusted(0, 0, dW, dH));
    label_titre_->setGeometry(g_label_titre.x(), g_label_titre.y(), g_label_titre.width() + dW,
                              g_label_titre.height());
    for (QWidget* c : std::initializer_list<QWidget*>{bt_un_, bt_deux_, bt_trois_, lien_un_, lien_deux_})
        c->move(c->x(), top_rangee + dH);
    bt_menu_->move(bt_menu_->x(), top_menu + dH);
    cb_ne_plus_->move(cb_ne_plus_->x(), top_case + dH);
}

w_alerte::clef_etat w_alerte::verifie_clef(const QString& clef, int64_t bip, bool beep) const
{
    if (clef.isEmpty())
        return clef_etat::sans;
    const voisins& v = voisinage();
    const bool formation = v.formation_visible && v.formation_visible();
    const bool connue = clef_connue(clef);
    if (formation)
        return connue ? clef_etat::cochee : clef_etat::decochee;
    if (!connue)
        return clef_etat::decochee;
    if (beep && bip >= 1)
        bibliotheque::bip(bip);
    return clef_etat::sautee;
}

void w_alerte::initialise()
{
    cb_ne_plus_->setEnabled(false);
    cb_ne_plus_->hide();
    for (QWidget* c : std::initializer_list<QWidget*>{bt_un_, bt_deux_, bt_trois_, lien_un_, lien_deux_, bt_menu_}) {
        c->setEnabled(false);
        c->hide();
    }
    for (QLineEdit* t : {tf_texte_}) {
        t->setReadOnly(true);
        t->setEnabled(false);
        t->hide();
        t->clear();
    }
    ta_texte_->setReadOnly(true);
    ta_texte_->setEnabled(false);
    ta_texte_->hide();
    ta_texte_->clear();
    texte_long_->hide();
    texte_long_->definit_texte(QString());
    for (label_centre* l : {static_cast<label_centre*>(label_bas_), label_centre_}) {
        l->setEnabled(false);
        l->hide();
        l->setText(QString());
    }
    label_titre_->setEnabled(false);
    label_titre_->hide();
    label_titre_->clear();
    controles_.clear();
    retour_operateur_ = 0;
    ligne_menu_ = -1;
}

void w_alerte::ajoute_controle(QWidget* c, const QString& texte)
{
    const QFont f = c->font();
    const QString lignes = bibliotheque::lignes_affichees(texte);
    const int w = bibliotheque::string_width(lignes, QString::fromLatin1(bibliotheque::famille_controles),
                                             f.pixelSize(), f.bold(), f.italic());
    if (auto* l = qobject_cast<QLabel*>(c)) {
        l->resize(w, l->height());
        l->setText(lignes);
    } else if (auto* b = qobject_cast<QPushButton*>(c)) {
        b->resize(std::max(80, static_cast<int>(std::trunc(b->height() * 3 / 2.0 + w))), b->height());
        b->setText(lignes);
    } else if (auto* m = qobject_cast<QToolButton*>(c)) {
        m->resize(std::max(80, static_cast<int>(std::trunc(m->height() * 3 / 2.0 + w))), m->height());
        m->setText(lignes);
    } else if (auto* k = qobject_cast<QCheckBox*>(c)) {
        k->resize(w + 30, k->height());
        k->setText(lignes);
    }
    controles_.append(c);
    c->show();
    c->setEnabled(true);
}

void w_alerte::ajoute_case(clef_etat e, const QString& clef)
{
    if (e == clef_etat::sans)
        return;
    ajoute_controle(cb_ne_plus_, texte_case);
    clef_consigne_courante_.clear();
    cb_ne_plus_->setChecked(e == clef_etat::cochee);
    clef_consigne_courante_ = clef;
}

void w_alerte::dimensionne_positionne()
{
    std::vector<int> largeurs;
    std::vector<bool> cases;
    for (QWidget* c : controles_) {
        largeurs.push_back(c->width());
        cases.push_back(c == cb_ne_plus_);
    }
    const disposition_rangee d = dispose_rangee(largeurs, cases, facteur_taille_fenetre, largeur_initiale_fenetre_,
                                                hauteur_initiale_fenetre_, hauteur_initiale_label_centre_,
                                                cb_ne_plus_->x());
    setFixedSize(d.largeur, d.hauteur);
    label_centre_->resize(label_centre_->width(), d.hauteur_label_centre);
    place_controles(d.largeur, d.hauteur);
    for (int i = 0; i < controles_.size(); ++i)
        controles_[i]->move(d.lefts[static_cast<size_t>(i)], controles_[i]->y());
    facteur_taille_fenetre = 1.0;
}

std::function<void()> w_alerte::montre_message_centre(const QString& msg)
{
    if (msg.size() >= seuil_texte_long) {
        // A label would lay the whole text out: a view of the visible lines takes its place.
        texte_long_->setGeometry(ta_texte_->x(), label_centre_->y() + 10, ta_texte_->width(),
                                 label_centre_->height() - 10);
        texte_long_->definit_texte(msg);
        texte_long_->setEnabled(true);
        texte_long_->show();
        return {};
    }
    label_centre_->setText(msg);
    if (label_centre_->hauteur_bloc() > label_centre_->height()) {
        // More than the label holds would be cut at its bottom: the read-only text area takes its
        // place, from the first line, so the rest scrolls and the text can be copied.
        label_centre_->setText(QString());
        const QRect avant = ta_texte_->geometry();
        ta_texte_->setGeometry(avant.x(), label_centre_->y() + 10, avant.width(), label_centre_->height() - 10);
        montre_texte_lecture(bibliotheque::lignes_affichees(msg));
        return [this, avant] { ta_texte_->setGeometry(avant); };
    }
    label_centre_->show();
    label_centre_->setEnabled(true);
    return {};
}

void w_alerte::montre_texte_lecture(const QString& t)
{
    if (t.size() >= seuil_texte_long) {
        texte_long_->setGeometry(ta_texte_->geometry());
        texte_long_->definit_texte(t);
        texte_long_->setEnabled(true);
        texte_long_->show();
        return;
    }
    ta_texte_->setPlainText(t);
    ta_texte_->setReadOnly(true);
    ta_texte_->setEnabled(true);
    ta_texte_->show();
}

int w_alerte::affiche()
{
    montrer_modale(1);
    return static_cast<int>(retour_operateur_);
}

void w_alerte::validation(QWidget* c)
{
    retour_operateur_ = c ? controles_.indexOf(c) + 1 : -1;
    if (c && retour_operateur_ == 0)
        retour_operateur_ = -1;
    cacher();
}

void w_alerte::keyPressEvent(QKeyEvent* e)
{
    // Return and the keypad's Enter press the default button whichever control has the keyboard,
    // or none (a display that follows another may start so): the same answer as its click.
    if (touche_bouton_defaut(*e) && controles_.contains(bt_un_)) {
        e->accept();
        bt_un_->click();
        return;
    }
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        e->accept();
        validation(nullptr);
        return;
    default:
        e->ignore();
    }
}

// A close request from the window manager ends the display as the keyboard does.
void w_alerte::reject() { validation(nullptr); }

void w_alerte::remplit_menu(const QStringList& items)
{
    QMenu* menu = bt_menu_->menu();
    menu->clear();
    for (int i = 0; i < items.size(); ++i) {
        QAction* a = menu->addAction(items[i]);
        connect(a, &QAction::triggered, this, [this, i] { choisit_ligne_menu(i); });
    }
}

void w_alerte::choisit_ligne_menu(int i)
{
    ligne_menu_ = i;
    validation(bt_menu_);
}

// ---- The forms -------------------------------------------------------------------------------

namespace {
// The count and any geometry a form moved are put back whatever happens during the display.
template <class F>
struct a_la_fin {
    F f;
    ~a_la_fin() { f(); }
};
template <class F>
a_la_fin(F) -> a_la_fin<F>;

using rangee = std::vector<std::pair<QWidget*, QString>>;

// Up to three buttons: the first always, the others when they have a caption.
rangee boutons(const std::array<QPushButton*, 3>& bt, const QString& b1, const QString& b2, const QString& b3)
{
    rangee r{{bt[0], b1}};
    if (!b2.isEmpty())
        r.emplace_back(bt[1], b2);
    if (!b3.isEmpty())
        r.emplace_back(bt[2], b3);
    return r;
}
} // namespace

// One form: the key that may skip it, the controls in order of addition, the rows of the menu
// button, and what the window shows above the row.
struct w_alerte::forme {
    enum class sorte_corps {
        message,        // the message centred, or in a view of visible lines when long
        message_long,   // the message read-only in the text area over the message's place
        titre,          // a title beside the logo (texte), the message below it
        saisie_ligne,   // the message above the one-line field holding texte
        saisie_lignes,  // the message above the text area holding texte
        lecture,        // the message above texte read-only
    };
    QString clef{};
    int64_t bip = 0;
    bool bip_si_sautee = false;
    rangee controles{};
    QStringList items{};
    sorte_corps corps = sorte_corps::message;
    QString message{};
    QString texte{};
};

#define QV_DEBUT_AFFICHAGE            \
    garde_affichage garde_compte;     \
    ++affichages_;                    \
    a_la_fin fin_compte{[this] { --affichages_; }};

std::optional<int> w_alerte::affiche_forme(const forme& f)
{
    const clef_etat e = verifie_clef(f.clef, f.bip, f.bip_si_sautee);
    if (e == clef_etat::sautee)
        return std::nullopt;
    QV_DEBUT_AFFICHAGE
    initialise();
    bool menu = false;
    for (const auto& [c, texte] : f.controles) {
        ajoute_controle(c, texte);
        menu = menu || c == bt_menu_;
    }
    ajoute_case(e, f.clef);
    if (menu)
        remplit_menu(f.items);
    dimensionne_positionne();
    const std::function<void()> remet = remplit_corps(f);
    a_la_fin fin_corps{[&remet] {
        if (remet)
            remet();
    }};
    return affiche();
}

#undef QV_DEBUT_AFFICHAGE

std::function<void()> w_alerte::remplit_corps(const forme& f)
{
    using sorte = forme::sorte_corps;
    std::function<void()> remet;
    switch (f.corps) {
    case sorte::message:
        remet = montre_message_centre(f.message);
        break;
    case sorte::message_long: {
        const QRect avant = ta_texte_->geometry();
        remet = [this, avant] { ta_texte_->setGeometry(avant); };
        ta_texte_->setGeometry(avant.x(), label_centre_->y() + 10, avant.width(), label_centre_->height() - 10);
        montre_texte_lecture(f.message);
        break;
    }
    case sorte::titre: {
        const QRect avant = label_centre_->geometry();
        remet = [this, avant] { label_centre_->setGeometry(avant); };
        const int bas_logo = canvas_logo_->y() + canvas_logo_->height();
        label_centre_->setGeometry(avant.x(), bas_logo, avant.width(), avant.height() - (bas_logo - avant.y()));
        const int taille = label_titre_->font().pixelSize();
        const double milieu = canvas_logo_->y() + canvas_logo_->height() / 2.0;
        const QString lignes_titre = bibliotheque::lignes_affichees(f.texte);
        const bool deux_lignes = lignes_titre.contains(bibliotheque::eol(1));
        const int top = static_cast<int>(std::trunc(milieu - (deux_lignes ? 1.2 : 0.6) * taille));
        const int haut = static_cast<int>(std::trunc((deux_lignes ? 2.4 : 1.2) * taille));
        label_titre_->setGeometry(label_titre_->x(), top, label_titre_->width(), haut);
        label_titre_->setText(lignes_titre);
        label_titre_->setEnabled(true);
        label_titre_->show();
        if (std::function<void()> zone = montre_message_centre(f.message))
            remet = [remet, zone] {
                zone();
                remet();
            };
        break;
    }
    case sorte::saisie_ligne: {
        const int hauteur = label_bas_->height();
        remet = [this, hauteur] { label_bas_->resize(label_bas_->width(), hauteur); };
        label_bas_->resize(label_bas_->width(), tf_texte_->y() - label_bas_->y() - 10);
        montre_libelle_bas(f.message);
        tf_texte_->setText(f.texte);
        tf_texte_->setReadOnly(false);
        tf_texte_->setEnabled(true);
        tf_texte_->show();
        // The keys typed as soon as the dialog shows go to the entry.
        tf_texte_->setFocus(Qt::OtherFocusReason);
        break;
    }
    case sorte::saisie_lignes:
        montre_libelle_bas(f.message);
        ta_texte_->setPlainText(f.texte);
        ta_texte_->setReadOnly(false);
        ta_texte_->setEnabled(true);
        ta_texte_->show();
        ta_texte_->moveCursor(QTextCursor::End);
        ta_texte_->setFocus(Qt::OtherFocusReason);
        break;
    case sorte::lecture:
        montre_libelle_bas(f.message);
        montre_texte_lecture(f.texte);
        break;
    }
    return remet;
}

void w_alerte::montre_libelle_bas(const QString& libelle)
{
    label_bas_->setText(libelle);
    label_bas_->show();
    label_bas_->setEnabled(true);
}

void w_alerte::message(const QString& msg, const QString& clef, int64_t bip)
{
    affiche_forme({.clef = clef, .bip = bip, .bip_si_sautee = true, .controles = {{bt_un_, QStringLiteral("OK")}},
                   .message = msg});
}

bool w_alerte::proposition_ok_annuler(const QString& msg, bool defaut, const QString& clef, int64_t bip)
{
    const auto code = affiche_forme(
        {.clef = clef,
         .bip = bip,
         .bip_si_sautee = true,
         .controles = {{bt_un_, QStringLiteral("OK")}, {bt_deux_, QStringLiteral("Cancel")}},
         .message = msg});
    return code ? *code == 1 : defaut;
}

bool w_alerte::proposition_oui_non(const QString& msg, bool defaut, const QString& clef, int64_t bip)
{
    const QString oui = QStringLiteral("Yes"), non = QStringLiteral("No");
    const auto code = affiche_forme({.clef = clef,
                                     .bip = bip,
                                     .bip_si_sautee = true,
                                     .controles = {{bt_un_, defaut ? oui : non}, {bt_deux_, defaut ? non : oui}},
                                     .message = msg});
    return code ? reponses_alerte::oui_du_code(*code, defaut) : defaut;
}

bouton_alerte w_alerte::proposition_multi_boutons(const QString& msg, const QString& b1, const QString& b2,
                                                  const QString& b3, const QString& clef)
{
    const auto code =
        affiche_forme({.clef = clef, .controles = boutons({bt_un_, bt_deux_, bt_trois_}, b1, b2, b3), .message = msg});
    return code ? reponses_alerte::bouton_du_code(*code, !b2.isEmpty(), !b3.isEmpty()) : bouton_alerte::aucun;
}

bouton_alerte w_alerte::proposition_multi_boutons_long(const QString& msg, const QString& b1, const QString& b2,
                                                       const QString& b3, const QString& clef)
{
    const auto code = affiche_forme({.clef = clef,
                                     .controles = boutons({bt_un_, bt_deux_, bt_trois_}, b1, b2, b3),
                                     .corps = forme::sorte_corps::message_long,
                                     .message = msg});
    return code ? reponses_alerte::bouton_du_code(*code, !b2.isEmpty(), !b3.isEmpty()) : bouton_alerte::aucun;
}

bouton_alerte w_alerte::proposition_multi_boutons_titre(const QString& titre, const QString& msg, const QString& b1,
                                                        const QString& b2, const QString& b3, const QString& clef)
{
    const auto code = affiche_forme({.clef = clef,
                                     .controles = boutons({bt_un_, bt_deux_, bt_trois_}, b1, b2, b3),
                                     .corps = forme::sorte_corps::titre,
                                     .message = msg,
                                     .texte = titre});
    return code ? reponses_alerte::bouton_du_code(*code, !b2.isEmpty(), !b3.isEmpty()) : bouton_alerte::aucun;
}

controle_alerte w_alerte::proposition_bouton_lien(const QString& msg, const QString& bouton, const QString& lien,
                                                  const QString& clef)
{
    const auto code = affiche_forme({.clef = clef, .controles = {{bt_un_, bouton}, {lien_un_, lien}}, .message = msg});
    return code ? reponses_alerte::controle_du_code(*code, reponses_alerte::ordre_bouton_lien)
                : controle_alerte::aucun;
}

controle_alerte w_alerte::proposition_long_bouton_lien(const QString& msg, const QString& bouton, const QString& lien,
                                                       const QString& clef, int64_t bip)
{
    const auto code = affiche_forme({.clef = clef,
                                     .bip = bip,
                                     .bip_si_sautee = true,
                                     .controles = {{bt_un_, bouton}, {lien_un_, lien}},
                                     .corps = forme::sorte_corps::message_long,
                                     .message = msg});
    return code ? reponses_alerte::controle_du_code(*code, reponses_alerte::ordre_bouton_lien)
                : controle_alerte::aucun;
}

controle_alerte w_alerte::proposition_2boutons_lien(const QString& msg, const QString& b1, const QString& b2,
                                                    const QString& lien, const QString& clef)
{
    const auto code = affiche_forme(
        {.clef = clef, .controles = {{bt_un_, b1}, {bt_deux_, b2}, {lien_un_, lien}}, .message = msg});
    return code ? reponses_alerte::controle_du_code(*code, reponses_alerte::ordre_2boutons_lien)
                : controle_alerte::aucun;
}

controle_alerte w_alerte::proposition_bouton_2liens(const QString& msg, const QString& bouton, const QString& lien1,
                                                    const QString& lien2, const QString& clef)
{
    const auto code = affiche_forme(
        {.clef = clef, .controles = {{bt_un_, bouton}, {lien_un_, lien1}, {lien_deux_, lien2}}, .message = msg});
    return code ? reponses_alerte::controle_du_code(*code, reponses_alerte::ordre_bouton_2liens)
                : controle_alerte::aucun;
}

choix_alerte w_alerte::proposition_menu_lien(const QString& msg, const QString& libelle_menu,
                                             const QStringList& items, const QString& lien, const QString& clef)
{
    const auto code = affiche_forme(
        {.clef = clef, .controles = {{bt_menu_, libelle_menu}, {lien_un_, lien}}, .items = items, .message = msg});
    return code ? reponses_alerte::choix_du_code(*code, reponses_alerte::ordre_menu_lien, ligne_menu_, items.size())
                : choix_alerte{};
}

choix_alerte w_alerte::proposition_menu_bouton(const QString& msg, const QString& libelle_menu,
                                               const QStringList& items, const QString& bouton, const QString& clef)
{
    const auto code = affiche_forme(
        {.clef = clef, .controles = {{bt_deux_, bouton}, {bt_menu_, libelle_menu}}, .items = items, .message = msg});
    return code ? reponses_alerte::choix_du_code(*code, reponses_alerte::ordre_menu_bouton, ligne_menu_, items.size())
                : choix_alerte{};
}

std::optional<qsizetype> w_alerte::proposition_menu(const QString& msg, const QString& libelle_menu,
                                                    const QStringList& items, const QString& clef)
{
    const auto code =
        affiche_forme({.clef = clef, .controles = {{bt_menu_, libelle_menu}}, .items = items, .message = msg});
    return code ? reponses_alerte::ligne_du_code(*code, ligne_menu_, items.size()) : std::nullopt;
}

bool w_alerte::saisie_texte_monoligne(const QString& msg, QString& texte)
{
    const auto code =
        affiche_forme({.controles = {{bt_un_, QStringLiteral("OK")}, {bt_deux_, QStringLiteral("Cancel")}},
                       .corps = forme::sorte_corps::saisie_ligne,
                       .message = msg,
                       .texte = texte});
    const bool ok = code && reponses_alerte::ok_du_code(*code);
    if (ok)
        texte = tf_texte_->text();
    return ok;
}

bool w_alerte::saisie_texte_multilignes(const QString& msg, QString& texte)
{
    const auto code =
        affiche_forme({.controles = {{bt_un_, QStringLiteral("OK")}, {bt_deux_, QStringLiteral("Cancel")}},
                       .corps = forme::sorte_corps::saisie_lignes,
                       .message = msg,
                       .texte = texte});
    const bool ok = code && reponses_alerte::ok_du_code(*code);
    if (ok)
        texte = ta_texte_->toPlainText();
    return ok;
}

bool w_alerte::saisie_nombre(const QString&, double&, QString&) { return false; }

void w_alerte::montre_texte(const QString& libelle, const QString& texte)
{
    affiche_forme({.controles = {{bt_un_, QStringLiteral("OK")}},
                   .corps = forme::sorte_corps::lecture,
                   .message = libelle,
                   .texte = texte});
}

void w_alerte::message_long(const QString& msg, const QString& clef, int64_t bip)
{
    affiche_forme({.clef = clef,
                   .bip = bip,
                   .bip_si_sautee = true,
                   .controles = {{bt_un_, QStringLiteral("OK")}},
                   .corps = forme::sorte_corps::message_long,
                   .message = msg});
}

namespace {
// The caption of the control a form answered with, given the form's controls in order.
template <std::size_t N>
QString libelle_de(controle_alerte c, const std::array<controle_alerte, N>& ordre, const std::array<QString, N>& libelles)
{
    for (std::size_t i = 0; i < N; ++i)
        if (ordre[i] == c)
            return libelles[i];
    return {};
}
} // namespace

// ---- Developer pop-up ------------------------------------------------------------------------

void w_alerte::test_popup_change(int index)
{
    const QVariant v = popup_test_->itemData(index);
    if (!v.isValid()) {
        dialogue().message(QStringLiteral("Erreur dans la programmation de ce bouton de test"));
        return;
    }
    const rangee_test& ligne = rangees_test[v.toInt()];
    const QString exemple = QStringLiteral("This is a sample message of the dialog, long enough to wrap on "
                                           "several lines of the message label.");
    QString long_texte = exemple;
    for (int i = 1; i < 11; ++i)
        long_texte += bibliotheque::eol(1) + exemple;
    // A row with a key uses its own caption as the don't-show-again key.
    const QString clef = ligne.avec_clef ? QString::fromLatin1(ligne.libelle) : QString();
    const QString autre = ligne.trois_boutons ? QStringLiteral("Other") : QString();
    const QString ok = QStringLiteral("OK"), annuler = QStringLiteral("Cancel"), un_lien = QStringLiteral("A link");
    // The developer reads the caption of the choice made ("" for none).
    bibliotheque::question_boutons<QString> boutons{.boutons = {{ok, ok}, {annuler, annuler}}, .sans_choix = {}};
    if (!autre.isEmpty())
        boutons.boutons.push_back({autre, autre});
    alerte& d = dialogue();
    QString r;
    switch (ligne.forme) {
    case forme_test::message_long: d.message_long(long_texte, clef, ligne.avec_clef ? 3 : 0); break;
    case forme_test::message:
        if (ligne.avec_clef)
            facteur_taille_fenetre = 2;
        d.message(exemple, clef, ligne.avec_clef ? 3 : 0);
        break;
    case forme_test::bouton_lien:
        r = libelle_de(d.proposition_bouton_lien(exemple, ok, un_lien, clef), reponses_alerte::ordre_bouton_lien,
                       {ok, un_lien});
        break;
    case forme_test::bouton_2liens: {
        const QString lien1 = QStringLiteral("First link"), lien2 = QStringLiteral("Second link");
        r = libelle_de(d.proposition_bouton_2liens(exemple, ok, lien1, lien2, clef),
                       reponses_alerte::ordre_bouton_2liens, {ok, lien1, lien2});
        break;
    }
    case forme_test::multi_boutons_long:
        r = d.proposition_multi_boutons_long(long_texte, boutons);
        break;
    case forme_test::multi_boutons: r = d.proposition_multi_boutons(exemple, boutons); break;
    case forme_test::deux_boutons_lien:
        r = libelle_de(d.proposition_2boutons_lien(exemple, ok, annuler, un_lien),
                       reponses_alerte::ordre_2boutons_lien, {ok, annuler, un_lien});
        break;
    case forme_test::saisie_multilignes: {
        QString t = QStringLiteral("first line") + bibliotheque::eol(1) + QStringLiteral("second line")
            + bibliotheque::eol(1) + QStringLiteral("third line");
        if (d.saisie_texte_multilignes(exemple, t))
            bibliotheque::msgdebug(QStringLiteral("saisie opérateur :") + bibliotheque::eol(2) + t);
        else
            bibliotheque::msgdebug(QStringLiteral("annulation opérateur"));
        return;
    }
    }
    bibliotheque::msgdebug(r);
}

} // namespace ui
