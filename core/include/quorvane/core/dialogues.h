#pragma once
// File dialogs and the folders they remember for the run. The dialogs themselves are an
// interface: the interface library installs Qt's, tests install a scripted one, and a run
// without any (command line) gets no file.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace bibliotheque {

// A file type as the dialogs need it: a name and its extensions, each with its point,
// separated by ";" (".csv;.txt").
struct type_fichier {
    QString nom;
    QString extensions;
    QStringList liste_extensions() const;
    // "Quorvane (*.quorvane)": the filter a dialog offers.
    QString filtre() const;
};

// What a dialog is asked to show.
struct demande_dialogue {
    QObject* fenetre = nullptr;   // parent window (a sheet of it), or none: application-modal
    QString dossier_depart;
    QString titre;                // "Quorvane"
    QString invite;               // prompt
    QString nom_propose;          // save dialog only
    std::optional<type_fichier> type;
    QString bouton;               // action-button caption, empty for the platform's
};

class dialogues_fichiers {
public:
    virtual ~dialogues_fichiers() = default;
    // Each returns the chosen path, or nothing when the operator cancels.
    virtual std::optional<QString> ouvrir(const demande_dialogue& d) = 0;
    virtual std::optional<QString> enregistrer(const demande_dialogue& d) = 0;
    virtual std::optional<QString> choisir_dossier(const demande_dialogue& d) = 0;
};

// Installs the dialogs (not owned; nullptr removes them).
void installe_dialogues(dialogues_fichiers* d);
// Installs the operator message of the one dialog of the program (no don't-show-again key, no
// beep). Without it, messages go to standard error.
void installe_alerte(std::function<void(const QString& message)> f);
// Shows a message through the installed alert.
void alerte_message(const QString& message);

// Where a file dialog starts: the current folder, or the last folder read from or written to.
enum class genre_dossier { courant, lecture, ecriture };
// The folder where a dialog of that kind starts.
QString get_dossier(genre_dossier kind);
// The chosen readable file, or nothing (cancelled, or refused after a message).
std::optional<QString> get_read_fichier(QObject* fenetre, const std::optional<type_fichier>& type,
                                        genre_dossier kind, const QString& prompt);
// The chosen file in a writable folder, or nothing. The file is neither created nor emptied.
std::optional<QString> get_save_fichier(QObject* fenetre, const type_fichier& type, genre_dossier kind,
                                        const QString& nom);
// The chosen writable folder, or nothing.
std::optional<QString> get_save_folder(QObject* fenetre, genre_dossier kind, const QString& bouton,
                                       const QString& prompt, const QString& message);

// A folder chosen only to be named (no writing in it): any existing folder, or nothing when the
// operator cancels. The prompt titles the dialog.
std::optional<QString> get_folder(QObject* fenetre, genre_dossier kind, const QString& prompt);

// Remembered folders of the run ("" when none).
QString dossier_courant();
QString dossier_lecture();
QString dossier_ecriture();
// Forgets them, as a new run starts (tests).
void oublie_dossiers();

} // namespace bibliotheque
