#pragma once
// The page's export served as the X clipboard through an X connection of its own, on a thread of
// its own: Qt's clipboard would render and send it from the main thread. (The clipboard's text is
// read the same way, off the main thread: ui::lit_presse_papier_x.)
#include <QByteArray>
#include <functional>
#include <memory>

namespace trans_colonne {

struct contenu_export;

// Main thread: the X display to serve an export on, when the program runs on X; empty otherwise
// (the export then goes to Qt's clipboard).
QByteArray affichage_service_x();

// The page's export served as the X clipboard by a thread of its own, through a connection of its
// own: the main thread never renders nor sends the text. The targets of any text copy of the
// program (TARGETS, MULTIPLE, TIMESTAMP, SAVE_TARGETS, UTF8_STRING, STRING and TEXT in Latin-1,
// and plateforme::formats_texte), or RTF or HTML, and the private type; anything over one chunk
// goes through INCR, several transfers at once.
class service_presse_papier_x {
public:
    // Takes the clipboard of `affichage` for `c` (its columns are shared, not copied). nullptr
    // when the display cannot be reached or the clipboard cannot be taken. `perdu` is called on
    // the worker once another program has taken the clipboard.
    static std::unique_ptr<service_presse_papier_x> demarre(const QByteArray& affichage, const contenu_export& c,
                                                            std::function<void()> perdu = {});
    ~service_presse_papier_x();   // termine(false)
    service_presse_papier_x(const service_presse_papier_x&) = delete;
    service_presse_papier_x& operator=(const service_presse_papier_x&) = delete;

    // Whether the worker still owns the clipboard.
    bool possede() const;
    // Stops serving and waits for the worker. With `confier`, a clipboard manager that runs is
    // first asked to keep the export (within `delai_ms`), so that it outlives the program.
    void termine(bool confier, int delai_ms = 3000);

    struct etat;

private:
    explicit service_presse_papier_x(std::shared_ptr<etat> e);
    std::shared_ptr<etat> e_;
};

} // namespace trans_colonne
