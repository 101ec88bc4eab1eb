#include "quorvane/ui/pages/creer_un/regles_page.h"

#include "quorvane/files/documents.h"
#include "quorvane/platform/codec.h"
#include "quorvane/transcription/codages.h"
#include "quorvane/ui/pages/creer_un/affichage_tailles.h"
#include "quorvane/ui/pages/creer_un/familles_tailles.h"

#include <algorithm>
#include <initializer_list>

namespace creer_un {

namespace {

const QChar CR(u'\r');
const QChar LF(u'\n');

} // namespace

bool entree_multiligne(int64_t codage, QStringView tag_fins_ligne)
{
    return transcription_bibliotheque::fait_du_codage(codage, &transcription_bibliotheque::info_codage::fins_ligne)
        && !tag_fins_ligne.isEmpty();
}

QString sans_fins_ligne(QStringView texte)
{
    QString r;
    r.reserve(texte.size());
    for (QChar c : texte)
        if (c != CR && c != LF)
            r.append(c);
    return r;
}

QString fins_ligne_en_cr(QStringView texte)
{
    QString r;
    r.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        if (c == CR) {
            r.append(CR);
            if (i + 1 < texte.size() && texte[i + 1] == LF)
                ++i;
        } else if (c == LF) {
            r.append(CR);
        } else {
            r.append(c);
        }
    }
    return r;
}

plan_transcription plan_pour(int64_t codage, QStringView tag, const QString& texte)
{
    plan_transcription p;
    if (!transcription_bibliotheque::fait_du_codage(codage, &transcription_bibliotheque::info_codage::fins_ligne)) {
        p.passes.push_back(texte);
        return p;
    }
    const bool a_cr = texte.contains(CR);
    if (tag == QStringView(u"\0", 1)) {
        if (a_cr) {
            p.reecrit = true;
            p.texte_reecrit = texte;
            p.texte_reecrit.remove(CR);
            p.eol_retires = true;
            p.passes.push_back(p.texte_reecrit);
        } else {
            p.passes.push_back(texte);
        }
    } else if (tag == u"\n") {
        QString t = texte;
        t.replace(CR, LF);
        p.passes.push_back(t);
    } else if (tag == u"\r\n" && a_cr) {
        // The first pass finds the errors at positions the operator sees.
        p.passes.push_back(texte);
        QString t = texte;
        t.replace(QString(CR), QStringLiteral("\r\n"));
        p.passes.push_back(t);
        p.cr_lf = true;
    } else {
        p.passes.push_back(texte);
    }
    return p;
}

int64_t position_dans_entree(int64_t position, const QString& texte_passe, bool cr_lf, int64_t longueur_entree)
{
    if (position <= 0)
        return 0;
    int64_t p = position;
    if (cr_lf) {
        // Every LF that the pass inserted before the position is not in the entry.
        int64_t ajoutes = 0;
        const qsizetype fin = std::min<qsizetype>(texte_passe.size(), static_cast<qsizetype>(position - 1));
        for (qsizetype i = 1; i < fin; ++i)
            if (texte_passe[i] == LF && texte_passe[i - 1] == CR)
                ++ajoutes;
        // The position of a line's LF itself names that line break's CR.
        if (position - 1 < texte_passe.size() && position >= 2 && texte_passe[position - 1] == LF
            && texte_passe[position - 2] == CR)
            ++ajoutes;
        p -= ajoutes;
    }
    p = std::min(p, std::max<int64_t>(longueur_entree, 1));
    return std::max<int64_t>(p, 1);
}

QString notice_parite(int64_t codage, int64_t longueur, bool controle)
{
    if (!transcription_bibliotheque::fait_du_codage(codage, &transcription_bibliotheque::info_codage::zero_de_parite))
        return {};
    const bool impair = longueur % 2 != 0;
    if (impair && !controle)
        return QStringLiteral("Coding 2/5 interleaved without the addition of a control character requiring an even "
                              "number of digits, a zero was added at the beginning of the data to code!");
    if (!impair && controle)
        return QStringLiteral("Coding 2/5 interleaved with the addition of a control character requiring an odd "
                              "number of digits, a zero was added at the beginning of the data to code!");
    return {};
}

bool bouton_coder_actif(int64_t codage, const QString& texte, QStringView tag_pzn, QStringView tag_isbn)
{
    using transcription_bibliotheque::option_speciale;
    const auto* c = transcription_bibliotheque::codage(codage);
    if (!c)
        return true;
    const transcription_bibliotheque::longueurs_saisie& l = c->longueurs;
    QString t = texte;
    if (l.sans_espaces) {
        t.remove(QChar(u' '));
        t.remove(QChar(u'\u00A0'));
    }
    // PZN8, and the ISBN whose prefix is typed, take other lengths.
    const bool autre_forme = (c->option == option_speciale::pzn && tag_pzn == u"8")
                             || (c->option == option_speciale::isbn && tag_isbn.isEmpty());
    return transcription_bibliotheque::longueur_acceptee(autre_forme ? l.masque_option : l.masque, t.size());
}

visibilites_codage visibilites_pour(int64_t codage, QStringView tag_ean128)
{
    visibilites_codage v;
    // The EAN and UPC fonts are sized by their factor; only EAN shows its size class.
    if (est_ean_upc(codage)) {
        v.facteur = true;
        v.sc = montre_classe_taille(codage);
    }
    // The GS1-128 fonts of their own, or the Code 128 ones, are a choice of the page.
    const auto* c = transcription_bibliotheque::codage(codage);
    v.ean128 = c && c->police == transcription_bibliotheque::famille_police::Ean128Q;
    // The ITF-14 and GS1-128 fonts are sized by their factor alone.
    const famille_taille f = famille_du_codage(codage, tag_ean128);
    if (f == famille_taille::itf || f == famille_taille::gs1_128) {
        v.resolution_logiciel_hauteur = false;
        v.facteur = true;
    }
    return v;
}

decision_police decide_police(const entrees_police& e)
{
    decision_police d;
    if (e.nom == e.ancien)
        return d;
    if (e.ancien.isEmpty()) {
        if (e.statut_lancement != statut_ne_pas_installer && !e.installee) {
            d.a_installer = e.nom;
            d.lieu = e.statut_lancement;
        }
    } else {
        if (e.desinstaller && e.ancienne_installee)
            d.a_desinstaller = e.ancien;
        if (e.statut_installer != statut_ne_pas_installer && e.case_police && !e.installee) {
            d.a_installer = e.nom;
            d.lieu = e.statut_installer;
        }
    }
    if (!d.a_desinstaller.isEmpty())
        d.depuis_desinstallation =
            d.a_installer.isEmpty() ? depuis_desinstallation_seule : depuis_desinstallation_remplacee;
    if (!d.a_installer.isEmpty())
        d.depuis_installation = e.interface_prete ? depuis_creer_un : depuis_creer_un_lancement;
    return d;
}

logiciel alimente_comment(logiciel cible, int64_t codage)
{
    // Standardized dimensions offer a spreadsheet, the others a graphic program.
    const logiciel offert = dimensions_normalisees(codage) ? logiciel::tableur : logiciel::graphique;
    return cible == offert ? offert : logiciel::traitement_texte;
}

contenu_copie contenu_pour(const QString& donnees, logiciel comment, int64_t type_dessin,
                           const QString& police, int64_t corps)
{
    contenu_copie c;
    const bool tableur = comment == logiciel::tableur;
    const bool graphique = comment == logiciel::graphique;
    c.texte = tableur ? sortie_csv().creer_un_tableur(donnees) : donnees;
    // The text in every text format a copy offers; "text/plain" is the copy's own text.
    for (const QString& f : plateforme::formats_texte)
        if (f != u"text/plain")
            c.saveurs.push_back({f, plateforme::octets_format_texte(f, c.texte)});
    if (type_dessin == 1 && !graphique) {
        sortie_rtf rtf(police, corps);
        const sortie_html html(police, corps);
        const QString doc_rtf = tableur ? rtf.creer_un_tableur(donnees) : rtf.creer_un_traitement_de_texte(donnees);
        const QString doc_html =
            tableur ? html.creer_un_tableur(donnees) : html.creer_un_traitement_de_texte(donnees);
        // The RTF writer keeps Windows Latin 1 characters and escapes the others.
        c.saveurs.push_back({type_rtf, plateforme::encode(doc_rtf, plateforme::encodage::windows_latin1)});
        c.saveurs.push_back({type_html, doc_html.toUtf8()});
    }
    return c;
}

void remplit_donnees(QMimeData& m, const contenu_copie& c)
{
    m.setText(c.texte);
    for (const saveur& s : c.saveurs)
        m.setData(s.type, s.octets);
}

} // namespace creer_un
