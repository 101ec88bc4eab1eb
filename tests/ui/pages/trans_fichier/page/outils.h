#pragma once
// The page under test with scripted dialogs: file choosers answer from a queue, the one dialog
// records its questions, and runs are waited for on conditions.
#include "../../appli_pages.h"
#include "quorvane/core/dialogues.h"
#include "quorvane/transcription/transcription.h"
#include "quorvane/ui/pages/trans_fichier/csp_trans_fichier.h"
#include "quorvane/ui/pages/trans_fichier/verrou_fichier.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/alerte_factice.h"
#include "quorvane/ui/widgets/champs.h"
#include "quorvane/ui/widgets/jauge_thread.h"

#include <QCheckBox>
#include <QComboBox>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>
#include <memory>

namespace essais {

class dialogues_factices : public bibliotheque::dialogues_fichiers {
public:
    // The paths chosen, in order; an empty path is a cancel.
    std::deque<QString> ouvertures;
    std::deque<QString> enregistrements;
    QList<bibliotheque::demande_dialogue> demandes;
    std::optional<QString> ouvrir(const bibliotheque::demande_dialogue& d) override
    {
        demandes << d;
        return suivant(ouvertures);
    }
    std::optional<QString> enregistrer(const bibliotheque::demande_dialogue& d) override
    {
        demandes << d;
        return suivant(enregistrements);
    }
    static std::optional<QString> suivant(std::deque<QString>& file)
    {
        if (file.empty())
            return std::nullopt;
        const QString r = file.front();
        file.pop_front();
        if (r.isEmpty())
            return std::nullopt;
        return r;
    }
    std::optional<QString> choisir_dossier(const bibliotheque::demande_dialogue&) override { return std::nullopt; }
};

class PageFichier : public ::testing::Test {
protected:
    QTemporaryDir dossier;
    dialogues_factices fichiers;
    ui::alerte_factice alerte;
    std::unique_ptr<trans_fichier::csp_trans_fichier> page;
    QList<bool> activations_codage;
    std::function<void(bool)> activer_avant;

    void SetUp() override
    {
        application();
        ASSERT_TRUE(dossier.isValid());
        bibliotheque::installe_dialogues(&fichiers);
        ui::installe_dialogue(&alerte);
        activer_avant = trans_fichier::verrou_fichier::activer_pages_codage();
        trans_fichier::verrou_fichier::activer_pages_codage() = [this](bool v) { activations_codage << v; };
        transcription_partage::numero_codage_appli = 1;
        page = std::make_unique<trans_fichier::csp_trans_fichier>();
        page->details_disponibles = [] { return trans_fichier::colonnes_demandees{true, true, true}; };
        page->mention_objectif = [] { return QStringLiteral("Coding EAN 13"); };
        page->maj_depuis(ui::genre_maj::init);
    }
    void TearDown() override
    {
        page.reset();
        trans_fichier::verrou_fichier::activer_pages_codage() = activer_avant;
        ui::installe_dialogue(nullptr);
        bibliotheque::installe_dialogues(nullptr);
    }

    QString chemin(const QString& nom) const { return dossier.filePath(nom); }
    QString ecrit(const QString& nom, const QByteArray& contenu) const
    {
        QFile f(chemin(nom));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        return f.fileName();
    }
    static QByteArray lit(const QString& f)
    {
        QFile q(f);
        return q.open(QIODevice::ReadOnly) ? q.readAll() : QByteArray();
    }
    // Waits until the page is back at rest with its gauge idle.
    bool attend_repos(int ms = 20000)
    {
        return QTest::qWaitFor([this] {
            return page->var_stade == trans_fichier::enum_stade_fichier::repos && !page->jt_transcrire->run_en_cours();
        }, ms);
    }
    bool attend_stade(trans_fichier::enum_stade_fichier s, int ms = 20000)
    {
        return QTest::qWaitFor([this, s] { return page->var_stade == s; }, ms);
    }
    QStringList messages() const
    {
        QStringList m;
        for (const auto& q : alerte.questions)
            m << q.msg;
        return m;
    }
    // A semicolon file with the EAN-13 data in column 2.
    QString fichier_ean(int lignes, const QString& nom = QStringLiteral("clients.csv"))
    {
        QByteArray b;
        for (int i = 0; i < lignes; ++i)
            b += "n" + QByteArray::number(i) + ";59012341234" + QByteArray::number(i % 10) + ";x\n";
        return ecrit(nom, b);
    }
    // The transcriptions of the data of fichier_ean's first records, in the coding in force.
    static QStringList transcriptions_ean(int lignes)
    {
        classe_objet_transcripteur t;
        t.initie_selon_saisies_operateur();
        t.init_erreurs_simplifiees = true;
        QStringList r;
        for (int i = 0; i < lignes; ++i) {
            EXPECT_TRUE(t.transcrit(QStringLiteral("59012341234") + QString::number(i % 10)));
            r << t.retour_chaine_resultat;
        }
        return r;
    }
    void choisit_point_virgule(int colonne)
    {
        page->popup_delimiteur_origine->setCurrentIndex(2);
        page->tf_numero_colonne->setText(QString::number(colonne));
        page->popup_delimiteur_final->setCurrentIndex(1);
    }
};

} // namespace essais
