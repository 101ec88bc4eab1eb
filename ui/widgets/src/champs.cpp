#include "quorvane/ui/widgets/champs.h"

#include "depot_x.h"

#include "quorvane/core/bibliotheque.h"
#include "quorvane/core/messages.h"
#include "quorvane/platform/codec.h"
#include "quorvane/platform/fichiers_surs.h"
#include "quorvane/platform/texte.h"
#include "quorvane/ui/widgets/alerte.h"
#include "quorvane/ui/widgets/presse_papiers.h"
#include "quorvane/ui/widgets/voisins.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <optional>

namespace ui {
namespace {

// A dropped text file larger than this is not read: no data field takes so much.
constexpr qint64 taille_max_depot = 16 * 1024 * 1024;

QString sans_cr_lf(QString t)
{
    t.remove(u'\r');
    t.remove(u'\n');
    return t;
}

QString avec_eol(const QString& t)
{
    QString r = t;
    r.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    r.replace(u'\r', u'\n');
    return r;
}

std::optional<QString> fichier_texte(const QMimeData* m)
{
    if (!m || !m->hasUrls())
        return std::nullopt;
    // Read once: another program's drag data are asked of it anew at each read, and are gone
    // from one read to the next once its drag has ended.
    const QList<QUrl> urls = m->urls();
    if (urls.isEmpty())
        return std::nullopt;
    const QUrl u = urls.constFirst();
    if (!u.isLocalFile())
        return std::nullopt;
    return u.toLocalFile();
}

// A dropped file that could not be read is told once the drop has ended: the drag source is
// not kept waiting behind a modal dialog.
void signale_depot_refuse(QObject* champ, const QString& echec)
{
    if (echec.isEmpty())
        return;
    QTimer::singleShot(0, champ, [echec] { dialogue().message(echec); });
}

// The length of the datum once `ajout` goes between `avant` and `apres` characters: the whole
// text, or (`par_ligne`; `avant` and `apres` then count those of the lines around the insertion)
// the longest line the insertion makes.
qsizetype longueur_apres(qsizetype avant, qsizetype apres, const QString& ajout, bool par_ligne)
{
    if (!par_ligne)
        return avant + ajout.size() + apres;
    qsizetype plus_longue = 0, ligne = avant;
    for (const QChar c : ajout) {
        if (c == u'\n' || c == u'\r') {
            plus_longue = std::max(plus_longue, ligne);
            ligne = 0;
        } else {
            ++ligne;
        }
    }
    return std::max(plus_longue, ligne + apres);
}

using annonce = annonce_refus;

void dit_refus(QObject* champ, const QString& refus, annonce a)
{
    if (a == annonce::plus_tard)
        QTimer::singleShot(0, champ, [refus] { dialogue().message(refus); });
    else if (a == annonce::maintenant)
        dialogue().message(refus);
}

// The refusal of a field's insertion that would make its datum `n` characters long.
using mot_refus = std::function<QString(qsizetype)>;

// Whether an insertion keeps the datum within the longest one; the operator is told otherwise,
// in the field's words.
bool dans_la_borne(QObject* champ, qsizetype avant, qsizetype apres, const QString& ajout, bool par_ligne, annonce a,
                   const mot_refus& refus)
{
    const qsizetype n = longueur_apres(avant, apres, ajout, par_ligne);
    if (n <= plateforme::longueur_max_donnee)
        return true;
    dit_refus(champ, refus(n), a);
    return false;
}

annonce annonce_de(bool plus_tard) { return plus_tard ? annonce::plus_tard : annonce::maintenant; }

// What a drag would insert, read once while it rests over a field: its moves are answered with
// what the drop would do, and a file read again at each would stall the window. A file is known
// by its path, size and time; a dragged text by the drag's data, forgotten when a drag enters,
// leaves or is dropped.
struct apport_glisser {
    const QMimeData* source = nullptr;
    QString chemin;
    qint64 taille = -1;
    QDateTime modifie;
    std::optional<QString> texte;
};

apport_glisser& apport()
{
    static apport_glisser a;
    return a;
}

void oublie_apport() { apport() = {}; }

// The text a drag would insert, or nothing when the drop itself will say why it takes none.
std::optional<QString> texte_survole(const QMimeData* m)
{
    apport_glisser& a = apport();
    if (const auto f = fichier_texte(m)) {
        const QFileInfo info(*f);
        if (a.source || a.chemin != *f || a.taille != info.size() || a.modifie != info.lastModified()) {
            a = {};
            a.chemin = *f;
            a.taille = info.size();
            a.modifie = info.lastModified();
            a.texte = texte_depose(m);
        }
        return a.texte;
    }
    if (a.source != m || !a.chemin.isEmpty()) {
        a = {};
        a.source = m;
        a.texte = texte_depose(m);
    }
    return a.texte;
}

// The text a key types: empty for a key that types nothing (moves, deletions, shortcuts, line ends).
QString texte_tape(const QKeyEvent* e)
{
    const QString t = e->text();
    if (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return {};
    for (const QChar c : t)
        if (!c.isPrint() && c != u'\t')
            return {};
    return t;
}

// While a dragged file rests over a field, the field watches it: once it changes or goes away,
// the drag is handed to the field again, so that the source hears at once whether it may still
// be dropped, and a file gone before the button is released is refused to the source.
void veille_fichier(QWidget* champ, veille_depot& v, const std::optional<QString>& fichier)
{
    if (!fichier) {
        delete v.veille;
        v = {};
        return;
    }
    if (!v.veille) {
        v.veille = new QFileSystemWatcher(champ);
        QObject::connect(v.veille, &QFileSystemWatcher::fileChanged, champ, [champ] {
            oublie_apport();
            repasse_glisser(champ);
        });
    }
    if (v.fichier != *fichier) {
        if (!v.veille->files().isEmpty())
            v.veille->removePaths(v.veille->files());
        v.veille->addPath(*fichier);
        v.fichier = *fichier;
    }
}

// Drag and drop, the same for the single-line field and the text area. `admet` tells, without a
// word, whether the field would take a dropped text: one it would refuse is refused to the drag
// source at once, as the drop would.
void survole(QWidget* champ, veille_depot& v, QDragMoveEvent* e, const std::function<bool(const QString&)>& admet)
{
    if (e->type() == QEvent::DragEnter)
        oublie_apport();
    std::optional<QString> fichier = fichier_texte(e->mimeData());
    QMimeData refait;
    const QMimeData* m = e->mimeData();
    if (v.veille && !fichier) {
        // The drag handed again: its data cannot be read once more, its file is the one watched.
        fichier = v.fichier;
        refait.setUrls({QUrl::fromLocalFile(*fichier)});
        m = &refait;
    } else if (!fichier && m && m->hasUrls() && m->urls().isEmpty()) {
        // Handed again once more after its file was refused and no longer watched (its file
        // changed twice before the first hand-over came back): nothing left to take.
        e->ignore();
        return;
    }
    bool pris = depot_accepte(m);
    if (pris) {
        // A file that cannot be read is told at the drop.
        if (const std::optional<QString> t = texte_survole(m))
            pris = admet(*t);
    }
    if (pris)
        e->acceptProposedAction();
    else
        e->ignore();
    veille_fichier(champ, v, pris ? fichier : std::nullopt);
}

void lache(QWidget* champ, veille_depot& v, QDropEvent* e, bool insere)
{
    veille_fichier(champ, v, std::nullopt);
    oublie_apport();
    if (insere) {
        e->acceptProposedAction();
    } else {
        e->setDropAction(Qt::IgnoreAction);
        e->ignore();
    }
}

// The dropped text goes in at the selection start, through the field's own insertion.
template <class Champ>
bool depose_dans(Champ& champ, const QMimeData* m, bool (Champ::*inserer)(const QString&, bool))
{
    QString echec;
    const auto t = texte_depose(m, &echec);
    if (!t) {
        signale_depot_refuse(&champ, echec);
        return false;
    }
    champ.definit_selection(champ.sel_start(), 0);
    return (champ.*inserer)(*t, true);
}

bool est_texte(const QString& chemin) { return QFileInfo(chemin).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0; }

// What a paste inserts: another program's bytes decoded by the platform codec.
QString presse_papiers(QClipboard::Mode mode = QClipboard::Clipboard)
{
    return texte_presse_papiers(mode).value_or(QString());
}

void vers_presse_papiers(const QString& t)
{
    if (QClipboard* c = QGuiApplication::clipboard())
        c->setText(t);
}

// The five items of the contextual menu, each enabled by what it needs: a selection, a text to
// paste or a text to select.
QMenu* menu(QWidget* parent, bool selection, bool texte, const std::function<void(commande_champ)>& agir)
{
    auto* m = new QMenu(parent);
    struct item {
        const char* caption;
        const char* raccourci;
        bool actif;
        commande_champ commande;
    };
    const bool colle = !presse_papiers().isEmpty();
    const item items[] = {{"Cu&t", "Ctrl+X", selection, commande_champ::couper},
                          {"&Copy", "Ctrl+C", selection, commande_champ::copier},
                          {"&Paste", "Ctrl+V", colle, commande_champ::coller},
                          {"&Delete", nullptr, selection, commande_champ::effacer},
                          {"Select &All", "Ctrl+A", texte, commande_champ::tout_selectionner}};
    for (const item& i : items) {
        if (i.commande == commande_champ::tout_selectionner)
            m->addSeparator();
        QAction* a = m->addAction(QString::fromLatin1(i.caption));
        if (i.raccourci) {
            a->setShortcut(QKeySequence(QString::fromLatin1(i.raccourci)));
            a->setShortcutContext(Qt::WidgetShortcut);
        }
        a->setEnabled(i.actif);
        QObject::connect(a, &QAction::triggered, m, [agir, k = i.commande] { agir(k); });
    }
    return m;
}

// Cut, for both fields: the selection copied, then taken out of the text `texte` that `ecrit`
// writes back; the insertion point at its start.
template <class Champ, class Ecrit>
void coupe(Champ& c, const QString& texte, Ecrit ecrit)
{
    const int debut = c.sel_start();
    const int longueur = c.sel_length();
    c.copier();
    ecrit(texte.left(debut) + texte.mid(debut + longueur));
    c.definit_selection(debut, 0);
}

// The contextual menu's commands, for both fields: `efface` takes the selection out, `longueur`
// is the text's. False for a value that is no command.
template <class Champ, class Efface>
bool execute(Champ& c, commande_champ k, qsizetype longueur, Efface efface)
{
    switch (k) {
    case commande_champ::couper: c.couper(); return true;
    case commande_champ::copier: c.copier(); return true;
    case commande_champ::coller: c.coller(); return true;
    case commande_champ::effacer: efface(); return true;
    case commande_champ::tout_selectionner: c.definit_selection(0, static_cast<int>(longueur)); return true;
    }
    return false;
}

} // namespace

QString refus_borne_donnee(qsizetype longueur, const QString& porteur, const QString& lui)
{
    if (longueur <= plateforme::longueur_max_donnee)
        return {};
    return porteur + QStringLiteral(" holds at most ") + QString::number(plateforme::longueur_max_donnee)
        + QStringLiteral(" characters, far more than any barcode a font can print: with this text ") + lui
        + QStringLiteral(" would hold ") + QString::number(longueur) + QStringLiteral(" characters.\n\nNothing was inserted.");
}

bool depot_accepte(const QMimeData* m)
{
    if (!m)
        return false;
    if (const auto f = fichier_texte(m)) {
        if (!est_texte(*f))
            return false;
        // Whether the file opens as the drop will read it (a regular file within the bound, by the
        // safe read that never blocks on anything else; nothing is read yet): the source then shows
        // the drop refused. A file that still cannot be read is told at the drop.
        plateforme::fichiers::lecture_en_flux fichier;
        return fichier.ouvre(*f, taille_max_depot, 0, true).erreur == 0;
    }
    return m->hasText();
}

std::optional<QString> texte_depose(const QMimeData* m, QString* echec)
{
    if (!m)
        return std::nullopt;
    if (const auto f = fichier_texte(m)) {
        if (!est_texte(*f))
            return std::nullopt;
        const QString nom = QStringLiteral("\"") + QDir::toNativeSeparators(*f) + QStringLiteral("\"");
        auto refus = [&](const QString& raison) -> std::optional<QString> {
            if (echec)
                *echec = raison;
            return std::nullopt;
        };
        const QFileInfo info(*f);
        if (!info.exists())
            return refus(QStringLiteral("The dropped file ") + nom + QStringLiteral(" could not be found."));
        if (info.isDir())
            return refus(QStringLiteral("The dropped item ") + nom
                         + QStringLiteral(" is a folder: only a text file can be dropped on a data field."));
        // Measured on the file opened, never blocking: a FIFO or a device named like a text file
        // is refused, not waited on.
        const plateforme::fichiers::lecture lu = plateforme::fichiers::lit_fichier_regulier(*f, taille_max_depot, true);
        if (lu.erreur == ENOENT)
            return refus(QStringLiteral("The dropped file ") + nom + QStringLiteral(" could not be found."));
        if (lu.erreur == EFBIG)
            return refus(QStringLiteral("The dropped file ") + nom + QStringLiteral(" is too large for a data field (")
                         + QString::number(lu.taille) + QStringLiteral(" bytes; at most ")
                         + QString::number(taille_max_depot) + QStringLiteral(" bytes)."));
        if (lu.erreur == EINVAL)
            return refus(QStringLiteral("The dropped item ") + nom
                         + QStringLiteral(" is not a regular file: only a text file can be dropped on a data field."));
        if (lu.erreur)
            return refus(QStringLiteral("The dropped file ") + nom + QStringLiteral(" could not be read: ")
                         + plateforme::fichiers::texte_erreur(lu.erreur));
        const QByteArray& octets = lu.octets;
        // The file's own mark is no datum; the text is decoded as every outside text is.
        const QByteArray marque = plateforme::marque_ordre(plateforme::encodage::utf8);
        return plateforme::decode(octets.startsWith(marque) ? QByteArrayView(octets).sliced(marque.size())
                                                            : QByteArrayView(octets),
                                  plateforme::encodage::utf8);
    }
    if (!m->hasText())
        return std::nullopt;
    // An empty text brings nothing: so reads the drag of a source that has ended meanwhile.
    const QString t = m->text();
    if (t.isEmpty())
        return std::nullopt;
    // The output windows' own drag: exactly their data to print (letter case counts).
    const voisins& v = voisinage();
    if (v.chaine_cb_a_dessiner && t == v.chaine_cb_a_dessiner())
        return std::nullopt;
    return t;
}

// ---- Single-line field -----------------------------------------------------------------------

textfield_saisie::textfield_saisie(QWidget* parent) : QLineEdit(parent)
{
    setAcceptDrops(true);
    // Longer insertions are refused with a message before they reach the line; the limit itself
    // only keeps whatever else inserts (the program's own texts) from laying out a huge line.
    setMaxLength(static_cast<int>(plateforme::longueur_max_donnee));
    connect(this, &QLineEdit::textChanged, this, &textfield_saisie::Event_TextChange);
}

int textfield_saisie::sel_start() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }
int textfield_saisie::sel_length() const { return hasSelectedText() ? static_cast<int>(selectedText().size()) : 0; }

void textfield_saisie::definit_selection(int start, int length)
{
    start = std::clamp(start, 0, static_cast<int>(text().size()));
    length = std::clamp(length, 0, static_cast<int>(text().size()) - start);
    if (length > 0)
        setSelection(start, length);
    else
        setCursorPosition(start);
}

QString textfield_saisie::refus_longueur(qsizetype longueur) const
{
    return refus_borne_donnee(longueur);
}

bool textfield_saisie::insertion_admise(int debut, int longueur, const QString& ajout, annonce_refus a)
{
    return dans_la_borne(this, debut, text().size() - debut - longueur, ajout, false, a,
                         [this](qsizetype n) { return refus_longueur(n); });
}

bool textfield_saisie::inserer_sans_eol(const QString& texte, bool plus_tard)
{
    const QString propre = sans_cr_lf(texte);
    const int debut = sel_start();
    const int longueur = sel_length();
    const QString t = text();
    if (!insertion_admise(debut, longueur, propre, annonce_de(plus_tard)))
        return false;
    setText(t.left(debut) + propre + t.right(t.size() - debut - longueur));
    definit_selection(debut + static_cast<int>(propre.size()), 0);
    return true;
}

void textfield_saisie::coller() { inserer_sans_eol(presse_papiers()); }
void textfield_saisie::copier() { vers_presse_papiers(selectedText()); }

void textfield_saisie::couper() { coupe(*this, text(), [this](const QString& t) { setText(t); }); }

QMenu* textfield_saisie::construit_menu_contextuel(QWidget* parent)
{
    // The menu acts on the selection the operator had before the contextual click.
    if (memo_selstart_ > 0 || memo_sellength_ > 0)
        definit_selection(memo_selstart_, memo_sellength_);
    return menu(parent, sel_length() > 0, !text().isEmpty(), [this](commande_champ k) { action_menu_contextuel(k); });
}

bool textfield_saisie::action_menu_contextuel(commande_champ k)
{
    const bool connu = execute(*this, k, text().size(), [this] { inserer_sans_eol(QString()); });
    memo_selstart_ = 0;
    memo_sellength_ = 0;
    return connu;
}

void textfield_saisie::mousePressEvent(QMouseEvent* e)
{
    emit MouseDown();
    if (e->button() == Qt::RightButton) {
        memo_selstart_ = sel_start();
        memo_sellength_ = sel_length();
    }
    QLineEdit::mousePressEvent(e);
}

void textfield_saisie::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* m = construit_menu_contextuel(this);
    m->exec(e->globalPos());
    delete m;
    e->accept();
}

void textfield_saisie::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste)) {
        coller();
        e->accept();
        return;
    }
    if (const QString tape = texte_tape(e); !tape.isEmpty() && !isReadOnly()
        && !insertion_admise(sel_start(), sel_length(), tape, annonce::maintenant)) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void textfield_saisie::mouseReleaseEvent(QMouseEvent* e)
{
    // The middle button pastes the selection's text where it was pressed, as the platform does,
    // read as every paste reads it and within the bound; the platform is left the rest of the
    // release.
    const QClipboard* c = QGuiApplication::clipboard();
    if (e->button() == Qt::MiddleButton && !isReadOnly() && c && c->supportsSelection()) {
        deselect();
        const QString t = presse_papiers(QClipboard::Selection);
        if (!t.isEmpty() && insertion_admise(sel_start(), 0, sans_cr_lf(t), annonce::maintenant))
            insert(t);
        QMouseEvent reste(e->type(), e->position(), e->scenePosition(), e->globalPosition(), Qt::NoButton,
                          e->buttons(), e->modifiers(), e->pointingDevice());
        QLineEdit::mouseReleaseEvent(&reste);
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

// The drop goes in at the selection start, the selection kept.
bool textfield_saisie::depot_admis(const QString& texte)
{
    return insertion_admise(sel_start(), 0, sans_cr_lf(texte), annonce::aucune);
}

void textfield_saisie::dragEnterEvent(QDragEnterEvent* e)
{
    survole(this, veille_, e, [this](const QString& t) { return depot_admis(t); });
}
void textfield_saisie::dragMoveEvent(QDragMoveEvent* e)
{
    survole(this, veille_, e, [this](const QString& t) { return depot_admis(t); });
}
void textfield_saisie::dragLeaveEvent(QDragLeaveEvent* e)
{
    veille_fichier(this, veille_, std::nullopt);
    oublie_apport();
    QLineEdit::dragLeaveEvent(e);
}
void textfield_saisie::dropEvent(QDropEvent* e) { lache(this, veille_, e, depose(e->mimeData())); }
bool textfield_saisie::depose(const QMimeData* m) { return depose_dans(*this, m, &textfield_saisie::inserer_sans_eol); }

void textfield_saisie::Event_TextChange()
{
    // CR and LF never stay in one line, whichever way they came.
    const QString t = text();
    const QString propre = sans_cr_lf(t);
    if (propre.size() < t.size()) {
        setText(propre);
        setCursorPosition(static_cast<int>(propre.size()));
    }
    apres_nettoyage();
}

void textfield_saisie::apres_nettoyage() { emit TextChange(); }

// ---- Text area -------------------------------------------------------------------------------

zone_donnees::zone_donnees(QWidget* parent, bool par_ligne) : QPlainTextEdit(parent), par_ligne_(par_ligne) {}

bool zone_donnees::insertion_admise(const QString& ajout, bool plus_tard)
{
    const QTextCursor c = textCursor();
    return insertion_admise_entre(c.selectionStart(), c.selectionEnd(), ajout, annonce_de(plus_tard));
}

bool zone_donnees::insertion_admise_entre(qsizetype debut, qsizetype fin, const QString& ajout, annonce_refus a)
{
    // Counted on the document's blocks (lines): a long text is not copied at each key.
    const QTextDocument* d = document();
    qsizetype avant = debut, apres = qsizetype(d->characterCount() - 1) - fin;
    if (par_ligne_) {
        const QTextBlock premier = d->findBlock(int(debut)), dernier = d->findBlock(int(fin));
        avant = debut - premier.position();
        apres = dernier.position() + dernier.length() - 1 - fin;
    }
    return dans_la_borne(this, avant, apres, ajout, par_ligne_, a, [this](qsizetype n) {
        return par_ligne_ ? refus_borne_donnee(n, QStringLiteral("A line of this field"), QStringLiteral("a line"))
                          : refus_borne_donnee(n);
    });
}

bool zone_donnees::canInsertFromMimeData(const QMimeData* source) const { return depot_accepte(source); }

// A drop goes in where it falls, a dropped text file's text as the other data fields take it;
// a drag that the drop would refuse is refused to its source at once.
void zone_donnees::dragEnterEvent(QDragEnterEvent* e)
{
    oublie_apport();
    QPlainTextEdit::dragEnterEvent(e);
    borne_glisser(e);
}

void zone_donnees::dragMoveEvent(QDragMoveEvent* e)
{
    QPlainTextEdit::dragMoveEvent(e);
    borne_glisser(e);
}

void zone_donnees::dragLeaveEvent(QDragLeaveEvent* e)
{
    oublie_apport();
    QPlainTextEdit::dragLeaveEvent(e);
}

void zone_donnees::borne_glisser(QDragMoveEvent* e)
{
    if (e->source() == this || !e->isAccepted())
        return;
    const int ici = cursorForPosition(e->position().toPoint()).position();
    if (const std::optional<QString> t = texte_survole(e->mimeData());
        t && !insertion_admise_entre(ici, ici, avec_eol(*t), annonce::aucune))
        e->ignore();
}

void zone_donnees::dropEvent(QDropEvent* e)
{
    oublie_apport();
    // A text moved within the area stays the platform's.
    if (e->source() == this) {
        QPlainTextEdit::dropEvent(e);
        return;
    }
    QString echec;
    const std::optional<QString> t =
        !isReadOnly() && depot_accepte(e->mimeData()) ? texte_depose(e->mimeData(), &echec) : std::nullopt;
    const QString ajout = t ? avec_eol(*t) : QString();
    const int ici = cursorForPosition(e->position().toPoint()).position();
    if (!t || !insertion_admise_entre(ici, ici, ajout, annonce::plus_tard)) {
        signale_depot_refuse(this, echec);
        e->setDropAction(Qt::IgnoreAction);
        e->ignore();
        return;
    }
    QTextCursor c = textCursor();
    c.setPosition(ici);
    c.insertText(ajout);
    setTextCursor(c);
    e->acceptProposedAction();
}

void zone_donnees::insertFromMimeData(const QMimeData* source)
{
    // The platform's paste, middle click and drop. What the clipboard or the selection holds is
    // read as every paste reads it; the text is not laid out when refused.
    const QClipboard* c = QGuiApplication::clipboard();
    std::optional<QClipboard::Mode> mode;
    if (c && source && source == c->mimeData(QClipboard::Clipboard))
        mode = QClipboard::Clipboard;
    else if (c && source && c->supportsSelection() && source == c->mimeData(QClipboard::Selection))
        mode = QClipboard::Selection;
    if (mode) {
        const std::optional<QString> t = texte_presse_papiers(*mode);
        if (!t || !insertion_admise(*t))
            return;
        QMimeData lu;
        lu.setText(*t);
        QPlainTextEdit::insertFromMimeData(&lu);
        return;
    }
    if (source && source->hasText() && !insertion_admise(source->text()))
        return;
    QPlainTextEdit::insertFromMimeData(source);
}

void zone_donnees::keyPressEvent(QKeyEvent* e)
{
    QString tape = texte_tape(e);
    // A line end typed is one more character of the datum; it never makes a line longer.
    if (!par_ligne_ && (e->matches(QKeySequence::InsertParagraphSeparator) || e->matches(QKeySequence::InsertLineSeparator)))
        tape = QStringLiteral("\n");
    if (!tape.isEmpty() && !isReadOnly() && !insertion_admise(tape)) {
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

textarea_saisie::textarea_saisie(QWidget* parent) : zone_donnees(parent)
{
    setAcceptDrops(true);
    connect(this, &QPlainTextEdit::textChanged, this, &textarea_saisie::Event_TextChange);
}

int textarea_saisie::sel_start() const { return textCursor().selectionStart(); }
int textarea_saisie::sel_length() const { return textCursor().selectionEnd() - textCursor().selectionStart(); }

void textarea_saisie::definit_selection(int start, int length)
{
    const int n = static_cast<int>(toPlainText().size());
    start = std::clamp(start, 0, n);
    length = std::clamp(length, 0, n - start);
    QTextCursor c = textCursor();
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

bool textarea_saisie::inserer_avec_eol(const QString& texte, bool plus_tard)
{
    const QString prepare = multiligne ? avec_eol(texte) : sans_cr_lf(texte);
    if (!insertion_admise(prepare, plus_tard))
        return false;
    const int debut = sel_start();
    const int longueur = sel_length();
    const QString t = toPlainText();
    setPlainText(t.left(debut) + prepare + t.mid(debut + longueur));
    definit_selection(debut + static_cast<int>(prepare.size()), 0);
    return true;
}

void textarea_saisie::coller() { inserer_avec_eol(presse_papiers()); }
void textarea_saisie::copier() { vers_presse_papiers(textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n')); }

void textarea_saisie::couper() { coupe(*this, toPlainText(), [this](const QString& t) { setPlainText(t); }); }

QMenu* textarea_saisie::construit_menu_contextuel(QWidget* parent)
{
    return menu(parent, sel_length() > 0, !toPlainText().isEmpty(),
                [this](commande_champ k) { action_menu_contextuel(k); });
}

bool textarea_saisie::action_menu_contextuel(commande_champ k)
{
    return execute(*this, k, toPlainText().size(), [this] { inserer_avec_eol(QString()); });
}

void textarea_saisie::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* m = construit_menu_contextuel(this);
    m->exec(e->globalPos());
    delete m;
    e->accept();
}

// The drop goes in at the selection start, the selection kept.
bool textarea_saisie::depot_admis(const QString& texte)
{
    const int debut = sel_start();
    return insertion_admise_entre(debut, debut, multiligne ? avec_eol(texte) : sans_cr_lf(texte),
                                  annonce::aucune);
}

void textarea_saisie::dragEnterEvent(QDragEnterEvent* e)
{
    survole(this, veille_, e, [this](const QString& t) { return depot_admis(t); });
}
void textarea_saisie::dragMoveEvent(QDragMoveEvent* e)
{
    survole(this, veille_, e, [this](const QString& t) { return depot_admis(t); });
}
void textarea_saisie::dragLeaveEvent(QDragLeaveEvent* e)
{
    veille_fichier(this, veille_, std::nullopt);
    oublie_apport();
    QPlainTextEdit::dragLeaveEvent(e);
}
void textarea_saisie::dropEvent(QDropEvent* e) { lache(this, veille_, e, depose(e->mimeData())); }
bool textarea_saisie::depose(const QMimeData* m) { return depose_dans(*this, m, &textarea_saisie::inserer_avec_eol); }

void textarea_saisie::Event_TextChange()
{
    if (!multiligne) {
        const QString t = toPlainText();
        if (t.contains(u'\n') || t.contains(u'\r')) {
            const int debut = sel_start();
            setPlainText(sans_cr_lf(t));
            definit_selection(debut, 0);
        }
    }
    emit TextChange();
}

// ---- Digit-only field ------------------------------------------------------------------------

textfield_entier_positif::textfield_entier_positif(QWidget* parent) : textfield_saisie(parent) {}

namespace {
struct compte_chiffres {
    int64_t chiffres = 0;
    int64_t etrangers = 0;
};
compte_chiffres compte(const QString& t)
{
    compte_chiffres c;
    for (QChar ch : t) {
        if (ch.unicode() >= u'0' && ch.unicode() <= u'9')
            ++c.chiffres;
        else
            ++c.etrangers;
    }
    return c;
}
} // namespace

// A number field's refusal names the number it holds, not a barcode.
QString textfield_entier_positif::refus_longueur(qsizetype longueur) const
{
    return QStringLiteral("This field holds ") + nature + QStringLiteral(" of at most ") + QString::number(nb_maxi_chiffres)
        + QStringLiteral(" digits: with this text it would hold ") + QString::number(longueur)
        + QStringLiteral(" characters.\n\nNothing was inserted.");
}

void textfield_entier_positif::ouvrir()
{
    const QString t = text();
    const compte_chiffres c = compte(t);
    const bool valable = t.isEmpty()
        || (c.etrangers == 0 && c.chiffres <= nb_maxi_chiffres && bibliotheque::lecture_souple(t) >= valeur_mini);
    ancien_texte_ = valable ? t : QString();
    if (!valable)
        setText(QString());
}

void textfield_entier_positif::definit_texte(const QString& texte)
{
    if (!texte.isEmpty()) {
        setText(texte);
        return;
    }
    ancien_texte_.clear();
    ancien_selstart_ = 0;
    ancien_sellength_ = 0;
    if (text().isEmpty())
        return;
    {
        QSignalBlocker b(this);
        setText(QString());
    }
    emit TextChange();
}

void textfield_entier_positif::focusInEvent(QFocusEvent* e)
{
    textfield_saisie::focusInEvent(e);
    ancien_selstart_ = sel_start();
    ancien_sellength_ = sel_length();
}

void textfield_entier_positif::restaure()
{
    setText(ancien_texte_);
    definit_selection(ancien_selstart_, ancien_sellength_);
}

void textfield_entier_positif::apres_nettoyage()
{
    const QString t = text();
    const compte_chiffres c = compte(t);
    if (t.isEmpty()) {
        setText(ancien_texte_);
        definit_selection(0, static_cast<int>(ancien_texte_.size()));
        return;
    }
    if (c.etrangers > 0) {
        dialogue().message(QStringLiteral("This field only accepts digits!"), {}, 0);
        restaure();
        return;
    }
    if (c.chiffres > nb_maxi_chiffres) {
        bibliotheque::bip(1);
        restaure();
        return;
    }
    if (bibliotheque::lecture_souple(t) < static_cast<double>(valeur_mini)) {
        if (alerte_mini)
            dialogue().message(QStringLiteral("The minimum value of this field is ") + QString::number(valeur_mini)
                                   + QStringLiteral("!"),
                               {}, 0);
        restaure();
        return;
    }
    ancien_texte_ = t;
    ancien_selstart_ = sel_start();
    ancien_sellength_ = sel_length();
    emit TextChange();
}

// ---- Positive-decimal field ------------------------------------------------------------------

textfield_reel_positif::textfield_reel_positif(QWidget* parent) : textfield_saisie(parent) {}

QString textfield_reel_positif::refus_longueur(qsizetype longueur) const
{
    return QStringLiteral("This field holds ") + nature + QStringLiteral(" of at most ")
        + QString::number(nb_maxi_chiffres_entiers) + QStringLiteral(" digits and ")
        + QString::number(nb_maxi_chiffes_decimaux) + QStringLiteral(" decimals: with this text it would hold ")
        + QString::number(longueur) + QStringLiteral(" characters.\n\nNothing was inserted.");
}

double textfield_reel_positif::valeur() const { return bibliotheque::string_to_double(text()); }

void textfield_reel_positif::restaure()
{
    setText(ancienne_valeur_);
    definit_selection(memo_selstart_, memo_sellength_);
}

void textfield_reel_positif::apres_nettoyage()
{
    const QString t = text();
    int64_t entiers = 0, decimaux = 0, separateurs = 0, etrangers = 0;
    for (QChar ch : t) {
        const char16_t u = ch.unicode();
        if (u >= u'0' && u <= u'9')
            ++(separateurs == 0 ? entiers : decimaux);
        else if (u == u',' || u == u'.')
            ++separateurs;
        else
            ++etrangers;
    }
    if (etrangers > 0 || separateurs > 1) {
        dialogue().message(QStringLiteral("This field only accepts a number!"), {}, 0);
        restaure();
        return;
    }
    if (entiers > nb_maxi_chiffres_entiers || decimaux > nb_maxi_chiffes_decimaux) {
        bibliotheque::bip(1);
        restaure();
        return;
    }
    ancienne_valeur_ = t;
    memo_selstart_ = sel_start();
    memo_sellength_ = sel_length();
    emit TextChange();
}

} // namespace ui
