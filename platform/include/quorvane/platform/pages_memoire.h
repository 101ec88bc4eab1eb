#pragma once
// Memory made ready before its first use. A page first written by a program costs a fault,
// several times the cost of the same page mapped with others in one system call; on a virtual
// machine with shadow page tables the kernel's first access to a page of the program (a write(2)
// that reads it, a read(2) that fills it) costs a trap of its own too. A buffer that a job will
// fill in a hurry gets its pages at once, or ahead of the job.
#include <QByteArray>
#include <cstddef>

namespace plateforme::pages {

// Maps every page holding a byte of [debut, debut + n) in one call, contents unchanged (the
// range must lie in writable memory of this process). False where the system cannot: the pages
// then come one by one as they are first written.
bool mappe(void* debut, std::size_t n);

// Maps the pages of a buffer's spare capacity, its bytes unchanged: in one call where the system
// can, else by writing that capacity once.
void mappe_capacite(QByteArray& o);

// Readies a buffer's spare capacity ahead of jobs that hand it to system calls: mapped, then
// written once by the kernel (a read of /dev/zero) and once by this thread, so that neither's
// first access to its pages falls in a job. Its bytes are unchanged; the spare capacity is zeroed.
void prepare_capacite(QByteArray& o);

} // namespace plateforme::pages
