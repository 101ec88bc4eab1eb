#pragma once
// Every text of the server layer that reaches the operator or an error record, in one table.
#include <QString>

namespace textes_serveur {

inline QString texte(const char16_t* t) { return QString::fromUtf16(t); }

// Titles and buttons.
inline constexpr const char16_t* titre_serveur = u"Quorvane Server";
inline constexpr const char16_t* ok = u"OK";
inline constexpr const char16_t* transferer_presse_papiers = u"Transfer to the clipboard";

// The "show" menu of the server page.
inline constexpr const char16_t* menu_instructions = u"Open the instructions files folder";
inline constexpr const char16_t* menu_resultats = u"Open the results files folder";
inline constexpr const char16_t* menu_erreurs = u"Open the wrong instructions files folder";
inline constexpr const char16_t* menu_fenetre = u"Show the Quorvane main window";

// Folders of the scan server.
inline constexpr const char16_t* problemes_dossiers =
    u"Carefull!\n\nOne or more errors or potential problems were detected while "
    u"creating or checking folders of the scan server:";
inline constexpr const char16_t* principal_non_cree = u"The server main folder could not be created under the path:";
inline constexpr const char16_t* principal_fichier = u"The server main folder is is actually a file, not a directory!";
inline constexpr const char16_t* principal_interdit = u"The server main folder is prohibited in writing!";
inline constexpr const char16_t* instructions_non_cree =
    u"The instructions folder could not be created under the path:";
inline constexpr const char16_t* instructions_fichier =
    u"The instructions folder is is actually a file, not a directory!";
inline constexpr const char16_t* instructions_interdit = u"The instructions folder is prohibited in reading!";
inline constexpr const char16_t* resultats_non_cree = u"The results folder could not be created under the path:";
inline constexpr const char16_t* resultats_fichier = u"The results folder is is actually a file, not a directory!";
inline constexpr const char16_t* resultats_interdit = u"The results folder is prohibited in writing!";
inline constexpr const char16_t* erreurs_non_cree = u"The errors folder could not be created under the path:";
inline constexpr const char16_t* erreurs_fichier = u"The errors folder is is actually a file, not a directory!";
inline constexpr const char16_t* erreurs_interdit = u"The errors folder is prohibited in writing!";

// The "Quorvane.path_..." files.
inline constexpr const char16_t* chemins_fichiers_path =
    u"Paths of the \"Quorvane.path_...\" files, according to the internal coding of each of these files:";
inline constexpr const char16_t* codage_macroman = u"- MacRoman coding:";
inline constexpr const char16_t* codage_utf8 = u"- UTF-8 coding:";
inline constexpr const char16_t* codage_utf16 = u"- UTF-16 coding:";
inline constexpr const char16_t* transfere_presse_papiers = u"The information has been transferred to the clipboard!";

// Error records.
inline constexpr const char16_t* origine_ligne_commande = u"Command line 6.0 server";
inline constexpr const char16_t* origine_scan = u"Folder scan 6.0 server";
inline constexpr const char16_t* raisons_possibles = u"Potential reasons:";

// How a file in error came: "The file "<name>"<how>".
inline constexpr const char16_t* le_fichier = u"The file \"";
inline constexpr const char16_t* venu_ligne_commande = u", transmitted by command line, ";
inline constexpr const char16_t* venu_scan = u", found in the instructions folder, ";
inline constexpr const char16_t* venu_test = u", tested from the client programming page, ";
inline constexpr const char16_t* venu_operateur = u", designated by operator, ";
inline constexpr const char16_t* venu_scan_ferme = u"\", found in the instructions folder, ";

// Blocking errors.
inline constexpr const char16_t* blocage_arrete_scan = u"This error causes the server to stop its scanning!";
inline constexpr const char16_t* blocage_mis_de_cote = u"The server sets this file aside and tries it again later.";
inline constexpr const char16_t* verrouille =
    u"\", found in the instructions folder, is locked and cannot be destroyed or moved by Quorvane.";
inline constexpr const char16_t* deplacer_a_la_main =
    u"Show the instructions folder and move or delete this file manually!";
inline constexpr const char16_t* non_transfere_erreurs = u"It could not be transferred to the errors folder!";
inline constexpr const char16_t* transfere_erreurs = u"It was transferred to the wrong instructions files folder.";

// Why a file of the instructions folder was refused (after "The file "<name>", ... ").
inline constexpr const char16_t* est_un_alias = u"is an alias.";
inline constexpr const char16_t* pas_un_fichier = u"is not a regular file.";
inline constexpr const char16_t* erreur_de_traitement = u"could not be processed due to an error.";
inline constexpr const char16_t* autre_compte = u"is an internal instruction file of another account.";
inline constexpr const char16_t* interne_inscriptible =
    u"is an internal instruction file of this account that other accounts may write.";
inline constexpr const char16_t* interne_plusieurs_liens =
    u"is an internal instruction file of this account with more than one link: another name of it may lie "
    u"where other accounts can write.";
inline constexpr const char16_t* entete_invalide =
    u"does not have a valid instructions file header or has been truncated.";
inline constexpr const char16_t* sans_fin_de_ligne =
    u"does not have a first end of line of instructions file or has been truncated.";
inline constexpr const char16_t* numero_invalide = u"does not have a correct process number or has been truncated.";
inline constexpr const char16_t* tronque = u"has been truncated.";
inline constexpr const char16_t* change_pendant_lecture = u"changed while it was read.";
inline constexpr const char16_t* trop_grand = u"is too large to be an instructions file.";
inline constexpr const char16_t* non_ouvert = u"could not be opened for reading.";
inline constexpr const char16_t* non_traite = u"It could not be processed!";
inline constexpr const char16_t* non_interprete =
    u"\" could not be interpreted.\nIt is :\n- neither a state file;\n- nor an instructions file;\n"
    u"- nor a script file!";

// The lock file of the permanent session cannot be used (after its path), by cause.
inline constexpr const char16_t* verrou_session_refuse_debut = u"The lock file of the permanent session, \"";
// Followed by the account's name in double quotes.
inline constexpr const char16_t* verrou_autre_compte = u"\", belongs to another account, ";
inline constexpr const char16_t* verrou_pas_regulier = u"\", is not a regular file";
inline constexpr const char16_t* verrou_autre_ou_pas_regulier =
    u"\", belongs to another account or is not a regular file";
inline constexpr const char16_t* verrou_dossier = u"\", is a folder";
inline constexpr const char16_t* verrou_lien = u"\", is a link, which is not followed";
inline constexpr const char16_t* verrou_interdit = u"\", cannot be opened for writing by this account";
inline constexpr const char16_t* verrou_lecture_seule =
    u"\", cannot be made or written: its folder is on a read-only file system";
inline constexpr const char16_t* verrou_dossier_interdit = u"\", cannot be made: this account may not write in its folder";
inline constexpr const char16_t* verrou_non_ouvert = u"\", cannot be opened";
// What a launch says after the causes above: before the advice on removing it; after a folder
// that cannot be written; before the system's words.
inline constexpr const char16_t* verrou_aucun_serveur = u": no server is started and nothing is handed over.";
inline constexpr const char16_t* verrou_aucun_serveur_dossier =
    u". No server is started and nothing is handed over. Give this account a server folder it can write.";
inline constexpr const char16_t* verrou_aucun_serveur_erreur = u": no server is started and nothing is handed over (";
// A quit request that cannot reach the server holding the session: its process when known, then
// the lock file's path and one of the causes above.
inline constexpr const char16_t* fin_refusee_debut = u"The server that holds the permanent session";
inline constexpr const char16_t* fin_refusee_processus = u" (process ";
inline constexpr const char16_t* fin_refusee_suite = u" cannot be asked to quit: its lock file, \"";

// A permanent instance that did not follow a quit request, named: its process number, then its
// account in double quotes, then its command line in parentheses.
inline constexpr const char16_t* sans_reponse_processus = u"It is process ";
inline constexpr const char16_t* sans_reponse_compte = u" of the account ";
// Its state, as the system reads it (%1: the state's letter).
inline constexpr const char16_t* etat_arrete = u", which is stopped (state T: a signal stopped it, as Ctrl+Z does).";
inline constexpr const char16_t* etat_debogue = u", which a debugger holds (state t).";
inline constexpr const char16_t* etat_attente_systeme =
    u", which waits on the system (state D: a disk or a network file system that does not answer); "
    u"it ends once that wait is over.";
inline constexpr const char16_t* etat_actif = u", which runs but did not take the request (state %1).";
// It took the request: its quit asked the operator, who kept it running (or has not answered).
inline constexpr const char16_t* etat_question =
    u", which runs: its operator was asked whether to quit it and kept it running, or has not answered yet "
    u"(state %1).";
// It took the request and released its session, but its process goes on.
inline constexpr const char16_t* etat_fin_en_cours =
    u", which took the request and released its session but has not ended (state %1).";
// How to end it: run by this account, or (%1: its account in double quotes) by that one.
inline constexpr const char16_t* pour_finir = u" To end it, run: ";
inline constexpr const char16_t* pour_finir_autre = u" Only the account %1 or root can end it; as one of them, run: ";
// After the command that ends a process that runs.
inline constexpr const char16_t* pour_finir_sinon = u" (should it still run a few seconds later: kill -KILL %1)";

// A folder of the server tree that is not taken (around its path).
inline constexpr const char16_t* dossier_refuse_debut = u"The server folder \"";
// Then ", " and the account's name in double quotes, when known.
inline constexpr const char16_t* dossier_autre_compte = u"\" belongs to another account";
inline constexpr const char16_t* dossier_autre_compte_fin = u", which could change what is in it: it is not used.";
inline constexpr const char16_t* dossier_lien_fin = u"\" is a link: it is not gone through.";

// Advice on an entry in the way (a lock file or a folder of the tree), by who can remove it.
inline constexpr const char16_t* retirer = u" Remove it, or give this account a server folder of its own.";
inline constexpr const char16_t* retrait_interdit = u" This account cannot remove it: only ";
inline constexpr const char16_t* retrait_interdit_fin = u" can.";
inline constexpr const char16_t* retrait_demande = u" Ask for it to be removed, or give this account a server folder of its own.";
// After the reason the launch found such a folder.
inline constexpr const char16_t* arbre_refuse_fin = u"No server is started and nothing is served.";

// Outcome of a processed file (after "The file "<name>", ... ").
inline constexpr const char16_t* issue_non_traite = u"could not be processed!";
inline constexpr const char16_t* issue_corbeille =
    u"was processed but the corresponding instructions file could not be deleted and was put in the trash.";
inline constexpr const char16_t* issue_non_supprime =
    u"was processed but the corresponding instructions file could not be deleted.";
inline constexpr const char16_t* issue_echec_ecriture =
    u"could not be processed due to a write failure in the results folder.";
inline constexpr const char16_t* issue_preexistant = u"could not be processed because\na results file named \"";
inline constexpr const char16_t* issue_preexistant_fin = u"\" pre-exists in the results folder!";

// Restoring a state file.
inline constexpr const char16_t* cache_toutes_fonctions = u"Quorvane is currently running hidden.";
inline constexpr const char16_t* cache_serveur_seul = u"Quorvane is currently running in server-only mode.";
inline constexpr const char16_t* restaurer_etat = u"Do you want to restore a previously saved state of Quorvane?";
inline constexpr const char16_t* restaurer_un_etat = u"Do you want to restore one of its previously saved states?";
inline constexpr const char16_t* semble_un_etat =
    u"\" seems to remember a previously saved Quorvane state.\n\nDo you want to attempt to restore this state?";

// Server settings.
inline constexpr const char16_t* reglages_non_enregistres =
    u"Quorvane could not save the changes of settings of its server function!";
inline constexpr const char16_t* cause = u"Cause: ";
inline constexpr const char16_t* reglages_remede =
    u"To overcome this defect at best, close the instances of Quorvane that are "
    u"open on the computer, restart the computer then restart Quorvane.";
// An origin settings file not used: "The origin server settings file "<path>" was not used: <why>
// <mend>".
inline constexpr const char16_t* origine_non_utilisee = u"The origin server settings file \"";
inline constexpr const char16_t* origine_non_utilisee_fin = u"\" was not used: ";
inline constexpr const char16_t* origine_absente = u"it is missing.";
inline constexpr const char16_t* origine_autre_compte = u"it belongs to another account.";
inline constexpr const char16_t* origine_lien_autre_compte = u"it is a symbolic link of another account.";
inline constexpr const char16_t* origine_lien = u"it is a symbolic link, which is never followed.";
inline constexpr const char16_t* origine_inscriptible = u"other accounts may write it.";
inline constexpr const char16_t* origine_longueur = u"its length, %1 bytes, is not a multiple of 8 of at least 288 bytes.";
inline constexpr const char16_t* origine_valeurs = u"its launch code or its report type is invalid.";
inline constexpr const char16_t* origine_pas_un_fichier = u"it is not a regular file.";
inline constexpr const char16_t* origine_changee = u"it changed while it was read.";
inline constexpr const char16_t* origine_illisible = u"it cannot be read (%1).";
// How to mend it: by this account, or, when it cannot, by root (%1: the file, quoted for the
// shell).
inline constexpr const char16_t* remede_remettre = u" Reinstall Quorvane to put it back.";
inline constexpr const char16_t* remede_remettre_root = u" Reinstall Quorvane as root to put it back.";
inline constexpr const char16_t* remede_reinstaller = u" Reinstall Quorvane to mend it.";
inline constexpr const char16_t* remede_reinstaller_root = u" Reinstall Quorvane as root to mend it.";
inline constexpr const char16_t* remede_reinstaller_compte =
    u" Reinstall Quorvane as root (or as this account, in a prefix of its own) to mend it.";
inline constexpr const char16_t* remede_ecriture = u" Close it to other accounts' writes to mend it: chmod go-w %1";
inline constexpr const char16_t* remede_ecriture_root =
    u" Close it to other accounts' writes to mend it, as root: chmod go-w %1";
inline constexpr const char16_t* remede_lecture = u" Let this account read it to mend it: chmod a+r %1";
inline constexpr const char16_t* remede_lecture_root = u" Let this account read it to mend it, as root: chmod a+r %1";
// Then the file the link names and the link, quoted for the shell.
inline constexpr const char16_t* remede_copie = u" Put a copy of the file it names in its place to mend it: install -m 644 ";
inline constexpr const char16_t* remede_copie_root =
    u" Put a copy of the file it names in its place to mend it, as root: install -m 644 ";
// Removed, by this account, or by who can (after the words that name them); then the command.
inline constexpr const char16_t* remede_retirer = u" Remove it to mend it (the installation's settings are then used): ";
inline constexpr const char16_t* remede_retrait_demande =
    u" Ask for it to be removed to mend it (the installation's settings are then used): ";
inline constexpr const char16_t* commande_retrait = u"rm %1";
inline constexpr const char16_t* commande_retrait_dossier = u"rm -r %1";
inline constexpr const char16_t* remede_relire = u" Launch Quorvane again once it is written whole.";

} // namespace textes_serveur
