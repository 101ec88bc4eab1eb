#pragma once
// A font page in a private font world: the font module's test environment (redirected folders,
// private fontconfig, a library written with a test key), the scripted dialog, the folder seam
// and a menu picker that chooses items by their texts.
#include "appli_pages.h"
#include "environnement_polices.h"

#include "quorvane/core/dialogues.h"
#include "quorvane/fonts/polices.h"
#include "quorvane/fonts/registre.h"
#include "quorvane/ui/pages/polices/csp_polices_auto.h"
#include "quorvane/ui/pages/polices/csp_polices_manu.h"
#include "quorvane/ui/pages/polices/polices_pages.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/widgets/voisins.h"
#include "quorvane/ui/window/hote_pages.h"

#include <QAction>
#include <QMenu>
#include <memory>

namespace essais_polices {

// The folder chooser answers a fixed folder (empty: cancelled).
class dialogues_fixes : public bibliotheque::dialogues_fichiers {
public:
    QString dossier;
    std::optional<QString> ouvrir(const bibliotheque::demande_dialogue&) override { return std::nullopt; }
    std::optional<QString> enregistrer(const bibliotheque::demande_dialogue&) override { return std::nullopt; }
    std::optional<QString> choisir_dossier(const bibliotheque::demande_dialogue&) override
    {
        if (dossier.isEmpty())
            return std::nullopt;
        return dossier;
    }
};

// One item of a menu as shown: its text, enabled state and submenu.
struct vu {
    QString texte;
    bool actif;
    qlonglong tag;   // -1 without tag
    QList<vu> sous;
};
inline QList<vu> lit_menu(const QMenu& m)
{
    QList<vu> r;
    for (QAction* a : m.actions()) {
        vu v{a->text(), a->isEnabled(), a->data().isValid() ? a->data().toLongLong() : -1, {}};
        if (a->menu())
            v.sous = lit_menu(*a->menu());
        r << v;
    }
    return r;
}
inline QStringList textes(const QList<vu>& l)
{
    QStringList r;
    for (const vu& v : l)
        r << v.texte;
    return r;
}

class monde {
public:
    explicit monde(const QString& ordinateur = {}) : e(ordinateur)
    {
        // As the program does before it draws: Qt's font list never reads the test's folders again.
        polices_fonctions::registre::fixe_configuration_processus();
        essais::application();
        ui::installe_dialogue(&dlg);
        bibliotheque::installe_dialogues(&fichiers);
        polices_pages::installe_services_polices();
        ui::voisinage().ouvre_dossier = [this](const QString& d) { dossiers_ouverts << d; };
        csp_polices_manu::choix_menu = [this](QMenu& m, const QPoint&) -> QAction* {
            menu_vu = lit_menu(m);
            ++menus;
            QMenu* courant = &m;
            QAction* trouve = nullptr;
            for (const QString& t : a_choisir) {
                trouve = nullptr;
                for (QAction* a : courant->actions())
                    if (a->text() == t)
                        trouve = a;
                if (!trouve || !trouve->isEnabled())
                    return nullptr;
                if (trouve->menu())
                    courant = trouve->menu();
            }
            return trouve;
        };
    }
    ~monde()
    {
        csp_polices_manu::choix_menu = {};
        ui::voisinage().ouvre_dossier = {};
        ui::installe_dialogue(nullptr);
        bibliotheque::installe_dialogues(nullptr);
        ui::hote() = {};
    }

    // The dialogs shown, as "form: message".
    QStringList questions() const
    {
        QStringList r;
        for (const auto& q : dlg.questions)
            r << q.forme + QStringLiteral(": ") + q.msg;
        return r;
    }

    essai_polices::environnement e;
    ui::alerte_factice dlg;
    dialogues_fixes fichiers;
    QStringList dossiers_ouverts;
    QStringList a_choisir;   // texts of the items to pick, submenus first
    QList<vu> menu_vu;
    int menus = 0;
};

} // namespace essais_polices
