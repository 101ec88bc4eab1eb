#include "quorvane/core/bibliotheque.h"
#include "textes_core.h"
#include "quorvane/core/dialogues.h"
#include "quorvane/core/messages.h"
#include "quorvane/core/preferences.h"
#include "quorvane/platform/chemins.h"
#include "quorvane/platform/fichiers_surs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace preferences {
namespace {

participants_reglages* participants = nullptr;
std::atomic<int64_t> exportables{0};

// XML 1.0 Char: #x9 | #xA | #xD | [#x20-#xD7FF] | [#xE000-#xFFFD] | [#x10000-#x10FFFF].
bool unite_valide(char16_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD);
}

// Whether each UTF-16 unit of t can be written as XML 1.0 text (pairs count as valid).
QList<bool> unites_valides(const QString& t)
{
    QList<bool> r(t.size(), false);
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < t.size() && t[i + 1].isLowSurrogate()) {
            r[i] = r[i + 1] = true;
            ++i;
        } else {
            r[i] = unite_valide(c);
        }
    }
    return r;
}

bool a_echapper(const QString& v)
{
    if (v == QStringLiteral("\x7F"))
        return true;  // a lone DEL reads as empty unless escaped
    for (qsizetype i = 0; i < v.size(); ++i) {
        const char16_t c = v[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < v.size() && v[i + 1].isLowSurrogate())
            ++i;
        else if (!unite_valide(c))
            return true;
    }
    return false;
}

QString echappe_barre(const QString& v)
{
    const QList<bool> ok = unites_valides(v);
    const bool del_seul = v == QStringLiteral("\x7F");
    QString r;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const char16_t c = v[i].unicode();
        if (c == u'\\')
            r += QStringLiteral("\\\\");
        else if (!ok[i] || del_seul)
            r += QStringLiteral("\\u") + QString::number(c, 16).rightJustified(4, QLatin1Char('0')).toUpper();
        else
            r += v[i];
    }
    return r;
}

QString des_echappe_barre(const QString& v)
{
    QString r;
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] == QLatin1Char('\\') && i + 1 < v.size()) {
            if (v[i + 1] == QLatin1Char('\\')) {
                r += QLatin1Char('\\');
                ++i;
                continue;
            }
            if (v[i + 1] == QLatin1Char('u') && i + 5 < v.size()) {
                bool ok = false;
                const uint code = v.mid(i + 2, 4).toUInt(&ok, 16);
                if (ok) {
                    r += QChar(static_cast<char16_t>(code));
                    i += 5;
                    continue;
                }
            }
        }
        r += v[i];
    }
    return r;
}

QByteArray texte_xml(const QString& v)
{
    QString r;
    r.reserve(v.size() + v.size() / 8 + 8);
    for (QChar c : v) {
        switch (c.unicode()) {
        case u'&': r.append(QLatin1StringView("&amp;")); break;
        case u'<': r.append(QLatin1StringView("&lt;")); break;
        case u'>': r.append(QLatin1StringView("&gt;")); break;
        case u'\r': r.append(QLatin1StringView("&#13;")); break;  // a raw CR would read back as LF
        default: r.append(c);
        }
    }
    return r.toUtf8();
}

bool nom_xml_valide(const QString& n)
{
    if (n.isEmpty())
        return false;
    for (qsizetype i = 0; i < n.size(); ++i) {
        const QChar c = n[i];
        const bool lettre = c.isLetter() || c == QLatin1Char('_');
        const bool suite = c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.');
        if (c.isSurrogate() || !(lettre || (i > 0 && suite)))
            return false;
    }
    return true;
}

using entrees_xml = QList<std::pair<QString, QString>>;

bool jeton_refuse(QXmlStreamReader::TokenType t)
{
    // No document type, no entity of its own: never expanded.
    return t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference;
}

// The value of a key: its element's first child node (a text node's runs taken together unless
// one of them is CDATA; a comment's text; a processing instruction's data; nothing for an element).
struct premier_noeud {
    QString valeur;
    bool commence = false;
    bool premier_fini = false;
    bool cdata = false;

    void prend(const QXmlStreamReader& r, QXmlStreamReader::TokenType t)
    {
        if (t == QXmlStreamReader::Characters) {
            if (!commence) {
                commence = true;
                cdata = r.isCDATA();
                valeur = r.text().toString();
            } else if (!premier_fini && !cdata && !r.isCDATA()) {
                valeur += r.text();
            } else {
                premier_fini = true;
            }
        } else if (t == QXmlStreamReader::Comment || t == QXmlStreamReader::ProcessingInstruction
                   || t == QXmlStreamReader::StartElement) {
            if (!commence) {
                commence = true;
                if (t == QXmlStreamReader::Comment)
                    valeur = r.text().toString();
                else if (t == QXmlStreamReader::ProcessingInstruction)
                    valeur = r.processingInstructionData().toString();
            }
            premier_fini = true;
        }
    }
};

// Reads the element just opened up to its end; its value in `valeur`. False when refused.
bool lit_valeur_element(QXmlStreamReader& r, QString& valeur)
{
    premier_noeud p;
    int niveau = 0;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (jeton_refuse(t))
            return false;
        if (t == QXmlStreamReader::EndElement) {
            if (niveau == 0)
                break;
            --niveau;
            continue;
        }
        if (niveau == 0)
            p.prend(r, t);
        if (t == QXmlStreamReader::StartElement)
            ++niveau;
    }
    if (r.hasError())
        return false;
    valeur = std::move(p.valeur);
    return true;
}

// Parse stage: the root's name and its children's keys and values in order. False when the
// document is refused (a second root, a document type, an entity, too many keys, an error).
bool lit_entrees_xml(QXmlStreamReader& r, QString& racine, entrees_xml& entrees)
{
    int profondeur = 0;
    while (!r.atEnd()) {
        const auto jeton = r.readNext();
        if (jeton_refuse(jeton))
            return false;
        if (jeton == QXmlStreamReader::EndElement)
            --profondeur;
        if (jeton != QXmlStreamReader::StartElement)
            continue;
        if (profondeur == 0) {
            if (!racine.isEmpty())
                return false;
            racine = r.qualifiedName().toString();
            profondeur = 1;
            continue;
        }
        // A child of the root: its key, and the value of its first child node.
        const QString cle = r.qualifiedName().toString();
        const bool echappe = r.attributes().value(QStringLiteral("echappe")) == u"1";
        QString valeur;
        if (!lit_valeur_element(r, valeur))
            return false;
        if (echappe)
            valeur = des_echappe_barre(valeur);
        else if (valeur == QStringLiteral("\x7F"))
            valeur.clear();
        entrees.append({cle, valeur});
        if (entrees.size() > nb_max_cles)
            return false;
    }
    return !r.hasError() && !racine.isEmpty();
}

// Hand-over stage: the keys of our own root into the settings, a later duplicate winning.
// -1 for another program's root, 0 when there is nothing to take.
int64_t verse_entrees_xml(const QString& racine, const entrees_xml& entrees)
{
    if (racine.compare(bibliotheque::nom_basique_appli(), Qt::CaseInsensitive) != 0)
        return -1;
    if (entrees.isEmpty())
        return 0;
    auto& d = dictionnaire_parametres();
    for (const auto& [k, v] : entrees)
        d.insert(k, v);
    return d.size();
}

int64_t lit_xml(const QByteArray& entree)
{
    QXmlStreamReader r(entree);
    r.setNamespaceProcessing(false);
    QString racine;
    entrees_xml entrees;
    if (!lit_entrees_xml(r, racine, entrees))
        return 0;
    return verse_entrees_xml(racine, entrees);
}

// The whole file, when it is a regular file of a sane size; never blocks on a FIFO. A link is
// followed; a file that changed while read gives nothing.
std::optional<QByteArray> lit_fichier(const QString& fichier)
{
    auto lu = plateforme::fichiers::lit_fichier_regulier(fichier, taille_max_fichier, true);
    if (lu.erreur || lu.change)
        return std::nullopt;
    return std::move(lu.octets);
}

void message(const QString& m) { bibliotheque::alerte_message(m); }


const bibliotheque::type_fichier type_natif{QStringLiteral("Quorvane"), QStringLiteral(".quorvane")};

} // namespace

QString nom_fichier_preferences() { return QStringLiteral("Quorvane_6_0.prefs"); }

QStringList versions_anterieures()
{
    return QStringLiteral("5_11,5_1,5_02,5_01,5_0,4_52,4_51,4_5,4_41,4_4,4_31,4_3,4_21,4_2,4_1,4_04,4_03,4_02,4_01,4_0")
        .split(QLatin1Char(','));
}

std::optional<QByteArray> cree_xml_depuis_dictionnaire_parametres()
{
    const QString racine = bibliotheque::nom_basique_appli();
    QByteArray xml = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    xml += '<' + racine.toUtf8() + '>';
    const auto& d = dictionnaire_parametres();
    for (auto it = d.cbegin(); it != d.cend(); ++it) {
        if (it.key().isEmpty())
            continue;
        if (!nom_xml_valide(it.key())) {
            bibliotheque::msgdebug(QStringLiteral("Erreur en preferences.cree_xml_depuis_dictionnaire_parametres : ")
                                   + it.key());
            continue;
        }
        const QByteArray nom = it.key().toUtf8();
        if (a_echapper(it.value()))
            xml += '<' + nom + " echappe=\"1\">" + texte_xml(echappe_barre(it.value()));
        else
            xml += '<' + nom + '>' + texte_xml(it.value());
        xml += "</" + nom + '>';
    }
    xml += "</" + racine.toUtf8() + '>';
    return xml;
}

bool exporte_xml(const QString& fichier, int* cause)
{
    const auto xml = cree_xml_depuis_dictionnaire_parametres();
    if (cause)
        *cause = 0;
    if (!xml)
        return false;
    namespace fs = plateforme::fichiers;
    fs::ecriture_atomique f;
    int e = f.ouvre(fichier, 0644, true);
    if (!e)
        e = f.ecrit(*xml);
    if (!e)
        e = f.termine(true);
    if (e) {
        bibliotheque::msgdebug(QStringLiteral("Exception en preferences.exporte_xml : IOException"));
        if (cause)
            *cause = e;
        return false;
    }
    return true;
}

int64_t importe_xml_depuis_string(QByteArrayView xml)
{
    if (xml.size() > taille_max_fichier)
        return 0;
    return lit_xml(xml.toByteArray());
}

int64_t importe_xml_depuis_fichier(const QString& fichier)
{
    const auto octets = lit_fichier(fichier);
    return octets ? importe_xml_depuis_string(QByteArrayView(*octets)) : 0;
}

QString fi_preferences_version_anterieure()
{
    const QString d = plateforme::chemins::dossier_documents() + QStringLiteral("/.Quorvane");
    return QFileInfo::exists(d) ? d : QString();
}

QString dossier_preferences(mode_preferences mode)
{
    const bool anterieur = mode == mode_preferences::version_precedente;
    const QString candidat = anterieur ? fi_preferences_version_anterieure() : plateforme::chemins::dossier_reglages();
    if (candidat.isEmpty())
        return {};
    const QFileInfo fi(candidat);
    if (mode == mode_preferences::exporte) {
        // The preferences, the server settings and the error records: the account's alone,
        // whatever the umask (and so is any folder made above it).
        if (!fi.exists() && plateforme::fichiers::cree_dossiers(candidat, 0700) != 0)
            return {};
        const QFileInfo cree(candidat);
        return cree.isDir() && cree.isWritable() ? candidat : QString();
    }
    if (mode == mode_preferences::importe || anterieur)
        return fi.isDir() && fi.isReadable() ? candidat : QString();
    if (mode == mode_preferences::detruit)
        return fi.isDir() && fi.isWritable() ? candidat : QString();
    return {};
}

int cause_dossier_preferences(mode_preferences mode)
{
    const bool anterieur = mode == mode_preferences::version_precedente;
    const QString candidat = anterieur ? fi_preferences_version_anterieure() : plateforme::chemins::dossier_reglages();
    if (candidat.isEmpty())
        return ENOENT;
    const QByteArray c = QFile::encodeName(candidat);
    struct stat st;
    if (::stat(c.constData(), &st) != 0) {
        if (mode != mode_preferences::exporte)
            return errno;
        // Made when missing: why the making fails.
        const int e = plateforme::fichiers::cree_dossiers(candidat, 0700);
        return e ? e : EACCES;
    }
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    const int droits = mode == mode_preferences::importe || anterieur ? R_OK | X_OK : W_OK | X_OK;
    return ::access(c.constData(), droits) == 0 ? EACCES : errno;
}

QString fi_preferences(mode_preferences mode)
{
    const QString dossier = dossier_preferences(mode);
    if (!dossier.isEmpty()) {
        const QString fichier = dossier + QLatin1Char('/') + nom_fichier_preferences();
        if (mode == mode_preferences::exporte)
            return fichier;
        if (mode == mode_preferences::detruit)
            return QFileInfo::exists(fichier) ? fichier : QString();
        if (mode == mode_preferences::importe) {
            if (QFileInfo::exists(fichier))
                return fichier;
            QString majeure = QStringLiteral("6");
            QString lieu = dossier;
            for (const QString& version : versions_anterieures()) {
                const QString m = version.section(QLatin1Char('_'), 0, 0);
                if (m != majeure) {
                    majeure = m;
                    if (majeure == u"4")
                        lieu = dossier_preferences(mode_preferences::version_precedente);
                    if (lieu.isEmpty())
                        return {};
                }
                const QFileInfo candidat(lieu + QStringLiteral("/Quorvane_") + version + QStringLiteral(".prefs"));
                if (!candidat.exists() || candidat.isDir())
                    continue;
                if (version.at(0) < QLatin1Char('6') && participants)
                    participants->nouvelle_version();
                return candidat.filePath();
            }
            return {};
        }
        return {};
    }
    if (mode == mode_preferences::exporte)
        message(textes_core::texte(textes_core::erreur_etat));
    else if (mode == mode_preferences::detruit)
        message(textes_core::texte(textes_core::preferences_indestructibles));
    return {};
}

void installe_participants(participants_reglages* p) { participants = p; }

void import_export_parametres(cycle_parametres quoi, sens_parametres sens)
{
    if (sens == sens_parametres::importe)
        nb_preferences_fi_etat_exportees = 0;
    if (!participants)
        return;
    participants->import_export_specifiques(quoi, sens);
    participants->import_export_parametres(quoi, sens);
}

bool importe_preferences()
{
    const QString fichier = fi_preferences(mode_preferences::importe);
    if (fichier.isEmpty())
        return false;
    nouveau_dictionnaire();
    if (importe_xml_depuis_fichier(fichier) <= 0)
        return false;
    import_export_parametres(cycle_parametres::init, sens_parametres::importe);
    return true;
}

bool exporte_preferences()
{
    const QString fichier = fi_preferences(mode_preferences::exporte);
    if (fichier.isEmpty())
        return false;
    nouveau_dictionnaire();
    import_export_parametres(cycle_parametres::init, sens_parametres::exporte);
    return exporte_xml(fichier);
}

void detruit_preferences()
{
    const QString fichier = fi_preferences(mode_preferences::detruit);
    if (fichier.isEmpty())
        return;
    QFile::remove(fichier);
    if (QFileInfo::exists(fichier))
        message(textes_core::texte(textes_core::preferences_indestructibles));
}

void exporte_fichier_etat()
{
    nouveau_dictionnaire();
    import_export_parametres(cycle_parametres::etat, sens_parametres::exporte);
    QObject* fenetre = participants ? participants->fenetre_principale() : nullptr;
    const auto fichier = bibliotheque::get_save_fichier(fenetre, type_natif, bibliotheque::genre_dossier::courant, QStringLiteral("etat"));
    if (!fichier)
        return;
    int cause = 0;
    if (exporte_xml(*fichier, &cause))
        message(textes_core::texte(textes_core::etat_enregistre));
    else
        message(bibliotheque::avec_cause(textes_core::texte(textes_core::ecriture_echouee), cause));
}

void choisit_importe_fichier_etat()
{
    QObject* fenetre = participants ? participants->fenetre_principale() : nullptr;
    const auto fichier = bibliotheque::get_read_fichier(fenetre, std::nullopt, bibliotheque::genre_dossier::courant,
                                                        textes_core::texte(textes_core::choisir_etat));
    if (fichier)
        importe_fichier_etat(*fichier);
}

bool importe_fichier_etat(const QString& fichier)
{
    if (exportables == 0) {
        nouveau_dictionnaire();
        import_export_parametres(cycle_parametres::etat, sens_parametres::exporte);
        exportables = dictionnaire_parametres().size();
    }
    nouveau_dictionnaire();
    const int64_t n = importe_xml_depuis_fichier(fichier);
    if (n == -1) {
        message(textes_core::texte(textes_core::pas_un_etat));
        return false;
    }
    if (n < nb_min_cles_etat) {
        message(textes_core::texte(textes_core::etat_abime));
        return false;
    }
    import_export_parametres(cycle_parametres::etat, sens_parametres::importe);
    if (participants)
        participants->maj_depuis_etat();
    if (nb_preferences_fi_etat_exportees < exportables)
        message(textes_core::texte(textes_core::etat_partiel));
    else
        message(textes_core::texte(textes_core::etat_complet));
    return true;
}

int64_t nb_preferences_fi_etat_exportables() { return exportables; }
void oublie_nb_preferences_fi_etat_exportables() { exportables = 0; }

} // namespace preferences
