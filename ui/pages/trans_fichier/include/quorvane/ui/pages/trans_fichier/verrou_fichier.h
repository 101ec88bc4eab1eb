#pragma once
// The lock shared by the two file pages (transcribe-file, create-file): while one of them works,
// the other may not start, and the coding and its options stay fixed. Each file page registers
// itself; writing its own interface_active then calls propage(), which carries the other file
// page and the coding and options pages along, once. Main thread only.
#include <QObject>
#include <functional>

namespace trans_fichier::verrou_fichier {

struct page_fichier {
    std::function<bool()> interface_active;             // reading: its start button's state
    std::function<void(bool)> ecrit_interface_active;   // writing: its own lock, then propage()
    std::function<void()> desactive_annuler;            // its Cancel button disabled
};

// Registers a file page; it leaves the lock when the object is destroyed.
void inscrit(QObject* page, page_fichier p);

// After `source` has set its own controls to v: every other registered file page whose state
// differs is written v and has its Cancel button disabled, then the coding and options pages
// take v. Nothing more when the other file pages already were at v.
void propage(QObject* source, bool v);

// The coding and options pages' activer_interface. By default it reaches them through the main
// window's tab container (nothing when there is no main window); tests replace it.
std::function<void(bool)>& activer_pages_codage();

} // namespace trans_fichier::verrou_fichier
