#pragma once
// The server settings page (page 6, tab "Transcribe from another software"): how the next plain
// launches start and what the server does with an error that cannot go into a results file,
// both written at once to the server settings file; links to the error history, the server
// folders, the client-programming page and the three pages of the documentation window.
#include "quorvane/ui/window/classe_page.h"
#include "quorvane/ui/window/pages.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;

namespace ui {
class label_lien;
}

class csp_serveur_parametrer : public ui::classe_page, public ui::interface_page {
    Q_OBJECT
public:
    explicit csp_serveur_parametrer(QWidget* parent = nullptr);
    ~csp_serveur_parametrer() override;
    QWidget* widget() override { return this; }

    // The page's self-learning step (the documentation window follows its page with it).
    void maj_w_formation(int64_t n);

    // The rows of the two pop-ups; a report row carries its report type (serveur::type_rapport).
    static QStringList lignes_prochain_lancement();
    struct ligne_rapport {
        QString texte;
        int64_t rapport;
    };
    static QList<ligne_rapport> lignes_erreur_hors_transcription();

    QLabel* label_titre = nullptr;
    ui::label_lien* lien_1_a_quoi_ca_sert = nullptr;
    ui::label_lien* lien_2_comment_ca_fonctionne = nullptr;
    ui::label_lien* lien_3_comment_aller_plus = nullptr;
    QLabel* label_sous_titre = nullptr;
    QLabel* label_prochain_lancement = nullptr;
    QComboBox* popup_prochain_lancement = nullptr;
    QLabel* label_erreur_hors_resultat = nullptr;
    QComboBox* popup_erreur_hors_transcription = nullptr;
    ui::label_lien* lien_w_erreur = nullptr;
    ui::label_lien* lien_dossiers = nullptr;
    ui::label_lien* lien_serveur_documentation = nullptr;
    QPushButton* bt_aide = nullptr;
    ui::label_lien* lien_programmer_un_client = nullptr;

protected:
    void init_formation_page(QString& texte, QString& url) override;
    void init_formation_controles() override;

private:
    void popup_prochain_lancement_Change(int rang);
    void popup_erreur_hors_transcription_Change(int rang);
    void selectionne_lancement_en_cours();
};

namespace serveur_parametrer {
// Registers the page with the main window.
void inscrit_page();
} // namespace serveur_parametrer
