#pragma once
// Scripted dialogs and a recorded alert, installed for the life of the object.
#include "quorvane/core/dialogues.h"

#include <QStringList>
#include <deque>
#include <optional>

struct dialogues_scriptes : bibliotheque::dialogues_fichiers {
    std::deque<std::optional<QString>> reponses;   // one per dialog shown, in order
    QList<bibliotheque::demande_dialogue> demandes;
    QStringList genres;
    QStringList alertes;

    dialogues_scriptes()
    {
        bibliotheque::installe_dialogues(this);
        bibliotheque::installe_alerte([this](const QString& m) { alertes << m; });
        bibliotheque::oublie_dossiers();
    }
    ~dialogues_scriptes() override
    {
        bibliotheque::installe_dialogues(nullptr);
        bibliotheque::installe_alerte({});
        bibliotheque::oublie_dossiers();
    }
    std::optional<QString> repond(const QString& genre, const bibliotheque::demande_dialogue& d)
    {
        genres << genre;
        demandes << d;
        if (reponses.empty())
            return std::nullopt;
        auto r = reponses.front();
        reponses.pop_front();
        return r;
    }
    std::optional<QString> ouvrir(const bibliotheque::demande_dialogue& d) override { return repond("ouvrir", d); }
    std::optional<QString> enregistrer(const bibliotheque::demande_dialogue& d) override { return repond("enregistrer", d); }
    std::optional<QString> choisir_dossier(const bibliotheque::demande_dialogue& d) override { return repond("dossier", d); }
};
