// The client-programming page's builders.
#include "quorvane/ui/server/programmation_client.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/server/instructions.h"
#include "quorvane/server/serveur.h"
#include "quorvane/transcription/codages.h"

#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/platform/fins_ligne.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cerrno>

namespace ui_serveur {
namespace {

const QString section = QString(QChar(0x00A7));
const QString insecable = QString(QChar(0x00A0));

QString eol(int n) { return bibliotheque::eol(n); }

QStringList lignes_de(const QString& texte)
{
    QString t = texte;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    return t.split(u'\n');
}


const QString rappel = QStringLiteral(
    "were transferred to the clipboard!\n\nReminder: the first word of the command line should be the "
    "path to the executable Quorvane, that it is best to look in one of the files \"Quorvane.path_\" of "
    "the \"Quorvane_Server\" folder.");

} // namespace

// ---- Encoding and end of line ----------------------------------------------------------------

const QList<rangee_encodage>& rangees_encodage()
{
    static const QList<rangee_encodage> r = {
        {QStringLiteral("Mac Roman"), QStringLiteral("MR")},
        {QStringLiteral("Windows Latin 1"), QStringLiteral("WL1")},
        {QStringLiteral("Unicode UTF-8 without BOM"), QStringLiteral("U8")},
        {QStringLiteral("Unicode UTF-8 with BOM"), QStringLiteral("U8B")},
        {QStringLiteral("Unicode UTF-16 LittleEndian (Windows and MacOS Intel and ARM) without BOM"), QStringLiteral("U16")},
        {QStringLiteral("Unicode UTF-16 LittleEndian (Windows and MacOS Intel and ARM) with BOM"), QStringLiteral("U16B")},
        {QStringLiteral("Unicode UTF-16 BigEndian without BOM"), QStringLiteral("U61")},
        {QStringLiteral("Unicode UTF-16 BigEndian with BOM"), QStringLiteral("U61B")},
    };
    return r;
}

const QList<rangee_fin_ligne>& rangees_fin_ligne()
{
    static const QList<rangee_fin_ligne> r = [] {
        QList<rangee_fin_ligne> l;
        for (const plateforme::rangee_fin_ligne& f : plateforme::rangees_fin_ligne)
            l.append({QString::fromUtf16(f.libelle), QString::fromUtf16(f.etiquette)});
        return l;
    }();
    return r;
}

QString fin_de_ligne(const QString& etiquette)
{
    return plateforme::fin_ligne_de_etiquette(etiquette).value_or(QString());
}

namespace {

// The encoding of an encoding code (UTF-8, which takes every end of line, for an unknown code).
plateforme::encodage encodage_du_code(const QString& code)
{
    const auto c = plateforme::codage_depuis_code(code);
    return c ? c->enc : plateforme::encodage::utf8;
}

} // namespace

bool fin_ligne_permise(const QString& code_encodage, const QString& etiquette_fin_ligne)
{
    return plateforme::fin_ligne_permise(encodage_du_code(code_encodage), fin_de_ligne(etiquette_fin_ligne));
}

QString fin_ligne_apres_choix_encodage(const QString& code_encodage, const QString& etiquette_fin_ligne)
{
    const QString fin =
        plateforme::fin_ligne_apres_codage(encodage_du_code(code_encodage), fin_de_ligne(etiquette_fin_ligne));
    for (const plateforme::rangee_fin_ligne& r : plateforme::rangees_fin_ligne)
        if (fin == QStringView(r.texte))
            return QString::fromUtf16(r.etiquette);
    return etiquette_fin_ligne;
}

// ---- Entries check -----------------------------------------------------------------------------

QString option_ligne(ligne_exemple ligne)
{
    switch (ligne) {
    case ligne_exemple::presse_papiers: return QStringLiteral("-c");
    case ligne_exemple::sortie_standard: return QStringLiteral("-s");
    case ligne_exemple::fichier: return QStringLiteral("-f");
    case ligne_exemple::chemin: return QStringLiteral("-p");
    }
    return {};
}

verification_saisies verifie_saisies(ligne_exemple ligne, const QString& texte_donnees, int64_t numero_codage,
                                     bool pour_ligne_commande)
{
    using verdict = verification_saisies::verdict;
    verification_saisies v;
    if (ligne == ligne_exemple::chemin)
        return v;
    QStringList lignes = lignes_de(texte_donnees);
    bool retiree = false;
    while (!lignes.isEmpty() && lignes.last().isEmpty()) {
        lignes.removeLast();
        retiree = true;
    }
    if (retiree) {
        v.texte_modifie = true;
        v.texte = lignes.join(eol(1));
    }
    if (lignes.isEmpty() || lignes.first() == QLatin1String(texte_invite_donnees)) {
        v.issue = verdict::donnees_manquantes;
        v.texte_modifie = true;
        v.texte = QLatin1String(texte_invite_donnees);
        v.message = QStringLiteral(
            "Obtaining an instructions file requires prior entry of of one or more lines of data to code!");
        return v;
    }
    if (pour_ligne_commande && lignes.contains(section)) {
        v.issue = verdict::section_seule;
        v.message = QStringLiteral(
            "A line of data made of the single character \u00A7 would reach Quorvane as an empty datum "
            "by command line!\n\nPass this datum in an instructions file instead.");
        return v;
    }
    // A coding that codes ends of line could take the lines as one datum.
    using transcription_bibliotheque::info_codage;
    if (lignes.size() > 1 && transcription_bibliotheque::fait_du_codage(numero_codage, &info_codage::fins_ligne)) {
        v.issue = verdict::question_multiligne;
        v.message = QStringLiteral(
            "The selected coding allows transcription of a multi-line information. In the present case, "
            "your input will be considered here as consisting of several different lines!\n\nTo embed a "
            "line change in a barcode, substitute it by a symbolic \u00A713 or \u00A710 or \u00A713\u00A710 "
            "according to the ascii code desired.");
    }
    return v;
}

// ---- Example instructions file and transcription parameter ------------------------------------

QString numero_normalise(const QString& numero)
{
    bool ok = false;
    const qulonglong n = numero.toULongLong(&ok);
    return ok ? QString::number(n) : numero;
}

fichier_exemple fichier_instructions_exemple(const QString& code_encodage, const QString& etiquette_fin_ligne,
                                             const QString& numero, const QString& parametre,
                                             const QString& texte_donnees)
{
    fichier_exemple f;
    const auto codage = plateforme::codage_depuis_code(code_encodage);
    QString separateur = fin_de_ligne(etiquette_fin_ligne);
    if (!codage || separateur.isEmpty()) {
        f.encodable = false;
        return f;
    }
    const QStringList donnees = donnees_du_texte(texte_donnees);
    const QString n = numero_normalise(numero);
    f.avec_bom = codage->bom;
    f.encodable = plateforme::encodable(separateur + n + parametre + donnees.join(QString()), codage->enc);
    f.octets = serveur::compose_instructions(*codage, separateur, n, parametre, donnees);
    return f;
}

QString rapport_fichier_instructions(bool avec_bom)
{
    return QStringLiteral(
               "\nThe instructions file has been saved!\n\nNow you can get the result of its instructions:\n"
               "- either by moving it to the instruction files sub-folder;\n- or by communicating to Quorvane "
               "its path as the second parameter of a command line, preceded by a first parameter \"-p\".\n\n"
               "The suffix \".quorvane\" is not essential for these two uses, you can modify it as you wish, "
               "for example in \".txt\" to observe the contents of this file by a text editor")
        + (avec_bom ? QStringLiteral(" or, to visualize the invisible characters of its BOM, by a byte editor")
                    : QString())
        + QStringLiteral(".\n\nThis \".quorvane\" suffix is only useful to remind the software likely to use it "
                         "or to run it by double-clicking its icon or dragging and dropping this icon onto the "
                         "Quorvane icon.\n");
}

bool enregistre_fichier_exemple(const QString& chemin, const QByteArray& octets, int* cause)
{
    const int e = chemin.isEmpty() ? ENOENT : plateforme::fichiers::ecrit_atomique(chemin, octets, 0644, true);
    if (cause)
        *cause = e;
    return e == 0;
}

QString texte_erreur_ecriture(int cause)
{
    return bibliotheque::avec_cause(
        QStringLiteral("An error occurred while writing the file!\n\nThis file may already be opened by another "
                       "application?\n\nThe operation was aborted!"),
        cause);
}

QString texte_non_encodable(const QString& libelle_encodage)
{
    return QStringLiteral("Some characters of the data cannot be written in the encoding \"") + libelle_encodage
        + QStringLiteral("\"!\n\nChoose a Unicode encoding or change the data.\n\nThe operation was aborted!");
}

QString message_parametre_transcription(const QString& parametre)
{
    return QStringLiteral("The transcription parameter corresponding to the coding and current options:") + eol(2)
        + parametre + eol(2) + QStringLiteral("is now available in the clipboard!");
}

// ---- Example command lines ---------------------------------------------------------------------

QString mot_donnee(const QString& donnee)
{
    if (donnee.isEmpty())
        return section;
    QString r;
    r.reserve(donnee.size());
    for (const QChar c : donnee) {
        const char16_t u = c.unicode();
        if (u <= 9)
            r += section + u'0' + QString::number(u);
        else if (u <= 32 || u == 34)
            r += section + QString::number(u);
        else
            r += c;
    }
    return r;
}

QStringList donnees_du_texte(const QString& texte_donnees) { return lignes_de(texte_donnees); }

QStringList mots_ligne_commande(ligne_exemple ligne, const QString& numero, const QString& code_encodage,
                                const QString& etiquette_fin_ligne, const QString& parametre,
                                const QString& texte_donnees)
{
    QStringList mots{option_ligne(ligne)};
    if (ligne == ligne_exemple::fichier)
        mots << numero_normalise(numero);
    if (ligne == ligne_exemple::sortie_standard || ligne == ligne_exemple::fichier)
        mots << code_encodage << etiquette_fin_ligne;
    mots << parametre;
    for (const QString& d : donnees_du_texte(texte_donnees))
        mots << mot_donnee(d);
    return mots;
}


QString ligne_commande_exemple(ligne_exemple ligne, const QString& numero, const QString& code_encodage,
                               const QString& etiquette_fin_ligne, const QString& parametre,
                               const QString& texte_donnees)
{
    QStringList mots = mots_ligne_commande(ligne, numero, code_encodage, etiquette_fin_ligne, parametre,
                                           texte_donnees);
    for (QString& m : mots)
        m = protege_shell(m);
    return mots.join(u' ');
}

QString ligne_chemin_exemple(const QString& chemin) { return QStringLiteral("-p ") + protege_shell(chemin); }

QString message_ligne_commande(ligne_exemple ligne, const QString& texte_ligne)
{
    QString sortie;
    if (ligne == ligne_exemple::presse_papiers)
        sortie = QStringLiteral("the clipboard") + insecable + u':';
    else if (ligne == ligne_exemple::sortie_standard)
        sortie = QStringLiteral("the StdOut output") + insecable + u':';
    else
        sortie = QStringLiteral("a file of the \"Results\" subfolder") + insecable + u':';
    return QStringLiteral("The parameters of a command line for immediate transcription for common settings with "
                          "output to ")
        + sortie + eol(2) + texte_ligne + eol(2) + rappel;
}

QString message_ligne_chemin(const QString& ligne)
{
    return QStringLiteral("The parameters of a command line for instant process of the selected instructions file:")
        + eol(2) + ligne + eol(2) + rappel;
}

QString question_ligne_chemin()
{
    return QStringLiteral(
        "Rather than creating an instructions file in the subfolder instructions, it is possible to generate it "
        "anywhere on disk or temporary directory and then transmit its way to Quorvane by command line, ensuring "
        "its immediate transcription whether or not that Quorvane previously launched.\n\nIf you have already "
        "prepared an instruction file, the dialog that follows this one will allow you to select it and then get "
        "the parameters of the corresponding command line.");
}

// ---- Paths ---------------------------------------------------------------------------------------

QString titre_chemin(cible_chemin cible)
{
    switch (cible) {
    case cible_chemin::dossier_principal: return QStringLiteral("Path of the main \"Quorvane_Server\" folder");
    case cible_chemin::dossier_instructions: return QStringLiteral("Path of the instructions files subfolder");
    case cible_chemin::dossier_resultats: return QStringLiteral("Path of the results files subfolder");
    case cible_chemin::fichier_resultat: return QStringLiteral("Path of the results file");
    case cible_chemin::executable: return QStringLiteral("Actual path of the exe file");
    case cible_chemin::fichier_designe: return QStringLiteral("Path of the selected file");
    case cible_chemin::dossier_designe: return QStringLiteral("Path of the selected folder");
    }
    return {};
}

QString texte_chemin(const QString& titre, const QString& chemin)
{
    const QString e2 = eol(2);
    bool special = false, autre_qu_espace = false;
    QString echappe;
    for (const char32_t c : chemin.toUcs4()) {
        const bool s = !bibliotheque::sur_pour_shell(c);
        special = special || s;
        autre_qu_espace = autre_qu_espace || (s && c != ' ');
        if (s)
            echappe += u'\\';
        echappe += QString::fromUcs4(&c, 1);
    }
    if (chemin.startsWith(u'~')) {
        special = autre_qu_espace = true;
        echappe.prepend(u'\\');
    }
    if (!special)
        return titre + QStringLiteral(": ") + e2 + chemin;
    QString r = titre
        + (chemin.contains(u' ') ? QStringLiteral(", fully protected by quotes because it contains one or more space chars:")
                                 : QStringLiteral(", fully protected by quotes because it contains one or more chars "
                                                  "that a shell would interpret:"))
        + e2 + protege_shell(chemin);
    // A line feed cannot be protected by a backslash.
    if (!chemin.contains(u'\n'))
        r += e2
            + (autre_qu_espace ? QStringLiteral("or, alternatively, special chars protected by backslashes:")
                               : QStringLiteral("or, alternatively, spaces protected by backslashes:"))
            + e2 + echappe;
    return r;
}

QString texte_chemin_complet(cible_chemin cible, const QString& chemin)
{
    QString r = texte_chemin(titre_chemin(cible), chemin);
    if (cible == cible_chemin::fichier_resultat)
        r += eol(2) + QStringLiteral("Carefull, this path depend on the currently keyed client process number!");
    return r;
}

texte_a_montrer chemin_dossier_serveur(cible_chemin cible, const QString& numero)
{
    const QString problemes = serveur::serveur_verifie_cree_dossiers();
    QString item;
    switch (cible) {
    case cible_chemin::dossier_principal:
        item = serveur::serveur_fi_dossier(serveur::mode_fi_dossier::operateur);
        break;
    case cible_chemin::dossier_instructions:
        item = serveur::serveur_fi_dossier_instructions(serveur::mode_fi_dossier::operateur);
        break;
    case cible_chemin::dossier_resultats:
        item = serveur::serveur_fi_dossier_resultats(serveur::mode_fi_dossier::operateur);
        break;
    case cible_chemin::fichier_resultat:
        item = chemin_fichier_resultat(numero);
        break;
    case cible_chemin::executable:
    case cible_chemin::fichier_designe:
    case cible_chemin::dossier_designe:
        break;
    }
    if (!problemes.isEmpty() || item.isEmpty())
        return {true, texte_probleme_dossiers(problemes)};
    return {false, texte_chemin_complet(cible, item)};
}

QString chemin_executable() { return QCoreApplication::applicationFilePath(); }

QString chemin_fichier_resultat(const QString& numero)
{
    bool ok = false;
    const qlonglong n = numero.toLongLong(&ok);
    return ok ? serveur::serveur_fi_fichier_resultat(n) : QString();
}

QString texte_copie_faite() { return QStringLiteral("The information has been transferred to the clipboard!"); }

QString texte_probleme_dossiers(const QString& problemes)
{
    return QStringLiteral("Carefull!\n\nOne or more errors or potential problems were detected while creating or "
                          "checking folders of the scan server:")
        + eol(1) + problemes;
}

// ---- Echo setting ----------------------------------------------------------------------------------

bool definit_afficher_ligne_commande(bool coche)
{
    serveur::serveur_afficher_ligne_commande = coche ? 1 : 0;
    return serveur::serveur_import_export_preferences_serveur(preferences::sens_parametres::exporte);
}

// ---- Menus ---------------------------------------------------------------------------------------

namespace {

rangee_menu rangee(const QString& texte, action_menu action, int niveau = 0)
{
    rangee_menu r;
    r.texte = texte;
    r.action = action;
    r.niveau = niveau;
    return r;
}

rangee_menu rangee_ligne(const QString& texte, ligne_exemple ligne, int niveau)
{
    rangee_menu r = rangee(texte, action_menu::ligne_commande, niveau);
    r.ligne = ligne;
    return r;
}

rangee_menu rangee_chemin(const QString& texte, action_menu action, cible_chemin cible)
{
    rangee_menu r = rangee(texte, action);
    r.cible = cible;
    return r;
}

rangee_menu rangee_documentation(const QString& texte, const QString& ancre)
{
    rangee_menu r = rangee(texte, action_menu::documentation);
    r.ancre = ancre;
    return r;
}

} // namespace

const QList<rangee_menu>& menu_exemples()
{
    using a = action_menu;
    static const QList<rangee_menu> r = {
        rangee(QStringLiteral("Obtain an example of instructions file"), a::fichier_instructions),
        rangee(QStringLiteral("Obtain an example of command line"), a::aucune),
        rangee_ligne(QStringLiteral("to obtain results in the clipboard"), ligne_exemple::presse_papiers, 1),
        rangee_ligne(QStringLiteral("to obtain results in the standard output StdOut"),
                     ligne_exemple::sortie_standard, 1),
        rangee(QStringLiteral("to obtain results in a file"), a::aucune, 1),
        rangee_ligne(QStringLiteral("by direct transfert of instructions"), ligne_exemple::fichier, 2),
        rangee(QStringLiteral("by transfert of a path of an instructions file"), a::ligne_chemin, 2),
        rangee_chemin(QStringLiteral("Obtain the path of the results file"), a::chemin_serveur,
                      cible_chemin::fichier_resultat),
        rangee(QStringLiteral("Obtain the transcription parameter corresponding to the coding and current options"),
               a::parametre),
    };
    return r;
}

const QList<rangee_menu>& menu_autres()
{
    using a = action_menu;
    using c = cible_chemin;
    static const QList<rangee_menu> r = {
        rangee_chemin(QStringLiteral("Obtain the path of the \"Quorvane_server\" folder"), a::chemin_serveur,
                      c::dossier_principal),
        rangee_chemin(QStringLiteral("Obtain the path of the input files subfolder"), a::chemin_serveur,
                      c::dossier_instructions),
        rangee_chemin(QStringLiteral("Obtain the path of the results files subfolder"), a::chemin_serveur,
                      c::dossier_resultats),
        rangee(QStringLiteral("Obtain the path of the Quorvane exe"), a::chemin_executable),
        rangee(QStringLiteral("Test an instructions file"), a::test),
        rangee_chemin(QStringLiteral("Designate a file to get its path"), a::chemin_designe, c::fichier_designe),
        rangee_chemin(QStringLiteral("Designate a folder to get its path"), a::chemin_designe, c::dossier_designe),
    };
    return r;
}

const QList<rangee_menu>& menu_documentation()
{
    static const QList<rangee_menu> r = {
        rangee_documentation(QStringLiteral("Scan or command line?"), QStringLiteral("scrutation_ou_lc")),
        rangee_documentation(QStringLiteral("Transcription by scan"), QStringLiteral("transcription_scrutation")),
        rangee_documentation(QStringLiteral("Transcription by command line"),
                             QStringLiteral("transcription_ligne_commande")),
        rangee_documentation(QStringLiteral("Folder \"Quorvane_Server\" and subfolders"),
                             QStringLiteral("dossier_server")),
        rangee_documentation(QStringLiteral("Files \"Quorvane.version\" and \"Quorvane.path\""),
                             QStringLiteral("fichiers_version_path")),
        rangee_documentation(QStringLiteral("Instructions files"), QStringLiteral("fichiers_instructions")),
        rangee_documentation(QStringLiteral("Command lines for transcription"),
                             QStringLiteral("lc_pour_transcription")),
        rangee_documentation(QStringLiteral("Case of error in a command line"), QStringLiteral("erreur_lc")),
        rangee_documentation(QStringLiteral("Process-client number"), QStringLiteral("numero_process")),
        rangee_documentation(QStringLiteral("Transcription parameter"), QStringLiteral("parametre_transcription")),
        rangee_documentation(QStringLiteral("Results"), QStringLiteral("resultats")),
        rangee_documentation(QStringLiteral("Insurmountable errors"), QStringLiteral("erreurs")),
        rangee_documentation(QStringLiteral("Permanent launching by command line"), QStringLiteral("lancement_par_lc")),
        rangee_documentation(QStringLiteral("Permanent launching when starting the computer"),
                             QStringLiteral("lancement_start")),
        rangee_documentation(QStringLiteral("Sharing the \"Quorvane_Server\" folder for network access"),
                             QStringLiteral("partage_dossier_server")),
        rangee_documentation(QStringLiteral("Executing an instructions file by double-clicking"),
                             QStringLiteral("double_clic")),
        rangee_documentation(QStringLiteral("Samples of client-softwares"), QStringLiteral("exemples")),
    };
    return r;
}

// ---- Test run ------------------------------------------------------------------------------------

issue_test executer_fichier_instructions(const QString& fichier)
{
    issue_test t;
    const QString r = serveur::serveur_traite_fi_tous(fichier, serveur::origine_test);
    if (r.isEmpty())
        return t;
    // Success is a process number alone; any failure text names its file.
    bool chiffres = r.size() <= 9;
    for (const QChar c : r)
        chiffres = chiffres && c >= u'0' && c <= u'9';
    const int64_t n = chiffres ? r.toLongLong() : 0;
    if (n >= 1 && n <= serveur::numero_processus_maximum) {
        const QString dossier = serveur::serveur_fi_dossier_resultats(serveur::mode_fi_dossier::traite);
        const QString nom = serveur::nom_resultat(n);
        if (dossier.isEmpty() || !QFileInfo(dossier + u'/' + nom).isFile())
            return t;
        t.issue = issue_test::genre::succes;
        t.titre = QStringLiteral("Quorvane Server");
        t.fichier_resultat = dossier + u'/' + nom;
        t.texte = QStringLiteral("The instructions file \"") + QFileInfo(fichier).fileName()
            + QStringLiteral("\" was executed successfully.\n\nA results file \"") + nom
            + QStringLiteral("\" is now available in the results folder.");
        return t;
    }
    t.issue = issue_test::genre::echec;
    t.titre = QStringLiteral("Quorvane Server") + eol(1) + QStringLiteral("File in error");
    t.texte = chiffres ? serveur::serveur_message_un_fi_erreur(fichier, serveur::origine_test)
            + QStringLiteral("is not an instructions file.")
                       : r;
    return t;
}

} // namespace ui_serveur
