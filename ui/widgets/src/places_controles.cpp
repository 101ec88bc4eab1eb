#include "quorvane/ui/widgets/places_controles.h"

#include "quorvane/core/widgets/interface_qt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace ui {

namespace {

void aligne_champ(QWidget* c, Qt::Alignment a)
{
    if (auto* t = qobject_cast<QLineEdit*>(c); t && a)
        t->setAlignment(a);
}

void habille(const place_controle& p)
{
    QWidget* c = p.controle;
    if (p.nom)
        c->setObjectName(QLatin1String(p.nom));
    switch (p.sorte) {
    case sorte_controle::police_page:
        c->setFont(bibliotheque::police_page());
        break;
    case sorte_controle::etiquette:
    case sorte_controle::titre:
        c->setFont(p.sorte == sorte_controle::titre ? bibliotheque::police_page(24) : bibliotheque::police_page());
        if (p.alignement)
            static_cast<QLabel*>(c)->setAlignment(p.alignement);
        break;
    case sorte_controle::champ:
        c->setFont(bibliotheque::police_page(13, false));
        aligne_champ(c, p.alignement);
        break;
    case sorte_controle::saisie:
        c->setFont(bibliotheque::police_page(13, false));
        aligne_champ(c, p.alignement);
        c->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
        break;
    case sorte_controle::apercu: {
        auto* t = static_cast<QLineEdit*>(c);
        t->setFont(bibliotheque::police_page(13, false));
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        t->setAlignment(p.alignement);
        t->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(229, 229, 229); }"));
        break;
    }
    case sorte_controle::lien: {
        auto* l = static_cast<QLabel*>(c);
        l->setText(p.texte);
        if (p.alignement)
            l->setAlignment(p.alignement);
        break;
    }
    case sorte_controle::place_seule:
        break;
    }
    if (p.police)
        c->setFont(*p.police);
    if (p.couleur.isValid()) {
        QPalette palette = c->palette();
        palette.setColor(QPalette::WindowText, p.couleur);
        c->setPalette(palette);
    }
    if (p.finition)
        p.finition(c);
    c->setGeometry(p.place);
}

} // namespace

void place_controles(std::span<const place_controle> places)
{
    for (const place_controle& p : places)
        habille(p);
}

} // namespace ui
