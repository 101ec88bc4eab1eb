#include "quorvane/ui/pages/trans_colonne/page/csp_trans_colonne.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/messages.h"
#include "quorvane/core/preferences.h"
#include "quorvane/ui/pages/trans_colonne/formation_trans_colonne.h"
#include "quorvane/ui/pages/trans_colonne/importation.h"
#include "quorvane/ui/pages/trans_colonne/rapport.h"
#include "quorvane/transcription/moteur_lot.h"
#include "quorvane/ui/pages/objectif_codage/catalogue_codages.h"
#include "quorvane/platform/codec.h"
#include "quorvane/platform/fil_principal.h"
#include "quorvane/platform/texte.h"
#include "quorvane/ui/pages/trans_colonne/page/presse_papier_x.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/etiquettes.h"
#include "quorvane/ui/widgets/jauge_thread.h"
#include "quorvane/ui/widgets/presse_papiers.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/lancement.h"
#include "quorvane/ui/window/partage_pages.h"
#include "quorvane/ui/window/w_main.h"
#include "quorvane/ui/window/w_post_it.h"

#include "quorvane/core/widgets/interface_qt.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEventLoop>
#include <QPointer>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>

#include <memory>

using namespace trans_colonne;

namespace {

// The size field's text as a number ("," read as "."); 0 for no number.
double nombre_corps(const QString& texte)
{
    bool ok = false;
    const double v = QString(texte).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// Shows `msg` with "Cancel" and a link to the create-one tab: whether the operator chose the link.
// "Cancel", Return, Enter and Escape stay on the page.
bool mene_a_creer_un(const QString& msg)
{
    return ui::dialogue().proposition_bouton_lien(msg, QStringLiteral("Cancel"),
                                                  QStringLiteral("Go to \"Create barcode\" tab"))
        == ui::controle_alerte::lien;
}

} // namespace

// On X the export is served by a thread of its own, which renders and sends the text in pieces
// while the main thread goes on; elsewhere Qt's clipboard takes it.
void csp_trans_colonne::exporte_vers_presse_papier(const contenu_export& c)
{
    arrete_service_x(false);
    const QByteArray affichage = affichage_service_x();
    if (!affichage.isEmpty()) {
        service_x_ = service_presse_papier_x::demarre(affichage, c, [this] {
            plateforme::fil_principal::poste_vers(this, [this] {
                if (service_x_ && !service_x_->possede())
                    arrete_service_x(false);
            });
        });
    }
    if (!service_x_)
        QGuiApplication::clipboard()->setMimeData(donnees_mime(c));
}

// At the program's end the export is offered to the clipboard manager, as Qt does for its own.
void csp_trans_colonne::arrete_service_x(bool confier)
{
    if (!service_x_)
        return;
    service_x_->termine(confier);
    service_x_.reset();
}

bool csp_trans_colonne::sert_presse_papier() const
{
    return service_x_ && service_x_->possede();
}

// ---- Export format and its links

enum_formats csp_trans_colonne::format_choisi() const
{
    return enum_formats(popup_format->currentData().toLongLong());
}

void csp_trans_colonne::maj_visibilite_format()
{
    const bool texte = format_choisi() == enum_formats::texte_pur;
    const bool fractionnaire = !lien_corps_fractionnaire->isHidden();
    lien_police_corps->setVisible(!fractionnaire && !texte);
    popup_protection_texte->setVisible(fractionnaire || texte);
    lien_protection->setVisible(fractionnaire || texte);
}

void csp_trans_colonne::montrer()
{
    const valeurs_creer_un cu = lecture_creer_un ? lecture_creer_un() : valeurs_creer_un{};
    const double x = nombre_corps(cu.texte_corps);
    const bool fractionnaire = x != double(int64_t(x));
    if (fractionnaire) {
        label_presse_papier->setText(QStringLiteral("Export format to clipboard:"));
        lien_corps_fractionnaire->show();
        popup_format->hide();
        lien_police_corps->hide();
        popup_protection_texte->show();
        lien_protection->show();
        return;
    }
    label_presse_papier->setText(QStringLiteral("Export format to clipboard"));
    popup_format->show();
    lien_corps_fractionnaire->hide();
    lien_police_corps->setText(cu.police + QStringLiteral(" ") + QString::number(cu.corps) + QStringLiteral(" pts"));
    maj_visibilite_format();
}

void csp_trans_colonne::popup_format_Change()
{
    maj_visibilite_format();
    if (stade == export_affiche && !run_
        && contenu_presse_papier(QGuiApplication::clipboard()->mimeData()) == enum_contenu_presse_papier::export_page) {
        action = action_colonne::exporter;
        lancer_action();
    }
}

void csp_trans_colonne::popup_protection_texte_Change()
{
    popup_format_Change();
}

void csp_trans_colonne::lien_corps_fractionnaire_Action()
{
    const valeurs_creer_un cu = lecture_creer_un ? lecture_creer_un() : valeurs_creer_un{};
    const QString msg = QStringLiteral("The currently selected font size - ") + cu.texte_corps
                        + QStringLiteral(" pts - being fractional, it is not possible to assign it to a graphic "
                                         "format such as Rich Text Format or HTML, because these graphic formats only "
                                         "accept integer text sizes.\n\nTo obtain one of these graphic formats, go to "
                                         "the \"Create barcode\" tab and choose an office printing software, such as "
                                         "word processor or spreadsheet.");
    if (mene_a_creer_un(msg))
        montrer_page(ui::page_creer_un, 1);
}

void csp_trans_colonne::lien_police_corps_Action()
{
    const valeurs_creer_un cu = lecture_creer_un ? lecture_creer_un() : valeurs_creer_un{};
    const QString msg =
        QStringLiteral("The barcodes obtained in graphical formats, by this tab and in the clipboard, will require, in "
                       "order to be correctly visualized, the installation of the font \"\n")
        + cu.police + QStringLiteral("\" font in size ") + QString::number(cu.corps)
        + QStringLiteral(" pts.\n\nThe size or legend of the barcodes obtained here, so the font name and size, can be "
                         "changed in the tab \"Create barcode\", or even in the tabs \"Set coding\" or \"Set "
                         "options\"!");
    if (mene_a_creer_un(msg))
        montrer_page(ui::page_creer_un, 1);
}

// ---- Clipboard preview

void csp_trans_colonne::previsualiser_presse_papier()
{
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    if (m && m->hasText()) {
        QString t;
        const QByteArray affichage = ui::affichage_lecture_x();
        if (affichage.isEmpty()) {
            t = m->text();
        } else {
            // Another program's text comes on a thread of its own; meanwhile the window stays
            // alive and the page takes no command.
            auto lu = std::make_shared<QString>();
            QEventLoop attente;
            const bool actif = bt_action->isEnabled();
            bt_action->setEnabled(false);
            lecteur_apercu_.attend();
            lecteur_apercu_.demarre(
                [lu, affichage, this, boucle = QPointer<QEventLoop>(&attente)] {
                    const ui::lecture_x l = ui::lit_presse_papier_x(affichage, &arret_apercu_);
                    if (l.issue == ui::lecture_x::texte)
                        *lu = plateforme::decode(l.octets, plateforme::encodage::utf8);
                    QMetaObject::invokeMethod(qApp, [boucle] {
                        if (boucle)
                            boucle->quit();
                    }, Qt::QueuedConnection);
                },
                "apercu_presse_papier");
            attente.exec();
            lecteur_apercu_.attend();
            bt_action->setEnabled(actif && !run_);
            t = std::move(*lu);
        }
        qsizetype n = t.size();
        while (n > 0 && (t.at(n - 1) == QLatin1Char('\n') || t.at(n - 1) == QLatin1Char('\r')))
            --n;
        t.truncate(n);
        if (t.isEmpty())
            ui::dialogue().message(QStringLiteral("The clipboard is empty!"));
        else
            ui::dialogue().montre_texte(QStringLiteral("Preview of the clipboard"), t);
        return;
    }
    if (m && m->hasFormat(type_prive)) {
        ui::dialogue().message(QStringLiteral("The clipboard memorizes a transcription in graphic format:\n\n      ")
                               + plateforme::decode(m->data(type_prive), plateforme::encodage::utf8) + bibliotheque::eol(2)
                               + QStringLiteral("This format can not be viewed here."));
        return;
    }
    ui::dialogue().message(QStringLiteral("The clipboard does not memorize any text that can be viewed or imported!"));
}
