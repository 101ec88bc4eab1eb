#include "quorvane/core/widgets/accesseurs.h"

#include "quorvane/core/bibliotheque.h"

namespace preferences {
namespace {

template <class T>
T* exige(T* controle)
{
    if (!controle)
        throw objet_absent("missing control");
    return controle;
}

} // namespace

void parametre_checkbox(QAbstractButton* cb, sens_parametres sens, const QString& section)
{
    bool cochee = exige(cb)->isChecked();
    if (parametre_case(cb->objectName(), cochee, sens, section))
        cb->setChecked(cochee);
}

void parametre_popup(QComboBox* popup, sens_parametres sens, const QString& section)
{
    int64_t index = exige(popup)->currentIndex();
    if (parametre_index_popup(popup->objectName(), popup->count(), index, sens, section))
        popup->setCurrentIndex(static_cast<int>(index));
}

void parametre_textfield(QLineEdit* champ, sens_parametres sens, const QString& section, filtre_texte filtre)
{
    QString t = exige(champ)->text();
    if (parametre_texte(champ->objectName(), t, sens, section, filtre, false))
        champ->setText(t);
}

void parametre_textarea(QPlainTextEdit* zone, sens_parametres sens, const QString& section, filtre_texte filtre)
{
    QString t = exige(zone)->toPlainText();
    if (parametre_texte(zone->objectName(), t, sens, section, filtre, true))
        zone->setPlainText(t);
}

liste_resolution_combo::liste_resolution_combo(QComboBox* popup, std::function<void(QComboBox*)> ajoute_item_autre)
    : popup_(exige(popup)), autre_(std::move(ajoute_item_autre))
{
}

QString liste_resolution_combo::nom() const { return popup_->objectName(); }
int liste_resolution_combo::nombre_lignes() const { return popup_->count(); }
QString liste_resolution_combo::texte_ligne(int i) const { return popup_->itemText(i); }
int liste_resolution_combo::ligne_choisie() const { return popup_->currentIndex(); }
void liste_resolution_combo::choisit(int i) { popup_->setCurrentIndex(i); }
void liste_resolution_combo::vide() { popup_->clear(); }
void liste_resolution_combo::ajoute(const QStringList& lignes)
{
    for (const QString& l : lignes)
        insere_ligne_resolution(*popup_, -1, l);
}
void liste_resolution_combo::insere(int position, const QString& ligne) { insere_ligne_resolution(*popup_, position, ligne); }

void insere_ligne_resolution(QComboBox& popup, int position, const QString& texte)
{
    popup.insertItem(position < 0 ? popup.count() : position, texte,
                     QVariant::fromValue(bibliotheque::string_to_double(texte)));
}

std::optional<double> valeur_ligne_resolution(const QComboBox& popup, int i)
{
    const QVariant v = popup.itemData(i);
    if (i < 0 || i >= popup.count() || v.metaType() != QMetaType::fromType<double>())
        return std::nullopt;
    return v.toDouble();
}

void liste_resolution_combo::ajoute_item_autre()
{
    if (autre_)
        autre_(popup_);
    else
        popup_->addItem(QStringLiteral("Other..."), QVariant::fromValue(genre_ligne_resolution::autre));
}

void parametre_popup_resolution(QComboBox* popup, sens_parametres sens, const QString& section, cycle_parametres quoi,
                                std::function<void(QComboBox*)> ajoute_item_autre)
{
    liste_resolution_combo l(popup, std::move(ajoute_item_autre));
    parametre_popup_resolution(l, sens, section, quoi);
}

} // namespace preferences
