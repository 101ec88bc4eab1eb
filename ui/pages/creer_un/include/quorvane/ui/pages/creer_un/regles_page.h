#pragma once
// The create-one page's rules that need no widget: which entry control a coding uses, what the
// transcriber receives for the line-end options and where an error lands in the entry, the
// lengths that enable "Code", which sizing controls a coding shows, the current font's
// install/uninstall decision, and the clipboard and drag flavours of one code.
#include "quorvane/platform/codec.h"
#include "quorvane/ui/pages/creer_un/dimensionnement.h"

#include <QByteArray>
#include <QMimeData>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace creer_un {

// ---- Entry and transcription ------------------------------------------------------------

// The multi-line area is the entry for codings 8 and 9 while the line-end row's tag is not
// empty; the single-line field otherwise.
bool entree_multiligne(int64_t codage, QStringView tag_fins_ligne);

// The entry's text with every line end (CR LF, CR, LF) removed.
QString sans_fins_ligne(QStringView texte);
// The area's text as the page reads it: every line end (CR LF, CR or LF) made one CR.
QString fins_ligne_en_cr(QStringView texte);

// What the transcriber receives, pass by pass, for the entry text (line ends as CR) under the
// line-end tag of codings 8 and 9 ("" or another coding: the text once). `texte_reecrit` is
// set when the entry itself must be rewritten (the "to remove" row with a CR in the text).
struct plan_transcription {
    std::vector<QString> passes;   // transcribed in order; the next runs only after a success
    bool reecrit = false;
    QString texte_reecrit;
    bool eol_retires = false;      // the "One or more line breaks have been removed!" notice
    bool cr_lf = false;            // the last pass turned each CR into CR LF
};
plan_transcription plan_pour(int64_t codage, QStringView tag_fins_ligne, const QString& texte);

// The 1-based error position of a pass, carried back onto the entry as the operator sees it:
// a pass with CR LF counts one more character per line break before the position. 0 stays 0;
// the result never lies past the entry's length.
int64_t position_dans_entree(int64_t position, const QString& texte_passe, bool cr_lf,
                             int64_t longueur_entree);

// The interleaved 2 of 5 parity notice after a success ("" when none).
QString notice_parite(int64_t codage, int64_t longueur, bool controle);

// ---- "Code" ------------------------------------------------------------------------------

// Whether the typed length enables "Code" for the coding (the single-line field's text).
// `tag_pzn` is the PZN row's tag ("7", "8"), `tag_isbn` the ISBN header row's ("978", "979", or
// "" when the header is typed).
bool bouton_coder_actif(int64_t codage, const QString& texte, QStringView tag_pzn, QStringView tag_isbn);

// ---- Interface by coding -----------------------------------------------------------------

struct visibilites_codage {
    bool resolution_logiciel_hauteur = true;   // popup_resolution, popup_logiciel, bt_hauteur
    bool facteur = false;                      // tf_facteur (and its labels)
    bool sc = false;                           // label_sc
    bool ean128 = false;                       // label_ean128, popup_ean128
};
visibilites_codage visibilites_pour(int64_t codage, QStringView tag_ean128);

// ---- Current font -----------------------------------------------------------------------

// Install places and request origins as the font module numbers them.
inline constexpr int64_t statut_ne_pas_installer = 8;
inline constexpr int64_t depuis_creer_un_lancement = 3;
inline constexpr int64_t depuis_creer_un = 4;
inline constexpr int64_t depuis_desinstallation_seule = 5;
inline constexpr int64_t depuis_desinstallation_remplacee = 6;

struct entrees_police {
    QString nom;                        // the new name
    QString ancien;                     // tf_police ("" for the first font of the run)
    bool installee = false;             // the new name is active
    bool ancienne_installee = false;    // police_courante_installee before the change
    int64_t statut_lancement = statut_ne_pas_installer;
    int64_t statut_installer = statut_ne_pas_installer;
    bool desinstaller = false;          // uninstall the replaced font
    bool case_police = true;            // the output windows' barcode-font box
    bool interface_prete = false;       // start-up stage 4
};
struct decision_police {
    QString a_installer;                // "" none
    int64_t lieu = 0;
    int64_t depuis_installation = 0;
    QString a_desinstaller;             // "" none
    int64_t depuis_desinstallation = 0;
    bool verrou() const { return !a_installer.isEmpty() || !a_desinstaller.isEmpty(); }
};
decision_police decide_police(const entrees_police& e);

// ---- Copy and drag -----------------------------------------------------------------------

// The delivery kind from the target software and the coding: the software offered for the coding
// (a spreadsheet for standardized dimensions, else a graphic program) when it is the target,
// word processing otherwise.
logiciel alimente_comment(logiciel cible, int64_t codage);

// One flavour of the clipboard or a drag: a MIME type and its bytes.
struct saveur {
    QString type;
    QByteArray octets;
};
// The plain text and the flavours that follow it, in order. RTF and HTML go along only for
// drawing kind 1 (barcode font shown and installed), at `corps`: the whole point size the
// canvas draws (the real size rounded to the nearest, never truncated).
struct contenu_copie {
    QString texte;
    std::vector<saveur> saveurs;
};
inline const QString& type_mac_texte = plateforme::type_texte_macroman;
inline const QString type_rtf = QStringLiteral("text/rtf");
inline const QString type_html = QStringLiteral("text/html");
contenu_copie contenu_pour(const QString& donnees, logiciel comment, int64_t type_dessin,
                           const QString& police, int64_t corps);
// Puts a copy's text and flavours on the clipboard's or the drag's data.
void remplit_donnees(QMimeData& m, const contenu_copie& c);

} // namespace creer_un
