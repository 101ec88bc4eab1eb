// Arbitrary bytes through the settings-file reader and the lenient accessors.
// First byte even: the bytes after it are a preference or state file. Odd: they are a stored
// value read by every accessor.
#include "quorvane/core/preferences.h"

#include <cstddef>
#include <cstdint>

namespace {

struct popup_essai : preferences::liste_resolution {
    QStringList lignes{QStringLiteral("300"), QStringLiteral("1200"), QStringLiteral("Other...")};
    int choisie = 0;
    QString nom() const override { return QStringLiteral("popup_resolution"); }
    int nombre_lignes() const override { return static_cast<int>(lignes.size()); }
    QString texte_ligne(int i) const override { return lignes.at(i); }
    int ligne_choisie() const override { return choisie; }
    void choisit(int i) override
    {
        if (i < -1 || i >= lignes.size())
            __builtin_trap();
        choisie = i;
    }
    void vide() override { lignes.clear(); }
    void ajoute(const QStringList& l) override { lignes += l; }
    void insere(int p, const QString& l) override
    {
        if (p < 0 || p > lignes.size())
            __builtin_trap();
        lignes.insert(p, l);
    }
    void ajoute_item_autre() override { lignes << QStringLiteral("Other..."); }
};

void fichier(QByteArrayView octets)
{
    using namespace preferences;
    nouveau_dictionnaire();
    const int64_t n = importe_xml_depuis_string(octets);
    const dictionnaire lu = dictionnaire_parametres();
    if (n < -1 || (n <= 0 && !lu.isEmpty()) || (n > 0 && n != lu.size()))
        __builtin_trap();
    if (n <= 0)
        return;
    // What was read is written and read back unchanged (keys that cannot name an element aside).
    const auto xml = cree_xml_depuis_dictionnaire_parametres();
    if (!xml)
        __builtin_trap();
    nouveau_dictionnaire();
    const int64_t m = importe_xml_depuis_string(QByteArrayView(*xml));
    const dictionnaire relu = dictionnaire_parametres();
    if (m < 0 || (m > 0 && m != relu.size()))
        __builtin_trap();
    for (auto it = relu.cbegin(); it != relu.cend(); ++it)
        if (!lu.contains(it.key()) || lu.value(it.key()) != it.value())
            __builtin_trap();
}

void valeur(const QString& texte)
{
    using namespace preferences;
    const QString s = QStringLiteral("unique");
    auto pose = [&](const char* nom) { dictionnaire_parametres().insert(s + QLatin1Char('_') + QLatin1String(nom), texte); };
    nouveau_dictionnaire();
    pose("i");
    pose("d");
    pose("t");
    pose("b");
    pose("popup_resolution");
    pose("tf");
    int64_t i = 0;
    double d = 0;
    QList<int64_t> t;
    bool b = false;
    QString tf;
    parametre_integer(i, sens_parametres::importe, s, QStringLiteral("i"));
    parametre_double(d, sens_parametres::importe, s, QStringLiteral("d"));
    parametre_tableau_integer(t, sens_parametres::importe, s, QStringLiteral("t"));
    parametre_boolean(b, sens_parametres::importe, s, QStringLiteral("b"), false);
    parametre_texte(QStringLiteral("tf"), tf, sens_parametres::importe, s, filtre_texte::chiffres, true);
    popup_essai init, etat;
    parametre_popup_resolution(init, sens_parametres::importe, s, cycle_parametres::init);
    pose("popup_resolution");
    parametre_popup_resolution(etat, sens_parametres::importe, s, cycle_parametres::etat);
    if (!dictionnaire_parametres().isEmpty())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArrayView reste(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    if (data[0] % 2 == 0)
        fichier(reste);
    else
        valeur(QString::fromUtf8(reste));
    return 0;
}
