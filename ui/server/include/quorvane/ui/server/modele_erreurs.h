#pragma once
// The rows of the error memo as a list model: the error-list window's list shows it, drawing a
// header row bold and underlined (role_entete), and scrolls to memo.ligne_a_montrer() after
// each refresh.
#include "quorvane/ui/server/memo_erreurs.h"

#include <QAbstractListModel>

namespace ui_serveur {

class modele_erreurs : public QAbstractListModel, public observateur_lignes {
    Q_OBJECT
public:
    // True for a record header.
    static constexpr int role_entete = Qt::UserRole + 1;
    // The record's number of a header, 0 for another line.
    static constexpr int role_etiquette = Qt::UserRole + 2;

    explicit modele_erreurs(QObject* parent = nullptr);
    // The memo the window refreshes, clears and purges; it reports its changes to this model.
    memo_erreurs& memo() { return memo_; }
    // The width measure of the list's font, set by the window once its font is known.
    void definit_mesure(memo_erreurs::mesure_texte mesure);

    // The text a copy of rows `lignes` takes, one row a line in the list's order: a header
    // brings its whole record (every row up to the next header), each row once.
    QString texte_a_copier(QList<int> lignes) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void avant_ajout(qsizetype premier, qsizetype dernier) override;
    void apres_ajout() override;
    void avant_vidage() override;
    void apres_vidage() override;

private:
    memo_erreurs memo_;
};

} // namespace ui_serveur
