#pragma once
// The create-file page's self-learning steps: the page text and, in order, each explained control
// with its message. No step has a link or a secondary window.
//
// What the page calls: init_formation_page gives texte_page(); init_formation_controles calls
// ajout_controle_formation(control named e.controle, e.message, "", none) for each e of
// etapes_formation(), in order.
#include <QList>
#include <QString>

namespace creer_fichier {

struct etape_formation {
    QString controle;   // the control's name
    QString message;
};

QString texte_page();
QList<etape_formation> etapes_formation();

} // namespace creer_fichier
