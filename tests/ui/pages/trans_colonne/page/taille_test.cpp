// The size of the barcode font in the documents: what the create-one page copies and what the
// column page exports carry the same whole size, the real size rounded, never truncated.
#include "quorvane/ui/pages/trans_colonne/rapport.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/pages/creer_un/page/csp_creer_un.h"
#include "quorvane/ui/pages/objectif_options/options.h"
#include "quorvane/ui/pages/trans_colonne/page/csp_trans_colonne.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/widgets/jauge_thread.h"
#include "quorvane/ui/widgets/resolution.h"

#include "menu_essai.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QApplication& application_taille()
{
    static int argc = 1;
    static char nom[] = "test_ui_trans_colonne";
    static char* argv[] = {nom, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Every font is installed at once.
class polices_installees : public creer_un::service_polices {
public:
    QStringList actives() const override { return noms; }
    void maj_actives() override {}
    void installe(const QString& nom, int64_t, int64_t) override { noms << nom; }
    void desinstalle(const QString& nom, int64_t) override { noms.removeAll(nom); }
    bool en_cours() const override { return false; }
    QStringList noms;
};

// The size command of an RTF document ("\fs" and half-points); -1 without one.
int demi_points(const QByteArray& rtf)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\\\f0\\\\fs(\\d+)")).match(QString::fromUtf8(rtf));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

class SameSizeOnBothPages : public ::testing::Test {
protected:
    polices_installees polices;
    ui::alerte_factice alerte;
    objectif_options::etat_options options;
    std::unique_ptr<csp_creer_un> creer;
    std::unique_ptr<csp_trans_colonne> colonne;
    bool selectionnee = true;

    void SetUp() override
    {
        application_taille();
        ui::installe_dialogue(&alerte);
        alerte.repondeur = [](const ui::alerte_factice::question&) { return ui::alerte_factice::reponse{}; };
        transcription_partage::definit_source_saisies(
            [this] { return objectif_options::saisies_pour(transcription_partage::numero_codage_appli.load(), options); });
        creer = std::make_unique<csp_creer_un>(nullptr, &polices);
        auto& v = creer->voisins;
        v.options = [this] { return options; };
        v.type_dessin = [] { return int64_t(1); };   // drawn in the installed barcode font
        v.sortie_selectionnee = [this] { return selectionnee; };
        creer->ouvre();
        creer->maj_depuis(ui::genre_maj::init);
        creer->show();
        colonne = std::make_unique<csp_trans_colonne>();
        colonne->activer_pages_objectif = nullptr;
        colonne->travail_fichier_en_cours = [] { return false; };
        colonne->lecture_creer_un = [this] { return creer_un::valeurs(*creer); };
        colonne->ouvre();
        colonne->show();
    }
    void TearDown() override
    {
        colonne.reset();
        creer.reset();
        ui::installe_dialogue(nullptr);
        transcription_partage::definit_source_saisies({});
        transcription_partage::numero_codage_appli = 1;
    }
    void codage(int64_t n)
    {
        transcription_partage::numero_codage_appli = n;
        creer->maj_depuis(ui::genre_maj::codage);
        colonne->maj_depuis(ui::genre_maj::codage);
    }
    // The create-one page's copy of `valeur`: the size its RTF carries.
    int copie(const QString& valeur)
    {
        creer->tf_entree_mono->clear();
        QTest::keyClicks(creer->tf_entree_mono, valeur);
        QTest::mouseClick(creer->bt_coder, Qt::LeftButton);
        if (!creer->commande_edition(ui::item_edition::copier))
            return -2;
        const QMimeData* m = QGuiApplication::clipboard()->mimeData();
        return m ? demi_points(m->data(QStringLiteral("text/rtf"))) : -3;
    }
    // The column page's RTF export of `valeur`: the size it carries.
    int export_colonne(const QString& valeur)
    {
        QGuiApplication::clipboard()->setText(valeur);
        colonne->montrer();
        // "RTF paragraphs", the second row, chosen from the keyboard.
        colonne->popup_format->setFocus();
        QTest::keyClick(colonne->popup_format, Qt::Key_Home);
        QTest::keyClick(colonne->popup_format, Qt::Key_Down);
        if (colonne->popup_format->isHidden() || colonne->popup_format->currentText() != QLatin1String("RTF paragraphs"))
            return -4;
        // The chained action, picked in the actions menu.
        colonne->actions_multiples = true;
        colonne->choix_menu = [](QMenu& m, QPoint) {
            return trans_colonne_essai::item_de(m, trans_colonne::actions::importer_transcrire_exporter);
        };
        QTest::mouseClick(colonne->bt_action, Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return colonne->interface_colonne_active() && !colonne->jt_colonnes->run_en_cours(); },
                             60000))
            return -2;
        const QMimeData* m = QGuiApplication::clipboard()->mimeData();
        return m ? demi_points(m->data(trans_colonne::type_rtf)) : -3;
    }
};

TEST_F(SameSizeOnBothPages, ExportedSizeIsTheCopiedSize)
{
    // Code 39 for word processing: the copy carries RTF. The real sizes the sizing leaves,
    // floating-point ones included (193.996063 is 194 points as shown and copied).
    codage(3);
    ASSERT_EQ(creer->popup_logiciel->currentText(), u"word processing");
    const std::pair<double, int> cas[] = {{193.99606299212599, 388}, {36.9, 74}, {36.4, 72}, {24.5, 50}, {54, 108}};
    for (const auto& [reel, demi] : cas) {
        SCOPED_TRACE(reel);
        creer->set_corps_reel(reel);
        const int copiee = copie(QStringLiteral("CODE39"));
        EXPECT_EQ(copiee, demi);
        EXPECT_EQ(export_colonne(QStringLiteral("CODE39")), copiee);
        // The font link names the same size.
        EXPECT_TRUE(colonne->lien_police_corps->text().endsWith(QStringLiteral(" %1 pts").arg(demi / 2)))
            << colonne->lien_police_corps->text().toStdString();
    }
}
