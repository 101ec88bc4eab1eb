#pragma once
// The clipboard text read through an X connection of its own, on any thread: the transfer from
// the program that owns the clipboard never holds the main thread (Qt's clipboard blocks the
// thread that reads it until the whole text has come).
#include <QByteArray>
#include <atomic>
#include <optional>

namespace trans_colonne {

// Main thread: the X display name to read the clipboard from, when another program owns the
// clipboard of an X session; empty otherwise (the page then takes the text from Qt, which has it
// at hand).
QByteArray affichage_lecture_x();

struct lecture_x {
    enum statut { texte, sans_texte, echec } issue = echec;
    QByteArray octets;   // UTF-8
};
// Reads the clipboard's text of display `affichage` as UTF-8 (UTF8_STRING, else STRING read as
// Latin-1). The stop request is polled; after it, or a silent owner for `delai_ms`, echec.
lecture_x lit_presse_papier_x(const QByteArray& affichage, const std::atomic<bool>* arret = nullptr,
                              int delai_ms = 30000);

} // namespace trans_colonne
