// The guidance pages and windows: welcome stages, about page as splash and from the menu,
// state memo, version page states, the self-learning window and a help note.
#include "captures.h"
#include "quorvane/ui/pages/accueil/cp_accueil.h"
#include "quorvane/ui/pages/apropos/cp_apropos.h"
#include "quorvane/ui/pages/formation_memo/cp_formation_memo.h"
#include "quorvane/ui/pages/version/csp_version.h"
#include "quorvane/ui/window/classe_page.h"
#include "quorvane/ui/window/hote_pages.h"
#include "quorvane/ui/window/w_formation.h"
#include "quorvane/ui/window/w_post_it.h"

#include <QLineEdit>

namespace captures {

void guidage(ecrivain& e)
{
    int64_t stade = 3;
    ui::hote().stade_lancement = [&] { return stade; };

    ui::cp_apropos apropos;
    apropos.ouvre();
    e.ecrit(&apropos, QStringLiteral("cp_apropos"), QStringLiteral("splash"));
    stade = 4;
    e.ecrit(&apropos, QStringLiteral("cp_apropos"), QStringLiteral("menu"));

    ui::cp_accueil accueil;
    accueil.ouvre();
    for (int s = 0; s < 4; ++s) {
        accueil.affiche_stade_accueil(static_cast<ui::stade_accueil>(s));
        e.ecrit(&accueil, QStringLiteral("cp_accueil"), QStringLiteral("stade_%1").arg(s));
    }

    ui::cp_formation_memo memo;
    memo.ouvre();
    e.ecrit(&memo, QStringLiteral("cp_formation_memo"), QStringLiteral("page"));

    ui::csp_version version;
    version.ouvre();
    version.version_disponible_numerique = -1;
    version.montrer();
    e.ecrit(&version, QStringLiteral("csp_version"), QStringLiteral("sans_reponse"));
    version.version_disponible_numerique = 6.1;
    version.version_disponible_affichee = QStringLiteral("6.1");
    version.montrer();
    e.ecrit(&version, QStringLiteral("csp_version"), QStringLiteral("nouvelle_version"));
    version.version_disponible_numerique = 6.0;
    version.version_disponible_affichee = QStringLiteral("6.0");
    version.montrer();
    e.ecrit(&version, QStringLiteral("csp_version"), QStringLiteral("a_jour"));
    e.ecrit(version.fenetre_attente(), QStringLiteral("w_serveur_web"), QStringLiteral("attente"));

    // The self-learning window on the version page's second step, with its frame on the page.
    ui::hote().contenu_courant = [] { return int64_t(11); };
    ui::hote().maj_formation = [&](ui::mouvement_formation s) { version.maj_formation(s); };
    version.resize(640, 400);
    version.show();
    auto& formation = ui::w_formation::instance();
    formation.montrer();
    e.ecrit(&formation, QStringLiteral("w_formation"), QStringLiteral("introduction"));
    formation.maj_w_main(ui::mouvement_formation::suivant);
    formation.maj_w_main(ui::mouvement_formation::suivant);
    formation.maj_autres();
    e.ecrit(&formation, QStringLiteral("w_formation"), QStringLiteral("etape_2"));
    e.ecrit(&version, QStringLiteral("csp_version"), QStringLiteral("etape_2_encadree"));
    formation.cacher();
    version.hide();

    ui::w_post_it::installe_position_curseur([] { return QPoint(400, 300); });
    ui::w_post_it::instance().montre(QStringLiteral("A help note follows the pointer while the button is held on its "
                                                    "link, and closes when it is released."),
                                     0);
    e.ecrit(&ui::w_post_it::instance(), QStringLiteral("w_post_it"), QStringLiteral("note"));
    ui::w_post_it::instance().close();
    ui::w_post_it::installe_position_curseur({});
    ui::hote() = {};
}

} // namespace captures
