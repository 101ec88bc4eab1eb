#include "quorvane/ui/server/modele_erreurs.h"

#include <QStringList>
#include <vector>

namespace ui_serveur {

modele_erreurs::modele_erreurs(QObject* parent) : QAbstractListModel(parent), memo_({}, this) {}

void modele_erreurs::definit_mesure(memo_erreurs::mesure_texte mesure) { memo_.definit_mesure(std::move(mesure)); }

QString modele_erreurs::texte_a_copier(QList<int> lignes) const
{
    const QList<ligne_erreur>& l = memo_.lignes();
    std::vector<bool> prise(std::size_t(l.size()), false);
    for (const int i : lignes) {
        if (i < 0 || i >= l.size())
            continue;
        prise[std::size_t(i)] = true;
        if (l[i].entete)
            for (qsizetype j = i + 1; j < l.size() && !l[j].entete; ++j)
                prise[std::size_t(j)] = true;
    }
    QStringList textes;
    for (qsizetype i = 0; i < l.size(); ++i)
        if (prise[std::size_t(i)])
            textes << l[i].texte;
    return textes.join(u'\n');
}

int modele_erreurs::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(memo_.lignes().size());
}

QVariant modele_erreurs::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= memo_.lignes().size())
        return {};
    const ligne_erreur& l = memo_.lignes()[index.row()];
    switch (role) {
    case Qt::DisplayRole: return l.texte;
    case role_entete: return l.entete;
    case role_etiquette: return QVariant::fromValue<qint64>(l.etiquette);
    default: return {};
    }
}

void modele_erreurs::avant_ajout(qsizetype premier, qsizetype dernier) { beginInsertRows({}, int(premier), int(dernier)); }
void modele_erreurs::apres_ajout() { endInsertRows(); }
void modele_erreurs::avant_vidage() { beginResetModel(); }
void modele_erreurs::apres_vidage() { endResetModel(); }

} // namespace ui_serveur
