#include "quorvane/ui/pages/formation_memo/cp_formation_memo.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/widgets/interface_qt.h"
#include "quorvane/ui/pages/apropos/images_apropos.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/window/hote_pages.h"

#include <QLabel>
#include <QPushButton>

namespace ui {

namespace {
QFont gras(int px = 13) { return bibliotheque::police_ui(QString::fromLatin1(bibliotheque::famille_controles), px, true); }
} // namespace

QString cp_formation_memo::explication()
{
    const QString crcr = QStringLiteral("\r\r");
    return QStringLiteral("This function enables you to record in a file the state of the software, i.e. its curent "
                          "settings. It will be then possible to open this file to return exactly to these settings.")
           + crcr
           + QStringLiteral("By this means, you will be able to memorize the way in which you obtained a barcode, for "
                            "later control, communication with a third or later obtaining another comparable barcode.")
           + crcr
           + QStringLiteral("Note 1 : in expert mode, you will reach this function by the menus \u201CFile: Save the "
                            "state of the software as\u2026\u201D and \u201CFile: Restore a saved state of the "
                            "software\u2026\u201D.")
           + crcr
           + QStringLiteral("Note 2 : when you leave the software, the current settings are automatically recorded to "
                            "be restored during its next launching.");
}

cp_formation_memo::cp_formation_memo(QWidget* parent) : classe_page(parent)
{
    setObjectName(QStringLiteral("cp_formation_memo"));
    resize(640, 430);
    setFont(bibliotheque::police_ui());
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("canvas_logo"));
    logo->setGeometry(20, 20, 64, 64);
    logo->setPixmap(icone_64());
    auto* titre = new QLabel(QStringLiteral("Save the state of the software"), this);
    titre->setObjectName(QStringLiteral("label_titre"));
    titre->setFont(gras(24));
    QPalette p = titre->palette();
    p.setColor(QPalette::WindowText, QColor(0x99, 0x00, 0x00));
    titre->setPalette(p);
    titre->setGeometry(96, 34, 524, 29);
    label_message_ = new label_centre(this);
    label_message_->setObjectName(QStringLiteral("label_message"));
    label_message_->Bold = true;
    label_message_->setGeometry(22, 87, 598, 272);
    // Labels break lines at LF only; the text itself keeps its CR CR.
    label_message_->setText(bibliotheque::lignes_affichees(explication()));
    bt_enregistrer_ = new QPushButton(QStringLiteral("Save the state of the software as\u2026"), this);
    bt_enregistrer_->setObjectName(QStringLiteral("bt_enregistrer"));
    bt_enregistrer_->setFont(gras());
    bt_enregistrer_->setGeometry(310, 363, 310, 20);
    bt_restaurer_ = new QPushButton(QStringLiteral("Restore a saved state of the software\u2026"), this);
    bt_restaurer_->setObjectName(QStringLiteral("bt_restaurer"));
    bt_restaurer_->setFont(gras());
    bt_restaurer_->setGeometry(310, 390, 310, 20);
    lien_revenir_ = new label_lien(this);
    lien_revenir_->setObjectName(QStringLiteral("lien_revenir"));
    lien_revenir_->setText(QStringLiteral("Go back to the previous tab"));
    lien_revenir_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lien_revenir_->setGeometry(82, 390, 216, 20);
    connect(bt_enregistrer_, &QPushButton::clicked, this, [this] {
        if (exporte_fichier_etat)
            exporte_fichier_etat();
    });
    connect(bt_restaurer_, &QPushButton::clicked, this, [this] {
        if (choisit_importe_fichier_etat)
            choisit_importe_fichier_etat();
    });
    connect(lien_revenir_, &label_lien::Action, this, [] { hote_montrer(hote_contenu_onglet_precedent(), 1); });
}

void cp_formation_memo::init_formation_page(QString& texte, QString&)
{
    texte = QStringLiteral("With expert mode, you will able to save the state of the software by the \"File\" menu.")
            + QStringLiteral("\r\r")
            + QStringLiteral("With self learning mode, a dedicated screen is part of the process to explain its use.");
}

} // namespace ui
