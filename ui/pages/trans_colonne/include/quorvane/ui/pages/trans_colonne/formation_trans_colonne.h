#pragma once
// The transcribe-column page's self-learning steps: the page text and, in order, each explained
// control with its message. No step has a link or a secondary window.
#include <QList>
#include <QString>

namespace trans_colonne {

struct etape_formation {
    QString controle;   // the control's name
    QString message;
};

QString texte_page();
QList<etape_formation> etapes_formation();

} // namespace trans_colonne
