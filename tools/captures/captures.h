#pragma once
// The capture program: each family of windows gives one function that renders its windows in
// their main states and saves each through the writer. A family is one file of this folder,
// tools/captures/<name>.cpp, defining captures::<name>(ecrivain&); the build lists the files.
#include <QDir>
#include <QString>
#include <QWidget>

namespace captures {

class ecrivain {
public:
    explicit ecrivain(const QString& dossier) : dossier_(dossier) {}
    virtual ~ecrivain() = default;
    // Saves the widget as <fenetre>_<etat>.png; false when it could not be written. A writer of
    // its own may examine the window in that state instead.
    virtual bool ecrit(QWidget* w, const QString& fenetre, const QString& etat);
    int nb_ecrits() const { return nb_; }
    int nb_echecs() const { return echecs_; }

private:
    QDir dossier_;
    int nb_ = 0;
    int echecs_ = 0;
};

struct famille {
    const char* nom;
    void (*capture)(ecrivain&);
};

// The registered families.
const famille* liste();
int nb_familles();

// Saves a window with the first menu of its menu bar open over it (the popup drawn where it
// opens, below its title), as <fenetre>_<etat>.png.
bool ecrit_menu_ouvert(ecrivain& e, QWidget* fenetre, const QString& nom, const QString& etat);

} // namespace captures
