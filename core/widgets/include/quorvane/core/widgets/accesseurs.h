#pragma once
// The settings accessors over controls. Each control is saved under section + "_" + its
// objectName(); a missing control or one without a name throws preferences::objet_absent.
#include "quorvane/core/preferences.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <optional>

namespace preferences {

void parametre_checkbox(QAbstractButton* cb, sens_parametres sens, const QString& section);
void parametre_popup(QComboBox* popup, sens_parametres sens, const QString& section);
void parametre_textfield(QLineEdit* champ, sens_parametres sens, const QString& section, filtre_texte filtre);
void parametre_textarea(QPlainTextEdit* zone, sens_parametres sens, const QString& section, filtre_texte filtre);

// What a row of a printer-resolution pop-up is, in its data: a resolution (its number, read once
// from its text when the row is added: insere_ligne_resolution), or the "Other..." row that opens
// the list window.
enum class genre_ligne_resolution { valeur, autre };
// Inserts a resolution row at `position` (-1: at the end) with its number as its data.
void insere_ligne_resolution(QComboBox& popup, int position, const QString& texte);
// The resolution of row i; none for "Other...", a row added without its number, or no row.
std::optional<double> valeur_ligne_resolution(const QComboBox& popup, int i);

// The printer-resolution pop-up as a combo box. ajoute_item_autre appends the last row
// ("Other..." with its data when none is given); a resolution pop-up class passes its own.
class liste_resolution_combo : public liste_resolution {
public:
    explicit liste_resolution_combo(QComboBox* popup, std::function<void(QComboBox*)> ajoute_item_autre = {});
    QString nom() const override;
    int nombre_lignes() const override;
    QString texte_ligne(int i) const override;
    int ligne_choisie() const override;
    void choisit(int i) override;
    void vide() override;
    void ajoute(const QStringList& lignes) override;
    void insere(int position, const QString& ligne) override;
    void ajoute_item_autre() override;

private:
    QComboBox* popup_;
    std::function<void(QComboBox*)> autre_;
};

void parametre_popup_resolution(QComboBox* popup, sens_parametres sens, const QString& section, cycle_parametres quoi,
                                std::function<void(QComboBox*)> ajoute_item_autre = {});

} // namespace preferences
