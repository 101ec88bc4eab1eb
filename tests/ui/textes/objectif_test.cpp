// The goal sentence of every coding, with every option that changes it, on each page that
// shows it: the page's label has room for all its lines.
#include "quorvane/ui/pages/trans_fichier/csp_trans_fichier.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/pages/creer_fichier/page/csp_creer_fichier.h"
#include "quorvane/ui/pages/creer_un/page/csp_creer_un.h"
#include "quorvane/ui/pages/objectif_codage/catalogue_codages.h"
#include "quorvane/ui/pages/objectif_options/options.h"
#include "quorvane/ui/pages/serveur_programmer/cp_serveur_programmer.h"
#include "quorvane/ui/pages/trans_colonne/page/csp_trans_colonne.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QSet>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The one application of this test program, whichever test makes it first.
void appli_objectif()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char nom[] = "test_ui_textes";
    static char* argv[] = {nom, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}

// Each distinct sentence of a coding over every option of the options page.
struct phrase {
    int64_t codage;
    objectif_options::etat_options options;
    objectif_options::mentions_objectif mentions;
};

std::vector<phrase> phrases()
{
    std::vector<phrase> r;
    QSet<QString> vues;
    for (const objectif_codage::ligne_catalogue& l : objectif_codage::catalogue()) {
        const int64_t c = l.numero;
        for (bool reserves : {true, false})
            for (bool controle : {false, true})
                for (const objectif_options::ligne_start_stop& start_stop : objectif_options::lignes_start_stop())
                    for (const QString& codabar : objectif_options::lignes_start_stop_codabar())
                        for (const objectif_options::ligne_popup& isbn : objectif_options::lignes_isbn())
                            for (const objectif_options::ligne_popup& pzn : objectif_options::lignes_pzn())
                                for (const objectif_options::ligne_popup& fins : objectif_options::lignes_fins_ligne()) {
                                    objectif_options::etat_options e;
                                    e.cb_reserves = reserves;
                                    e.cb_controle = controle;
                                    e.popup_start_stop = start_stop.valeur;
                                    e.popup_start_stop_codabar = codabar;
                                    e.popup_isbn = isbn.etiquette;
                                    e.popup_pzn = pzn.etiquette;
                                    e.popup_fins_ligne = fins.etiquette;
                                    const auto m = objectif_options::construit_mentions(c, l.nom, e, QStringLiteral("\n"));
                                    const QString cle = m.saisi + u'|' + m.ascii + u'|' + m.syntaxe;
                                    if (!vues.contains(cle)) {
                                        vues.insert(cle);
                                        r.push_back({c, e, m});
                                    }
                                }
    }
    return r;
}

// The lines the label draws: its text wrapped to its width, within its height.
void a_la_place(const QLabel* l, const char* page, const phrase& p)
{
    const QRect place = l->contentsRect();
    const QFontMetrics m(l->font());
    const QRect besoin = m.boundingRect(QRect(0, 0, place.width(), INT_MAX / 4), Qt::TextWordWrap, l->text());
    EXPECT_LE(besoin.height(), place.height())
        << page << ", coding " << p.codage << ": \"" << l->text().toStdString() << "\" needs " << besoin.height()
        << " pixels, has " << place.height();
    EXPECT_LE(besoin.width(), place.width()) << page << ", coding " << p.codage;
}

} // namespace

TEST(GoalSentence, EveryPageHasRoomForAllItsLines)
{
    appli_objectif();
    ui::alerte_factice muet;
    ui::installe_dialogue(&muet);
    const std::vector<phrase> toutes = phrases();
    ASSERT_GT(toutes.size(), 23u);
    const phrase* courante = &toutes.front();

    csp_creer_un creer_un;
    creer_un.voisins.options = [&] { return courante->options; };
    creer_un.voisins.mention_objectif = [&] { return courante->mentions.saisi; };
    creer_un.ouvre();
    csp_trans_colonne colonne;
    colonne.texte_objectif = [&] { return courante->mentions.saisi; };
    colonne.ouvre();
    ::trans_fichier::csp_trans_fichier fichier;
    fichier.mention_objectif = [&] { return courante->mentions.ascii; };
    csp_creer_fichier creer_fichier;
    creer_fichier.texte_objectif = [&] { return courante->mentions.syntaxe; };
    creer_fichier.ouvre();
    cp_serveur_programmer client;
    client.ouvre();
    client.mention_objectif = [&] { return courante->mentions.syntaxe; };

    const int64_t avant = transcription_partage::numero_codage_appli.load();
    int lignes_maxi = 0;
    for (const phrase& p : toutes) {
        courante = &p;
        transcription_partage::numero_codage_appli = p.codage;
        lignes_maxi = std::max<int>(lignes_maxi, static_cast<int>(p.mentions.saisi.count(u'\n')) + 1);
        creer_un.maj_depuis(ui::genre_maj::options);
        colonne.maj_depuis(ui::genre_maj::options);
        fichier.maj_depuis(ui::genre_maj::options);
        creer_fichier.maj_depuis(ui::genre_maj::options);
        client.maj_depuis(ui::genre_maj::options);
        ASSERT_EQ(creer_un.label_objectif->text(), p.mentions.saisi);
        a_la_place(creer_un.label_objectif, "create one", p);
        a_la_place(colonne.label_objectif, "column", p);
        a_la_place(fichier.label_objectif, "transcribe file", p);
        a_la_place(creer_fichier.label_objectif, "create file", p);
        a_la_place(client.label_objectif, "client programming", p);
    }
    EXPECT_EQ(lignes_maxi, 4);
    transcription_partage::numero_codage_appli = avant;
    ui::installe_dialogue(nullptr);
}
