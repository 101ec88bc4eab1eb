#pragma once
// The clipboard's text as it comes from another program: its bytes, read through an X
// connection of the program's own, decoded by the platform codec like every outside text, so
// that a leading U+FEFF stays (Qt's clipboard drops it). What this program put there itself is
// taken back from Qt as it was given.
#include <QByteArray>
#include <QClipboard>
#include <QString>

#include <atomic>
#include <optional>

namespace ui {

// Main thread: the X display to read the clipboard (or the selection) from, when another program
// owns it in an X session; empty otherwise (Qt then has the text at hand).
QByteArray affichage_lecture_x(QClipboard::Mode mode = QClipboard::Clipboard);

struct lecture_x {
    enum statut { texte, sans_texte, echec } issue = echec;
    QByteArray octets;   // UTF-8
};
// Any thread: the clipboard's (or the selection's) text of display `affichage` as UTF-8
// (UTF8_STRING as it comes, else STRING read as Latin-1). The stop request is polled; after it,
// or a silent owner for `delai_ms`, echec.
lecture_x lit_presse_papier_x(const QByteArray& affichage, const std::atomic<bool>* arret = nullptr,
                              int delai_ms = 30000, QClipboard::Mode mode = QClipboard::Clipboard);

// Main thread: the text of the clipboard (or the selection) that a paste inserts; nothing when it
// holds no text. Another program's is read as lit_presse_papier_x reads it and decoded by the
// platform codec (Qt's own reading, when that gets no answer); this program's own comes from Qt.
std::optional<QString> texte_presse_papiers(QClipboard::Mode mode = QClipboard::Clipboard);

// Main thread: puts a selection's text on the clipboard, or on the primary selection (pasted by
// the middle button) where the platform has one. An empty selection changes nothing.
void donne_selection(const QString& texte, QClipboard::Mode mode = QClipboard::Clipboard);

} // namespace ui
