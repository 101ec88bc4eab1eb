// The symbology choice page and the transcription options page for a few codings, and the
// transcription details window with all its rows and with none.
#include "captures.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/pages/objectif_codage/csp_objectif_codage.h"
#include "quorvane/ui/pages/objectif_options/csp_objectif_options_1D.h"
#include "quorvane/ui/pages/objectif_options/w_details.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/pages.h"
#include "quorvane/ui/window/w_formation.h"
#include "quorvane/ui/window/w_post_it.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QToolTip>

namespace captures {

void objectif(ecrivain& e)
{
    const int64_t avant = transcription_partage::numero_codage_appli.load();
    csp_objectif_codage codage;
    for (const auto& [n, etat] : {std::pair{1, "ean_13"}, {13, "itf_14"}, {12, "gs1_128"}, {14, "codabar"},
                                  {16, "s_code"}, {18, "cip_hr"}, {9, "code_128_a"}}) {
        transcription_partage::numero_codage_appli = n;
        codage.maj_depuis(ui::genre_maj::init);
        e.ecrit(&codage, QStringLiteral("objectif_codage"), QString::fromLatin1(etat));
    }
    codage.indice_codage = 3;
    codage.maj_depuis(ui::genre_maj::page);
    e.ecrit(&codage, QStringLiteral("objectif_codage"), QStringLiteral("ean_14"));

    csp_objectif_options_1D options;
    for (const auto& [n, etat] : {std::pair{1, "ean_13"}, {3, "code_39"}, {8, "code_128"}, {13, "itf_14"},
                                  {14, "codabar"}, {19, "pzn"}, {20, "isbn"}}) {
        transcription_partage::numero_codage_appli = n;
        options.maj_depuis(ui::genre_maj::codage);
        e.ecrit(&options, QStringLiteral("objectif_options"), QString::fromLatin1(etat));
    }

    // Self-learning: a framed step on each page, drawn while the self-learning window is on
    // screen (the mode of the frame), and the line-end help note.
    const ui::hote_pages hote_avant = ui::hote();
    auto& formation = ui::w_formation::instance();
    transcription_partage::numero_codage_appli = 1;
    codage.maj_depuis(ui::genre_maj::init);
    codage.ouvre();
    codage.resize(640, 400);
    codage.show();
    ui::hote().contenu_courant = [] { return int64_t(ui::page_objectif_codage); };
    ui::hote().maj_formation = [&](ui::mouvement_formation s) { codage.maj_formation(s); };
    formation.montrer();
    for (int i = 0; i < 3; ++i)
        formation.maj_w_main(ui::mouvement_formation::suivant);
    e.ecrit(&codage, QStringLiteral("objectif_codage"), QStringLiteral("etape_3_encadree"));
    formation.cacher();
    codage.maj_formation(ui::mouvement_formation::debut);
    codage.hide();
    transcription_partage::numero_codage_appli = 3;
    options.maj_depuis(ui::genre_maj::codage);
    options.ouvre();
    options.resize(640, 400);
    options.show();
    {
        // The framed step, then the self-learning window on the check-character steps, whose
        // texts hold lists and paragraphs.
        ui::hote().contenu_courant = [] { return int64_t(ui::page_objectif_options); };
        ui::hote().maj_formation = [&](ui::mouvement_formation s) { options.maj_formation(s); };
        formation.montrer();
        for (int i = 0; i < 5; ++i)
            formation.maj_w_main(ui::mouvement_formation::suivant);
        e.ecrit(&options, QStringLiteral("objectif_options"), QStringLiteral("etape_5_encadree"));
        for (int i = 0; i < 5; ++i)
            formation.maj_w_main(ui::mouvement_formation::suivant);
        formation.maj_autres();
        e.ecrit(&formation, QStringLiteral("w_formation"), QStringLiteral("options_etape_5"));
        formation.maj_w_main(ui::mouvement_formation::suivant);
        formation.maj_autres();
        e.ecrit(&formation, QStringLiteral("w_formation"), QStringLiteral("options_etape_6"));
        formation.cacher();

        // The contextual help: the check-character box's help tag, wrapped.
        ui::hote().aide_contextuelle = [] { return true; };
        options.maj_aide_contextuelle();
        QToolTip::showText(options.cb_controle->mapToGlobal(QPoint(10, 10)), options.cb_controle->toolTip(),
                           options.cb_controle);
        for (QWidget* bulle : QApplication::topLevelWidgets())
            if (bulle->objectName() == QLatin1String("qtooltip_label") && bulle->isVisible())
                e.ecrit(bulle, QStringLiteral("bulle_aide"), QStringLiteral("case_controle"));
        QToolTip::hideText();
        ui::hote() = hote_avant;
        options.maj_aide_contextuelle();
    }
    options.maj_formation(ui::mouvement_formation::debut);
    options.hide();
    ui::w_post_it::installe_position_curseur([] { return QPoint(300, 200); });
    ui::w_post_it::instance().montre(objectif_options::note_fins_ligne(), 500);
    e.ecrit(&ui::w_post_it::instance(), QStringLiteral("w_post_it"), QStringLiteral("fins_ligne"));
    ui::w_post_it::instance().close();
    ui::w_post_it::installe_position_curseur({});

    w_details details;
    transcription_partage::numero_codage_appli = 1;
    options.maj_depuis(ui::genre_maj::codage);
    details.tf_checksum->setText(QStringLiteral("7"));
    details.tf_reel->setText(QStringLiteral("5901234123457"));
    details.tf_legende->setText(QStringLiteral("5 901234 123457"));
    for (QLineEdit* c : {details.tf_checksum, details.tf_reel, details.tf_legende})
        c->setEnabled(true);
    details.maj_interface_f_options();
    e.ecrit(&details, QStringLiteral("w_details"), QStringLiteral("ean_13"));
    ecrit_menu_ouvert(e, &details, QStringLiteral("w_details"), QStringLiteral("menu_copier"));
    transcription_partage::numero_codage_appli = 6;
    options.maj_depuis(ui::genre_maj::codage);
    details.maj_interface_f_options();
    e.ecrit(&details, QStringLiteral("w_details"), QStringLiteral("sans_detail"));
    transcription_partage::numero_codage_appli = avant;
}

} // namespace captures
