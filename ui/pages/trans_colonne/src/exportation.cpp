#include "quorvane/ui/pages/trans_colonne/exportation.h"

#include "quorvane/files/documents.h"
#include "quorvane/files/champs_guillemets.h"
#include "quorvane/ui/pages/trans_colonne/importation.h"
#include "quorvane/platform/codec.h"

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

    int64_t valeur = 0;
    colonne_textes::lecteur lignes(tableau_a_imprimer);
    for (; valeur < maximum; ++valeur, lignes.suivante()) {
        if (arret && arret->load(std::memory_order_relaxed))
            break;
        const QByteArrayView t = lignes.ligne();
        const bool erreur = tableau_mentions_erreurs.erreur(valeur);
        b.nbLignesExporteesErreur += erreur;
        b.nbLignesExporteesVierges += t.isEmpty();
        if (rtf || html) {
            const QString ligne = texte_des_octets(t);
            if (rtf && tableau)
                doc_rtf.ajoute_ligne_transcrire_colonne_tableau(ligne, erreur);
            else if (rtf)
                doc_rtf.ajoute_ligne_transcrire_colonne_paragraphes(ligne, erreur);
            else if (tableau)
                doc_html.ajoute_ligne_transcrire_colonne_tableau(ligne, erreur);
            else
                doc_html.ajoute_ligne_transcrire_colonne_paragraphes(ligne, erreur);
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
        c.lignes = tableau_a_imprimer;
        c.nb_lignes = maximum;
        c.protection = p.protection_texte;
        c.differe = true;
    }
    c.prive = libelle_format(p.format).toUtf8();
    b.contenu = std::move(c);
    return b;
}

namespace {

// The bytes of one line in the text, without its separator.
qsizetype longueur_sortie(QByteArrayView t, bool protection)
{
    if (!protection)
        return t.size();
    if (t.isEmpty())
        return 3;
    return ArrayPartageStream::taille_guillemets_doubles(t.begin(), t.end()) + 2;
}

// Writes one line at `w` (longueur_sortie bytes); the end of what it wrote. Protected, an empty
// line becomes one space, and the line goes between double quotes, its own double quotes doubled
// so that a spreadsheet reads it back whole.
char* ecrit_ligne(char* w, QByteArrayView t, bool protection)
{
    if (!protection) {
        std::memcpy(w, t.data(), std::size_t(t.size()));
        return w + t.size();
    }
    if (t.isEmpty()) {
        std::memcpy(w, "\" \"", 3);
        return w + 3;
    }
    *w++ = '"';
    w = ArrayPartageStream::ecrit_guillemets_doubles(w, t.begin(), t.end());
    *w++ = '"';
    return w;
}

} // namespace

QByteArray texte_utf8(const contenu_export& c)
{
    texte_par_morceaux t(c);
    QByteArray texte(t.taille(), Qt::Uninitialized);
    const qsizetype n = t.lit(texte.data(), texte.size());
    texte.truncate(n);
    return texte;
}

texte_par_morceaux::texte_par_morceaux(const contenu_export& c) : c_(c), lecteur_(c.lignes)
{
    // A document has no plain text.
    n_ = c.differe ? std::clamp<qsizetype>(c.nb_lignes, 0, c.lignes.size()) : 0;
    // Its size first: one pass over the lines.
    taille_ = n_ > 0 ? n_ - 1 : 0;
    for (colonne_textes::lecteur l(c.lignes); l.position() < n_; l.suivante())
        taille_ += longueur_sortie(l.ligne(), c.protection);
}

qsizetype texte_par_morceaux::lit(char* d, qsizetype max)
{
    qsizetype ecrits = 0;
    if (reste_pos_ < reste_.size()) {
        const qsizetype k = std::min(max, reste_.size() - reste_pos_);
        std::memcpy(d, reste_.constData() + reste_pos_, std::size_t(k));
        reste_pos_ += k;
        ecrits += k;
        if (reste_pos_ == reste_.size()) {
            reste_.clear();
            reste_pos_ = 0;
        }
    }
    while (ecrits < max && lecteur_.position() < n_) {
        const QByteArrayView t = lecteur_.ligne();
        const bool separateur = lecteur_.position() > 0;
        const qsizetype lg = (separateur ? 1 : 0) + longueur_sortie(t, c_.protection);
        if (lg <= max - ecrits) {
            char* w = d + ecrits;
            if (separateur)
                *w++ = '\n';
            ecrit_ligne(w, t, c_.protection);
            ecrits += lg;
        } else {
            // The line goes out over this piece and the next ones.
            reste_ = QByteArray(lg, Qt::Uninitialized);
            char* w = reste_.data();
            if (separateur)
                *w++ = '\n';
            ecrit_ligne(w, t, c_.protection);
            reste_pos_ = max - ecrits;
            std::memcpy(d + ecrits, reste_.constData(), std::size_t(reste_pos_));
            ecrits = max;
        }
        lecteur_.suivante();
    }
    return ecrits;
}

namespace {

// The clipboard data of a compact text export: its text is made when asked for (by this program
// or by the one that pastes), and dropped once given.
class donnees_texte_differe : public QMimeData {
public:
    explicit donnees_texte_differe(const contenu_export& c) : contenu_(c) {}
    // Every format of a plain text copy, as the create-one page's copy offers them.
    QStringList formats() const override { return plateforme::formats_texte + QMimeData::formats(); }

protected:
    QVariant retrieveData(const QString& type, QMetaType genre) const override
    {
        if (!plateforme::formats_texte.contains(type))
            return QMimeData::retrieveData(type, genre);
        if (type == plateforme::type_texte_macroman)
            return plateforme::encode(texte_des_octets(texte_utf8(contenu_)), plateforme::encodage::macroman);
        if (genre.id() == QMetaType::QString)
            return texte_des_octets(texte_utf8(contenu_));
        return texte_utf8(contenu_);
    }

private:
    contenu_export contenu_;
};

} // namespace

QMimeData* donnees_mime(const contenu_export& c)
{
    QMimeData* d = c.differe ? new donnees_texte_differe(c) : new QMimeData;
    if (!c.rtf.isEmpty())
        d->setData(type_rtf, c.rtf);
    else if (!c.html.isEmpty())
        d->setData(type_html, c.html);
    d->setData(type_prive, c.prive);
    return d;
}

} // namespace trans_colonne
