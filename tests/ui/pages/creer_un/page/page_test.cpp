// The create-one page driven as the operator does, offscreen: typing, "Code", errors, the
// clipboard flavours, the interface by coding, settings, and the page lock with a fake font
// module.
#include "quorvane/core/dialogues.h"
#include "quorvane/core/globales_generiques.h"
#include "quorvane/core/preferences.h"
#include "quorvane/platform/texte.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/pages/creer_un/page/csp_creer_un.h"
#include "quorvane/ui/output/w_sorties_fonctions.h"
#include "quorvane/ui/pages/objectif_options/csp_objectif_options_1D.h"
#include "quorvane/ui/pages/objectif_options/w_details.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/resolution.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/w_post_it.h"
#include "quorvane/tests/support/ligne_au_clavier.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }
QT_END_NAMESPACE

namespace {

QApplication& application()
{
    static int argc = 1;
    static char nom[] = "test_ui_creer_un_page";
    static char* argv[] = {nom, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The font module: a list of active fonts; installations that end at once, later, or fail.
class polices_factices : public creer_un::service_polices {
public:
    QStringList actives_;
    QStringList journal;
    bool differe = false;        // an installation ends only when termine() is called
    bool echoue = false;         // an installation ends without the font
    bool diffuse = true;         // the end is broadcast
    bool pendant = false;
    csp_creer_un* page = nullptr;

    QStringList actives() const override { return actives_; }
    void maj_actives() override { journal << "maj"; }
    void installe(const QString& nom, int64_t lieu, int64_t depuis) override
    {
        journal << QStringLiteral("installe %1 %2 %3").arg(nom).arg(lieu).arg(depuis);
        a_venir = nom;
        pendant = true;
        if (!differe)
            termine();
    }
    void desinstalle(const QString& nom, int64_t depuis) override
    {
        journal << QStringLiteral("desinstalle %1 %2").arg(nom).arg(depuis);
        actives_.removeAll(nom);
        if (depuis == creer_un::depuis_desinstallation_seule && diffuse)
            page->maj_depuis(ui::genre_maj::police);
    }
    bool en_cours() const override { return pendant; }
    void termine()
    {
        pendant = false;
        if (!echoue)
            actives_ << a_venir;
        if (diffuse)
            page->maj_depuis(ui::genre_maj::police);
    }

private:
    QString a_venir;
};

} // namespace

class CreateOnePage : public ::testing::Test {
protected:
    std::unique_ptr<csp_creer_un> page;
    polices_factices polices;
    ui::alerte_factice alerte;
    objectif_options::etat_options options;
    QString mention = QStringLiteral("Coding EAN 13");
    bool selectionnee = false;
    int dessins = 0;
    int flashs = 0;
    int64_t type_dessin = 1;
    int64_t statut_lancement = creer_un::statut_ne_pas_installer;
    int64_t statut_installer = creer_un::statut_ne_pas_installer;
    bool desinstaller = false;
    QStringList sorties;   // what the output windows were told

    void SetUp() override
    {
        application();
        ui::installe_dialogue(&alerte);
        alerte.repondeur = [](const ui::alerte_factice::question&) { return ui::alerte_factice::reponse{}; };
        transcription_partage::numero_codage_appli = 1;
        transcription_partage::definit_source_saisies(
            [this] { return objectif_options::saisies_pour(transcription_partage::numero_codage_appli.load(), options); });
        page = std::make_unique<csp_creer_un>(nullptr, &polices);
        polices.page = page.get();
        auto& v = page->voisins;
        v.options = [this] { return options; };
        v.mention_objectif = [this] { return mention; };
        v.statut_lancement = [this] { return statut_lancement; };
        v.statut_fonctionnement_installer = [this] { return statut_installer; };
        v.statut_fonctionnement_desinstaller = [this] { return desinstaller; };
        v.dessine_sortie = [this] { ++dessins; };
        v.selectionne_sortie = [this] { selectionnee = true; };
        v.deselectionne_sortie = [this] { selectionnee = false; };
        v.sortie_selectionnee = [this] { return selectionnee; };
        v.flashe_sortie = [this] { ++flashs; };
        v.type_dessin = [this] { return type_dessin; };
        v.sortie_maj_depuis = [this](ui::genre_maj g) { sorties << "maj_depuis " + ui::nom_genre_maj(g); };
        v.sortie_interface_active = [this](bool a, bool r) { sorties << QStringLiteral("active %1 %2").arg(int(a)).arg(int(r)); };
        page->ouvre();
        page->maj_depuis(ui::genre_maj::init);
        page->show();
    }
    void TearDown() override
    {
        page.reset();
        ui::installe_dialogue(nullptr);
        transcription_partage::definit_source_saisies({});
        transcription_partage::numero_codage_appli = 1;
        w_details::instance().hide();
    }
    void codage(int64_t n)
    {
        transcription_partage::numero_codage_appli = n;
        page->maj_depuis(ui::genre_maj::codage);
    }
    void tape(const QString& t)
    {
        if (page->tf_entree == page->tf_entree_mono) {
            page->tf_entree_mono->clear();
            QTest::keyClicks(page->tf_entree_mono, t);
        } else {
            page->set_tf_entree_text(t);
        }
    }
    QStringList messages() const
    {
        QStringList m;
        for (const auto& q : alerte.questions)
            m << q.msg;
        return m;
    }
};

TEST_F(CreateOnePage, StartsOnTheSingleLineEntryWithItsSizes)
{
    EXPECT_EQ(page->tf_entree, page->tf_entree_mono);
    EXPECT_TRUE(page->tf_entree_mono->isVisible());
    EXPECT_FALSE(page->ta_entree_multi->isVisible());
    EXPECT_EQ(page->label_objectif->text(), mention);
    EXPECT_EQ(page->tf_police->text(), "EanQ36L");
    EXPECT_EQ(page->tf_corps->text(), "36");
    EXPECT_EQ(page->popup_legende->currentText(), "automatic, standard");
    EXPECT_TRUE(page->label_prescriptions->text().startsWith("To prevent printing micro-defects, use the font EanQ36L"));
    EXPECT_TRUE(page->interface_active());
}

TEST_F(CreateOnePage, TypeTranscribeAndPublish)
{
    tape("590123412345");
    EXPECT_TRUE(page->bt_coder->isEnabled());
    QTest::mouseClick(page->bt_coder, Qt::LeftButton);
    EXPECT_FALSE(page->chaine_cb_a_dessiner().isEmpty());
    const w_details& d = w_details::instance();
    EXPECT_EQ(d.tf_checksum->text(), "7");
    EXPECT_EQ(d.tf_reel->text(), "5901234123457");
    EXPECT_TRUE(d.tf_reel->isEnabled());
    EXPECT_TRUE(selectionnee);
    EXPECT_TRUE(alerte.questions.isEmpty());
    // One more character: everything published is cleared, and 13 characters still enable Code.
    QTest::keyClicks(page->tf_entree_mono, "7");
    EXPECT_TRUE(page->chaine_cb_a_dessiner().isEmpty());
    EXPECT_TRUE(d.tf_reel->text().isEmpty());
    EXPECT_FALSE(d.tf_reel->isEnabled());
    EXPECT_FALSE(selectionnee);
    EXPECT_TRUE(page->bt_coder->isEnabled());
    QTest::keyClicks(page->tf_entree_mono, "12");
    EXPECT_TRUE(page->bt_coder->isEnabled());   // 15: 13 and a 2-digit add-on
    QTest::keyClicks(page->tf_entree_mono, "1");
    EXPECT_FALSE(page->bt_coder->isEnabled());  // 16
}

TEST_F(CreateOnePage, ReturnPressesCodeAndTabIsTyped)
{
    tape("590123412345");
    QTest::keyClick(page->tf_entree_mono, Qt::Key_Return);
    EXPECT_FALSE(page->chaine_cb_a_dessiner().isEmpty());
    codage(3);
    page->tf_entree_mono->clear();
    QTest::keyClicks(page->tf_entree_mono, "A");
    QTest::keyClick(page->tf_entree_mono, Qt::Key_Tab);
    EXPECT_EQ(page->tf_entree_mono->text(), "A\t");
}

TEST_F(CreateOnePage, ErrorSelectsTheFaultyCharacter)
{
    tape("5901234A2345");
    QTest::mouseClick(page->bt_coder, Qt::LeftButton);
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_EQ(alerte.questions[0].forme, "message");
    EXPECT_TRUE(page->chaine_cb_a_dessiner().isEmpty());
    EXPECT_EQ(page->tf_entree_selstart(), 7);
    EXPECT_EQ(page->tf_entree_sellength(), 1);
    EXPECT_EQ(page->tf_entree_mono->text(), "5901234A2345");
}

TEST_F(CreateOnePage, BlankQuestionCancelledChangesNothing)
{
    codage(3);
    tape("AB");
    QTest::mouseClick(page->bt_coder, Qt::LeftButton);
    const QString avant = page->chaine_cb_a_dessiner();
    ASSERT_FALSE(avant.isEmpty());
    page->tf_entree_mono->clear();
    alerte.a_venir << ui::alerte_factice::reponse{.code = 2};   // "Cancel"
    page->transcrire(true);
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_EQ(alerte.questions[0].clef, "cb_vierge");
    EXPECT_TRUE(page->chaine_cb_a_dessiner().isEmpty());   // cleared by the typing, not published
}

TEST_F(CreateOnePage, CopyPutsTextRtfAndHtmlOnTheClipboard)
{
    tape("590123412345");
    QTest::mouseClick(page->bt_coder, Qt::LeftButton);
    page->set_corps_reel(36.9);
    ASSERT_TRUE(page->commande_edition(ui::item_edition::copier));
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->text(), page->chaine_cb_a_dessiner());
    ASSERT_TRUE(m->hasFormat(creer_un::type_rtf));
    ASSERT_TRUE(m->hasFormat(creer_un::type_html));
    EXPECT_TRUE(m->hasFormat(creer_un::type_mac_texte));
    // The office documents get the size the canvas draws: 36.9 rounds to 37.
    EXPECT_TRUE(m->data(creer_un::type_rtf).contains("\\f0\\fs74 "));
    EXPECT_TRUE(m->data(creer_un::type_html).contains("font-family: EanQ36L; font-size: 37pt"));
    EXPECT_EQ(flashs, 1);

    // Barcode font not installed: plain text only.
    type_dessin = 3;
    page->alimente_clipboard_w_sortie();
    m = QGuiApplication::clipboard()->mimeData();
    EXPECT_FALSE(m->hasFormat(creer_un::type_rtf));
    EXPECT_FALSE(m->hasFormat(creer_un::type_html));
}

TEST_F(CreateOnePage, CopyWithNothingToPrintLeavesTheClipboardAlone)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("operator's text"));
    page->alimente_clipboard_w_sortie();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "operator's text");
    // A stale selection after a refresh does not make Copy take an empty output.
    tape("590123412345");
    QTest::mouseClick(page->bt_coder, Qt::LeftButton);
    page->maj_depuis(ui::genre_maj::options);
    EXPECT_FALSE(selectionnee);
    EXPECT_FALSE(page->commande_edition(ui::item_edition::copier));
    EXPECT_FALSE(page->active_edition(ui::item_edition::copier));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "operator's text");
}

TEST_F(CreateOnePage, LineEndsOfCode128UnderToRemove)
{
    options.popup_fins_ligne = QString(QChar(0));   // "to remove"
    codage(8);
    ASSERT_EQ(page->tf_entree, page->ta_entree_multi);
    EXPECT_TRUE(page->ta_entree_multi->isVisible());
    EXPECT_FALSE(page->tf_entree_mono->isVisible());
    EXPECT_NE(page->label_entree->y(), page->memo_label_entree_hauteur);
    page->set_tf_entree_text(QStringLiteral("AB\nCD"));
    EXPECT_EQ(page->tf_entree_text(), "AB\rCD");
    page->transcrire(true);
    EXPECT_EQ(page->tf_entree_text(), "ABCD");
    EXPECT_FALSE(page->chaine_cb_a_dessiner().isEmpty());
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_EQ(alerte.questions[0].clef, "suppression_eol");
    // Back to EAN-13: the text comes over without its line ends, the area is emptied.
    page->set_tf_entree_text(QStringLiteral("12\n34"));
    codage(1);
    EXPECT_EQ(page->tf_entree, page->tf_entree_mono);
    EXPECT_EQ(page->tf_entree_mono->text(), "1234");
    EXPECT_TRUE(page->ta_entree_multi->toPlainText().isEmpty());
    EXPECT_EQ(page->label_entree->y(), page->memo_label_entree_hauteur);
}

TEST_F(CreateOnePage, LineBreaksRemovedNoticeComesAfterTheResult)
{
    options.popup_fins_ligne = QString(QChar(0));   // "to remove"
    codage(8);
    ASSERT_EQ(page->tf_entree, page->ta_entree_multi);
    // What the operator sees at the moment each dialog opens.
    struct vu {
        QString clef, msg, entree, sortie, reel;
        bool selectionnee;
    };
    QList<vu> vus;
    alerte.repondeur = [&](const ui::alerte_factice::question& q) {
        vus << vu{q.clef, q.msg, page->ta_entree_multi->toPlainText(), page->chaine_cb_a_dessiner(),
                  w_details::instance().tf_reel->text(), selectionnee};
        return ui::alerte_factice::reponse{};
    };

    // Typed as the operator does, AB Return CD, then "Code": the result is published first.
    page->ta_entree_multi->setFocus();
    QTest::keyClicks(page->ta_entree_multi, "AB");
    QTest::keyClick(page->ta_entree_multi, Qt::Key_Return);
    QTest::keyClicks(page->ta_entree_multi, "CD");
    QTest::mouseClick(page->bt_coder, Qt::LeftButton);
    ASSERT_EQ(vus.size(), 1);
    EXPECT_EQ(vus[0].clef, "suppression_eol");
    EXPECT_EQ(vus[0].msg, "One or more line breaks have been removed!");
    EXPECT_EQ(vus[0].entree, "ABCD");
    EXPECT_FALSE(vus[0].sortie.isEmpty());
    EXPECT_EQ(vus[0].reel, "ABCD");
    EXPECT_TRUE(vus[0].selectionnee);
    EXPECT_TRUE(selectionnee);

    // A failure: the error is told first, the notice after it.
    vus.clear();
    page->ta_entree_multi->clear();
    page->ta_entree_multi->setFocus();
    QTest::keyClicks(page->ta_entree_multi, "AB");
    QTest::keyClick(page->ta_entree_multi, Qt::Key_Return);
    QTest::keyClicks(page->ta_entree_multi, "C");
    QTest::sendKeyEvent(QTest::Click, page->ta_entree_multi, Qt::Key_unknown, QStringLiteral("\u20ac"), Qt::NoModifier);
    QTest::keyClicks(page->ta_entree_multi, "D");
    QTest::mouseClick(page->bt_coder, Qt::LeftButton);
    ASSERT_EQ(vus.size(), 2);
    EXPECT_TRUE(vus[0].clef.isEmpty());
    EXPECT_EQ(vus[1].clef, "suppression_eol");
    EXPECT_EQ(vus[1].entree, QStringLiteral("ABC\u20acD"));
    EXPECT_TRUE(vus[1].sortie.isEmpty());
    EXPECT_EQ(page->tf_entree_selstart(), 3);
    EXPECT_EQ(page->tf_entree_sellength(), 1);
}

// A clipboard far longer than any datum, pasted by the keyboard into the entry (the single-line
// field of EAN-13, the area of Code 128 with line ends), is refused with a message: the entry
// keeps its text and the published transcription stays. The longest datum goes in and is coded.
TEST_F(CreateOnePage, HugePasteIsRefusedAndTheEntryKeepsItsText)
{
    const QString refus = QStringLiteral("at most %1 characters").arg(plateforme::longueur_max_donnee);
    for (const int64_t n : {int64_t(1), int64_t(8)}) {
        SCOPED_TRACE(n);
        options.popup_fins_ligne = QString(QChar(0));   // "to remove": the area for Code 128
        codage(n);
        QWidget* entree = n == 1 ? static_cast<QWidget*>(page->tf_entree_mono) : page->ta_entree_multi;
        ASSERT_EQ(page->tf_entree, entree);
        tape(n == 1 ? QStringLiteral("590123412345") : QStringLiteral("AB"));
        page->transcrire(false);
        const QString publie = page->chaine_cb_a_dessiner();
        ASSERT_FALSE(publie.isEmpty());
        alerte.questions.clear();
        QGuiApplication::clipboard()->setText(QString(2000000, u'7'));
        entree->setFocus();
        QTest::keyClick(entree, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(page->tf_entree_text(), n == 1 ? QStringLiteral("590123412345") : QStringLiteral("AB"));
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages()[0].contains(refus)) << messages()[0].toStdString();
        EXPECT_EQ(page->chaine_cb_a_dessiner(), publie);
    }
    // Code 128 B takes the longest datum whole.
    codage(10);
    ASSERT_EQ(page->tf_entree, page->tf_entree_mono);
    page->tf_entree_mono->clear();
    alerte.questions.clear();
    QGuiApplication::clipboard()->setText(QString(plateforme::longueur_max_donnee, u'B'));
    QTest::keyClick(page->tf_entree_mono, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(page->tf_entree_text().size(), plateforme::longueur_max_donnee);
    page->transcrire(false);
    EXPECT_FALSE(page->chaine_cb_a_dessiner().isEmpty());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(CreateOnePage, ParityNoticeOffersTheDetails)
{
    codage(7);
    tape("12345");
    alerte.a_venir << ui::alerte_factice::reponse{.code = 2};   // "See details"
    QTest::mouseClick(page->bt_coder, Qt::LeftButton);
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_EQ(alerte.questions[0].forme, "proposition_multi_boutons");
    EXPECT_EQ(alerte.questions[0].clef, "0E25");
    EXPECT_TRUE(page->cb_details->isChecked());
    EXPECT_TRUE(w_details::instance().isVisible());
    EXPECT_TRUE(selectionnee);
}

TEST_F(CreateOnePage, InterfaceFollowsTheCoding)
{
    codage(12);
    EXPECT_TRUE(page->popup_ean128->isVisible());
    EXPECT_FALSE(page->popup_resolution->isVisible());
    EXPECT_FALSE(page->bt_hauteur->isVisible());
    EXPECT_TRUE(page->tf_facteur->isVisible());
    EXPECT_EQ(page->lien_apropos_police->text(), " ? ");
    EXPECT_EQ(page->tf_police->text(), "Ean128Q90N");
    EXPECT_TRUE(page->label_prescriptions->text().startsWith("To obtain a magnification of "));
    page->popup_ean128->setCurrentIndex(1);   // the Code 128 fonts
    EXPECT_TRUE(page->popup_resolution->isVisible());
    EXPECT_EQ(page->lien_apropos_police->text(), "About this font");
    EXPECT_EQ(page->tf_police->text(), "C128Q36N");
    page->popup_ean128->setCurrentIndex(0);
    codage(4);
    EXPECT_FALSE(page->popup_legende->isEnabled());
    EXPECT_EQ(page->popup_legende->currentText(), "automatic");
    EXPECT_FALSE(page->label_sc->isVisible());
    codage(13);
    EXPECT_EQ(page->tf_police->text(), "ItfQ120N");
    EXPECT_FALSE(page->popup_logiciel->isVisible());
}

TEST_F(CreateOnePage, CaptionRowsCarryWhetherTheyGiveACaption)
{
    // EAN 13: "without" and the three automatic sizes, chosen from the keyboard.
    QTest::keyClick(page->popup_legende, Qt::Key_Home);
    EXPECT_EQ(page->popup_legende->currentText(), "without");
    EXPECT_FALSE(page->popup_legende->currentData().value<creer_un::donnee_legende>().avec_legende);
    QTest::keyClick(page->popup_legende, Qt::Key_End);
    EXPECT_EQ(page->popup_legende->currentText(), "automatic, increased");
    EXPECT_TRUE(page->popup_legende->currentData().value<creer_un::donnee_legende>().avec_legende);
    codage(8);
    EXPECT_EQ(page->popup_legende->currentText(), "may be added using a classic font");
    EXPECT_FALSE(page->popup_legende->currentData().value<creer_un::donnee_legende>().avec_legende);
    codage(4);
    EXPECT_EQ(page->popup_legende->currentText(), "automatic");
    EXPECT_TRUE(page->popup_legende->currentData().value<creer_un::donnee_legende>().avec_legende);
}

TEST_F(CreateOnePage, CaptionChangeMovesTheSize)
{
    page->popup_legende->setCurrentIndex(3);   // automatic, increased
    EXPECT_EQ(page->tf_police->text(), "EanQ36G");
    page->popup_legende->setCurrentIndex(0);   // without: the list without caption, same place
    EXPECT_EQ(page->tf_police->text(), "EanQ24N");
    EXPECT_EQ(page->indice_legende, 0);
}

// The size and height arrows clicked, and the target software chosen from the keyboard, each
// size the barcode for its own reason.
TEST_F(CreateOnePage, ArrowsAndSoftwareSizeTheBarcode)
{
    // Font, real size and X-dimension (mm); EAN-13 at 300 dpi starts at 4 dots per module.
    const auto tailles = [&] {
        return page->tf_police->text() + QStringLiteral(" ") + page->tf_corps->text() + QStringLiteral(" ")
               + page->tf_largeur_x->text();
    };
    ASSERT_EQ(tailles(), "EanQ36L 36 0.34");
    const auto clic = [&](QToolButton* b) {
        QTest::mouseClick(b, Qt::LeftButton);
        return tailles();
    };
    EXPECT_EQ(clic(page->bt_grandeur_haut), "EanQ36L 45 0.42");   // 5 dots
    EXPECT_EQ(clic(page->bt_grandeur_bas), "EanQ36L 36 0.34");
    EXPECT_EQ(clic(page->bt_hauteur_haut), "EanQ48L 48 0.34");    // the next height, same dots
    EXPECT_EQ(clic(page->bt_hauteur_bas), "EanQ36L 36 0.34");
    // A publishing software shows decimals; back to an office software a whole size stays.
    page->popup_logiciel->setFocus();
    QTest::keyClick(page->popup_logiciel, Qt::Key_End);
    ASSERT_EQ(page->popup_logiciel->currentText(), "graphic or publishing");
    EXPECT_EQ(tailles(), "EanQ36L 36.00 0.34");
    EXPECT_EQ(clic(page->bt_grandeur_haut), "EanQ36L 45.00 0.42");
    QTest::keyClick(page->popup_logiciel, Qt::Key_Home);
    ASSERT_EQ(page->popup_logiciel->currentText(), "word processing");
    EXPECT_EQ(tailles(), "EanQ36L 45 0.42");
    EXPECT_TRUE(alerte.questions.isEmpty());
    // 360 dpi, picked in the resolution list: the size is sized again (45 is 6 dots there) and an
    // office software earns the note on its limits, again when it comes back after a fractional
    // size of the publishing software (the tie between 30 and 45 takes the smaller count).
    QTest::mouseClick(page->popup_resolution, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
    QTest::keyClick(page->popup_resolution->view(), Qt::Key_Down);
    QTest::keyClick(page->popup_resolution->view(), Qt::Key_Return);
    ASSERT_EQ(page->popup_resolution->currentText(), "360");
    EXPECT_EQ(tailles(), "EanQ36L 45 0.42");
    const QString note = QStringLiteral("In the selected coding and resolution, an office software");
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_TRUE(alerte.questions[0].msg.startsWith(note));
    QTest::keyClick(page->popup_logiciel, Qt::Key_End);
    EXPECT_EQ(tailles(), "EanQ36L 45.00 0.42");
    EXPECT_EQ(clic(page->bt_grandeur_haut), "EanQ36L 52.50 0.49");
    EXPECT_EQ(alerte.questions.size(), 1);
    QTest::keyClick(page->popup_logiciel, Qt::Key_Home);
    EXPECT_EQ(tailles(), "EanQ36L 45 0.42");
    ASSERT_EQ(alerte.questions.size(), 2);
    EXPECT_TRUE(alerte.questions[1].msg.startsWith(note));
}

TEST_F(CreateOnePage, SettingsAreCheckedBeforeUse)
{
    preferences::nouveau_dictionnaire();
    auto& d = preferences::dictionnaire_parametres();
    d["unique_legende"] = "9";
    d["unique_corps_nominal_1D"] = "0";
    d["unique_corps_reel_1D"] = "-5";
    d["unique_corps_nominal_ean_upc"] = "37";
    d["unique_corps_reel_ean_upc"] = "1000";
    page->import_export_parametres(ui::cycle_parametres::etat, ui::sens_parametres::importe);
    const auto& t = page->tailles();
    EXPECT_GE(page->indice_legende, 0);
    EXPECT_LE(page->indice_legende, 3);
    EXPECT_NE(t.corps_nominal_ean_upc, 37);
    EXPECT_LE(t.corps_reel_ean_upc, 999);
    // Another family's sizes are taken as stored; the change to Code 39 brings them onto its own.
    EXPECT_EQ(t.corps_nominal_1D, 0);
    EXPECT_EQ(t.corps_reel_1D, -5);
    page->maj_depuis(ui::genre_maj::etat);
    codage(3);
    EXPECT_FALSE(page->tf_police->text().contains("Q0"));
    EXPECT_GT(t.corps_nominal_1D, 0);
    EXPECT_GT(t.corps_reel_1D, 0);

    // Export writes the section under its names.
    preferences::nouveau_dictionnaire();
    page->import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::exporte);
    EXPECT_TRUE(preferences::dictionnaire_parametres().contains("unique_corps_reel_GS1_128"));
    EXPECT_TRUE(preferences::dictionnaire_parametres().contains("unique_popup_unite_largeur_x"));
    EXPECT_EQ(preferences::dictionnaire_parametres().value("unique_legende"), "1");
}

// A state file restored through the settings cascade, the page standing for the main window:
// the test state file with some values of the section "unique" replaced.
class CreateOnePageState : public CreateOnePage {
protected:
    struct cascade_page : preferences::participants_reglages {
        csp_creer_un* page = nullptr;
        void import_export_specifiques(ui::cycle_parametres, ui::sens_parametres) override {}
        void import_export_parametres(ui::cycle_parametres quoi, ui::sens_parametres sens) override
        {
            page->import_export_parametres(quoi, sens);
        }
        void maj_depuis_etat() override { page->maj_depuis(ui::genre_maj::etat); }
        void nouvelle_version() override {}
    } cascade;
    QStringList annonces;
    QTemporaryDir tmp;

    void SetUp() override
    {
        CreateOnePage::SetUp();
        cascade.page = page.get();
        preferences::installe_participants(&cascade);
        bibliotheque::installe_alerte([this](const QString& m) { annonces << m; });
    }
    void TearDown() override
    {
        bibliotheque::installe_alerte({});
        preferences::installe_participants(nullptr);
        CreateOnePage::TearDown();
    }
    // Restores the state file with these keys of "unique" (without the section word) replaced.
    void restaure(const std::vector<std::pair<QByteArray, QByteArray>>& valeurs)
    {
        ASSERT_TRUE(tmp.isValid());
        QFile modele(QStringLiteral(QUORVANE_SOURCE_DIR "/tests/installation/etat_essai.quorvane"));
        ASSERT_TRUE(modele.open(QIODevice::ReadOnly));
        QByteArray octets = modele.readAll();
        for (const auto& [cle, valeur] : valeurs) {
            const QByteArray debut = "<unique_" + cle + ">", fin = "</unique_" + cle + ">";
            const qsizetype i = octets.indexOf(debut), j = octets.indexOf(fin);
            ASSERT_TRUE(i >= 0 && j > i) << cle.constData();
            octets.replace(i + debut.size(), j - i - debut.size(), valeur);
        }
        const QString fichier = tmp.filePath(QStringLiteral("etat.quorvane"));
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(octets), octets.size());
        f.close();
        annonces.clear();
        ASSERT_TRUE(preferences::importe_fichier_etat(fichier));
        ASSERT_EQ(annonces.size(), 1);
        EXPECT_TRUE(annonces[0].contains("restored")) << annonces[0].toStdString();
    }
};

// A state file's resolution with a decimal comma selects the pop-up's row of that number, which
// gives the page its value; the rows' stored text is written back exactly as it was read.
TEST_F(CreateOnePageState, ResolutionRowsGiveTheirNumberAndKeepTheirStoredText)
{
    const QByteArray rangees = "200;204;300;360;600;800;812.8;1200;1219.2;1270;1800;2400;2540;3600;";
    restaure({{"popup_resolution", "200;812,8;1"}});
    if (HasFatalFailure())
        return;
    EXPECT_EQ(page->popup_resolution->currentText(), QStringLiteral("812.8"));
    EXPECT_DOUBLE_EQ(page->popup_resolution->valeur, 812.8);
    preferences::nouveau_dictionnaire();
    page->import_export_parametres(ui::cycle_parametres::etat, ui::sens_parametres::exporte);
    EXPECT_EQ(preferences::dictionnaire_parametres().value("unique_popup_resolution").toUtf8(), rangees + "6");
    // Preferences read at start: the comma is read as a point, and so written back.
    preferences::dictionnaire_parametres()[QStringLiteral("unique_popup_resolution")] = QStringLiteral("203,2;300;0");
    page->import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::importe);
    EXPECT_DOUBLE_EQ(page->popup_resolution->valeur, 203.2);
    preferences::nouveau_dictionnaire();
    page->import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::exporte);
    EXPECT_EQ(preferences::dictionnaire_parametres().value("unique_popup_resolution").toUtf8(), QByteArray("203.2;300;0"));
}

// Empty entry texts of a state file empty the page's entries, the single-line and the
// several-line one.
TEST_F(CreateOnePageState, EmptyEntryTextsEmptyTheEntries)
{
    page->tf_entree_mono->setText(QStringLiteral("590123412345"));
    page->ta_entree_multi->setPlainText(QStringLiteral("590123412345\n400638133393"));
    restaure({{"tf_entree_mono", ""}, {"ta_entree_multi", ""}});
    EXPECT_EQ(page->tf_entree_mono->text(), QString());
    EXPECT_EQ(page->ta_entree_multi->toPlainText(), QString());
}

TEST_F(CreateOnePageState, StateFileSizesOutsideTheFamilyOfTheCurrentCoding)
{
    // Code 39 without caption: 50 is no size of its fonts, and the EAN/UPC family's 50 is not
    // the current family's.
    struct cas {
        const char* nom;
        const char* legende;
        const char* police;
        int64_t corps_nominal_1D;
    };
    const cas lignes[] = {
        {"without caption: the first size without caption", "0", "C39Q12N", 12},
        {"with caption: the first size with caption", "1", "C39Q24L", 24},
    };
    for (const cas& c : lignes) {
        SCOPED_TRACE(c.nom);
        codage(3);
        restaure({{"legende", c.legende}, {"corps_nominal_1D", "50"}, {"corps_reel_1D", "50"},
                  {"corps_nominal_ean_upc", "50"}, {"corps_reel_ean_upc", "1000"}});
        if (HasFatalFailure())
            return;

        EXPECT_EQ(page->tf_police->text().toStdString(), c.police);
        EXPECT_EQ(page->tailles().corps_nominal_1D, c.corps_nominal_1D);
        EXPECT_EQ(page->popup_legende->currentIndex(), QString::fromLatin1(c.legende).toInt());
        // The other families as stored, until the change to EAN-13 brings that one onto its sizes.
        EXPECT_EQ(page->tailles().corps_nominal_ean_upc, 50);
        EXPECT_EQ(page->tailles().corps_reel_ean_upc, 1000.0);
        codage(1);
        EXPECT_TRUE(page->tf_police->text().startsWith("EanQ")) << page->tf_police->text().toStdString();
        const std::vector<int64_t> offertes = creer_un::corps_nominal_possibles(
            1, page->popup_legende->currentData().value<creer_un::donnee_legende>().avec_legende,
            creer_un::tag_ligne_ean128);
        EXPECT_NE(std::find(offertes.begin(), offertes.end(), page->tailles().corps_nominal_ean_upc), offertes.end());
        EXPECT_GT(page->tailles().corps_reel_ean_upc, 0);
        EXPECT_LE(page->tailles().corps_reel_ean_upc, 999);
    }
}

// A family left as stored by the restore (not the current coding's) becomes current: by a coding
// change, or by the operator's choice of the GS1-128 fonts. The font shown is one that exists.
TEST_F(CreateOnePageState, FamilyBecomingCurrentShowsAFontThatExists)
{
    struct cas {
        const char* nom;
        int64_t avant;                 // the coding current while the state is restored
        const char* legende;
        const char* popup_ean128;      // the GS1-128 fonts row restored
        std::pair<QByteArray, QByteArray> nominal, reel;   // ITF: no real size
        int64_t apres;                 // the coding then chosen
        int popup_ean128_apres;        // then the operator's row of the GS1-128 fonts (-1 none)
        const char16_t* tag;           // the fonts in use at the end
        const char* entete;
    };
    const cas lignes[] = {
        {"GS1-128 in its own fonts from Code 128", 8, "0", "0", {"corps_nominal_GS1_128", "50"},
         {"corps_reel_GS1_128", "50"}, 12, -1, creer_un::tag_ligne_ean128, "Ean128"},
        {"GS1-128 in its own fonts, stored real size 0", 3, "1", "0", {"corps_nominal_GS1_128", "0"},
         {"corps_reel_GS1_128", "0"}, 12, -1, creer_un::tag_ligne_ean128, "Ean128"},
        {"GS1-128 in the Code 128 fonts from EAN-13", 1, "1", "1", {"corps_nominal_1D", "50"},
         {"corps_reel_1D", "50"}, 12, -1, creer_un::tag_ligne_c128, "C128"},
        // 30 is a Code 39 size with caption, but no Code 128 font has it.
        {"GS1-128 in the Code 128 fonts from Code 39 with caption", 3, "1", "1", {"corps_nominal_1D", "30"},
         {"corps_reel_1D", "30"}, 12, -1, creer_un::tag_ligne_c128, "C128"},
        {"Code 128 fonts chosen for GS1-128", 12, "0", "0", {"corps_nominal_1D", "50"},
         {"corps_reel_1D", "50"}, 12, 1, creer_un::tag_ligne_c128, "C128"},
        {"GS1-128 own fonts chosen again", 12, "0", "1", {"corps_nominal_GS1_128", "50"},
         {"corps_reel_GS1_128", "50"}, 12, 0, creer_un::tag_ligne_ean128, "Ean128"},
        {"Code 39 from EAN-13, stored real size below 0", 1, "1", "0", {"corps_nominal_1D", "36"},
         {"corps_reel_1D", "-5"}, 3, -1, creer_un::tag_ligne_ean128, "C39"},
        {"ITF-14 from Code 128", 8, "0", "0", {"corps_nominal_ITF", "100"}, {}, 13, -1,
         creer_un::tag_ligne_ean128, "Itf"},
    };
    for (const cas& c : lignes) {
        SCOPED_TRACE(c.nom);
        codage(c.avant);
        std::vector<std::pair<QByteArray, QByteArray>> valeurs = {
            {"legende", c.legende}, {"popup_ean128", c.popup_ean128}, c.nominal};
        if (!c.reel.first.isEmpty())
            valeurs.push_back(c.reel);
        restaure(valeurs);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(page->popup_ean128->currentIndex(), QString::fromLatin1(c.popup_ean128).toInt());
        codage(c.apres);
        if (c.popup_ean128_apres >= 0) {
            page->popup_ean128->setFocus();
            QTest::keyClick(page->popup_ean128, c.popup_ean128_apres > 0 ? Qt::Key_End : Qt::Key_Home);
            ASSERT_EQ(page->popup_ean128->currentIndex(), c.popup_ean128_apres);
        }

        // The font name: family code, "Q", a nominal size offered, the caption letter.
        const QString police = page->tf_police->text();
        const QString entete = QString::fromLatin1(c.entete) + QLatin1Char('Q');
        if (!police.startsWith(entete, Qt::CaseInsensitive)) {
            ADD_FAILURE() << "not the fonts of the coding: " << police.toStdString();
            continue;
        }
        qsizetype fin = entete.size();
        while (fin < police.size() && police[fin].isDigit())
            ++fin;
        const int64_t corps = police.mid(entete.size(), fin - entete.size()).toLongLong();
        const std::vector<int64_t> offertes = creer_un::corps_nominal_possibles(
            c.apres, page->popup_legende->currentData().value<creer_un::donnee_legende>().avec_legende,
            QStringView(c.tag));
        EXPECT_TRUE(std::find(offertes.begin(), offertes.end(), corps) != offertes.end())
            << "no such font: " << police.toStdString();
        EXPECT_EQ(page->corps_nominal(), corps);
        EXPECT_GT(page->corps_reel(), 0);
        EXPECT_LE(page->corps_reel(), 999);
    }
}

// The current font and the page lock, with the font module faked.
TEST_F(CreateOnePage, ReplacedFontIsInstalledUnderTheLock)
{
    statut_installer = 6;
    polices.differe = true;
    codage(3);
    ASSERT_EQ(polices.journal.last(), "installe C39Q36L 6 4");
    EXPECT_FALSE(page->interface_active());
    EXPECT_FALSE(page->bt_coder->isEnabled());
    EXPECT_FALSE(page->popup_legende->isEnabled());
    EXPECT_TRUE(page->pw_police_w_main->isVisible());
    EXPECT_FALSE(page->bt_hauteur->isVisible());
    EXPECT_TRUE(page->lien_apropos_police->isEnabled());
    EXPECT_FALSE(page->police_courante_installee);   // drawn as missing until it is there
    EXPECT_TRUE(sorties.contains("active 0 0"));
    // An activation of the application while the installation runs re-reads, no more.
    page->maj_depuis(ui::genre_maj::police);
    EXPECT_FALSE(page->interface_active());
    polices.termine();
    EXPECT_TRUE(page->interface_active());
    EXPECT_TRUE(page->police_courante_installee);
    EXPECT_FALSE(page->pw_police_w_main->isVisible());
    EXPECT_TRUE(page->bt_hauteur->isVisible());
    EXPECT_TRUE(page->bt_coder->isEnabled());
    EXPECT_TRUE(alerte.questions.isEmpty());
}

TEST_F(CreateOnePage, FailedInstallationEndsTheLockWithAMessage)
{
    statut_installer = 5;
    polices.echoue = true;
    polices.diffuse = false;   // no broadcast at all: the page still ends its lock
    codage(3);
    EXPECT_TRUE(page->interface_active());
    EXPECT_FALSE(page->police_courante_installee);
    ASSERT_EQ(alerte.questions.size(), 1);
    EXPECT_TRUE(alerte.questions[0].msg.startsWith("The barcode font C39Q36L could not be installed!"));
}

TEST_F(CreateOnePage, UninstallsTheOldFontThenInstallsTheNew)
{
    polices.actives_ << "C39Q36L";
    codage(3);
    ASSERT_TRUE(page->police_courante_installee);
    statut_installer = 4;
    desinstaller = true;
    polices.differe = true;
    polices.journal.clear();
    page->popup_legende->setCurrentIndex(0);   // C39Q24N
    ASSERT_EQ(polices.journal, QStringList({"desinstalle C39Q36L 6", "installe C39Q24N 4 4"}));
    EXPECT_FALSE(page->interface_active());
    polices.termine();
    EXPECT_TRUE(page->interface_active());
}

TEST_F(CreateOnePage, FirstFontOfTheRunFollowsTheLaunchSetting)
{
    statut_lancement = 5;
    polices.differe = true;
    // Asked before the operator interface is up.
    ui::hote().stade_lancement = [] { return int64_t{3}; };
    auto autre = std::make_unique<csp_creer_un>(nullptr, &polices);
    autre->voisins = page->voisins;
    polices.page = autre.get();
    polices.journal.clear();
    autre->maj_depuis(ui::genre_maj::init);
    EXPECT_EQ(polices.journal, QStringList({"maj", "installe EanQ36L 5 3"}));
    EXPECT_FALSE(autre->interface_active());
    polices.termine();
    EXPECT_TRUE(autre->interface_active());
    ui::hote().stade_lancement = {};
}

TEST_F(CreateOnePage, UnchangedNameDoesNothing)
{
    const int avant = sorties.size();
    page->affiche_charge_police_courante();
    EXPECT_EQ(sorties.size(), avant);
}

// The page with the real output windows behind it.
TEST_F(CreateOnePage, OutputWindowsDrawSelectAndCopyThroughThePage)
{
    creer_un::branche_voisins(*page);
    tape("590123412345");
    QTest::mouseClick(page->bt_coder, Qt::LeftButton);
    ASSERT_FALSE(page->chaine_cb_a_dessiner().isEmpty());
    EXPECT_TRUE(w_sorties_fonctions::w_sortie_cb_bleute());
    EXPECT_NE(w_sorties_fonctions::w_sortie_type_dessin_sortie(), dessin_code_barres::type_dessin_sortie(true, true, true));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    ASSERT_TRUE(page->commande_edition(ui::item_edition::copier));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), page->chaine_cb_a_dessiner());
    // Typing clears the output and its selection: Copy is the field's again.
    QTest::keyClicks(page->tf_entree_mono, "7");
    EXPECT_FALSE(w_sorties_fonctions::w_sortie_cb_bleute());
    EXPECT_FALSE(page->commande_edition(ui::item_edition::copier));
    w_sorties_fonctions::w_sortie_cacher();
}

TEST_F(CreateOnePage, LockFromTheOutputWindowsLastsUntilTheirOperationEnds)
{
    page->set_interface_active(false);   // the output windows' font toggle
    EXPECT_FALSE(page->tf_entree_mono->isEnabled());
    EXPECT_TRUE(page->bt_hauteur->isVisible());   // no wheel: arrows visible, disabled
    EXPECT_FALSE(page->bt_hauteur->isEnabled());
    polices.pendant = true;
    page->maj_depuis(ui::genre_maj::police);   // an activation while it runs
    EXPECT_FALSE(page->interface_active());
    polices.pendant = false;
    page->maj_depuis(ui::genre_maj::police);
    EXPECT_TRUE(page->interface_active());
    EXPECT_TRUE(page->tf_entree_mono->isEnabled());
}

TEST_F(CreateOnePage, LeavingThePageHidesItsCompanions)
{
    int cachee = 0;
    page->voisins.cacher_sortie = [&] { ++cachee; };
    page->cb_details->click();
    ASSERT_TRUE(w_details::instance().isVisible());
    page->cacher(ui::quoi_cacher::w_detail);   // to the automatic font page: the output stays
    EXPECT_FALSE(w_details::instance().isVisible());
    EXPECT_EQ(cachee, 0);
    w_details::instance().montrer();
    page->cacher(ui::quoi_cacher::tout);
    EXPECT_FALSE(w_details::instance().isVisible());
    EXPECT_EQ(cachee, 1);
    // Coming back shows the details again while "Details" is ticked.
    page->montrer();
    EXPECT_TRUE(w_details::instance().isVisible());
}

// The software pop-up's rows are read by their data: a row put before them moves them, and
// each still reads as its own software.
TEST_F(CreateOnePage, SoftwareRowsAreReadByTheirData)
{
    creer_un::branche_voisins(*page);
    w_sorties_fonctions::etat_page_creer_un* etat = w_sorties_fonctions::etat_page();
    ASSERT_NE(etat, nullptr);
    codage(12);
    // Rows changed by the program, as a settings import does: the sizing stays out of it.
    globales_generiques::changement_interne_garde garde;
    page->popup_logiciel->insertItem(0, QStringLiteral("another row"));
    page->popup_logiciel->setCurrentIndex(page->popup_logiciel->findText(QStringLiteral("spreadsheet")));
    ASSERT_EQ(page->popup_logiciel->currentIndex(), 2);
    EXPECT_EQ(etat->alimente_comment(), dessin_code_barres::livraison::tableur);   // GS1-128 offers a spreadsheet delivery
    page->popup_logiciel->setCurrentIndex(page->popup_logiciel->findText(QStringLiteral("graphic or publishing")));
    ASSERT_EQ(page->popup_logiciel->currentIndex(), 3);
    EXPECT_EQ(etat->alimente_comment(), dessin_code_barres::livraison::traitement_texte);
    // A row without a software reads as word processing.
    page->popup_logiciel->setCurrentIndex(0);
    EXPECT_EQ(etat->alimente_comment(), dessin_code_barres::livraison::traitement_texte);
}

// What the output windows read of the page and ask of it.
TEST_F(CreateOnePage, StateHandedToTheOutputWindows)
{
    creer_un::branche_voisins(*page);
    w_sorties_fonctions::etat_page_creer_un* etat = w_sorties_fonctions::etat_page();
    ASSERT_NE(etat, nullptr);
    page->popup_logiciel->setCurrentIndex(1);   // spreadsheet, chosen on EAN-13
    ASSERT_EQ(page->popup_logiciel->currentIndex(), 1);
    codage(12);
    tape("(01)03453120000011");
    QTest::mouseClick(page->bt_coder, Qt::LeftButton);
    ASSERT_FALSE(etat->chaine_cb_a_dessiner().isEmpty());
    EXPECT_EQ(etat->nom_police(), "Ean128Q90N");
    EXPECT_TRUE(etat->famille_gs1_128());
    EXPECT_EQ(etat->corps_reel(), 90.0);
    EXPECT_EQ(etat->codage(), 12);
    EXPECT_EQ(etat->chaine_reelle(), page->chaine_reelle());
    EXPECT_EQ(etat->alimente_comment(), dessin_code_barres::livraison::tableur);   // a spreadsheet delivery for GS1-128
    QMimeData drag;
    etat->remplit_drag(drag, etat->alimente_comment(), 1);
    EXPECT_TRUE(drag.data(creer_un::type_rtf).contains("\\trowd \\intbl \\f0\\fs180 "));
    EXPECT_TRUE(drag.data(creer_un::type_html).contains("<table><tr><td"));
    // The output's font toggle locks the page without its wheel, and releases it.
    etat->definit_interface_active(false);
    EXPECT_FALSE(page->interface_active());
    EXPECT_FALSE(page->pw_police_w_main->isVisible());
    etat->definit_interface_active(true);
    EXPECT_TRUE(page->interface_active());
    page.reset();
    EXPECT_EQ(w_sorties_fonctions::etat_page(), nullptr);
    w_sorties_fonctions::w_sortie_cacher();
}

TEST_F(CreateOnePage, SelfLearningFramesTheDetailsWindowFields)
{
    w_details& d = w_details::instance();
    const QList<QWidget*> c = page->controles_formation();
    ASSERT_GT(c.size(), 15);
    EXPECT_EQ(c[11], page->cb_details);
    EXPECT_EQ(c[12], d.tf_checksum);
    EXPECT_EQ(c[13], d.tf_reel);
    EXPECT_EQ(c[14], d.tf_legende);
    EXPECT_TRUE(page->messages_formation()[12].startsWith("This field shows the check char :\r- or after confirmation"));
    EXPECT_TRUE(page->messages_formation()[13].endsWith("unless particular setting of this reader."));
    EXPECT_TRUE(page->messages_formation()[14].endsWith("you must add it yourself."));
    EXPECT_TRUE(page->tableau_urls_savoir_plus()[13].isEmpty());

    auto jusqua = [this](int64_t stade) {
        page->maj_formation(ui::mouvement_formation::debut);
        for (int n = 0; n < 60 && page->stade_formation() != stade; ++n)
            page->maj_formation(ui::mouvement_formation::suivant);
        return page->stade_formation() == stade;
    };
    // Details window hidden: from the "Details" box straight to the height button.
    ASSERT_TRUE(jusqua(11));
    page->maj_formation(ui::mouvement_formation::suivant);
    EXPECT_EQ(page->stade_formation(), 15);
    EXPECT_EQ(d.controle_encadre(), nullptr);

    // Shown with its three rows (the options page's flags decide them; here all are on).
    page->cb_details->click();
    ASSERT_TRUE(d.isVisible());
    for (QWidget* w : std::initializer_list<QWidget*>{d.label_checksum, d.tf_checksum, d.tf_reel, d.tf_legende})
        w->show();
    d.label_pas_detail->hide();
    ASSERT_TRUE(jusqua(11));
    for (int64_t k : {12, 13, 14}) {
        page->maj_formation(ui::mouvement_formation::suivant);
        ASSERT_EQ(page->stade_formation(), k);
        EXPECT_EQ(d.controle_encadre(), c[k]) << k;
        EXPECT_EQ(page->controle_encadre_page(), nullptr) << k;   // the frame is in the window
        EXPECT_EQ(ui::formation_publiee().message, page->messages_formation()[k]);
    }
    // Back on the page: the frame leaves the window.
    page->maj_formation(ui::mouvement_formation::suivant);
    EXPECT_EQ(page->stade_formation(), 15);
    EXPECT_EQ(d.controle_encadre(), nullptr);
    EXPECT_EQ(page->controle_encadre_page(), page->bt_hauteur);
    page->maj_formation(ui::mouvement_formation::precedent);
    EXPECT_EQ(d.controle_encadre(), d.tf_legende);

    // A row the coding does not give is passed over.
    d.tf_checksum->hide();
    ASSERT_TRUE(jusqua(11));
    page->maj_formation(ui::mouvement_formation::suivant);
    EXPECT_EQ(page->stade_formation(), 13);
    EXPECT_EQ(d.controle_encadre(), d.tf_reel);
    page->maj_formation(ui::mouvement_formation::debut);
    EXPECT_EQ(d.controle_encadre(), nullptr);
}

// Each caption row chosen from the keyboard names the font by its own letter, in the font name
// and in the note about the font; a greyed pop-up keeps the row the coding gives.
TEST_F(CreateOnePage, CaptionLetterIsThatOfTheRowChosen)
{
    struct cas {
        const char* nom;
        int64_t codage;
        int ligne;   // -1: the row the coding selects (a greyed pop-up)
        const char* lettre;
        const char* legende;
    };
    const cas table[] = {
        {.nom = "EAN-13 without", .codage = 1, .ligne = 0, .lettre = "N", .legende = "no caption"},
        {.nom = "EAN-13 standard", .codage = 1, .ligne = 1, .lettre = "L", .legende = "caption automatic standard"},
        {.nom = "EAN-13 minimized", .codage = 1, .ligne = 2, .lettre = "R", .legende = "caption automatic minimized"},
        {.nom = "EAN-13 increased", .codage = 1, .ligne = 3, .lettre = "G", .legende = "caption automatic increased"},
        {.nom = "Code 39 automatic", .codage = 3, .ligne = 1, .lettre = "L", .legende = "caption automatic"},
        {.nom = "Code 128 A automatic", .codage = 9, .ligne = 1, .lettre = "A", .legende = "caption automatic"},
        {.nom = "Code 128 C without", .codage = 11, .ligne = 0, .lettre = "N", .legende = "no caption"},
        {.nom = "Code 128 C automatic", .codage = 11, .ligne = 1, .lettre = "C", .legende = "caption automatic"},
        {.nom = "Code 128 may be added", .codage = 8, .ligne = 0, .lettre = "N", .legende = "no caption"},
        {.nom = "ITF-14 must be added", .codage = 13, .ligne = 0, .lettre = "N", .legende = "no caption"},
        {.nom = "UPC-A greyed automatic", .codage = 4, .ligne = -1, .lettre = "L", .legende = "caption automatic"},
        {.nom = "CIP HR greyed automatic", .codage = 18, .ligne = -1, .lettre = "L", .legende = "caption automatic"},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        codage(c.codage);
        if (c.ligne >= 0) {
            essais::choisit_ligne_au_clavier(page->popup_legende, c.ligne);
            ASSERT_EQ(page->popup_legende->currentIndex(), c.ligne);
        }
        const QString lettre = QString::fromLatin1(c.lettre);
        EXPECT_TRUE(page->tf_police->text().contains(QRegularExpression(QStringLiteral("Q\\d+") + lettre + u'$')))
            << page->tf_police->text().toStdString();
        QTest::mousePress(page->lien_apropos_police, Qt::LeftButton);
        ASSERT_TRUE(ui::w_post_it::existe());
        const QString note = ui::w_post_it::instance().label_texte()->Text;
        QTest::mouseRelease(page->lien_apropos_police, Qt::LeftButton);
        EXPECT_TRUE(note.endsWith(QStringLiteral("\r- ") + lettre + QStringLiteral(" for ")
                                  + QString::fromLatin1(c.legende) + u'.'))
            << note.right(60).toStdString();
    }
}

// The ISBN header row chosen from the keyboard on the options page decides which lengths enable
// "Code": 9 digits and more while the header is added, 12 and more while it must be typed.
TEST_F(CreateOnePage, IsbnHeaderRowDecidesTheLengthsThatEnableCode)
{
    csp_objectif_options_1D options_page;
    options_page.diffuse = [this](ui::genre_maj g) { page->maj_depuis(g); };
    page->voisins.options = [&options_page] { return options_page.etat(); };
    codage(20);
    options_page.maj_depuis(ui::genre_maj::codage);
    options_page.show();
    ASSERT_TRUE(options_page.popup_isbn->isVisible());
    struct cas {
        const char* ligne;
        int touches_bas;
        int longueur_mini;
    };
    const cas table[] = {
        {.ligne = "978 by default", .touches_bas = 0, .longueur_mini = 9},
        {.ligne = "979 by default", .touches_bas = 1, .longueur_mini = 9},
        {.ligne = "required input", .touches_bas = 2, .longueur_mini = 12},
    };
    for (const cas& c : table) {
        SCOPED_TRACE(c.ligne);
        essais::choisit_ligne_au_clavier(options_page.popup_isbn, c.touches_bas);
        ASSERT_EQ(options_page.popup_isbn->currentText(), QString::fromLatin1(c.ligne));
        // Leaving the options page hands the options over.
        options_page.cacher(ui::quoi_cacher::page);
        for (int n : {8, 9, 11, 12, 22}) {
            tape(QString(n, QChar(u'1')));
            EXPECT_EQ(page->bt_coder->isEnabled(), n >= c.longueur_mini) << n << " digits";
        }
    }
}

// Each unit row of the X-dimension, chosen from the keyboard, shows the X-dimension in its unit,
// words the consent question in it, and is stored as its row.
TEST_F(CreateOnePage, XWidthUnitRowChosenFromTheKeyboard)
{
    struct cas {
        const char* unite;
        int ligne;
        const char* largeur_x;   // EAN-13 at 300 dpi, 4 dots per module
        const char* question;    // 3 dots per module, below the minimum
    };
    const cas table[] = {
        {.unite = "mil", .ligne = 1, .largeur_x = "13.3", .question = "width of 10.00 mill while the minimum value is 10.40 mill"},
        {.unite = "mm", .ligne = 0, .largeur_x = "0.34", .question = "width of 0.254 mm while the minimum value is 0.265 mm"},
    };
    ASSERT_EQ(page->tf_largeur_x->text(), "0.34");
    page->popup_unite_largeur_x->setFocus();
    for (const cas& c : table) {
        SCOPED_TRACE(c.unite);
        essais::choisit_ligne_au_clavier(page->popup_unite_largeur_x, c.ligne);
        ASSERT_EQ(page->popup_unite_largeur_x->currentText(), QString::fromLatin1(c.unite));
        EXPECT_EQ(page->tf_largeur_x->text(), QString::fromLatin1(c.largeur_x));
        // The size arrow down asks for consent, in the unit chosen; refused, nothing changes.
        alerte.questions.clear();
        QTest::mouseClick(page->bt_grandeur_bas, Qt::LeftButton);
        ASSERT_EQ(alerte.questions.size(), 1);
        EXPECT_TRUE(alerte.questions[0].msg.contains(QString::fromLatin1(c.question)))
            << alerte.questions[0].msg.toStdString();
        EXPECT_EQ(page->tf_largeur_x->text(), QString::fromLatin1(c.largeur_x));
        preferences::nouveau_dictionnaire();
        page->import_export_parametres(ui::cycle_parametres::init, ui::sens_parametres::exporte);
        EXPECT_EQ(preferences::dictionnaire_parametres().value("unique_popup_unite_largeur_x"),
                  QString::number(c.ligne));
    }
}

// The caption rows chosen from the keyboard one key at a time, with the height arrows: a row
// without caption walks the sizes without caption, a row with one those with a caption, at the
// same place; the row chosen is what the settings store, and a coding change keeps the sizes
// coherent with the row it selects.
TEST_F(CreateOnePage, CaptionRowsChosenFromTheKeyboardWalkTheirSizes)
{
    enum class geste { home, bas, haut, end, hauteur_plus, hauteur_moins };
    struct cas {
        const char* nom;
        geste g;
        const char* legende;
        const char* police;
        const char* stockee;
    };
    const cas table[] = {
        {.nom = "without", .g = geste::home, .legende = "without", .police = "EanQ24N", .stockee = "0"},
        {.nom = "standard", .g = geste::bas, .legende = "automatic, standard", .police = "EanQ36L", .stockee = "1"},
        {.nom = "minimized", .g = geste::bas, .legende = "automatic, minimized", .police = "EanQ36R", .stockee = "2"},
        {.nom = "increased", .g = geste::end, .legende = "automatic, increased", .police = "EanQ36G", .stockee = "3"},
        {.nom = "higher with caption", .g = geste::hauteur_plus, .legende = "automatic, increased", .police = "EanQ48G", .stockee = "3"},
        {.nom = "without again", .g = geste::home, .legende = "without", .police = "EanQ36N", .stockee = "0"},
        {.nom = "lower without caption", .g = geste::hauteur_moins, .legende = "without", .police = "EanQ24N", .stockee = "0"},
        {.nom = "lowest without caption", .g = geste::hauteur_moins, .legende = "without", .police = "EanQ18N", .stockee = "0"},
        {.nom = "standard from the lowest", .g = geste::bas, .legende = "automatic, standard", .police = "EanQ30L", .stockee = "1"},
        {.nom = "back up to without", .g = geste::haut, .legende = "without", .police = "EanQ18N", .stockee = "0"},
    };
    page->popup_legende->setFocus();
    for (const cas& c : table) {
        SCOPED_TRACE(c.nom);
        switch (c.g) {
        case geste::home: QTest::keyClick(page->popup_legende, Qt::Key_Home); break;
        case geste::bas: QTest::keyClick(page->popup_legende, Qt::Key_Down); break;
        case geste::haut: QTest::keyClick(page->popup_legende, Qt::Key_Up); break;
        case geste::end: QTest::keyClick(page->popup_legende, Qt::Key_End); break;
        case geste::hauteur_plus: QTest::mouseClick(page->bt_hauteur_haut, Qt::LeftButton); break;
        case geste::hauteur_moins: QTest::mouseClick(page->bt_hauteur_bas, Qt::LeftButton); break;
        }
        EXPECT_EQ(page->popup_legende->currentText(), QString::fromLatin1(c.legende));
        EXPECT_EQ(page->tf_police->text(), QString::fromLatin1(c.police));
        preferences::nouveau_dictionnaire();
        page->import_export_parametres(ui::cycle_parametres::etat, ui::sens_parametres::exporte);
        EXPECT_EQ(preferences::dictionnaire_parametres().value("unique_legende"), QString::fromLatin1(c.stockee));
    }

    // Coding changes, and a row chosen on the way: the row each coding selects decides its sizes.
    struct changement {
        int64_t codage;
        bool bas;   // then Down on the caption pop-up
        const char* legende;
        const char* police;
    };
    const changement codages[] = {
        {.codage = 3, .bas = false, .legende = "without", .police = "C39Q36N"},
        {.codage = 3, .bas = true, .legende = "automatic", .police = "C39Q48L"},
        {.codage = 8, .bas = false, .legende = "may be added using a classic font", .police = "C128Q48N"},
        {.codage = 1, .bas = false, .legende = "without", .police = "EanQ18N"},
        {.codage = 4, .bas = false, .legende = "automatic", .police = "UpcQ30L"},
        {.codage = 1, .bas = false, .legende = "automatic, standard", .police = "EanQ30L"},
    };
    for (const changement& c : codages) {
        SCOPED_TRACE(testing::Message() << c.codage << (c.bas ? " then Down" : ""));
        if (c.bas)
            QTest::keyClick(page->popup_legende, Qt::Key_Down);
        else
            codage(c.codage);
        EXPECT_EQ(page->popup_legende->currentText(), QString::fromLatin1(c.legende));
        EXPECT_EQ(page->tf_police->text(), QString::fromLatin1(c.police));
    }
}
