#pragma once
// Helpers of the file tests: files made from bytes, and whole files read back.
#include "quorvane/files/lecteur.h"
#include "quorvane/files/questions.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace essai {

inline QString ecrit_fichier(const QTemporaryDir& dossier, const QString& nom, const QByteArray& octets)
{
    const QString chemin = dossier.filePath(nom);
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
    return chemin;
}

inline QByteArray lit_octets(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Short names of the field kinds in the tables.
inline constexpr ArrayPartageStream::type_mot T0 = ArrayPartageStream::type_mot::vierge;
inline constexpr ArrayPartageStream::type_mot T1 = ArrayPartageStream::type_mot::simple;
inline constexpr ArrayPartageStream::type_mot T2 = ArrayPartageStream::type_mot::entre_guillemets;
inline constexpr ArrayPartageStream::type_mot T3 = ArrayPartageStream::type_mot::simple_avec_delimiteur;
inline constexpr ArrayPartageStream::type_mot T4 = ArrayPartageStream::type_mot::guillemets_necessaires;
inline constexpr ArrayPartageStream::type_mot T5 = ArrayPartageStream::type_mot::a_proteger_si_necessaire;

struct enregistrement {
    QStringList champs;
    QList<ArrayPartageStream::type_mot> types;
};

// Every record of a file through the transcription reader, up to EOF; the last call, which
// only learns that the file has ended, is dropped when it brings no field.
inline QList<enregistrement> lit_tout(ArrayInputStream& l)
{
    QList<enregistrement> r;
    for (int garde = 0; garde < 1000000 && !l.erreur; ++garde) {
        enregistrement e;
        e.champs = l.ReadArray_Transcription();
        e.types = l.Types_mots.mid(0, e.champs.size());
        if (l.EOF_ && e.champs.isEmpty())
            break;
        r.append(e);
        if (l.EOF_)
            break;
    }
    return r;
}

// A gauge whose answers are scripted; it keeps the questions it was asked.
// An answer is true for "Go on", false for "Cancel" or the keyboard; none left answers false.
struct jauge_scriptee : interlocuteur_annuler_poursuivre {
    QList<bool> reponses;
    QStringList questions;
    bool poursuit(const QString& message) override
    {
        questions.append(message);
        return !reponses.isEmpty() && reponses.takeFirst();
    }
};

} // namespace essai
