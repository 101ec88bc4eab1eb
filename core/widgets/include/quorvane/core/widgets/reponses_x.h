#pragma once
// Replies of libxcb freed with them, and atoms by name. Only for code built with libxcb
// (QUORVANE_XCB).
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace bibliotheque {

struct liberation_x {
    void operator()(void* p) const { std::free(p); }
};
// A reply or an event of libxcb, freed with it.
template <typename T>
using reponse_x = std::unique_ptr<T, liberation_x>;

// The atom of that name (made when missing), XCB_ATOM_NONE when the server does not answer.
inline xcb_atom_t atome_x(xcb_connection_t* c, const char* nom)
{
    reponse_x<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(nom)), nom), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace bibliotheque
