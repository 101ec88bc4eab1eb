#include "quorvane/pages/trans_colonne/exportation.h"

#include "quorvane/files/documents.h"
#include "quorvane/pages/trans_colonne/importation.h"

#include <QMimeData>
#include <algorithm>
#include <array>
#include <cstring>

namespace trans_colonne {

namespace {

constexpr std::array<const char16_t*, 5> libelles{u"pure text format", u"RTF paragraphs", u"RTF table",
                                                  u"HTML paragraphs", u"HTML table"};

} // namespace

QString libelle_format(enum_formats f)
{
    const auto i = std::size_t(f);
    return i < libelles.size() ? QString::fromUtf16(libelles[i]) : QString();
}

std::optional<enum_formats> format_depuis_libelle(QStringView libelle)
{
    for (std::size_t i = 0; i < libelles.size(); ++i)
        if (libelle == QStringView(libelles[i]))
            return enum_formats(i);
    return std::nullopt;
}

QString protege_texte(const QString& ligne)
{
    if (ligne.isEmpty())
        return QStringLiteral("\" \"");
    QString r;
    r.reserve(ligne.size() + 2);
    r += QLatin1Char('"');
    for (const QChar c : ligne) {
        r += c;
        if (c == QLatin1Char('"'))
            r += c;
    }
    r += QLatin1Char('"');
    return r;
}

bilan_export exporter_colonne(const parametres_export& p, std::span<const QString> tableau_a_imprimer,
                              std::span<const QString> tableau_mentions_erreurs, int64_t n,
                              const std::atomic<bool>* arret,
                              const std::function<void(int64_t, int64_t)>& progression)
{
    bilan_export b;
    const int64_t maximum =
        std::clamp<int64_t>(n, 0, int64_t(std::min(tableau_a_imprimer.size(), tableau_mentions_erreurs.size())));
    int64_t montre = -1;
    const auto avance = [&](int64_t valeur) {
        if (!progression)
            return;
        const int64_t pc = maximum > 0 ? valeur * 100 / maximum : 100;
        if (pc != montre) {
            montre = pc;
            progression(valeur, maximum);
        }
    };
    avance(0);

    const bool rtf = p.format == enum_formats::rtf_paragraphes || p.format == enum_formats::rtf_tableau;
    const bool html = p.format == enum_formats::html_paragraphes || p.format == enum_formats::html_tableau;
    const bool tableau = p.format == enum_formats::rtf_tableau || p.format == enum_formats::html_tableau;
    sortie_rtf doc_rtf(p.police, p.corps);
    sortie_html doc_html(p.police, p.corps);
    QString texte;

    int64_t valeur = 0;
    for (; valeur < maximum; ++valeur) {
        if (arret && arret->load(std::memory_order_relaxed))
            break;
        const QString& t = tableau_a_imprimer[std::size_t(valeur)];
        const bool erreur = !tableau_mentions_erreurs[std::size_t(valeur)].isEmpty();
        b.nbLignesExporteesErreur += erreur;
        b.nbLignesExporteesVierges += t.isEmpty();
        if (rtf) {
            if (tableau)
                doc_rtf.ajoute_ligne_transcrire_colonne_tableau(t, erreur);
            else
                doc_rtf.ajoute_ligne_transcrire_colonne_paragraphes(t, erreur);
        } else if (html) {
            if (tableau)
                doc_html.ajoute_ligne_transcrire_colonne_tableau(t, erreur);
            else
                doc_html.ajoute_ligne_transcrire_colonne_paragraphes(t, erreur);
        } else {
            if (valeur > 0)
                texte += QLatin1Char('\n');
            texte += p.protection_texte ? protege_texte(t) : t;
        }
        avance(valeur + 1);
    }

    if (valeur < maximum) {
        // Stopped: nothing goes to the clipboard, so nothing is counted as exported.
        b.arret = true;
        b.nbLignesExporteesErreur = 0;
        b.nbLignesExporteesVierges = 0;
        return b;
    }
    b.nbLignesExportees = valeur;
    contenu_export c;
    if (rtf)
        c.rtf = doc_rtf.resultat_colonne().toUtf8();
    else if (html)
        c.html = doc_html.resultat_colonne().toUtf8();
    else
        c.texte = std::move(texte);
    c.prive = libelle_format(p.format).toUtf8();
    b.contenu = std::move(c);
    return b;
}

bilan_export exporter_colonne(const parametres_export& p, const colonne_textes& tableau_a_imprimer,
                              const colonne_mentions& tableau_mentions_erreurs, int64_t n,
                              const std::atomic<bool>* arret,
                              const std::function<void(int64_t, int64_t)>& progression)
{
    bilan_export b;
    const int64_t maximum = std::clamp<int64_t>(n, 0, std::min(tableau_a_imprimer.size(), tableau_mentions_erreurs.size()));
    int64_t montre = -1;
    int64_t seuil = 0;
    const auto avance = [&](int64_t valeur) {
        if (!progression || valeur < seuil)
            return;
        const int64_t pc = maximum > 0 ? valeur * 100 / maximum : 100;
        if (pc != montre) {
            montre = pc;
            progression(valeur, maximum);
        }
        seuil = maximum > 0 ? ((pc + 1) * maximum + 99) / 100 : valeur + 1;
    };
    avance(0);

    const bool rtf = p.format == enum_formats::rtf_paragraphes || p.format == enum_formats::rtf_tableau;
    const bool html = p.format == enum_formats::html_paragraphes || p.format == enum_formats::html_tableau;
    const bool tableau = p.format == enum_formats::rtf_tableau || p.format == enum_formats::html_tableau;
    sortie_rtf doc_rtf(p.police, p.corps);
    sortie_html doc_html(p.police, p.corps);
    QByteArray texte;
    if (!rtf && !html)
        texte.reserve(tableau_a_imprimer.taille_octets() + maximum * (p.protection_texte ? 3 : 1));

    int64_t valeur = 0;
    for (; valeur < maximum; ++valeur) {
        if (arret && arret->load(std::memory_order_relaxed))
            break;
        const QByteArrayView t = tableau_a_imprimer.octets(valeur);
        const bool erreur = tableau_mentions_erreurs.erreur(valeur);
        b.nbLignesExporteesErreur += erreur;
        b.nbLignesExporteesVierges += t.isEmpty();
        if (rtf || html) {
            const QString ligne = QString::fromUtf8(t);
            if (rtf && tableau)
                doc_rtf.ajoute_ligne_transcrire_colonne_tableau(ligne, erreur);
            else if (rtf)
                doc_rtf.ajoute_ligne_transcrire_colonne_paragraphes(ligne, erreur);
            else if (tableau)
                doc_html.ajoute_ligne_transcrire_colonne_tableau(ligne, erreur);
            else
                doc_html.ajoute_ligne_transcrire_colonne_paragraphes(ligne, erreur);
        } else {
            if (valeur > 0)
                texte += '\n';
            if (!p.protection_texte) {
                texte += t;
            } else if (t.isEmpty()) {
                texte += "\" \"";
            } else {
                // As protege_texte: between double quotes, its own double quotes doubled.
                texte += '"';
                const char* d = t.data();
                const char* fin = d + t.size();
                while (d < fin) {
                    const char* q = static_cast<const char*>(std::memchr(d, '"', std::size_t(fin - d)));
                    if (!q) {
                        texte.append(d, fin - d);
                        break;
                    }
                    texte.append(d, q + 1 - d);
                    texte += '"';
                    d = q + 1;
                }
                texte += '"';
            }
        }
        avance(valeur + 1);
    }

    if (valeur < maximum) {
        // Stopped: nothing goes to the clipboard, so nothing is counted as exported.
        b.arret = true;
        b.nbLignesExporteesErreur = 0;
        b.nbLignesExporteesVierges = 0;
        return b;
    }
    b.nbLignesExportees = valeur;
    contenu_export c;
    if (rtf) {
        c.rtf = doc_rtf.resultat_colonne().toUtf8();
    } else if (html) {
        c.html = doc_html.resultat_colonne().toUtf8();
    } else {
        c.texte_utf8 = std::move(texte);
        c.utf8 = true;
    }
    c.prive = libelle_format(p.format).toUtf8();
    b.contenu = std::move(c);
    return b;
}

QMimeData* donnees_mime(const contenu_export& c)
{
    auto* d = new QMimeData;
    if (!c.rtf.isEmpty())
        d->setData(type_rtf, c.rtf);
    else if (!c.html.isEmpty())
        d->setData(type_html, c.html);
    else if (c.utf8)
        d->setData(QStringLiteral("text/plain"), c.texte_utf8);   // read back as UTF-8 text
    else
        d->setText(c.texte);
    d->setData(type_prive, c.prive);
    return d;
}

} // namespace trans_colonne
