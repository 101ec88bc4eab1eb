// The file types of the program and of delimited output files.
#include "quorvane/files/types_fichiers.h"

#include <gtest/gtest.h>

namespace {

TEST(TypesFichiers, WholeSet)
{
    ensemble_fichiers_drop::Initialize();
    const descripteur_type_fichier& natif = ensemble_fichiers_drop::type_natif();
    EXPECT_EQ(&natif, &ensemble_fichiers_drop::type_natif());
    EXPECT_EQ(&ensemble_fichiers_drop::type_texte(), &ensemble_fichiers_drop::type_texte());
    EXPECT_EQ(ensemble_fichiers_drop::All(), "Quorvane;Generic Text;CSV Text");
    ASSERT_EQ(ensemble_fichiers_drop::pAllFileTypes().size(), 3);
    EXPECT_EQ(ensemble_fichiers_drop::pAllFileTypes()[0], &natif);

    EXPECT_EQ(natif.extensions, QStringList{".quorvane"});
    EXPECT_EQ(natif.type_dialogue().filtre(), "Quorvane (*.quorvane)");
    EXPECT_EQ(ensemble_fichiers_drop::type_texte().type_dialogue().filtre(), "Generic Text (*.txt)");
    EXPECT_EQ(ensemble_fichiers_drop::type_csv().type_dialogue().filtre(), "CSV Text (*.csv)");
}

TEST(TypesFichiers, TypeNameOfAFile)
{
    struct Cas { const char* chemin; const char* nom; };
    const Cas cas[] = {
        {"/a/etat.quorvane", "Quorvane"},
        {"/a/ETAT.QUORVANE", "Quorvane"},
        {"/a/b.txt", "Generic Text"},
        {"/a/b.csv", "CSV Text"},
        {"/a/b.rtf", ""},
        {"/a/.txt", ""},
        {"/a.txt/b", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.chemin);
        EXPECT_EQ(ensemble_fichiers_drop::nom_type(QString::fromUtf8(c.chemin)), QString::fromUtf8(c.nom));
    }
}

TEST(TypesFichiers, TypeFollowsTheDelimiter)
{
    struct Cas { std::int64_t code; const char* nom; const char* extensions; const char* filtre; };
    const Cas cas[] = {
        {9, "Text (delimiter: tab)", ".txt", "Text (delimiter: tab) (*.txt)"},
        {44, "Text (delimiter: comma)", ".csv;.txt", "Text (delimiter: comma) (*.csv *.txt)"},
        {59, "Text (delimiter: colon)", ".csv;.txt", "Text (delimiter: colon) (*.csv *.txt)"},
        {124, "Text (delimiter: vertical bar)", ".txt", "Text (delimiter: vertical bar) (*.txt)"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.code);
        const bibliotheque::type_fichier t = file_table_type::filetype_table(c.code);
        EXPECT_EQ(t.nom, QString::fromUtf8(c.nom));
        EXPECT_EQ(t.extensions, QString::fromUtf8(c.extensions));
        EXPECT_EQ(t.filtre(), QString::fromUtf8(c.filtre));
    }
}

} // namespace
