// The create-one page after a transcription, for EAN-13, Code 128, ITF-14 and GS1-128 (in its
// own fonts and in the Code 128 fonts), and with an entry error.
#include "captures.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/pages/creer_un/page/csp_creer_un.h"
#include "quorvane/ui/pages/objectif_codage/catalogue_codages.h"
#include "quorvane/ui/pages/objectif_options/w_details.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/widgets/champs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace captures {

namespace {

// A font module whose installations never end: the page stays locked for the picture.
class polices_en_cours : public creer_un::service_polices {
public:
    QStringList actives() const override { return {}; }
    void maj_actives() override {}
    void installe(const QString&, int64_t, int64_t) override {}
    void desinstalle(const QString&, int64_t) override {}
    bool en_cours() const override { return true; }
};

} // namespace

void creer_un(ecrivain& e)
{
    const int64_t avant = transcription_partage::numero_codage_appli.load();
    ui::alerte_factice muet;
    ui::installe_dialogue(&muet);
    objectif_options::etat_options options;
    transcription_partage::definit_source_saisies(
        [&options] { return objectif_options::saisies_pour(transcription_partage::numero_codage_appli.load(), options); });
    {
        csp_creer_un page;
        page.voisins.options = [&options] { return options; };
        page.voisins.mention_objectif = [] {
            const int64_t c = transcription_partage::numero_codage_appli.load();
            const int64_t l = objectif_codage::ligne_du_numero(c);
            const QString nom = l >= 0 ? objectif_codage::catalogue()[static_cast<size_t>(l)].nom : QString();
            return objectif_options::construit_mentions(c, nom, {}, QStringLiteral("\n")).saisi;
        };
        page.ouvre();
        page.maj_depuis(ui::genre_maj::init);
        struct cas {
            int64_t codage;
            int ligne_ean128;
            const char* donnee;
            const char* etat;
        };
        const cas table[] = {
            {1, 0, "590123412345", "ean_13"},
            {8, 0, "Quorvane-128", "code_128"},
            {13, 0, "1234567890123", "itf_14"},
            {12, 0, "(01)03453120000011", "gs1_128"},
            {12, 1, "(01)03453120000011", "gs1_128_c128"},
            {1, 0, "5901234A2345", "ean_13_erreur"},
        };
        for (const cas& c : table) {
            transcription_partage::numero_codage_appli = c.codage;
            page.maj_depuis(ui::genre_maj::codage);
            if (page.popup_ean128->currentIndex() != c.ligne_ean128)
                page.popup_ean128->setCurrentIndex(c.ligne_ean128);
            page.set_tf_entree_text(QString::fromLatin1(c.donnee));
            page.transcrire(false);
            e.ecrit(&page, QStringLiteral("creer_un"), QString::fromLatin1(c.etat));
        }
        // Self-learning on the details window: its check character field framed (EAN-13 gives
        // all three rows).
        transcription_partage::numero_codage_appli = 1;
        page.maj_depuis(ui::genre_maj::codage);
        page.set_tf_entree_text(QStringLiteral("590123412345"));
        page.transcrire(false);
        w_details& d = w_details::instance();
        d.montrer();
        for (QWidget* w : std::initializer_list<QWidget*>{d.label_checksum, d.tf_checksum, d.label_reel, d.tf_reel, d.label_legende, d.tf_legende})
            w->show();
        d.label_pas_detail->hide();
        page.maj_formation(ui::mouvement_formation::debut);
        for (int n = 0; n < 60 && d.controle_encadre() != d.tf_checksum; ++n)
            page.maj_formation(ui::mouvement_formation::suivant);
        e.ecrit(&d, QStringLiteral("w_details"), QStringLiteral("formation_checksum"));
        page.maj_formation(ui::mouvement_formation::debut);
        d.hide();
    }
    {
        // Locked while the new current font is installed: the wheel stands in place of the arrows.
        polices_en_cours polices;
        csp_creer_un page(nullptr, &polices);
        page.voisins.options = [&options] { return options; };
        page.voisins.statut_fonctionnement_installer = [] { return int64_t{6}; };
        page.ouvre();
        transcription_partage::numero_codage_appli = 1;
        page.maj_depuis(ui::genre_maj::init);
        page.set_tf_entree_text(QStringLiteral("590123412345"));
        transcription_partage::numero_codage_appli = 3;
        page.maj_depuis(ui::genre_maj::codage);
        e.ecrit(&page, QStringLiteral("creer_un"), QStringLiteral("verrou_installation"));
    }
    transcription_partage::definit_source_saisies({});
    ui::installe_dialogue(nullptr);
    transcription_partage::numero_codage_appli = avant;
}

} // namespace captures
