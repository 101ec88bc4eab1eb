#pragma once
// What the create-one page's sources share: the software and caption pop-ups' rows by their
// data, and the coding in force.
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/pages/creer_un/dimensionnement.h"
#include "quorvane/ui/pages/creer_un/familles_tailles.h"

#include <QComboBox>
#include <QVariant>
#include <cstdint>

namespace creer_un {

// The software pop-up's rows carry their software as data.
inline QVariant donnee_logiciel(logiciel l) { return QVariant::fromValue<qlonglong>(static_cast<qlonglong>(l)); }

// The software of the pop-up's selected row, read from the row's data (word processing when no
// row is selected).
inline logiciel logiciel_du_popup(const QComboBox& p)
{
    const QVariant v = p.currentData();
    return v.isValid() ? static_cast<logiciel>(v.toLongLong()) : logiciel::traitement_texte;
}

// The row of the pop-up that carries that software; -1 when none does.
inline int ligne_du_logiciel(const QComboBox& p, logiciel l) { return p.findData(donnee_logiciel(l)); }

// What the caption pop-up's selected row stands for, read from the row's data (no letter and
// no caption when no row is selected).
inline donnee_legende legende_du_popup(const QComboBox& p) { return p.currentData().value<donnee_legende>(); }

inline int64_t codage_courant() { return transcription_partage::numero_codage_appli.load(); }

} // namespace creer_un
