#pragma once
// Developer messages, beeps, double clicks and web pages of the maker's site.
// What needs a window or the desktop is installed as a hook by the interface library;
// command-line runs keep the defaults (messages to standard error, no beep, no browser).
#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>

namespace bibliotheque {

// Whether this build shows developer messages (build option QUORVANE_MESSAGES_DEVELOPPEUR).
bool messages_developpeur_actifs();

// Shows "debug : " + texte when the build's switch is on or force is true; else nothing.
// From a worker thread the text is shown on the main thread and the worker waits for it.
void msgdebug(const QString& texte, bool force = false);
// msgdebug of "An error has been encountered during a file operation!" ... naming where.
void debug_erreur_fichier(const QString& ou);
// The text debug_erreur_fichier passes to msgdebug.
QString texte_erreur_fichier(const QString& ou);

// count times: one beep, then a 300 ms pause; nothing for count < 1.
void bip(int64_t count);

// True when called within 750 ms of the last call that returned false.
bool double_clic();

// Root URL of the maker's web site, ending with "/".
QString www_local_heberge();
// The URL of a page of the site with the language parameter before any anchor.
QString url_racine_site(const QString& page);
// Opens url_racine_site(page) in the default browser, as ouvre_url does.
bool lance_html_racine_site(const QString& page);

// Opens a web address, or a local file or folder, with the desktop (the installed opener).
// When the opener answers that nothing opened, the installed failure report tells the operator
// (by default a message through the alert) and the result is false. Without any opener (a run
// without windows) nothing happens and the result is false.
bool ouvre_url(const QUrl& url);
// The report ouvre_url makes of a failed opening, for an opener that learns of the failure
// later (main thread).
void signale_ouverture_echouee(const QUrl& url);
// The operator's message for an address, file or folder that could not be opened; `copie`: the
// text was put on the clipboard.
QString texte_ouverture_impossible(const QUrl& url, bool copie);
// What is put on the clipboard for it: the local path, or the address.
QString texte_a_copier(const QUrl& url);

// Monotonic microsecond clock (replaceable for tests).
double horloge_microsecondes();

// Hooks. Each setter replaces the previous hook; an empty function restores the default.
// The message display runs on the main thread and returns when the message is closed.
void installe_afficheur_msgdebug(std::function<void(const QString& message)> f);
void installe_ouvreur_url(std::function<bool(const QUrl&)> f);
// Replaces the report of an address or path the opener could not open (main thread).
void installe_rapport_ouverture(std::function<void(const QUrl&)> f);
void installe_signal_sonore(std::function<void()> f);
void installe_pause_bip(std::function<void(int millisecondes)> f);
void installe_horloge_microsecondes(std::function<double()> f);

} // namespace bibliotheque
