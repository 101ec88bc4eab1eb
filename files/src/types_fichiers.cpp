#include "quorvane/files/types_fichiers.h"
#include "textes_fichiers.h"

#include <QFileInfo>
#include <mutex>

bibliotheque::type_fichier descripteur_type_fichier::type_dialogue() const
{
    return {nom, extensions.join(QLatin1Char(';'))};
}

bool descripteur_type_fichier::reconnait(const QString& chemin) const
{
    const QString nom_fichier = QFileInfo(chemin).fileName();
    for (const QString& e : extensions)
        if (nom_fichier.size() > e.size() && nom_fichier.endsWith(e, Qt::CaseInsensitive))
            return true;
    return false;
}

using textes_fichiers::texte;

namespace ensemble_fichiers_drop {
namespace {

struct ensemble {
    descripteur_type_fichier natif;
    descripteur_type_fichier texte;
    descripteur_type_fichier csv;
    QList<const descripteur_type_fichier*> tous;
};

ensemble& le_jeu()
{
    static ensemble jeu;
    return jeu;
}

std::once_flag construit;

void construit_jeu()
{
    ensemble& j = le_jeu();
    j.natif = {.nom = texte(textes_fichiers::type_natif), .extensions = {QStringLiteral(".quorvane")}};
    j.texte = {.nom = texte(textes_fichiers::type_texte), .extensions = {QStringLiteral(".txt")}};
    j.csv = {.nom = texte(textes_fichiers::type_csv), .extensions = {QStringLiteral(".csv")}};
    j.tous = {&j.natif, &j.texte, &j.csv};
}

const ensemble& jeu()
{
    Initialize();
    return le_jeu();
}

} // namespace

void Initialize() { std::call_once(construit, construit_jeu); }
const descripteur_type_fichier& type_natif() { return jeu().natif; }
const descripteur_type_fichier& type_texte() { return jeu().texte; }
const descripteur_type_fichier& type_csv() { return jeu().csv; }
const QList<const descripteur_type_fichier*>& pAllFileTypes() { return jeu().tous; }

QString All()
{
    QStringList noms;
    for (const descripteur_type_fichier* t : pAllFileTypes())
        noms << t->nom;
    return noms.join(QLatin1Char(';'));
}

QString nom_type(const QString& chemin)
{
    for (const descripteur_type_fichier* t : pAllFileTypes())
        if (t->reconnait(chemin))
            return t->nom;
    return {};
}

} // namespace ensemble_fichiers_drop

namespace file_table_type {

bibliotheque::type_fichier filetype_table(std::int64_t delimiteur)
{
    bibliotheque::type_fichier t;
    switch (delimiteur) {
    case 9:
        t.nom = texte(textes_fichiers::texte_tabulation);
        t.extensions = QStringLiteral(".txt");
        break;
    case 44:
        t.nom = texte(textes_fichiers::texte_virgule);
        t.extensions = QStringLiteral(".csv;.txt");
        break;
    case 59:
        t.nom = texte(textes_fichiers::texte_point_virgule);
        t.extensions = QStringLiteral(".csv;.txt");
        break;
    case 124:
        t.nom = texte(textes_fichiers::texte_barre);
        t.extensions = QStringLiteral(".txt");
        break;
    default:
        t.nom = texte(textes_fichiers::texte_simple);
        t.extensions = QStringLiteral(".txt");
        break;
    }
    return t;
}

} // namespace file_table_type
