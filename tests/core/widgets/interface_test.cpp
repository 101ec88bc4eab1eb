#include "appli_widgets.h"
#include "quorvane/core/widgets/interface_qt.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

#include <ostream>

using namespace bibliotheque;

TEST(InterfaceWidgets, SelfLearningFrame)
{
    application();
    QWidget fenetre;
    fenetre.resize(400, 300);
    QWidget conteneur(&fenetre);
    conteneur.setGeometry(10, 20, 300, 200);
    auto* bouton = new QPushButton(&fenetre);
    bouton->setGeometry(50, 60, 100, 20);
    auto* popup = new QComboBox(&fenetre);
    popup->setGeometry(50, 100, 80, 20);
    auto* zone = new QPlainTextEdit(&fenetre);
    zone->setGeometry(50, 140, 80, 40);
    auto* fleches = new QSpinBox(&fenetre);
    fleches->setGeometry(200, 60, 40, 20);
    auto* biseau = new QToolButton(&fenetre);
    biseau->setGeometry(200, 100, 20, 20);
    auto* dedans = new QPushButton(&conteneur);
    dedans->setGeometry(5, 6, 30, 10);

    struct Cas { const char* nom; QWidget* c; int decalage; QRect rect; int coins; };
    const Cas cas[] = {
        {"push button", bouton, 0, QRect(46, 56, 108, 28), 12},
        {"pop-up menu", popup, 0, QRect(46, 96, 88, 28), 4},
        {"text area", zone, 0, QRect(46, 136, 88, 48), 0},
        {"up-down arrows", fleches, 0, QRect(196, 56, 48, 28), 8},
        {"bevel button", biseau, 0, QRect(196, 96, 28, 28), 0},
        {"page offset", bouton, 30, QRect(46, 26, 108, 28), 12},
        {"inside a container", dedans, 0, QRect(11, 22, 38, 18), 12},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto f = forme_encadre_controle(c.c, c.decalage);
        EXPECT_EQ(f.rect, c.rect);
        EXPECT_EQ(f.diametre_coins, c.coins);
    }

    QImage image(400, 300, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter g(&image);
        encadre_controle(g, zone, 0);
    }
    EXPECT_EQ(image.pixelColor(46, 160), QColor(0x8C, 0x07, 0x36));   // left edge of the frame
    EXPECT_EQ(image.pixelColor(49, 160), QColor(0x8C, 0x07, 0x36));
    EXPECT_EQ(image.pixelColor(50, 160), QColor(Qt::white));          // the control itself is not covered
    EXPECT_EQ(image.pixelColor(45, 160), QColor(Qt::white));
}

TEST(InterfaceWidgets, ScreenPositions)
{
    application();
    QWidget fenetre;
    fenetre.setGeometry(100, 200, 300, 300);
    QWidget conteneur(&fenetre);
    conteneur.setGeometry(10, 20, 200, 200);
    QWidget c(&conteneur);
    c.setGeometry(30, 40, 10, 10);
    fenetre.show();
    const QPoint origine = fenetre.geometry().topLeft();
    EXPECT_EQ(left_absolu(&c), origine.x() + 40);
    EXPECT_EQ(top_absolu(&c), origine.y() + 60);
    EXPECT_EQ(top_w(true) - top_w(false), 22);
}

TEST(InterfaceWidgets, TextWidth)
{
    application();
    EXPECT_EQ(string_width(QString(), QStringLiteral("DejaVu Sans"), 12, false, false), 0);
    const int un = string_width(QStringLiteral("W"), QStringLiteral("DejaVu Sans"), 12, false, false);
    const int dix = string_width(QStringLiteral("WWWWWWWWWW"), QStringLiteral("DejaVu Sans"), 12, false, false);
    EXPECT_GT(un, 0);
    EXPECT_GE(dix, 9 * un);
    EXPECT_GT(string_width(QStringLiteral("WWWWWWWWWW"), QStringLiteral("DejaVu Sans"), 24, false, false), dix);
}

TEST(InterfaceWidgets, DialogsAreSetUpFromTheRequest)
{
    application();
    QTemporaryDir tmp;
    demande_dialogue d;
    d.dossier_depart = tmp.path();
    d.titre = QStringLiteral("Quorvane");
    d.invite = QStringLiteral("Choose a folder and a name for the file to save !");
    d.nom_propose = QStringLiteral("etat.quorvane");
    d.type = type_fichier{QStringLiteral("Quorvane"), QStringLiteral(".quorvane")};
    QFileDialog dlg;
    dialogues_qt::prepare(dlg, d, dialogues_qt::genre::enregistrer);
    EXPECT_EQ(dlg.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dlg.directory().absolutePath(), QDir(tmp.path()).absolutePath());
    EXPECT_TRUE(dlg.windowTitle().startsWith(QStringLiteral("Quorvane")));
    EXPECT_TRUE(dlg.windowTitle().contains(d.invite));
    EXPECT_EQ(dlg.nameFilters(), QStringList({"Quorvane (*.quorvane)"}));
    ASSERT_EQ(dlg.selectedFiles().size(), 1);
    EXPECT_EQ(QFileInfo(dlg.selectedFiles()[0]).fileName(), QStringLiteral("etat.quorvane"));

    demande_dialogue f;
    f.dossier_depart = tmp.path();
    f.titre = QStringLiteral("Quorvane");
    f.bouton = QStringLiteral("Choose this folder");
    QFileDialog dossier;
    dialogues_qt::prepare(dossier, f, dialogues_qt::genre::dossier);
    EXPECT_EQ(dossier.fileMode(), QFileDialog::Directory);
    EXPECT_EQ(dossier.labelText(QFileDialog::Accept), f.bouton);
    EXPECT_EQ(dossier.windowTitle(), QStringLiteral("Quorvane"));
}

namespace {

struct nom_tape {
    const char* cas;
    const char* tape;
    const char* enregistre;
};

void PrintTo(const nom_tape& n, std::ostream* os) { *os << n.cas; }

class SaveDialogName : public ::testing::TestWithParam<nom_tape> {};

// The save dialog of a state file, the operator's name typed over the proposed one and Return
// pressed: the path the dialog gives and, when that file exists, the replace question's text.
struct reponse_dialogue {
    QString chemin;
    QString question;
};
reponse_dialogue enregistre_sous(const QString& dossier, const QString& tape)
{
    demande_dialogue d;
    d.dossier_depart = dossier;
    d.titre = QStringLiteral("Quorvane");
    d.nom_propose = QStringLiteral("etat.quorvane");
    d.type = type_fichier{QStringLiteral("Quorvane"), QStringLiteral(".quorvane")};
    QFileDialog dlg;
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dialogues_qt::prepare(dlg, d, dialogues_qt::genre::enregistrer);
    reponse_dialogue r;
    QObject::connect(&dlg, &QFileDialog::fileSelected, [&r](const QString& f) { r.chemin = f; });
    // The replace question answers "No" once it shows.
    QTimer veille;
    QObject::connect(&veille, &QTimer::timeout, [&r] {
        if (auto* q = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            r.question = q->text();
            q->button(QMessageBox::No)->click();
        }
    });
    veille.start(10);
    dlg.show();
    auto* champ = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!champ)
        return r;
    champ->setFocus();
    champ->selectAll();
    QTest::keyClicks(champ, tape);
    QTest::keyClick(champ, Qt::Key_Return);
    return r;
}

} // namespace

// A name typed without the type's extension is given it, as desktop save dialogs do; a name
// with an extension keeps it.
TEST_P(SaveDialogName, TypedNameIsGivenTheExtensionOfItsType)
{
    application();
    QTemporaryDir tmp;
    const reponse_dialogue r = enregistre_sous(tmp.path(), QString::fromLatin1(GetParam().tape));
    EXPECT_EQ(QFileInfo(r.chemin).fileName().toStdString(), GetParam().enregistre);
    EXPECT_TRUE(r.question.isEmpty()) << r.question.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Names, SaveDialogName,
                         ::testing::Values(nom_tape{"without_extension", "st1", "st1.quorvane"},
                                           nom_tape{"with_its_extension", "st1.quorvane", "st1.quorvane"},
                                           nom_tape{"with_another_extension", "st1.txt", "st1.txt"}),
                         [](const ::testing::TestParamInfo<nom_tape>& i) { return std::string(i.param.cas); });

// The replace question asks about the file that would be written, the name with its extension.
TEST(InterfaceWidgets, ReplaceQuestionNamesTheFileWithItsExtension)
{
    application();
    QTemporaryDir tmp;
    QFile f(tmp.filePath(QStringLiteral("st1.quorvane")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const reponse_dialogue r = enregistre_sous(tmp.path(), QStringLiteral("st1"));
    EXPECT_TRUE(r.question.contains(QLatin1String("st1.quorvane"))) << "no question about st1.quorvane: \""
                                                                     << r.question.toStdString() << '"';
    EXPECT_TRUE(r.chemin.isEmpty()) << "\"No\" still saved to " << r.chemin.toStdString();
}
