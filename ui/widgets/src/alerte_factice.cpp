#include "quorvane/ui/widgets/alerte_factice.h"

#include "reponses_alerte.h"

namespace ui {

alerte_factice::reponse alerte_factice::repond(question q)
{
    garde_affichage g;
    questions.append(q);
    reponse r = !a_venir.isEmpty() ? a_venir.takeFirst() : repondeur ? repondeur(questions.constLast()) : reponse{.code = 1};
    if (r.bouton) {
        const qsizetype i = q.choix.indexOf(*r.bouton);
        r.code = i >= 0 ? int(i) + 1 : clavier;
    }
    return r;
}

namespace {
const QString legende_ok = QStringLiteral("OK");
const QString legende_annuler = QStringLiteral("Cancel");

QStringList boutons_factices(const QString& b1, const QString& b2, const QString& b3)
{
    QStringList l{b1};
    if (!b2.isEmpty())
        l << b2;
    if (!b3.isEmpty())
        l << b3;
    return l;
}

// The answer to a text entry: the text it gives is taken on "OK" only.
bool texte_si_ok_factice(const alerte_factice::reponse& r, QString& texte)
{
    if (!reponses_alerte::ok_du_code(r.code))
        return false;
    if (r.texte)
        texte = *r.texte;
    return true;
}
} // namespace

void alerte_factice::message(const QString& msg, const QString& clef, int64_t bip)
{
    repond({QStringLiteral("message"), {}, msg, {legende_ok}, {}, clef, bip, {}});
}

bool alerte_factice::proposition_ok_annuler(const QString& msg, bool, const QString& clef, int64_t bip)
{
    return reponses_alerte::ok_du_code(
        repond({QStringLiteral("proposition_ok_annuler"), {}, msg, {legende_ok, legende_annuler}, {}, clef, bip, {}}).code);
}

bool alerte_factice::proposition_oui_non(const QString& msg, bool defaut, const QString& clef, int64_t bip)
{
    const QString oui = QStringLiteral("Yes"), non = QStringLiteral("No");
    const QStringList c = defaut ? QStringList{oui, non} : QStringList{non, oui};
    return reponses_alerte::oui_du_code(repond({QStringLiteral("proposition_oui_non"), {}, msg, c, {}, clef, bip, {}}).code,
                                        defaut);
}

bouton_alerte alerte_factice::proposition_multi_boutons(const QString& msg, const QString& b1, const QString& b2,
                                                        const QString& b3, const QString& clef)
{
    const reponse r = repond({QStringLiteral("proposition_multi_boutons"), {}, msg, boutons_factices(b1, b2, b3), {}, clef, 0, {}});
    return reponses_alerte::bouton_du_code(r.code, !b2.isEmpty(), !b3.isEmpty());
}

bouton_alerte alerte_factice::proposition_multi_boutons_long(const QString& msg, const QString& b1, const QString& b2,
                                                             const QString& b3, const QString& clef)
{
    const reponse r =
        repond({QStringLiteral("proposition_multi_boutons_long"), {}, msg, boutons_factices(b1, b2, b3), {}, clef, 0, {}});
    return reponses_alerte::bouton_du_code(r.code, !b2.isEmpty(), !b3.isEmpty());
}

bouton_alerte alerte_factice::proposition_multi_boutons_titre(const QString& titre, const QString& msg,
                                                              const QString& b1, const QString& b2, const QString& b3,
                                                              const QString& clef)
{
    const reponse r =
        repond({QStringLiteral("proposition_multi_boutons_titre"), titre, msg, boutons_factices(b1, b2, b3), {}, clef, 0, {}});
    return reponses_alerte::bouton_du_code(r.code, !b2.isEmpty(), !b3.isEmpty());
}

controle_alerte alerte_factice::proposition_bouton_lien(const QString& msg, const QString& bouton,
                                                        const QString& lien, const QString& clef)
{
    const reponse r = repond({QStringLiteral("proposition_bouton_lien"), {}, msg, {bouton, lien}, {}, clef, 0, {}});
    return reponses_alerte::controle_du_code(r.code, reponses_alerte::ordre_bouton_lien);
}

controle_alerte alerte_factice::proposition_long_bouton_lien(const QString& msg, const QString& bouton,
                                                             const QString& lien, const QString& clef, int64_t bip)
{
    const reponse r =
        repond({QStringLiteral("proposition_long_bouton_lien"), {}, msg, {bouton, lien}, {}, clef, bip, {}});
    return reponses_alerte::controle_du_code(r.code, reponses_alerte::ordre_bouton_lien);
}

controle_alerte alerte_factice::proposition_2boutons_lien(const QString& msg, const QString& b1, const QString& b2,
                                                          const QString& lien, const QString& clef)
{
    const reponse r = repond({QStringLiteral("proposition_2boutons_lien"), {}, msg, {b1, b2, lien}, {}, clef, 0, {}});
    return reponses_alerte::controle_du_code(r.code, reponses_alerte::ordre_2boutons_lien);
}

controle_alerte alerte_factice::proposition_bouton_2liens(const QString& msg, const QString& bouton,
                                                          const QString& lien1, const QString& lien2,
                                                          const QString& clef)
{
    const reponse r =
        repond({QStringLiteral("proposition_bouton_2liens"), {}, msg, {bouton, lien1, lien2}, {}, clef, 0, {}});
    return reponses_alerte::controle_du_code(r.code, reponses_alerte::ordre_bouton_2liens);
}

choix_alerte alerte_factice::proposition_menu_lien(const QString& msg, const QString& libelle_menu,
                                                   const QStringList& items, const QString& lien, const QString& clef)
{
    const reponse r =
        repond({QStringLiteral("proposition_menu_lien"), {}, msg, {libelle_menu, lien}, items, clef, 0, {}});
    return reponses_alerte::choix_du_code(r.code, reponses_alerte::ordre_menu_lien, r.ligne, items.size());
}

choix_alerte alerte_factice::proposition_menu_bouton(const QString& msg, const QString& libelle_menu,
                                                     const QStringList& items, const QString& bouton,
                                                     const QString& clef)
{
    const reponse r =
        repond({QStringLiteral("proposition_menu_bouton"), {}, msg, {bouton, libelle_menu}, items, clef, 0, {}});
    return reponses_alerte::choix_du_code(r.code, reponses_alerte::ordre_menu_bouton, r.ligne, items.size());
}

std::optional<qsizetype> alerte_factice::proposition_menu(const QString& msg, const QString& libelle_menu,
                                                          const QStringList& items, const QString& clef)
{
    const reponse r = repond({QStringLiteral("proposition_menu"), {}, msg, {libelle_menu}, items, clef, 0, {}});
    return reponses_alerte::ligne_du_code(r.code, r.ligne, items.size());
}

bool alerte_factice::saisie_texte_monoligne(const QString& msg, QString& texte)
{
    return texte_si_ok_factice(repond({QStringLiteral("saisie_texte_monoligne"), {}, msg, {legende_ok, legende_annuler}, {}, {}, 0, texte}),
                       texte);
}

bool alerte_factice::saisie_texte_multilignes(const QString& msg, QString& texte)
{
    return texte_si_ok_factice(repond({QStringLiteral("saisie_texte_multilignes"), {}, msg, {legende_ok, legende_annuler}, {}, {}, 0, texte}),
                       texte);
}

bool alerte_factice::saisie_nombre(const QString&, double&, QString&) { return false; }

void alerte_factice::montre_texte(const QString& libelle, const QString& texte)
{
    repond({QStringLiteral("montre_texte"), libelle, {}, {legende_ok}, {}, {}, 0, texte});
}

void alerte_factice::message_long(const QString& msg, const QString& clef, int64_t bip)
{
    repond({QStringLiteral("message_long"), {}, msg, {legende_ok}, {}, clef, bip, {}});
}

} // namespace ui
