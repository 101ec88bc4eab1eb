#pragma once
// The process around the application object: delivery channels, the optional graphical
// libraries, and the run itself.
#include "quorvane/app/transcription_instantanee.h"

#include <QString>

namespace app {

// Delivery of a real run: standard output, the clipboard through the graphical library, and
// result files of the server's Results folder.
class livraison_processus : public livraison {
public:
    using ecrivain_presse_papiers = bool (*)(const QString*);
    explicit livraison_processus(ecrivain_presse_papiers presse = nullptr) : presse_(presse) {}
    bool sortie_standard(const QByteArray& octets) override;
    bool presse_papiers(const QString& texte) override;
    bool fichier_resultat(int64_t numero, const QString& texte, plateforme::codage_texte codage) override;

private:
    ecrivain_presse_papiers presse_;
};

// The whole run: decides, works, quits; returns the exit status (0 when the results were
// delivered, 1 when a command-line request could not be delivered, 2 after an unexpected failure).
int execute(int argc, char** argv);

} // namespace app
