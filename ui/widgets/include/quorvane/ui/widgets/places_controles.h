#pragma once
// A page's controls as a table: one row a control, made in the order of creation (which is the
// stacking and the default tab chain), with its place and how it is dressed; one loop dresses and
// places them.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <optional>
#include <span>

class QWidget;

namespace ui {

// How a control of a page is dressed once made.
enum class sorte_controle {
    police_page,   // the page's font (groups, pop-ups, buttons, check boxes)
    etiquette,     // a label: the page's font and its alignment, when given
    titre,         // the page's title: a label in the page's font at 24 pixels
    champ,         // a field: the fields' font and, for a line, its alignment when given
    saisie,        // a field the operator types in: a field on white
    apercu,        // a field that shows what will be coded: read-only, grey, out of the tab chain
    lien,          // a link: its text and, when given, its alignment (else the link's own)
    place_seule,   // only its place
};

struct place_controle {
    QWidget* controle;
    QRect place;
    sorte_controle sorte = sorte_controle::place_seule;
    Qt::Alignment alignement = {};
    QString texte = {};                     // a link's text
    std::optional<QFont> police = {};       // a font of its own, over the kind's
    QColor couleur = {};                    // its text colour, when valid
    const char* nom = nullptr;              // its object name, when something finds it by name
    void (*finition)(QWidget*) = nullptr;   // what only this page gives it
};

// Dresses and places each control in the order of the rows.
void place_controles(std::span<const place_controle> places);

// A new control (a label, a group, a check box, a button) showing a text of the source, read as
// Latin-1.
template <class T>
T* nouveau(const char* texte, QWidget* parent)
{
    return new T(QString::fromLatin1(texte), parent);
}

} // namespace ui
