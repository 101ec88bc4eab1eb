#include "quorvane/ui/window/partage_pages.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/widgets/interface_qt.h"
#include "quorvane/transcription/codages.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/window/w_post_it.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>

#include <array>
#include <mutex>

namespace ui {

namespace csp_partage_un {

using bibliotheque::eol;

namespace {
QString liste(const QStringList& items)
{
    QString r = eol(2) + QStringLiteral("Obtaining undisplayable chars by typing of symbolic expressions:");
    for (const QString& i : items)
        r += eol(1) + i;
    return r;
}
QStringList fonctions()
{
    return {QStringLiteral("- function char FNC1, typed as §§1 or Ü"), QStringLiteral("- function char FNC2, typed as §§2 ou Å"),
            QStringLiteral("- function char FNC3, typed as §§3 ou Ä"), QStringLiteral("- function char FNC4, typed as §§4 ou Ñ")};
}

// What the note on a coding's acceptable characters adds to its description.
struct ajout_note {
    bool ascii_controle;   // the symbolic expressions of ASCII 0 to 31, with the function chars
    bool del;              // that of ASCII 127, with the function chars
    bool separation_gs1;   // how FNC1 ends a pair of indefinite length
    int64_t largeur;       // the note's width (0: its own)
};
constexpr std::array<ajout_note, transcription_bibliotheque::nombre_codages> ajouts_notes = {{
    {false, false, false, 0},     // 1 EAN-13
    {false, false, false, 0},     // 2 EAN-8
    {false, false, false, 0},     // 3 Code 39
    {false, false, false, 0},     // 4 UPC-A
    {false, false, false, 0},     // 5 UPC-E
    {false, false, false, 0},     // 6 Non-interleaved 2 of 5
    {false, false, false, 0},     // 7 Interleaved 2 of 5
    {true, true, false, 0},       // 8 Code 128
    {true, false, false, 0},      // 9 Code 128 A
    {false, true, false, 0},      // 10 Code 128 B
    {false, false, false, 0},     // 11 Code 128 C
    {false, false, true, 560},    // 12 GS1-128
    {false, false, false, 0},     // 13 ITF-14
    {false, false, false, 0},     // 14 Codabar
    {false, false, false, 0},     // 15 MSI
    {false, false, false, 0},     // 16 S code
    {false, false, false, 0},     // 17 CIP 39
    {false, false, false, 0},     // 18 CIP HR
    {false, false, false, 0},     // 19 PZN
    {false, false, false, 660},   // 20 ISBN
    {false, false, false, 0},     // 21 Italian Pharmacode
    {false, false, false, 0},     // 22 APB
    {false, false, false, 0},     // 23 CIP 128
}};
// Only the Code 128 codings that take any character have symbolic expressions, and only GS1-128
// its pairs.
constexpr bool ajouts_seuls()
{
    for (std::size_t i = 0; i < ajouts_notes.size(); ++i) {
        const int64_t n = static_cast<int64_t>(i + 1);
        if ((ajouts_notes[i].ascii_controle || ajouts_notes[i].del) != (n >= 8 && n <= 10)
            || ajouts_notes[i].separation_gs1 != (n == 12))
            return false;
    }
    return true;
}
static_assert(ajouts_seuls());
ajout_note ajout_du_codage(int64_t codage)
{
    return codage >= 1 && codage <= transcription_bibliotheque::nombre_codages
               ? ajouts_notes[static_cast<std::size_t>(codage - 1)]
               : ajout_note{false, false, false, 0};
}
} // namespace

note texte_caracteres_acceptables(const QString& description, int64_t codage)
{
    QString texte = description;
    texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texte.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    texte.replace(QLatin1Char('\n'), eol(1));
    const QString ascii = QStringLiteral("- Ascii chars ordered 0 to 31, typed as §00 à §31");
    const QString del = QStringLiteral("- Ascii char ordered 127, typed as §§7");
    note n;
    const ajout_note a = ajout_du_codage(codage);
    if (a.ascii_controle || a.del) {
        QStringList l;
        if (a.ascii_controle)
            l << ascii;
        if (a.del)
            l << del;
        texte += liste(l + fonctions());
    }
    if (a.separation_gs1)
        texte += QStringLiteral(" ")
                 + QStringLiteral("However, if an identifier-value pair of indefinite length is followed by another "
                                  "identifier-value pair, an opening parenthesis or a FNC1 function char (as Ü) must "
                                  "separate these two couples marking the end of indefinite length. This possibility "
                                  "can also be used between a value of fixed length and the following identifier, for "
                                  "example to reproduce an existing model which does not economize on this optional FNC1.")
                 + QStringLiteral("\n")
                 + QStringLiteral("The presence of FNC1 characters in actually coded information can be observed by "
                                  "the button \"Show details\".")
                 + QStringLiteral("\n\n")
                 + QStringLiteral("The opening and closing parentheses and spaces that format the legend are "
                                  "systematically removed by the transcription, unless they are preceded by the "
                                  "character §, the latter being never inserted in the symbol.");
    n.largeur = a.largeur;
    n.texte = texte;
    return n;
}

void montre_caracteres_acceptables(const QString& description, int64_t codage)
{
    const note n = texte_caracteres_acceptables(description, codage);
    w_post_it::instance().montre(n.texte, n.largeur);
}

QString texte_post_it_police(const donnees_police& d)
{
    const QString q = QStringLiteral("\"");
    QString r = QStringLiteral("The current Quorvane font is determined by the choice of coding, legend, and barcode size.")
                + QStringLiteral("\n\n")
                + QStringLiteral("Its installation is necessary to display the barcode and its dimensions in the ") + q
                + QStringLiteral("Data to print") + q
                + QStringLiteral(" window, as well as to transfer this data to print as formatted text in the layout "
                                 "document.");
    r += eol(2);
    r += QStringLiteral("Its installation is also necessary to obtain a barcode in the layout document and in PDF or "
                        "paper printing.")
         + QStringLiteral("\n\n")
         + QStringLiteral("This installation may be performed by Quorvane - subject to execution in a session with a "
                          "right to do so - or by any other means after Quorvane has registered this font as an "
                          "independent font file.")
         + QStringLiteral("\n\n") + QStringLiteral("Its name") + QChar(0x00A0) + q;
    r += d.tf_police;
    r += q + QStringLiteral(" is composed logically:") + eol(1);
    const QString cr(QLatin1Char('\r'));
    r += QStringLiteral("- ") + d.entete_nom_polices + QStringLiteral(" for ") + QStringLiteral("coding") + QStringLiteral(" ")
         + d.tf_codage + QStringLiteral(";") + cr;
    r += QStringLiteral("- Q for TrueType/OpenType technology;") + cr;
    r += QStringLiteral("- ") + QString::number(d.corps_nominal) + QStringLiteral(" as nominal size ");
    if (transcription_bibliotheque::fait_du_codage(d.codage, &transcription_bibliotheque::info_codage::dimensions_normalisees))
        r += QStringLiteral("(the size to assign to this font, in points, to get one of the standardized dimensions)");
    else
        r += QStringLiteral("(the size to assign to this font, in points, when the print resolution is not known and no "
                            "dimension set is applicable)");
    r += QStringLiteral(";") + cr;
    r += QStringLiteral("- ") + d.lettre_legende + QStringLiteral(" for ");
    if (!d.avec_legende) {
        r += QStringLiteral("no caption");
    } else {
        QString t = d.texte_legende;
        const qsizetype virgule = t.indexOf(QLatin1Char(','));
        if (virgule >= 0)
            t.remove(virgule, 1);
        r += QStringLiteral("caption ") + t;
    }
    r += QStringLiteral(".");
    return r;
}

void post_it_police(const donnees_police& d) { w_post_it::instance().montre(texte_post_it_police(d), 0); }

bool& quitter_sans_question()
{
    static bool b = false;
    return b;
}

bool quitter_thread(const QString& phrase)
{
    if (quitter_sans_question())
        return true;
    const QString msg = QStringLiteral("Quorvane") + eol(2) + phrase + eol(2)
                        + QStringLiteral("Do you want to close it in its state and exit ") + QStringLiteral("Quorvane")
                        + QStringLiteral("?");
    const bibliotheque::question_boutons<bool> q{
        .boutons = {{true, QStringLiteral("Close and quit")}, {false, QStringLiteral("Cancel")}}, .sans_choix = false};
    return dialogue().proposition_multi_boutons(msg, q);
}

} // namespace csp_partage_un

namespace csp_partage_deux {

namespace {
std::mutex verrou_details_courants;
details details_partages;
} // namespace

details details_courants()
{
    std::lock_guard l(verrou_details_courants);
    return details_partages;
}

void maj_details_courants(const details& d)
{
    std::lock_guard l(verrou_details_courants);
    details_partages = d;
}

namespace {
const char* const noms[3] = {"check char", "data really coded", "caption"};

std::function<QAction*(QMenu&, const QPoint&)>& choix_menu()
{
    static std::function<QAction*(QMenu&, const QPoint&)> f;
    return f;
}
} // namespace

QString resume_colonnes(bool checksum, bool reel, bool legende, const details& d)
{
    const bool pris[3] = {checksum && d.checksum, reel && d.reel, legende && d.legende};
    QString r;
    for (int i = 0; i < 3; ++i) {
        if (!pris[i])
            continue;
        if (!r.isEmpty())
            r += QStringLiteral("  |  ");
        r += QLatin1String(noms[i]);
    }
    return r;
}

void maj_tf_colonnes_a_ajouter(bool checksum, bool reel, bool legende, QLineEdit* tf)
{
    if (tf)
        tf->setText(resume_colonnes(checksum, reel, legende));
}

void installe_choix_menu(std::function<QAction*(QMenu&, const QPoint&)> f) { choix_menu() = std::move(f); }

void menu_colonnes_a_ajouter(QWidget* bouton, bool& checksum, bool& reel, bool& legende, const details& d)
{
    const bool dispo[3] = {d.checksum, d.reel, d.legende};
    bool* choix[3] = {&checksum, &reel, &legende};
    QMenu menu(bouton);
    for (int i = 0; i < 3; ++i) {
        QAction* a = menu.addAction(QLatin1String(noms[i]));
        a->setCheckable(true);
        a->setChecked(dispo[i] && *choix[i]);
        a->setEnabled(dispo[i]);
    }
    const QPoint ou = bouton ? QPoint(bibliotheque::left_absolu(bouton) + 4, bibliotheque::top_absolu(bouton) + 8) : QPoint();
    const QAction* pris = choix_menu() ? choix_menu()(menu, ou) : menu.exec(ou);
    for (int i = 0; i < 3; ++i) {
        if (pris == menu.actions()[i] && pris->isEnabled())
            *choix[i] = !*choix[i];
    }
}

} // namespace csp_partage_deux

} // namespace ui
