#pragma once
// The process around the application object: delivery channels, the optional graphical
// libraries, and the run itself.
#include "quorvane/app/transcription_instantanee.h"

#include <QString>

namespace app {

// Delivery of a real run: standard output, the clipboard, and result files of the server's
// Results folder. The clipboard text is handed to a detached helper (this program, started with
// QUORVANE_AIDE_PRESSE_PAPIERS=1) that serves it until another owner replaces it, so that it
// outlives the run; the delivery counts only once the helper holds the clipboard.
class livraison_processus : public livraison {
public:
    bool sortie_standard(const QByteArray& octets) override;
    bool session_graphique() const override;
    bool presse_papiers(const QString& texte) override;
    bool fichier_resultat(int64_t numero, const QString& texte, plateforme::codage_texte codage) override;
};

// The whole run: decides, works, quits; returns the exit status (0 when the results were
// delivered, 1 when a command-line request could not be delivered, 2 after an unexpected failure).
int execute(int argc, char** argv);

} // namespace app
