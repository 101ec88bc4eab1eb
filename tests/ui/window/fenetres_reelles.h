#pragma once
// The real program on a real X server with a window manager (openbox): a fixture that launches it
// in a launch mode and opens each of its windows as an operator does.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "programme_reel.h"
#include "quorvane/tests/support/attente.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <vector>

namespace essais_fenetre {

inline const QString titre_details = QStringLiteral("^Details of transcription - Quorvane$");
inline const QString titre_sortie = QStringLiteral("Data to print - Quorvane");
inline const QByteArray preferences_creer_un =
    "<acceuil_cb_ne_pas_afficher_au_demarrage>True</acceuil_cb_ne_pas_afficher_au_demarrage>"
    "<main_contenu>2</main_contenu><onglets_contenu>0,1,2</onglets_contenu>";

// The secondary windows of the main window, and the error history; the server's own windows: the
// server-only window (alone, or under the error list opened from it), the error list opened from
// it, the simple error window and the error list that show a failed run's report, and the
// command-line echo window; the main window itself, the launch-mode preview, the file preview,
// the dialog with an executed file's report and with a cell's text to edit, the resolution list,
// the save and open dialogs of a state file, the progress window of a long update check, and the
// window of the fonts uninstalled at quit.
enum class secondaire {
    details,
    sortie,
    documentation,
    formation,
    historique,
    serveur_seul,
    serveur_seul_sous_historique,
    historique_serveur_seul,
    erreur_simple,
    historique_rapport,
    echo,
    principale,
    previsu_lancement,
    previsu_fichier,
    rapport_execution,
    edition_cellule,
    resolutions,
    enregistrement_etat,
    restauration_etat,
    attente_web,
    desinstallation_polices,
};

// A local site that takes the update check's requests and never answers them: each one waits
// until the program gives it up and closes its connection.
class site_muet {
public:
    site_muet() : ecoute_(ecoute_locale(port_, SOCK_NONBLOCK)) {}
    ~site_muet()
    {
        for (int c : ouvertes_)
            ::close(c);
        if (ecoute_ >= 0)
            ::close(ecoute_);
    }
    site_muet(const site_muet&) = delete;
    site_muet& operator=(const site_muet&) = delete;

    // The address the update check asks; empty when the site could not listen.
    QString url() const
    {
        return port_ ? QStringLiteral("http://127.0.0.1:%1/serveur/version.html").arg(port_) : QString();
    }
    // The requests taken so far, and those of them the program has given up.
    int demandes()
    {
        releve();
        return demandes_;
    }
    int abandonnees()
    {
        releve();
        return demandes_ - static_cast<int>(ouvertes_.size());
    }

private:
    void releve()
    {
        for (int c; ecoute_ >= 0 && (c = ::accept4(ecoute_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
            ouvertes_.push_back(c);
            ++demandes_;
        }
        std::erase_if(ouvertes_, [](int c) {
            char tampon[512];
            ssize_t lu;
            while ((lu = ::recv(c, tampon, sizeof tampon, 0)) > 0) {
            }
            if (lu < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                return false;
            ::close(c);
            return true;
        });
    }

    int port_ = 0;
    int ecoute_ = -1;
    int demandes_ = 0;
    std::vector<int> ouvertes_;
};

// How the program runs before the window opens: all functions, server only ("-o", then a plain
// launch shows its window), or not at all (the window's own launch starts it).
enum class lancement { toutes_fonctions, serveur_seul, aucun };

class SecondairesReelles : public ProgrammeReel {
protected:
    bool flottante = false;  // the floating output window in use
    lancement lancement_ = lancement::toutes_fonctions;
    char type_rapport = 0;  // of the server settings: 3 the simple error window, 0 the error list
    bool echo = false;      // the server settings show the command-line echo window
    bool site_sans_reponse = false;  // the update check asks a local site that never answers
    bool desinstallation_a_la_fermeture = false;  // barcode fonts installed, to be uninstalled at quit
    std::optional<site_muet> site_;
    qint64 pid_retenu_ = 0;  // the program, stopped while a passing window of it is on screen
    qint64 pid_rapport = 0;  // the instance started only to show a report
    QProcess temoin_;  // the test's own window, moved to learn that the manager is done
    QString temoin_id_;
    int deplacements_ = 0;

    // The set-up a row of a window table gives: its launch, output window and server settings.
    template <class Cas>
    void regle_selon(const Cas& c)
    {
        flottante = c.flottante;
        lancement_ = c.mode;
        type_rapport = c.type_rapport;
        echo = c.fenetre == secondaire::echo;
    }

    void SetUp() override
    {
        prepare_chronometre({"xdotool", "xprop", "xwininfo", "xclip", "import"}, "exit 0\n");
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(essais::ecrit_reglages_origine(
            env.value(QStringLiteral("QUORVANE_SHARED_DIR")) + QStringLiteral("/.Quorvane_6_server.bin"), type_rapport, echo));
        if (site_sans_reponse) {
            site_.emplace();
            ASSERT_FALSE(site_->url().isEmpty()) << "the local site could not listen";
            env.insert(QStringLiteral("QUORVANE_VERSION_URL"), site_->url());
        }
        if (desinstallation_a_la_fermeture) {
            depose_polices();
            if (IsSkipped() || HasFatalFailure())
                return;
        }
        switch (lancement_) {
        case lancement::toutes_fonctions:
            // "uninstall all barcode fonts" chosen on the automatic font page.
            ecrit_preferences(preferences_creer_un + "<w_sortie_f>" + (flottante ? "True" : "False") + "</w_sortie_f>"
                              + (desinstallation_a_la_fermeture ? "<polices_auto_popup_fermeture>2</polices_auto_popup_fermeture>" : ""));
            if (HasFatalFailure())
                return;
            // A click on the goal sentence of the create-one page ends the launch.
            lance({200, 110});
            break;
        case lancement::serveur_seul: lance_serveur_seul(); break;
        case lancement::aucun: break;
        }
        xdo({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    }

    // A point of a window's inside, on screen.
    QPoint dans(const QString& fenetre, int x, int y) const { return cadre_client(fenetre).topLeft() + QPoint(x, y); }

    // Keys for a window once the window manager has made it the active one; false when it never
    // took the keyboard.
    bool touches(const QString& fenetre, const QStringList& t) const
    {
        const bool active = essais::attend([&] {
            xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), fenetre});
            return focus() == fenetre;
        }, 10000);
        xdo(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} + t);
        return active;
    }

    // Returns once the window manager has handled every request sent before: it moves a window
    // of the test's own, and a move is done in the order asked.
    void attend_gestionnaire()
    {
        if (temoin_.state() == QProcess::NotRunning) {
            temoin_.setProcessEnvironment(env_x());
            temoin_.start(QStringLiteral("xmessage"), {QStringLiteral("-geometry"), QStringLiteral("+700+700"), QStringLiteral("temoin")});
            ASSERT_TRUE(temoin_.waitForStarted(5000));
            temoin_id_ = QString::number(affichage.attend_fenetre(QStringLiteral("^xmessage$")));
            ASSERT_NE(temoin_id_, QStringLiteral("0"));
        }
        ASSERT_TRUE(deplace(temoin_id_, {701 + (++deplacements_ % 2), 700})) << "the window manager does not answer";
    }

    // Barcode fonts in a user font folder of the run, which the run's font configuration scans
    // besides the system's fonts; the computer font folder is the run's own too.
    void depose_polices()
    {
        const QString construites = QStringLiteral(QUORVANE_BUILD_DIR "/fontes/ttf");
        if (!QDir(construites).exists())
            GTEST_SKIP() << "the barcode fonts are not built";
        const QString utilisateur = tmp.filePath(QStringLiteral("polices_utilisateur"));
        const QString ordinateur = tmp.filePath(QStringLiteral("polices_ordinateur"));
        const QString cache = tmp.filePath(QStringLiteral("cache_polices"));
        for (const QString& d : {utilisateur, ordinateur, cache})
            ASSERT_TRUE(QDir().mkpath(d));
        for (const char* nom : {"EanQ18N.ttf", "EanQ24N.ttf"})
            ASSERT_TRUE(QFile::copy(construites + u'/' + QLatin1String(nom), utilisateur + u'/' + QLatin1String(nom))) << nom;
        const QString conf = tmp.filePath(QStringLiteral("fonts.conf"));
        ASSERT_TRUE(ecrit_fichier(conf, QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                                       "<fontconfig><include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>"
                                                       "<dir>%1</dir><dir>%2</dir><cachedir>%3</cachedir></fontconfig>\n")
                                            .arg(ordinateur, utilisateur, cache)
                                            .toUtf8()));
        env.insert(QStringLiteral("FONTCONFIG_FILE"), conf);
        env.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
        env.insert(QStringLiteral("QUORVANE_FONTS_USER_DIR"), utilisateur);
        env.insert(QStringLiteral("QUORVANE_FONTS_COMPUTER_DIR"), ordinateur);
    }

    // The dialog of the program once one shows, the program then stopped (SIGSTOP) so that a
    // dialog it shows for a few seconds only stays: the window manager keeps it and answers for
    // it as before. "" when none came, or when it left the screen before the program stopped.
    QString retient_dialogue()
    {
        const QString d = attend_dialogue();
        if (d.isEmpty())
            return {};
        pid_retenu_ = xdo({QStringLiteral("getwindowpid"), d}).toLongLong();
        if (pid_retenu_ <= 0 || ::kill(pid_t(pid_retenu_), SIGSTOP) != 0
            || !essais::attend([&] { return etat_processus(pid_retenu_) == 'T'; })) {
            ADD_FAILURE() << "the program did not stop";
            return {};
        }
        // What the program asked before it stopped is done.
        attend_gestionnaire();
        if (!sur_ecran(d)) {
            ADD_FAILURE() << "the dialog left the screen before the program stopped";
            return {};
        }
        return d;
    }

    void TearDown() override
    {
        if (pid_retenu_ > 0)
            ::kill(pid_t(pid_retenu_), SIGCONT);
        if (temoin_.state() != QProcess::NotRunning) {
            temoin_.kill();
            temoin_.waitForFinished();
        }
        // What no "-q" reaches: an instance that holds no session yet (the echo window's), and
        // the one that shows a report.
        if (lancement_ == lancement::aucun && quorvane.state() != QProcess::NotRunning) {
            quorvane.terminate();
            if (!quorvane.waitForFinished(20000))
                quorvane.kill();
            quorvane.waitForFinished();
        }
        if (pid_rapport > 0 && !essais_fenetre::processus_fini(pid_rapport)) {
            ::kill(pid_t(pid_rapport), SIGTERM);
            if (!essais::attend([&] { return essais_fenetre::processus_fini(pid_rapport); }, 20000))
                ::kill(pid_t(pid_rapport), SIGKILL);
        }
        essais_fenetre::ProgrammeReel::TearDown();
    }

    QImage ecran() const
    {
        const QString chemin = tmp.path() + QStringLiteral("/ecran.png");
        return affichage.capture(chemin) ? QImage(chemin) : QImage();
    }
    // Whether the screen around `p` differs from `avant`.
    bool change_autour(QPoint p, const QImage& avant) const
    {
        const QImage i = ecran();
        for (int x = p.x() - 10; x < p.x() + 10; ++x)
            for (int y = p.y() - 5; y < p.y() + 5; ++y)
                if (i.valid(x, y) && avant.valid(x, y) && i.pixel(x, y) != avant.pixel(x, y))
                    return true;
        return false;
    }

    // "Code" pressed on a datum typed in the create-one page, then its "Details" box ticked: the
    // details window, its id.
    QString ouvre_details()
    {
        // The create-one page is on display once its "Allowed chars" link is drawn.
        if (!lien_affiche(sur_page(400, {580, 50})))
            return {};
        xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), principale});
        xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("590123412345")});
        xdo({QStringLiteral("key"), QStringLiteral("Return")});
        if (affichage.attend_fenetre(titre_sortie) == 0)
            return {};
        // The "Details" box: 550, 253, 71 x 22 on the create-one page, 400 high.
        clic(sur_page(400, {560, 264}));
        xdo({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
        const qulonglong d = affichage.attend_fenetre(titre_details);
        if (d == 0)
            affichage.capture(QStringLiteral(QUORVANE_BUILD_DIR "/captures/xvfb_details_absent.png"));
        return QString::number(d);
    }

    // A run of a file that does not exist: it fails and hands its report to the running instance,
    // or to one started to show it. The window of the report (the simple error window or the
    // error list), empty when none came.
    QString rapport_d_echec()
    {
        QProcess echec;
        echec.setProcessEnvironment(env);
        echec.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        echec.start(programme, {QStringLiteral("-p"), tmp.filePath(QStringLiteral("missing.txt"))});
        if (!echec.waitForFinished(essais::borne_attente_ms))
            return {};
        QString r;
        essais::attend([&] { return !(r = autre_fenetre(QStringLiteral("^Quorvane Server$"))).isEmpty(); });
        if (!r.isEmpty() && lancement_ == lancement::aucun)
            pid_rapport = xdo({QStringLiteral("getwindowpid"), r}).toLongLong();
        return r;
    }

    // "Stop the tempo" clicked at `bouton` in the window `fenetre`, whose countdown would close it:
    // true once the stopped countdown's row has come in place of the gauge at `p`.
    bool arrete_compte(const QString& fenetre, QPoint bouton, QPoint p)
    {
        xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), fenetre});
        const QImage avant = ecran();
        // Each of these windows opens 640 of the program's pixels wide.
        const double e = essais::echelle(affichage, fenetre, 640);
        clic(essais::dans_fenetre(affichage, fenetre, bouton, e));
        xdo({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
        return essais::attend([&] { return change_autour(essais::dans_fenetre(affichage, fenetre, p, e), avant); }, 10000);
    }

    // Opens the window `f` as an operator does: its id, "0" or empty when it did not open.
    QString ouvre(secondaire f)
    {
        switch (f) {
        case secondaire::details: return ouvre_details();
        case secondaire::sortie: return QString::number(affichage.attend_fenetre(titre_sortie));
        case secondaire::documentation: {
            commande(3, 0, "windowactivate");
            // The server settings page's first documentation link: 40, 41, 230 x 20 on the page,
            // below the 30-pixel tab bar.
            const QPoint lien = sur_page(430, {155, 81});
            if (!lien_affiche(lien, 5))
                return {};
            clic(lien);
            return QString::number(affichage.attend_fenetre(QStringLiteral("^Documentation - Quorvane Server$")));
        }
        case secondaire::formation:
            commande(5, 0, "windowactivate");
            return QString::number(affichage.attend_fenetre(QStringLiteral("^Self learning - Quorvane$")));
        case secondaire::historique:
            commande(3, 3, "windowactivate");
            return QString::number(affichage.attend_fenetre(QStringLiteral("^Quorvane Server$")));
        case secondaire::serveur_seul: return principale;
        case secondaire::serveur_seul_sous_historique:
            return ouvre_historique_serveur_seul().isEmpty() ? QString() : principale;
        case secondaire::historique_serveur_seul: return ouvre_historique_serveur_seul();
        case secondaire::erreur_simple: return rapport_d_echec();
        case secondaire::historique_rapport: {
            // Its countdown stopped ("Stop the tempo": 438, 394, 183 x 20): "Show" (397, 395,
            // 77 x 21) comes where the gauge ended.
            const QString h = rapport_d_echec();
            return !h.isEmpty() && arrete_compte(h, {528, 404}, {432, 405}) ? h : QString();
        }
        case secondaire::echo: {
            quorvane.setProcessEnvironment(env);
            quorvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            quorvane.start(programme, {QStringLiteral("-a")});
            if (!quorvane.waitForStarted(5000))
                return {};
            // Its countdown stopped ("Stop the tempo": 437, 398, 183 x 20): "Quit" (422, 398,
            // 78 x 20) comes where the button began.
            const QString e = QString::number(affichage.attend_fenetre(QStringLiteral("^Quorvane Server$")));
            return e != QStringLiteral("0") && arrete_compte(e, {528, 408}, {461, 408}) ? e : QString();
        }
        case secondaire::principale: return principale;
        case secondaire::previsu_lancement: {
            quorvane.setProcessEnvironment(env);
            quorvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            quorvane.start(programme, {QStringLiteral("-w")});
            if (!quorvane.waitForStarted(5000))
                return {};
            // Its countdown stopped ("Stop the tempo": 437, 398, 183 x 20): the gauge (109, 398,
            // 316 x 20) goes.
            const QString p = QString::number(affichage.attend_fenetre(QStringLiteral("^Quorvane Server$")));
            return p != QStringLiteral("0") && arrete_compte(p, {528, 408}, {200, 408}) ? p : QString();
        }
        case secondaire::previsu_fichier: return ouvre_previsu_fichier();
        case secondaire::rapport_execution: {
            const QString texte = tmp.filePath(QStringLiteral("plain.txt"));
            if (!ecrit_fichier(texte, "hello\n"))
                return {};
            commande(3, 5, "windowactivate");
            const QString choix = QString::number(affichage.attend_fenetre(QStringLiteral("Choose an instruction file")));
            if (choix == QStringLiteral("0"))
                return {};
            tape(choix, texte);
            return attend_dialogue();
        }
        case secondaire::edition_cellule: return ouvre_edition_cellule(QStringLiteral("590123412345"));
        case secondaire::resolutions:
            // "Other...", the last row of the create-one page's printing resolution pop-up (477,
            // 202 on the page).
            if (!lien_affiche(sur_page(400, {580, 50})))
                return {};
            clic(sur_page(400, {555, 202}));
            xdo({QStringLiteral("key"), QStringLiteral("End"), QStringLiteral("Return")});
            return attend_dialogue();
        case secondaire::enregistrement_etat:
        case secondaire::restauration_etat:
            // File > "Save the state of the software as...", "Restore a saved state of the software...".
            commande(0, f == secondaire::enregistrement_etat ? 2 : 3, "windowactivate");
            return QString::number(affichage.attend_fenetre(QStringLiteral("^Quorvane - ")));
        case secondaire::attente_web: {
            // Once the launch's own check has been given up, Management > "Check the version of
            // this software" asks again, and its window shows while the site keeps silent.
            if (!site_) {
                ADD_FAILURE() << "no local site for the update check";
                return {};
            }
            if (!essais::attend([&] { return site_->demandes() > 0 && site_->abandonnees() == site_->demandes(); })) {
                ADD_FAILURE() << "the launch's update check did not end";
                return {};
            }
            const int avant = site_->demandes();
            commande(4, 2, "windowactivate");
            if (!essais::attend([&] { return site_->demandes() > avant; })) {
                ADD_FAILURE() << "the version page did not ask the site";
                return {};
            }
            return retient_dialogue();
        }
        case secondaire::desinstallation_polices:
            // File > Quit: the fonts go as the automatic font page asks.
            commande(0, 4, "windowactivate");
            return retient_dialogue();
        }
        return {};
    }

    // File > "Transcribe or enhance an existing file", its "Preview with that coding" box ticked
    // (410, 158, 210 x 21 on the page), then Return, its default button: a data file chosen in the
    // chooser shows in the preview window, its id; empty when it did not open.
    QString ouvre_previsu_fichier()
    {
        const QString donnees = tmp.filePath(QStringLiteral("donnees.txt"));
        if (!ecrit_fichier(donnees, "590123412345\n590123412346\n"))
            return {};
        commande(0, 0, "windowactivate");
        if (!lien_affiche(sur_page(400, {580, 50})))
            return {};
        clic(sur_page(400, {418, 168}));
        xdo({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("key"), QStringLiteral("Return")});
        const QString choix = QString::number(affichage.attend_fenetre(QStringLiteral("Choose a data file to transcribe")));
        if (choix == QStringLiteral("0"))
            return {};
        tape(choix, donnees);
        return attend_dialogue();
    }
};


} // namespace essais_fenetre
