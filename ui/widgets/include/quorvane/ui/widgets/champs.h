#pragma once
// Input fields: the single-line field and the text area that accept dropped text and text
// files and show their own contextual menu; the digit-only and positive-decimal fields that
// undo at once any change breaking their rules (the host only ever sees accepted texts).
// Every change of the text, by the operator or the program, runs the change handling; the
// host listens to `TextChange`, raised for accepted texts only.
// A data field never holds a datum longer than plateforme::longueur_max_donnee: a paste, drop or
// key that would make it longer is refused with a message and the text stays as it was, so a
// huge clipboard is never laid out.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <optional>

class QFileSystemWatcher;
class QMenu;
class QMimeData;

namespace ui {

// The text a drop brings: a local ".txt" file's content (UTF-8) or the dragged text, except a
// text exactly equal to the data to print of the output windows (their own drags). A text file
// that cannot be read (missing, a folder, too large, a read error) gives nothing and, in
// `echec`, the operator's message saying so.
std::optional<QString> texte_depose(const QMimeData* m, QString* echec = nullptr);
// Whether a drag may be dropped on these fields: text, or an existing regular local ".txt" file
// of at most 16 MiB.
bool depot_accepte(const QMimeData* m);

// The operator's message for an insertion refused because it would make a datum longer than
// plateforme::longueur_max_donnee, `longueur` characters (empty within the bound): `porteur`
// names what holds the datum ("This field", "This cell"), `lui` names it again ("it", "a line").
// Every data field and cell words the one bound so.
QString refus_borne_donnee(qsizetype longueur, const QString& porteur = QStringLiteral("This field"),
                           const QString& lui = QStringLiteral("it"));

// How a refused insertion is told: at once, once the current event has ended (a drop does not
// keep its source waiting), or not at all (a drag only passing over: its source is refused).
enum class annonce_refus { maintenant, plus_tard, aucune };

// The commands of the fields' contextual menu: Cut, Copy, Paste, Delete, Select All.
enum class commande_champ : int { couper, copier, coller, effacer, tout_selectionner };

// The dragged file a field watches while the drag rests over it: the watcher (the field's child)
// and the file, kept apart because the watcher forgets a file that went away.
struct veille_depot {
    QFileSystemWatcher* veille = nullptr;
    QString fichier;
};

class textfield_saisie : public QLineEdit {
    Q_OBJECT
public:
    explicit textfield_saisie(QWidget* parent = nullptr);

    // Inserts in place of the selection without CR or LF; the insertion point follows it. False
    // when the datum would pass the longest one: nothing changes and the operator is told (once
    // the current event has ended when `plus_tard`).
    bool inserer_sans_eol(const QString& texte, bool plus_tard = false);
    // A drop: inserted at the selection start (the selection is first reduced to its start).
    // False when nothing was inserted; a file that could not be read is then told in the dialog
    // once the drop has ended.
    bool depose(const QMimeData* m);
    void coller();
    void copier();
    void couper();

    // The contextual menu as the operator sees it (Cut, Copy, Paste, Delete, -, Select All),
    // and what its items do; false for a value that is no command.
    QMenu* construit_menu_contextuel(QWidget* parent);
    bool action_menu_contextuel(commande_champ k);

    // Selection start (insertion point without a selection) and length, in characters.
    int sel_start() const;
    int sel_length() const;
    void definit_selection(int start, int length);

signals:
    void TextChange();
    void MouseDown();

protected:
    // The change handling after line ends were removed; raises TextChange by default.
    virtual void apres_nettoyage();
    // The refusal of a text that would make the field's text `longueur` characters long, in the
    // words of what the field holds (a datum by default).
    virtual QString refus_longueur(qsizetype longueur) const;
    void mousePressEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void Event_TextChange();
    // Whether `ajout` may go in place of the `longueur` characters at `debut`; told as `a` says.
    bool insertion_admise(int debut, int longueur, const QString& ajout, annonce_refus a);
    // Whether a drop of `texte` would be taken, without a word.
    bool depot_admis(const QString& texte);
    int memo_selstart_ = 0;
    int memo_sellength_ = 0;
    veille_depot veille_;
};

// A text area for data: its whole text is one datum, or (`par_ligne`) each line is one. Whatever
// inserts text (the platform's paste, a middle click, a drop, a key) is refused with a message
// when it would make that datum longer than plateforme::longueur_max_donnee; a drag whose drop
// would be refused is refused while it moves. A dropped text file brings its text, where it
// falls, as the other data fields take it.
class zone_donnees : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit zone_donnees(QWidget* parent = nullptr, bool par_ligne = false);

protected:
    // Whether `ajout` may go in place of the selection; if not, the operator is told (at once,
    // or once the current event has ended when `plus_tard`).
    bool insertion_admise(const QString& ajout, bool plus_tard = false);
    // The same for `ajout` in place of the characters from `debut` to `fin`.
    bool insertion_admise_entre(qsizetype debut, qsizetype fin, const QString& ajout, annonce_refus a);
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // Refuses to the drag source a drag whose drop, where the pointer is, would be refused.
    void borne_glisser(QDragMoveEvent* e);
    bool par_ligne_;
};

class textarea_saisie : public zone_donnees {
    Q_OBJECT
public:
    explicit textarea_saisie(QWidget* parent = nullptr);
    // Several lines (the default), or one: then line ends never stay in the text.
    bool multiligne = true;

    // Inserts in place of the selection: line ends converted to "\n" (several lines) or removed.
    // False, as the field's insertion, when the datum would pass the longest one.
    bool inserer_avec_eol(const QString& texte, bool plus_tard = false);
    bool depose(const QMimeData* m);
    void coller();
    void copier();
    void couper();
    QMenu* construit_menu_contextuel(QWidget* parent);
    bool action_menu_contextuel(commande_champ k);
    int sel_start() const;
    int sel_length() const;
    void definit_selection(int start, int length);

signals:
    void TextChange();

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void Event_TextChange();
    bool depot_admis(const QString& texte);
    veille_depot veille_;
};

// Digits only, at most nb_maxi_chiffres, not below valeur_mini; never emptied once it holds a
// number.
class textfield_entier_positif : public textfield_saisie {
    Q_OBJECT
public:
    explicit textfield_entier_positif(QWidget* parent = nullptr);
    int64_t nb_maxi_chiffres = 9;
    int64_t valeur_mini = 0;
    bool alerte_mini = false;
    // What the field holds, as its refusal of a text far too long names it ("a process number").
    QString nature = QStringLiteral("a number");
    // The host's opening, once its limits and first text are set: the first text is checked
    // once and remembered (a text breaking the limits is emptied instead).
    void ouvrir();
    // A text the program gives the field (a restored setting), announced as an entry is: an
    // empty text empties the field and is the one kept (erasing every digit puts the last number
    // back only for the operator); any other text is checked as an entry.
    void definit_texte(const QString& texte);

protected:
    void apres_nettoyage() override;
    QString refus_longueur(qsizetype longueur) const override;
    void focusInEvent(QFocusEvent* e) override;

private:
    void restaure();
    QString ancien_texte_;
    int ancien_selstart_ = 0;
    int ancien_sellength_ = 0;
};

// A positive decimal with "," or "." as decimal mark: at most nb_maxi_chiffres_entiers digits
// before the mark and nb_maxi_chiffes_decimaux after it.
class textfield_reel_positif : public textfield_saisie {
    Q_OBJECT
public:
    explicit textfield_reel_positif(QWidget* parent = nullptr);
    int64_t nb_maxi_chiffres_entiers = 12;
    int64_t nb_maxi_chiffes_decimaux = 12;
    // What the field holds, as its refusal of a text far too long names it.
    QString nature = QStringLiteral("a number");
    // The number of the text ("," read as "."; 0 for no number).
    double valeur() const;

protected:
    void apres_nettoyage() override;
    QString refus_longueur(qsizetype longueur) const override;

private:
    void restaure();
    QString ancienne_valeur_;
    int memo_selstart_ = 0;
    int memo_sellength_ = 0;
};

} // namespace ui
