#pragma once
// Small RTF, HTML and CSV documents carrying data to print set in a barcode font, for the
// clipboard and for drags. Each object serves one document.
#include <QString>
#include <QStringList>
#include <cstdint>

class sortie_rtf {
public:
    // Font in force at the end of the last line added.
    enum class enum_police_en_cours : std::int64_t { aucune = 0, code_barre = 1, arial = 2 };

    sortie_rtf(const QString& police, std::int64_t corps);

    // Whole documents holding one paragraph / one table cell; call once on a fresh object.
    QString creer_un_traitement_de_texte(const QString& donnees);
    QString creer_un_tableur(const QString& donnees);
    // Column lines: barcode lines in the barcode font, error lines in Arial 11 points.
    void ajoute_ligne_transcrire_colonne_paragraphes(const QString& texte, bool erreur);
    void ajoute_ligne_transcrire_colonne_tableau(const QString& texte, bool erreur);
    // The whole document made of the lines added so far.
    QString resultat_colonne() const;

    // The text escaped for RTF: characters of Windows Latin 1 as themselves or \'hh, every
    // other character as a signed \uN (two for a character beyond U+FFFF), line ends as \ LF.
    static QString adapte_texte_rtf(const QString& texte);

private:
    QStringList t_lignes;
    bool presence_erreur = false;
    QString police;
    QString double_corps;
    enum_police_en_cours police_en_cours = enum_police_en_cours::aucune;
};

class sortie_html {
public:
    sortie_html(const QString& police, std::int64_t corps);

    // Whole pages holding one paragraph / a table of one cell.
    QString creer_un_traitement_de_texte(const QString& donnees) const;
    QString creer_un_tableur(const QString& donnees) const;
    // Column lines: class "ok" for barcode lines, "er" for error lines.
    void ajoute_ligne_transcrire_colonne_paragraphes(const QString& texte, bool erreur);
    void ajoute_ligne_transcrire_colonne_tableau(const QString& texte, bool erreur);
    // The whole page made of the lines added so far.
    QString resultat_colonne() const;

private:
    QString page(const QString& element) const;

    QStringList t_lignes;
    bool presence_erreur = false;
    QString police;
    QString corps;
    bool tableau = false;
};

class sortie_csv {
public:
    // The data as one spreadsheet cell.
    QString creer_un_tableur(const QString& donnees) const;

private:
    // Enclosed in double quotes (its quotes doubled) when it holds a double quote, "," ";" or
    // a line break (CR, LF, U+2028, U+2029); otherwise unchanged.
    static QString adapte_texte_csv(const QString& texte);
};
